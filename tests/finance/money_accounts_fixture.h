/*
 * Gives each test its own program folder and database, fills a main window context with the user,
 * rights and numbering settings, and creates the account window and the result table on it. A test
 * presses buttons by calling the window's click methods, then compares what the grid shows with
 * what the database and the log hold, read over the same connection. Questions and messages run
 * through the script object, which supplies answers and inputs and keeps the texts shown.
 */
#pragma once
#include "finance/money_accounts_form.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "shell/show_sql_table.h"
#include "tests/finance/account_scenario.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDateEdit>
#include <gtest/gtest.h>
#include <memory>
#include "tests/fixtures/main_window_on_context.h"

// The cash and bank window on the account scenario, its operator holding
// every right until a test takes one away.
class MoneyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AccountScenario::fill(pf);
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserEmpNo = QStringLiteral("01");
        form1.CurUserRights = QString(100, u'1');
        form1.DanhaoDigits = QStringLiteral("4");
        form1.CodeBase = QStringLiteral("0");
        form1.KessupAccount = QStringLiteral("现金");
        results = std::make_unique<TShowSQLTable>(form1);
        window = std::make_unique<TMoneyATMForm>(form1);
    }
    // Takes the forms down in the reverse of the order SetUp made them, then empties the registry
    // so the next test starts with none registered.
    void TearDown() override {
        window.reset();
        results.reset();
        ui::FormRegistry::clear();
    }

    // Positions count from 1 but the string from 0: takeRight(78) puts '0' at index 77.
    void takeRight(int position) { form1.CurUserRights[position - 1] = u'0'; }
    QString conn() const { return pf.connectionString(); }
    db::Field scalar(const QString& sql) const { return db::Query::scalar(conn(), sql); }
    QStringList logged() const {
        return db::Query::firstColumn(conn(), QStringLiteral("select 操作 from 日志表 order by 编号"));
    }

    // Counts March, as the operator would with the two dates.
    void showMarch() {
        window->RzDateTimeEdit1->setDate(AccountScenario::marchStart());
        window->RzDateTimeEdit2->setDate(AccountScenario::marchEnd());
        window->FlatButton8Click();
    }
    // Makes the row of `account` the current one.
    void select(const QString& account) {
        ui::DataGrid* grid = window->DBGrideh1;
        // With no match the current row stays as it was; with two equal names the last one wins.
        for (int r = 0; r < grid->recordCount(); ++r)
            if (grid->value(r, QStringLiteral("帐号名称")).toString() == account)
                grid->setCurrentIndex(grid->model()->index(r, 1));
    }
    // The grid's shown rows, their fields joined by '|'.
    QStringList gridRows() const {
        QStringList rows;
        ui::DataGrid* grid = window->DBGrideh1;
        for (int r = 0; r < grid->recordCount(); ++r) {
            QStringList fields;
            for (const QString& f : grid->fieldNames()) fields << grid->value(r, f).toString();
            rows << fields.join(u'|');
        }
        return rows;
    }
    double shownBalance(const QString& account) const {
        for (const auto& b : window->balances())
            if (b.name == account) return b.balance;
        // Stands for an account the window does not list, so don't use it where a balance of -1 is
        // possible.
        return -1;
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TShowSQLTable> results;
    std::unique_ptr<TMoneyATMForm> window;
};
