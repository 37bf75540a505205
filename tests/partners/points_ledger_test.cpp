/*
 * Checks a member's points ledger: which rows it lists, how it totals them and when it accepts a
 * correction or a deletion. The tests reach it through the partner list, so the customer passes
 * from one window to the other, then pick rows by content and call the click methods. Results are
 * read from the grid, the total label, the dialogs and the stored table.
 */
#include "partners/partner_list_form.h"
#include "partners/points_ledger_form.h"
#include "tests/partners/member_fixture.h"
#include <QLabel>
#include <QLineEdit>

namespace {

class PointsLedgerTest : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        // Fetched before the list opens the ledger. The tests rely on the registry giving the list
        // this same form, or the visibility check would look at the wrong one.
        ledger = ui::FormRegistry::get<TKehuJF_Form>(u("TKehuJF_Form"));
    }
    // Opens the ledger as the partner list does, for its selected customer.
    void openFromList(const char* code) {
        auto* list = ui::FormRegistry::get<TKeHuForm>(u("TKeHuForm"));
        list->show();
        list->RzComboBox2->setEditText(u(code));
        // The search has to come before FlatButton9Click, which opens the ledger for the customer
        // then selected.
        list->RzBitBtn1Click();
        list->FlatButton9Click();
    }
    QStringList shown() const {
        QStringList out;
        const ui::DataGrid* g = ledger->DBGridEh1;
        for (int r = 0; r < g->recordCount(); ++r) {
            QStringList cells;
            for (const char* f : {"编号", "操作日期", "客户编号", "客户名称", "单号", "操作积分", "备注", "操作员"})
                cells << db::Field(g->value(r, u(f))).asString();
            out << cells.join(u'|');
        }
        return out;
    }
    // Gives the first matching row, or -1 if there is none. Tests look a row up again after a
    // change, since its position may have moved.
    int rowWhere(const char* field, const char* value) const {
        for (int r = 0; r < ledger->DBGridEh1->recordCount(); ++r)
            if (db::Field(ledger->DBGridEh1->value(r, u(field))).asString() == u(value)) return r;
        return -1;
    }
    TKehuJF_Form* ledger = nullptr;
};

}  // namespace

TEST_F(PointsLedgerTest, ListsEverySourceUnscaledWithItsTotal) {
    openFromList("C1");
    ASSERT_TRUE(ledger->isVisible());
    EXPECT_EQ(ledger->CustCode, u("C1"));
    EXPECT_EQ(ledger->Panel1->text(), u("甲"));
    QStringList rows = shown();
    // Sorting keeps the order in which the sources are merged out of the check. The three rows add
    // up to the total below: 10 + 55 + 4 = 69.
    rows.sort();
    EXPECT_EQ(rows, QStringList({u("1|2025-03-02|C1|甲||10|手工|"), u("|2025-03-01|C1|甲|XS1|55||小王"),
                                 u("||C1|甲||4|期初|")}));
    EXPECT_EQ(ledger->Label3->text(), u("当前积分余额：69"));  // no points rate here
}

TEST_F(PointsLedgerTest, BringingToZeroStoresTheCorrectionAndOnlyManualRowsDelete) {
    openFromList("C1");
    ledger->DBGridEh1->selectRow(rowWhere("单号", "XS1"));
    ledger->FlatButton4Click();
    EXPECT_EQ(script.texts(), QStringList(u("这个积分记录不能删除")));

    // Only fills the box with the opposite of the total, 69 becoming -69; the row is stored by
    // FlatButton6Click.
    ledger->FlatButton5Click();
    EXPECT_EQ(ledger->RzNumericEdit2->text(), u("-69"));
    ledger->FlatButton6Click();
    EXPECT_EQ(script.texts().mid(1), QStringList({u("本次操作积分为：-69，确认无误吗?"), u("结帐操作完毕！")}));
    EXPECT_EQ(rows("select 客户编号,客户名称,操作积分,操作日期,操作员,备注,仓库 from 积分明细账 where 编号=2"),
              QStringList(u("C1|甲|-69|2025-03-20|管理员|修改积分|总仓")));
    EXPECT_EQ(ledger->Label3->text(), u("当前积分余额：0"));

    ledger->DBGridEh1->selectRow(rowWhere("编号", "1"));
    script.shown.clear();
    // One Cancel is queued for two clicks. The first deletion stops at its question; the second
    // finds no queued answer, takes the script's default and goes through.
    script.answers.push_back(ui::Answer::Cancel);
    ledger->FlatButton4Click();
    ledger->FlatButton4Click();
    EXPECT_EQ(script.texts(), QStringList({u("确定删除?？"), u("确定删除?？"), u("操作完毕")}));
    EXPECT_EQ(rows("select 编号 from 积分明细账"), QStringList(u("2")));
    // Without the manual 10 there remain 55 + 4 - 69 = -10.
    EXPECT_EQ(ledger->DBGridEh1->footerValue(u("操作积分")), u("-10"));
}

TEST_F(PointsLedgerTest, ChangesNeedTheRightAndANumber) {
    openFromList("C1");
    ledger->RzNumericEdit2->setText(u("5分"));
    ledger->FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("操作积分必须为数字。"));
    form1.CurUserRights[29] = u'0';
    ledger->RzNumericEdit2->setText(u("5"));
    ledger->FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("您没有30号权限!"));
    ledger->DBGridEh1->selectRow(rowWhere("编号", "1"));
    ledger->FlatButton4Click();
    EXPECT_EQ(script.lastText(), u("您没有30号权限!"));
    // Still the one manual row: nothing was added and nothing deleted.
    EXPECT_EQ(rows("select count(*) from 积分明细账"), QStringList(u("1")));
}
