/*
 * Sets up the windows that the stocktake tests work with, on the picker's shop, and gives the
 * tests short ways to scan, count, save and read back. The usual path is scan() to add lines to
 * sheet, setCount() to enter counts and saveSheet() to store them; lines() and stock() then show
 * the result in a window and in the derived stock. The windows share form1, whose connection,
 * rights and lookups must be set before they are built.
 */
#pragma once
#include "inventory/stocktake_list.h"
#include "inventory/stocktake_look.h"
#include "inventory/stocktake_sheet.h"
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/ui/form_registry.h"
#include "products/stock_picker_form.h"
#include "shell/main_window.h"
#include "shell/pub_date_search.h"
#include "shell/stock.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/products/picker_shop.h"
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include "tests/fixtures/main_window_on_context.h"

// The stocktake windows and the stock-aware picker on the picker's small
// shop. Stock in 总仓: P1 黑/M (690001) 31, P1 白/L (690002) 2.5, P2 蓝/30
// (690003) 0, P3 灰/F (690004) 3; in 分仓: P1 白/L 2, P2 蓝/30 7.
class StocktakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The date format is a setting outside the fixture, so the old one is kept for TearDown to
        // put back.
        savedDateFormat = os::shortDateFormat();
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        fillPickerShop(pf);
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("张三");
        form1.CurUserEmpNo = QStringLiteral("01");
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = QStringLiteral("总仓");
        form1.DanhaoDigits = QStringLiteral("4");
        form1.lookups.warehouses = {QStringLiteral("总仓"), QStringLiteral("分仓")};
        form1.lookups.staff = {QStringLiteral("张三")};
        // Registered under this name before the windows are built and removed after they are gone,
        // so it can be found for as long as they live.
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        picker = std::make_unique<TSales_SelectPro>(form1);
        sheet = std::make_unique<TPandian_add>(form1);
        look = std::make_unique<TPandian_Look>(form1);
        list = std::make_unique<TPandianManger>(form1);
        dateSearch = std::make_unique<TPubDateSearch>(form1);
        // Prepares the sheet for scanning without making it visible; tests may still check that it
        // is hidden.
        sheet->FormShow();
    }
    void TearDown() override {
        // Takes the windows down in the reverse order of their making, while form1 is still
        // registered.
        dateSearch.reset();
        list.reset();
        look.reset();
        sheet.reset();
        picker.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    QString connStr() const { return pf.connectionString(); }
    db::Field scalar(const QString& sql, const QVariantHash& params = {}) const {
        return db::Query::scalar(connStr(), sql, params);
    }
    void scan(const QString& code) {
        sheet->RzButtonEdit2->setText(code);
        sheet->RzButtonEdit2ButtonClick();
    }
    QString line(const ui::MemTable& lines, int row, const char* field) const {
        return db::Field(lines.value(row, QString::fromUtf8(field))).asString();
    }
    // Each line as code/colour book→count (difference).
    QStringList lines(const ui::MemTable& table) const {
        // A line reads P1/黑 31→30 (-1): book 31, counted 30, difference -1.
        QStringList all;
        for (int r = 0; r < table.recordCount(); ++r)
            all << line(table, r, "商品编号") + u'/' + line(table, r, "yanse") + u' ' + line(table, r, "kcshuliang") +
                       QStringLiteral("→") + line(table, r, "shuliang") + QStringLiteral(" (") +
                       line(table, r, "shuliangcha") + u')';
        return all;
    }
    void setCount(ui::MemTable& table, int row, double count) {
        table.moveTo(row);
        table.edit();
        // Only the count is written. The difference is left to the window's code, so tests can
        // check it.
        table.setValue(QStringLiteral("shuliang"), count);
        table.post();
    }
    // The derived stock of one SKU of a warehouse, as every stock screen reads it.
    double stock(const QString& warehouse, const QString& code, const QString& colour) const {
        shell::KucunQuery q(shell::StockGrouping::SkuWarehouse);
        q.where(shell::StockKey::Warehouse, warehouse)
            .where(shell::StockKey::Product, code)
            .where(shell::StockKey::Colour, colour);
        db::Query rows = q.open(connStr());
        // No row means no stock, so it reads as 0 like a row that holds 0.
        return rows.recordCount() == 0 ? 0 : rows.field(QStringLiteral("库存数")).asNumber();
    }
    QString writeFile(const QByteArray& bytes) const {
        const QString path = pf.file(QStringLiteral("data/盘点机.txt"));
        // Closed on leaving the function, so the bytes are in the file before the caller uses the
        // path.
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }
    // Saves the open sheet (posted or as a draft) and returns its number.
    QString saveSheet(bool draft = false) {
        // Read before saving: afterwards the window may already show the number of the next sheet.
        const QString number = sheet->RzEdit1->text();
        if (draft) sheet->FlatButton1Click();
        else sheet->SpeedButton1Click();
        return number;
    }

    QString savedDateFormat;
    // Members are destroyed from the bottom up, so the windows go before form1, and form1 before
    // the folder with its database.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TSales_SelectPro> picker;
    std::unique_ptr<TPandian_add> sheet;
    std::unique_ptr<TPandian_Look> look;
    std::unique_ptr<TPandianManger> list;
    std::unique_ptr<TPubDateSearch> dateSearch;
};
