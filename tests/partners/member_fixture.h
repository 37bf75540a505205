/*
 * Gives member tests a main window on a fresh program folder, with a fixed clock, loaded settings,
 * a few partners and their documents. SetUp fills the settings and rows before it creates the
 * partner forms, and TearDown unregisters and deletes those forms. Tests act on the forms and read
 * the stored result back through rows().
 */
#pragma once
#include "partners/partner_forms.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QComboBox>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

// Two members and a supplier; C1 has a posted sale of 60 with a discount of
// 5 (55 points), a manual change of 10 points and a payment of 20.
class MemberTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        form1.ConnStr = pf.connectionString();
        shell::loadLoginSettings(form1.ConnStr, form1);
        shell::loadMainSettings(form1.ConnStr, form1);
        form1.CurUserName = u("管理员");
        // One character per right, all granted. Right n sits at index n - 1, so a test takes right
        // 30 away by writing '0' at index 29.
        form1.CurUserRights = QString(100, QLatin1Char('1'));
        form1.DefaultWarehouse = u("总仓");
        form1.PointsRate = 0.5;
        form1.lookups.accounts = {u("现金"), u("银行")};
        pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型,会员折扣,期初余额,期初积分,联系人,价格类型,客户备注) values "
                  "('C1','甲','会员',0.9,100,4,'张','会员价','老客'),('C2','乙','会员',1,0,0,'李','零售价',''),"
                  "('S1','供货','供应商',1,0,0,'','','')"));
        pf.exec(u("insert into 销售记录表(单号,日期,客户编号,客户名称,优惠金额,运费) values ('XS1','2025-03-01','C1','甲',5,0)"));
        pf.exec(u("insert into 销售记录明细表(单号,客户编号,客户名,商品编号,实价,数量,有效,特价,短日期,录入员) values "
                  "('XS1','C1','甲','P1',30,2,-1,0,'2025-03-01','小王')"));
        pf.exec(u("insert into 客户余额明细账(单位编号,单位名称,付款金额) values ('C1','甲',20)"));
        pf.exec(u("insert into 积分明细账(客户编号,客户名称,操作积分,操作日期,备注) values ('C1','甲',10,'2025-03-02','手工')"));
        partners::createPartnerForms(form1);
    }
    void TearDown() override {
        // The pointers are collected before clear() empties the registry, since peek() could not
        // find the forms afterwards.
        QList<QWidget*> forms;
        for (const char* name : {"TKehu_ADD", "TKeHuForm", "TKehu_EDIT", "TMemberForm", "TKehuJF_Form",
                                 "TKehu_EXCEL_Form", "TSMSForm"})
            if (QWidget* w = ui::FormRegistry::peek(u(name))) forms << w;
        ui::FormRegistry::clear();
        qDeleteAll(forms);
        os::setFixedNow({});
    }

    // Gives one text per row with the cells joined by |, so a whole result compares with one
    // literal.
    QStringList rows(const char* sql) const {
        db::Query q(pf.connectionString());
        q.setSql(u(sql));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i) cells << q.field(i).asString();
            out << cells.join(u'|');
        }
        return out;
    }

    // Declared first and so destroyed last, after the main window that holds its connection
    // string.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
};
