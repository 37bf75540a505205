/*
 * Runs a sales document form and its stock picker against a small shop database, with scripted
 * dialogs standing in for the person's answers. SetUp fills the shop and sets the main window's
 * settings before building the two forms on it; TearDown takes them down in reverse. The tests
 * drive the document through its own button and grid handlers, then read the result from its lines
 * or by SQL from the same database.
 */
#pragma once
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/ui/form_registry.h"
#include "products/stock_picker_form.h"
#include "sales/sales_document_form.h"
#include "shell/main_window.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/products/picker_shop.h"
#include <QAbstractItemDelegate>
#include <QComboBox>
#include <gtest/gtest.h>
#include <memory>
#include "tests/fixtures/main_window_on_context.h"

// The sales document on the picker's small shop, with the customer O'Neil
// (wholesale prices, opening balance 20 and points 5).
class SalesDanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the login sets it.
        savedDateFormat = os::shortDateFormat();
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        fillPickerShop(pf);
        // The quote in O'Neil and the % in the second name are there for the search: typed as a
        // keyword, % must match only the name that contains it.
        pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型,价格类型,会员折扣,期初余额,期初积分,联系方式) "
                               "VALUES ('C1','O''Neil','客户','批发价',1,20,5,'13900001111'),"
                               "('C2','Other 50%','客户','单价',1,0,0,'')"));
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserEmpNo = QStringLiteral("01");
        // Right n is the character at n-1, so a test takes right 3 away by setting index 2 to '0'.
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = QStringLiteral("总仓");
        form1.DanhaoDigits = QStringLiteral("4");
        form1.CodeBase = QStringLiteral("0");
        form1.CustCodeDigits = QStringLiteral("4");
        form1.DanjiaCaption = QStringLiteral("单价");
        form1.PifajiaCaption = QStringLiteral("批发价");
        form1.HuiyuanjiaCaption = QStringLiteral("会员价");
        form1.MinDiscount = QStringLiteral("0");
        // O'Neil's 5 opening points show as 10 in Label1.
        form1.PointsRate = 2;
        form1.ReceiptFile = QStringLiteral("小票.fr3");
        // The registry is given the address of a member, so TearDown must remove it before the
        // fixture goes.
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        picker = std::make_unique<TSales_SelectPro>(form1);
        dan = std::make_unique<TSales_Dan>(form1);
    }
    void TearDown() override {
        dan.reset();
        picker.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    // No row reads as an empty string, which the return cases use to expect no payment.
    QString one(const QString& sql, const QVariantHash& params = {}) const {
        return db::Query::scalar(pf.connectionString(), sql, params).asString();
    }
    // A reservation is a header row whose 运费 is still null; saving fills it, so a saved number
    // gives false.
    bool reserved(const QString& number) const {
        return one(QStringLiteral("select count(*) from 销售记录表 where 单号=:n and 运费 is null"),
                   {{QStringLiteral("n"), number}}) == u"1";
    }
    // With ScanQtyMode on, the entry after a product code is its quantity: "690001", then "5".
    void enter(const QString& text) {
        dan->RzButtonEdit2->setText(text);
        dan->RzButtonEdit2ButtonClick();
    }
    void chooseCustomer(const QString& keyword) {
        dan->RzButtonEdit1->setText(keyword);
        dan->RzButtonEdit1ButtonClick();
        dan->DBGridEh2DblClick();
    }
    QModelIndex cell(int row, const char* field) const {
        return dan->DBGridEh1->model()->index(row, dan->MemTableEh1->fieldIndex(QString::fromUtf8(field)));
    }
    bool editable(const char* field) const { return cell(0, field).flags() & Qt::ItemIsEditable; }
    // The drop-down a cell's editing opens; null when it opens none.
    std::unique_ptr<QComboBox> dropDown(int row, const char* field) const {
        const QModelIndex c = cell(row, field);
        QWidget* editor = dan->DBGridEh1->itemDelegateForIndex(c)->createEditor(dan->DBGridEh1->viewport(), {}, c);
        // The caller owns the box; deleting it also detaches it from the viewport.
        return std::unique_ptr<QComboBox>(qobject_cast<QComboBox*>(editor));
    }
    QStringList choices(int row, const char* field) const {
        QStringList items;
        if (const auto box = dropDown(row, field))
            for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
    void choose(int row, const char* field, const QString& value) const {
        const auto box = dropDown(row, field);
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(box);
        box->setCurrentText(value);
        dan->DBGridEh1->itemDelegateForIndex(cell(row, field))->setModelData(box.get(), dan->DBGridEh1->model(),
                                                                             cell(row, field));
    }
    QString line(int row, const char* field) const {
        return db::Field(dan->MemTableEh1->value(row, QString::fromUtf8(field))).asString();
    }

    QString savedDateFormat;
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TSales_SelectPro> picker;
    std::unique_ptr<TSales_Dan> dan;
};

