/*
 * Stores a till sale unposted under its own number, lists and counts such sales, puts one back
 * into the sale list and deletes them. One shared condition, bound to the operator, decides what
 * counts as a held sale for the list, the count, the reading and the deletes. To hold, checkHold()
 * comes first, because holdSale() does not repeat its checks. To read back, readHeldSale() gives
 * the stored rows, heldSaleCustomer() makes the customer from the header, and restoreHeldSale()
 * fills the sale with both. Each change of the database runs in a transaction whose commit is the
 * last step, so an early return or an exception leaves without it.
 */
#include "cashier/held_sales.h"
#include "cashier/customer_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/mem_table.h"
#include "sales/sales_save.h"
#include "shell/oplog.h"
#include <QScopeGuard>

namespace cashier {
namespace {

// The operator's holds made at the till; a back-office draft is never one.
const QString kHeldWhere = QStringLiteral("有效=0 and 操作员=:op and 运费 is not null and 备注='Kessup挂单'");

QString heldLineText(const ui::MemTable& lines, int row, const char* field) {
    return db::Field(lines.value(row, QString::fromUtf8(field))).asString();
}

// The first required field of the line that is empty, as its message. The
// list price may be empty: a hold keeps what the sale has so far.
QString emptyHeldField(const ui::MemTable& lines, int row) {
    static const std::pair<const char*, const char*> required[] = {
        {"商品编号", "商品编号不能为空，请选择商品。"}, {"shuliang", "数量不能为空！"},
        {"zhekou", "折扣不能为空！"},                 {"shijia", "实价不能为空！"},
        {"danjia", "单价不能为空！"},                 {"jinjia", "进价不能为空！"},
        {"pifajia", "批发价不能为空！"},              {"huiyuanjia", "会员价不能为空！"}};
    // The order of the table decides which message comes when several fields are empty. A text of
    // spaces alone counts as empty.
    for (const auto& [field, message] : required)
        if (heldLineText(lines, row, field).trimmed().isEmpty()) return QString::fromUtf8(message);
    return {};
}

// The held line's columns that fill the sale list's fields. The list price
// is the held unit price, as the commit stores it.
constexpr std::pair<const char*, const char*> kHeldLineFields[] = {
    {"商品编号", "商品编号"}, {"pinming", "品名"},     {"guige", "规格"},        {"danwei", "单位"},
    {"tiaoma", "条码"},       {"danjia", "单价"},       {"yuanjia", "单价"},      {"jinjia", "进价"},
    {"shuliang", "数量"},     {"shijia", "实价"},       {"pifajia", "批发价"},    {"huiyuanjia", "会员价"},
    {"gybianhao", "供应商编号"}, {"jinhuodanhao", "进货单号"}, {"leibie", "商品类别"}, {"zjma", "助记码"},
    {"pinpai", "品牌"},       {"SPbeizhu", "商品备注"}, {"beizhu", "备注"},       {"cangku", "发货仓库"},
    {"zhekou", "折扣"},       {"yanse", "颜色"},        {"chima", "尺码"},        {"fzdanwei", "辅助单位"},
    {"fzxishu", "单位系数"},  {"beizhu2", "备注行二"},  {"pici", "批次"}};

// Copies the record under its column names, so the row stays usable after the query moves on or is
// opened again with other SQL.
QVariantMap currentRow(const db::Query& q) {
    QVariantMap row;
    for (int c = 0; c < q.fieldCount(); ++c) row.insert(q.fieldNames().at(c), q.value(q.recordNo(), c));
    return row;
}

// The operator's held sales' numbers, `number` alone when it is given.
QStringList heldNumbers(const QString& connStr, const QString& operatorName, const QString& number = {}) {
    QVariantHash params{{QStringLiteral("op"), operatorName}};
    QString sql = QStringLiteral("select 单号 from 销售记录表 where ") + kHeldWhere;
    // A null number, the default, means all holds; an empty one that is not null still filters by
    // number.
    if (!number.isNull()) {
        sql += QStringLiteral(" and 单号=:n");
        params.insert(QStringLiteral("n"), number);
    }
    return db::Query::firstColumn(connStr, sql + QStringLiteral(" order by 编号 desc"), params);
}

// Looks only at the number and the unposted mark, not at the operator or the hold mark. Callers
// therefore take the number from heldNumbers() first, inside the transaction they opened.
void deleteHeld(const QString& connStr, const QString& operatorName, const QString& number) {
    for (const char* sql : {"delete from 销售记录表 where 单号=:n and 有效=0", "delete from 销售记录明细表 where 单号=:n and 有效=0"}) {
        db::Query q(connStr);
        q.setSql(QString::fromUtf8(sql));
        q.bind(QStringLiteral("n"), number);
        q.exec();
    }
    shell::AddLog(connStr, operatorName, QStringLiteral("删除挂单 单号：") + number);
}

}  // namespace

SaleCheck checkHold(const TillSale& sale, const ui::MemTable& lines) {
    SaleCheck check;
    // An empty sale is refused before the length of its texts is looked at, and either refusal
    // ends the check before any line is read.
    check.refusal = lines.isEmpty() ? QStringLiteral("空单不能挂单。") : saleTextTooLong(sale);
    if (!check.refusal.isEmpty()) return check;
    for (int r = 0; r < lines.recordCount(); ++r) {
        // A loss only adds a warning and the loop goes on. It is noted before the required fields
        // are checked, so a refused line can leave its warning too.
        if (const QString loss = sales::lossSaleWarning(lines, r); !loss.isEmpty()) check.warnings << loss;
        check.refusal = emptyHeldField(lines, r);
        if (!check.refusal.isEmpty()) return check;
        // Lines of 2 and 1.5 give 3.5. After a refusal the sum covers only the lines before the
        // refused one.
        check.quantity += lines.value(r, QStringLiteral("shuliang")).toDouble();
    }
    return check;
}

HoldResult holdSale(const QString& connStr, const QString& operatorName, const TillSale& sale,
                    const ui::MemTable& lines) {
    db::Transaction t(connStr);
    // A sale that was read back already owns a held header, which is used again; a new sale claims
    // the header reserved for its number. Either way, no row means the number can no longer be
    // used.
    const std::optional<qint64> headerRow =
        sale.editingHeldSale ? heldHeaderRow(connStr, sale.number) : sales::claimReservedHeader(connStr, sale.number);
    // Exactly one header must change. Any other count leaves before the stored lines are touched
    // and without a commit.
    if (!headerRow || sales::updateHeader(connStr, *headerRow, tillHeaderValues(sale, LineKind::Held, kTillEntered, kHeldMark)) != 1)
        return HoldResult::NumberTaken;
    // Without this, holding a sale again would store its lines twice: 3 held lines and one added
    // must give 4 rows, not 7.
    deleteHeldLines(connStr, sale.number);
    sales::SalesLineWriter writer(connStr, tillLineColumns());
    for (int r = 0; r < lines.recordCount(); ++r)
        writer.add(tillLineValues(sale, lines, r, operatorName, LineKind::Held));
    writer.write();
    // Logged before the commit, so the log row belongs to the same transaction as the hold.
    shell::AddLog(connStr, operatorName, QStringLiteral("销售单挂单保存，单号：") + sale.number);
    t.commit();
    return HoldResult::Held;
}

// From the few held headers (a partial index holds them) to their lines,
// never from the operator's unposted lines, which back-office drafts swell.
int heldSaleCount(const QString& connStr, const QString& operatorName) {
    db::Query q(connStr);
    // A hold counts once however many lines it has. One without lines, or with only zero or
    // negative quantities, is not counted, though listHeldSales() still shows it, so the count can
    // be smaller than the list.
    q.setSql(QStringLiteral("select count(*) from 销售记录表 h where ") + kHeldWhere +
             QStringLiteral(" and exists (select 1 from 销售记录明细表 d where d.单号=h.单号 and d.有效=0 "
                            "and d.录入员=:op and ccur(d.数量)>0)"));
    q.bind(QStringLiteral("op"), operatorName);
    q.open();
    return q.eof() ? 0 : int(q.field(0).asInteger());
}

void listHeldSales(db::Query& q, const QString& connStr, const QString& operatorName) {
    q.setConnectionString(connStr);
    // The totals are subqueries and not a join, so a header without lines stays in the list. Lines
    // of 2 at 10 and 1 at 5.5 give 25.5 as 本次总额 and 3 as 件数.
    q.setSql(QStringLiteral("select *,(select sum(d.实价*d.数量) from 销售记录明细表 d where d.单号=h.单号 and d.有效=0) "
                            "as 本次总额,(select sum(d.数量) from 销售记录明细表 d where d.单号=h.单号 and d.有效=0) "
                            "as 件数 from 销售记录表 h where ") +
             kHeldWhere + QStringLiteral(" order by 编号 desc"));
    q.bind(QStringLiteral("op"), operatorName);
    q.open();
}

std::optional<HeldSale> readHeldSale(const QString& connStr, const QString& operatorName, const QString& number) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 销售记录表 where ") + kHeldWhere + QStringLiteral(" and 单号=:n"));
    q.bind(QStringLiteral("op"), operatorName);
    q.bind(QStringLiteral("n"), number);
    q.open();
    // Also the result for another operator's number, or for a hold committed or deleted since the
    // list was read.
    if (q.eof()) return std::nullopt;
    // The header is copied here because the same query is opened again for the lines.
    HeldSale held{currentRow(q), {}};
    q.setSql(QStringLiteral("select * from 销售记录明细表 where 单号=:n and 有效=0 order by 编号"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    for (; !q.eof(); q.next()) held.lines.push_back(currentRow(q));
    return held;
}

SaleCustomer heldSaleCustomer(const QString& connStr, const QVariantMap& header, double pointsRate) {
    const auto text = [&header](const char* column) { return db::Field(header.value(QString::fromUtf8(column))).asString(); };
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 客户表 where 客户编号=:c"));
    q.bind(QStringLiteral("c"), text("客户编号"));
    q.open();
    SaleCustomer customer;
    if (!q.eof()) {
        customer = customerOfRow(connStr, currentRow(q), pointsRate);
    } else {
        // The customer's row is gone, so only what the header stored is known; balance, points and
        // password keep the defaults of a new SaleCustomer.
        customer.code = text("客户编号");
        customer.name = text("客户名称");
        customer.address = text("客户地址");
        customer.phone = text("联系方式");
        customer.contact = text("客户联系人");
    }
    // Set after both branches, so the held terms win over the customer's present ones: a hold
    // stored at 0.95 stays at 0.95 even if the customer now has 0.9.
    customer.priceType = text("价格类型");
    // A missing discount becomes 1; a stored 0 is not null and stays 0.
    customer.discount = db::Field(header.value(QStringLiteral("折扣"))).isNull()
                            ? 1
                            : db::Field(header.value(QStringLiteral("折扣"))).asNumber();
    return customer;
}

void restoreHeldSale(SaleList& sale, const HeldSale& held, const SaleCustomer& customer) {
    sale.chooseCustomer(customer);
    ui::MemTable& lines = sale.lines();
    // Handed over, no rule re-prices a line; a special-price line and a
    // scale label's line are marked to keep their price through later
    // posts, and a label's line is paid as its label reads.
    {
        // However it ends, the rules price the lines to come again and the
        // grid shows the lines.
        sale.rules().setHandingOver(true);
        lines.disableControls();
        // Runs on every way out of this block, an exception included, and undoes the two switches
        // in reverse order.
        const auto restored = qScopeGuard([&] {
            lines.enableControls();
            sale.rules().setHandingOver(false);
        });
        for (const QVariantMap& line : held.lines) {
            lines.append();
            lines.setValue(QStringLiteral("ID"), 0);
            for (const auto& [field, column] : kHeldLineFields) {
                const QVariant value = line.value(QString::fromUtf8(column));
                // A null column is skipped, so the field keeps what the appended line started
                // with.
                if (!value.isNull()) lines.setValue(QString::fromUtf8(field), value);
            }
            const bool special = db::Field(line.value(QStringLiteral("特价"))).asBool();
            const bool label = db::Field(line.value(QStringLiteral("付款说明"))).asString() == kHeldLabelMark;
            // The marks are set before the line is posted. A label line that is not a special gets
            // tejia and bujifen false but diaoyong true: it keeps its price and is not barred from
            // points.
            lines.setValue(QStringLiteral("tejia"), special);
            lines.setValue(QStringLiteral("bujifen"), special);
            lines.setValue(QStringLiteral("diaoyong"), special || label);
            lines.setValue(kLabelLine, label);
            lines.post();
        }
    }
    // Appending leaves the last line current, so the sale goes back to its first.
    lines.first();
}

bool deleteHeldSale(const QString& connStr, const QString& operatorName, const QString& number) {
    db::Transaction t(connStr);
    // Checked inside the transaction, and needed because deleteHeld() does not test the operator.
    // When nothing is found, no log row is written either.
    if (heldNumbers(connStr, operatorName, number).isEmpty()) return false;
    deleteHeld(connStr, operatorName, number);
    t.commit();
    return true;
}

QStringList clearHeldSales(const QString& connStr, const QString& operatorName) {
    db::Transaction t(connStr);
    // Read once before the deletes, since afterwards the numbers could no longer be found; the
    // caller gets this same list.
    const QStringList numbers = heldNumbers(connStr, operatorName);
    for (const QString& number : numbers) deleteHeld(connStr, operatorName, number);
    // Comes on top of the row each deleted hold gets: clearing 3 holds writes 4 log rows, clearing
    // none still writes this one.
    shell::AddLog(connStr, operatorName, QStringLiteral("清空全部挂单"));
    t.commit();
    return numbers;
}

}  // namespace cashier
