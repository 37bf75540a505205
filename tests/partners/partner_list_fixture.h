/*
 * Gives each test a database of partners with their documents, a main-window context and the
 * partner forms. SetUp fills the tables first, then creates the forms and takes list and record
 * from the form registry. Tests call the click handlers on list and read the outcome from the
 * grids through listedCodes and resultRows, or from the database through scalar. The clock stands
 * still at 2025-03-20 10:00, so that written dates can be compared.
 */
#pragma once
#include "partners/partner_record_form.h"
#include "partners/partner_list_form.h"
#include "partners/partner_forms.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/show_sql_table.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

// Partners of every kind, one with a quote in its name and one whose code
// holds the wildcards % and _; a customer with sales, a return, a payment
// and an unposted line; a supplier with two documents discounted 10 each.
class PartnerListTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        form1.ConnStr = pf.connectionString();
        // Both loaders read through ConnStr, so it has to be set before them.
        shell::loadLoginSettings(form1.ConnStr, form1);
        shell::loadMainSettings(form1.ConnStr, form1);
        form1.CurUserName = u("管理员");
        form1.CurUserRights = QString(100, QLatin1Char('1'));
        pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,会员折扣,期初余额,期初积分,联系人) values "
                  "('C1','甲','客户',1,100,0,'张'),('C2','O''Neil','会员',0.95,-8,0,'李'),"
                  "('W1','批发一','批发',0.9,0,0,'王'),('50%_X','百分','客户',1,5,0,''),"
                  "('AB','无余额','客户',1,null,0,''),('S1','供货','供应商',1,0,0,'')"));
        pf.exec(u("insert into 销售记录表(单号,日期,客户编号,客户名称,业务员,优惠金额,运费) values "
                  "('XS1','2025-03-01','C1','甲','小王',5,0),('XS2','2025-03-02 15:00:00','C1','甲','小王',0,0),"
                  "('XS3','2025-03-03','C1','甲','小王',0,0)"));
        // Sums the balance tests build on: XS1 is 60 less its discount of 5, XS2 returns 30 + 25 =
        // 55, and XS3 has 有效 0 and does not count.
        pf.exec(u("insert into 销售记录明细表(单号,客户编号,客户名,商品编号,实价,数量,有效,特价,短日期) values "
                  "('XS1','C1','甲','P1',30,2,-1,0,'2025-03-01'),('XS2','C1','甲','P1',30,-1,-1,0,'2025-03-02'),"
                  "('XS2','C1','甲','P2',12.5,-2,-1,0,'2025-03-02'),('XS3','C1','甲','P1',999,1,0,0,'2025-03-03')"));
        pf.exec(u("insert into 客户余额明细账(单位编号,单位名称,付款金额) values ('C1','甲',20)"));
        pf.exec(u("insert into 采购明细表(单号,优惠金额,运费) values ('JH1',10,0),('JH2',10,0)"));
        pf.exec(u("insert into 采购明细记录表(单号,商号,商名,实价,数量,有效) values "
                  "('JH1','S1','供货',100,1,-1),('JH2','S1','供货',100,1,-1)"));
        partners::createPartnerForms(form1);
        result = new TShowSQLTable(form1);
        list = ui::FormRegistry::get<TKeHuForm>(u("TKeHuForm"));
        record = ui::FormRegistry::get<TKehu_EDIT>(u("TKehu_EDIT"));
    }
    void TearDown() override {
        // The pointers are collected before the registry is cleared, as peek could not find the
        // add dialog afterwards. It may be null, which delete accepts.
        QWidget* forms[] = {list, record, result, ui::FormRegistry::peek(u("TKehu_ADD"))};
        ui::FormRegistry::clear();
        for (QWidget* form : forms) delete form;
        os::setFixedNow({});
    }

    // Reads the rows loaded so far; a long list that is on screen holds just its first part until
    // a command needs the rest.
    QStringList listedCodes() const {
        QStringList codes;
        const ui::DataGrid* g = list->currentGrid();
        for (int r = 0; r < g->recordCount(); ++r) codes << g->value(r, u("客户编号")).toString();
        return codes;
    }
    // The search reads the typed text of these boxes, so a leftover entry would narrow the next
    // listing.
    void clearFilters() {
        for (QComboBox* box : {list->RzComboBox2, list->RzComboBox7, list->RzComboBox6, list->RzComboBox5,
                               list->RzComboBox1, list->RzComboBox8, list->RzComboBox9, list->RzComboBox10,
                               list->RzComboBox4, list->RzComboBox3})
            box->setEditText(QString());
    }
    // Lists the customer of `code` alone and opens its record.
    void openRecord(const QString& code) {
        clearFilters();
        list->RzComboBox2->setEditText(code);
        list->RzBitBtn1Click();
        // A failed ASSERT leaves this helper but not the calling test, which goes on without the
        // record opened. value(0) gives an empty string when nothing is listed.
        ASSERT_EQ(listedCodes().value(0), code);
        list->FlatButton10Click();
    }
    QString scalar(const char* sql) const {
        return db::Query::scalar(pf.connectionString(), u(sql)).asString();
    }
    QStringList resultRows() const {
        QStringList rows;
        const ui::DataGrid* g = result->DBGridEh1;
        for (int r = 0; r < g->recordCount(); ++r) {
            QStringList cells;
            for (const QString& f : g->fieldNames()) cells << db::Field(g->value(r, f)).asString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Members are destroyed in reverse order, so form1 goes before the dialogs script and the
    // folder with its database.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    TKeHuForm* list = nullptr;
    TKehu_EDIT* record = nullptr;
    TShowSQLTable* result = nullptr;
};
