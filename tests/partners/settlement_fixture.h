/*
 * Sets up the shop that the settlement tests work in and gives them short ways to write documents,
 * read tables back and operate the settlement window. SetUp fixes the clock and loads the
 * settings, then a test adds its partners before their documents and opens the window on one of
 * them. The helpers that touch settlement rows take a SettlementLedger, which supplies the table
 * and column names, so they are not tied to one side of the business. Every helper reads and
 * writes the database in pf.
 */
#pragma once
#include "partners/settlement_form.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

// Needs its parentheses: u8("x") calls this function and gives a QString, while u8"x" is the
// language's own UTF-8 literal.
inline QString u8(const char* s) { return QString::fromUtf8(s); }

// A fresh shop on 2025-03-20 with a logged-in operator holding every right.
// Documents are written whole: a posted header and one line worth the total.
class SettlementFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before settings or windows are loaded, so whatever reads the date
        // sees 2025-03-20.
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        form1.ConnStr = pf.connectionString();
        shell::loadLoginSettings(form1.ConnStr, form1);
        shell::loadMainSettings(form1.ConnStr, form1);
        form1.CurUserName = u8("管理员");
        // Each character is one right; a test withdraws a right by writing '0' at its index.
        form1.CurUserRights = QString(100, QLatin1Char('1'));
        form1.DefaultWarehouse = u8("总仓");
    }
    void TearDown() override {
        // Runs while pf, script and form1 still exist, since members are destroyed only after
        // TearDown.
        ui::FormRegistry::clear();
        os::setFixedNow({});
    }

    void exec(const char* sql, const QVariantHash& params = {}) const { pf.exec(u8(sql), params); }
    QString scalar(const char* sql) const { return db::Query::scalar(pf.connectionString(), u8(sql)).asString(); }
    // Every row of a statement, its fields joined by '|', rows by ','.
    QString rows(const char* sql) const { return rows(u8(sql)); }
    // No rows give an empty text. The separators are not escaped, so this suits values that
    // contain neither '|' nor ','.
    QString rows(const QString& sql) const {
        db::Query q(pf.connectionString());
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (int c = 0; c < q.fieldCount(); ++c) cells << q.field(c).asString();
            out << cells.join(u'|');
        }
        return out.join(u',');
    }
    // A positive opening balance is credit and a negative one is debt: 150 cancels a sale of 150,
    // while -80 leaves 80 to pay.
    void addPartner(const char* code, const char* name, const char* type, double opening) const {
        pf.exec(u8("insert into 客户表(客户编号,客户名称,客户类型,期初余额,期初积分,时间) "
                   "values (:c,:n,:t,:o,0,'2025-01-01')"),
                {{"c", u8(code)}, {"n", u8(name)}, {"t", u8(type)}, {"o", opening}});
    }
    // The partner must exist first, because the name is looked up by code and would otherwise be
    // null. The line has quantity 1 at a price of total, so the document is worth exactly total,
    // of which paid counts as settled already.
    void addSale(const QString& number, const QString& code, double total, double paid = 0,
                 const char* date = "2025-03-01") const {
        pf.exec(u8("insert into 销售记录表(单号,日期,客户编号,客户名称,优惠金额,已付金额,已清款,有效,运费,仓库) "
                   "values (:n,:d,:c,(select 客户名称 from 客户表 where 客户编号=:c),0,:p,0,-1,0,'总仓')"),
                {{"n", number}, {"d", u8(date)}, {"c", code}, {"p", paid}});
        pf.exec(u8("insert into 销售记录明细表(单号,客户编号,客户名,商品编号,品名,实价,数量,有效,特价,短日期) "
                   "values (:n,:c,(select 客户名称 from 客户表 where 客户编号=:c),'P1','衬衫',:t,1,-1,0,:d)"),
                {{"n", number}, {"c", code}, {"t", total}, {"d", u8(date)}});
    }
    // The purchase counterpart of addSale, with the date fixed at 2025-03-01.
    void addPurchase(const QString& number, const QString& code, double total, double paid = 0) const {
        pf.exec(u8("insert into 采购明细表(单号,日期,商号,商名,优惠金额,已付金额,已清款,有效,运费,仓库) "
                   "values (:n,'2025-03-01',:c,(select 客户名称 from 客户表 where 客户编号=:c),0,:p,0,-1,0,'总仓')"),
                {{"n", number}, {"c", code}, {"p", paid}});
        pf.exec(u8("insert into 采购明细记录表(单号,商号,商名,商品编号,品名,实价,数量,有效,短日期) "
                   "values (:n,:c,(select 客户名称 from 客户表 where 客户编号=:c),'P1','衬衫',:t,1,-1,'2025-03-01')"),
                {{"n", number}, {"c", code}, {"t", total}});
    }
    // Another program pays `pay` on document `document` of the partner, in a
    // settlement of its own under `number`, while a window has the list open.
    void settleElsewhere(const partners::SettlementLedger& ledger, const char* code, const char* name,
                         const char* document, double pay, const char* number) const {
        // The number is reserved by a row without an amount before the commit; a commit whose
        // reservation is missing is refused.
        pf.exec(u8("insert into %1(单号,操作员) values (:n,'别人')").arg(ledger.ledgerTable), {{"n", u8(number)}});
        ui::MemTable copy;
        partners::loadUnpaid(pf.connectionString(), ledger, u8(code), QDate(2001, 1, 1), QDate(2025, 3, 20), copy);
        std::vector<partners::SettlementRow> rows;
        for (partners::SettlementRow& row : partners::settlementRows(copy, ledger.payField))
            if (row.number == u8(document)) {
                row.pay = partners::toUnits(pay);
                // Left unticked, the document takes the payment but stays open, so an XS1 of 100
                // with 30 paid here still has 70 to settle.
                row.ticked = false;
                rows.push_back(row);
            }
        const partners::SettlementEntry entry{u8(number), u8(name), u8(code), u8("现金"), {}, u8("别人"), u8("总仓"),
                                              QDate(2025, 3, 20), partners::toUnits(pay)};
        // Inside a helper a failed ASSERT leaves only the helper; the calling test runs on.
        ASSERT_EQ(partners::commitSettlement(pf.connectionString(), ledger, rows, entry).kind,
                  partners::CommitOutcome::Done);
    }
    // Each document's paid amount beside the sum of the ledger rows paid on it.
    QString paidAgainstLedger(const partners::SettlementLedger& ledger) const {
        // The two amounts agree when no payment was lost or counted twice, for example XS1|30|30.
        // A document without payments shows 0 on the ledger side through ifnull.
        return rows(u8("select h.单号,h.已付金额,(select ifnull(sum(l.付款金额),0) from %1 l where l.%2=h.单号) "
                       "from %3 h order by h.单号")
                        .arg(ledger.ledgerTable, ledger.documentColumn, ledger.headerTable));
    }
    // Opens the window on a partner as the partner list hands one over.
    static void open(partners::SettlementForm* form, const char* code, const char* name) {
        // Both labels are set before show(), because the tests read the balance and list as soon
        // as this returns.
        form->Label15->setText(u8(code));
        form->Label12->setText(u8(name));
        form->show();
    }
    // Lets the window's deferred re-sum run (the machine may be slow).
    static void settle(const QWidget* form) {
        const auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
        QElapsedTimer t;
        // The wait ends when the timer stops or after five seconds, and at once if no re-sum is
        // pending. The form must have a child timer named Timer1. The last processEvents handles
        // what the timeout itself has queued.
        t.start();
        while (timer->isActive() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
    }
    static QString column(const partners::SettlementForm* form, const QString& field) {
        QStringList out;
        for (int r = 0; r < form->MemTable1->recordCount(); ++r)
            out << db::Field(form->MemTable1->value(r, field)).asString();
        return out.join(u',');
    }
    // One letter per row in list order, T for a document that will be cleared and F for one that
    // stays open.
    static QString ticks(const partners::SettlementForm* form) {
        QString out;
        for (int r = 0; r < form->MemTable1->recordCount(); ++r)
            out += form->MemTable1->value(r, u8("已清款")).toBool() ? u'T' : u'F';
        return out;
    }

    // Declared first and so destroyed last: the database folder outlives the dialogs and the main
    // window.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
};
