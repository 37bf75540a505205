/*
 * Gives purchasing tests a purchase document and a product picker running on a small database,
 * with dialogs answered from a script. Setup fills the shop, describes the main window, registers
 * it and then builds both forms on it; teardown undoes this in reverse. Tests type into the
 * document through enter, read its lines back as short texts and write import files into the
 * program folder.
 */
#pragma once
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/text/gbk.h"
#include "platform/ui/form_registry.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_select_product.h"
#include "shell/main_window.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/products/picker_shop.h"
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include "tests/fixtures/main_window_on_context.h"

// The purchase document and its picker on the picker's small shop (P1 with
// the SKUs 黑/M 690001 and 白/L 690002, P2 蓝/30 690003, P3 "O'Neil 帽"
// 灰/F 690004), plus P4 without SKU rows and P5 with the long barcode
// 69000042 of a scanner that adds digits.
class PurchaseEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The format is a setting outside this object, so the old value is kept here and put back
        // in TearDown; otherwise later tests would run with yyyy-MM-dd.
        savedDateFormat = os::shortDateFormat();
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        fillPickerShop(pf);
        pf.exec(QStringLiteral("INSERT INTO 商品表 (商品编号,商品类别,品名,进价,单价) VALUES "
                               "('P4','男装','空壳',1,2),('P5','配饰','围巾',4,9)"));
        pf.exec(QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量) VALUES "
                               "('P5','红','','69000042','','总仓',0),('P5','红','均码','69000043','','总仓',0)"));
        pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额) VALUES "
                               "('S1','O''Brien','供应商',-20)"));
        // Connection, user and defaults are filled in before the forms below are constructed on
        // form1.
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserEmpNo = QStringLiteral("01");
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = QStringLiteral("总仓");
        form1.DanhaoDigits = QStringLiteral("4");
        form1.CodeBase = QStringLiteral("0");
        form1.DanjiaCaption = QStringLiteral("单价");
        form1.CompanyName = QStringLiteral("东门小店");
        form1.PurchaseDocFile = QStringLiteral("进货单-简单.fr3");
        form1.lookups.warehouses = {QStringLiteral("总仓")};
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        picker = std::make_unique<TJinhuo_SelectProduct>(form1);
        dan = std::make_unique<TJinHuoDan>(form1);
    }
    void TearDown() override {
        // Both forms were built on form1, so they go first, while it is still registered.
        dan.reset();
        picker.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    // Calls the button handler directly after setting the text, so no click or key event is
    // needed.
    void enter(const QString& text) {
        dan->RzButtonEdit2->setText(text);
        dan->RzButtonEdit2ButtonClick();
    }
    QString line(int row, const char* field) const {
        return db::Field(dan->MemTableEh1->value(row, QString::fromUtf8(field))).asString();
    }
    // Each line as code/colour x quantity.
    QStringList lines() const {
        // The size is left out, so two SKUs differing in size alone would look the same here.
        QStringList all;
        for (int r = 0; r < dan->MemTableEh1->recordCount(); ++r)
            all << line(r, "商品编号") + u'/' + line(r, "yanse") + u'x' + line(r, "shuliang");
        return all;
    }
    QString writeFile(const QByteArray& bytes) const {
        // The name is fixed, so a second call overwrites the first file. Returning destroys out,
        // which closes it and gets the bytes to disk before an import opens the path.
        const QString path = pf.file(QStringLiteral("data/终端.txt"));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

    QString savedDateFormat;
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TJinhuo_SelectProduct> picker;
    std::unique_ptr<TJinHuoDan> dan;
};
