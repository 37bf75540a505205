/*
 * Gives each asset test its own database, a main window context and the five finance windows built
 * on it. SetUp fills and registers the context before building the windows, and TearDown undoes
 * this in reverse. Tests add rows through asset(), then compare either the database, through
 * rows(), scalar() and lastLog(), or what the list window shows, through listed().
 */
#pragma once
#include "finance/fixed_assets_form.h"
#include "finance/opening_assets_form.h"
#include "finance/record_forms.h"
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/table_rows.h"
#include <gtest/gtest.h>
#include <memory>
#include "tests/fixtures/main_window_on_context.h"

// The fixed-asset windows and the generic record forms on a fresh program
// folder, the operator holding every right.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        // One '1' per right, 100 in all; a test can withdraw a right by changing its character
        // before the action it checks.
        form1.CurUserRights = QString(100, u'1');
        form1.CodeBase = QStringLiteral("1");
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        add = std::make_unique<TAdd_Data_Form>(form1);
        look = std::make_unique<TLOOK_DataForm>(form1);
        memo = std::make_unique<TLookMemoForm>(form1);
        list = std::make_unique<TGudingForm>(form1);
        opening = std::make_unique<TQCGuDing>(form1);
    }
    // The windows go first, in reverse order of building, while form1 is still registered and
    // alive.
    void TearDown() override {
        opening.reset();
        list.reset();
        memo.reset();
        look.reset();
        add.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
    }

    static QString u(const char* s) { return QString::fromUtf8(s); }
    QString connStr() const { return pf.connectionString(); }
    db::Field scalar(const QString& sql, const QVariantHash& params = {}) const {
        return db::Query::scalar(connStr(), sql, params);
    }
    QString rows(const char* sql) const { return tableRows(connStr(), u(sql)); }
    // Inserts one asset with quantity 1 and current value 100 and returns its ID, read back as the
    // highest in the table; this relies on new rows getting ascending IDs.
    qint64 asset(const char* code, const char* name, const char* bought = "2024-01-01", int scrapped = 0) {
        pf.exec(u("insert into 固定资产表 (资产编号,资产名称,资产数量,资产现价,购置日期,已报废) "
                  "values (:c,:n,1,100,:d,:s)"),
                {{u("c"), u(code)}, {u("n"), u(name)}, {u("d"), u(bought)}, {u("s"), scrapped}});
        return scalar(u("select max(ID) from 固定资产表")).asInteger();
    }
    QString lastLog() const { return scalar(u("select 操作 from 日志表 order by 编号 desc limit 1")).asString(); }
    // The shown rows of the asset list, one field each.
    QStringList listed(const char* field) const {
        QStringList out;
        auto* model = list->DBGrideh1->model();
        const int column = list->DBGrideh1->columnOf(u(field));
        for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, column).data().toString();
        return out;
    }
    // Selects each row in turn until code and name both match, so assets sharing a code can be
    // told apart. Without a match the test is marked failed but runs on, with the last row tried
    // left selected.
    void selectListed(const char* code, const char* name) {
        auto* grid = list->DBGrideh1;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            grid->selectRow(r);
            if (db::Field(grid->value(grid->currentRecord(), u("资产编号"))).asString() == u(code) &&
                db::Field(grid->value(grid->currentRecord(), u("资产名称"))).asString() == u(name))
                return;
        }
        ADD_FAILURE() << "no listed asset " << code << " " << name;
    }

    // Declared before form1 and the windows, so the folder is destroyed after them.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TAdd_Data_Form> add;
    std::unique_ptr<TLOOK_DataForm> look;
    std::unique_ptr<TLookMemoForm> memo;
    std::unique_ptr<TGudingForm> list;
    std::unique_ptr<TQCGuDing> opening;
};
