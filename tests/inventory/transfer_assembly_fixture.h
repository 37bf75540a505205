#pragma once
#include "platform/db/query.h"
#include "platform/os/locale_formats.h"
#include "platform/text/gbk.h"
#include "platform/ui/form_registry.h"
#include "products/stock_picker_form.h"
#include "shell/main_window.h"
#include "shell/stock.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/products/picker_shop.h"
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include "tests/fixtures/main_window_on_context.h"

// The stock windows on the picker's small shop. Stock in 总仓: P1 黑/M 31,
// P1 白/L 2.5, P2 蓝/30 0, P3 灰/F 3 (barcode 690004); in 分仓: P1 白/L 2,
// P2 蓝/30 7. The operator holds every right until a test takes one away.
class StockDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDateFormat = os::shortDateFormat();
        os::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        fillPickerShop(pf);
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserEmpNo = QStringLiteral("01");
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = QStringLiteral("分仓");
        form1.DanhaoDigits = QStringLiteral("4");
        form1.CodeBase = QStringLiteral("0");
        form1.KessupAccount = QStringLiteral("现金");  // the picker's close saves data.ini
        form1.lookups.warehouses = {QStringLiteral("总仓"), QStringLiteral("分仓")};
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        picker = std::make_unique<TSales_SelectPro>(form1);
    }
    void TearDown() override {
        picker.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setShortDateFormat(savedDateFormat);
    }

    void takeRight(int position) { form1.CurUserRights[position - 1] = u'0'; }

    // The stock of a product in a warehouse, over all its SKUs.
    double stock(const QString& code, const QString& warehouse) const {
        db::Query q = shell::KucunQuery(shell::StockGrouping::ProductWarehouse)
                          .where(shell::StockKey::Product, code)
                          .where(shell::StockKey::Warehouse, warehouse)
                          .open(pf.connectionString());
        return q.recordCount() == 0 ? 0 : q.field(QStringLiteral("库存数")).asNumber();
    }
    db::Field scalar(const QString& sql) const { return db::Query::scalar(pf.connectionString(), sql); }
    // Every row of a statement, its fields joined by '|'.
    QStringList rows(const QString& sql) const {
        db::Query q(pf.connectionString());
        q.setSql(sql);
        q.open();
        QStringList all;
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i) fields << q.field(i).asString();
            all << fields.join(u'|');
        }
        return all;
    }
    QString writeFile(const QByteArray& bytes) const {
        const QString path = pf.file(QStringLiteral("data/终端.txt"));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

    // The column chooser of `grid` as a right-click on its header opens it:
    // its items, a shown column's title marked "✓".
    static QMenu* chooser(QTableView* grid) {
        emit grid->horizontalHeader()->customContextMenuRequested(QPoint(4, 4));
        return grid->findChild<QMenu*>(QStringLiteral("ColumnChooser"));
    }
    static QStringList chooserItems(QTableView* grid) {
        QMenu* menu = chooser(grid);
        QStringList items;
        for (const QAction* a : menu->actions()) items << a->text() + (a->isChecked() ? QStringLiteral("✓") : QString());
        menu->close();
        return items;
    }
    // Chooses the column titled `title` in the chooser: shows or hides it.
    static void choose(QTableView* grid, const QString& title) {
        QMenu* menu = chooser(grid);
        for (QAction* a : menu->actions())
            if (a->text() == title) a->trigger();
        menu->close();
    }
    // Exports through `item` as CSV to a temporary file; the file's lines.
    QStringList exportLines(QAction* item) {
        const QString path = exportDir.filePath(QStringLiteral("export.csv"));
        QFile::remove(path);
        script.files.push_back(path);
        script.filterChoices.push_back(3);
        item->trigger();
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) return {};
        return text::fromGbk(in.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QTemporaryDir exportDir;
    QString savedDateFormat;
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TSales_SelectPro> picker;
};
