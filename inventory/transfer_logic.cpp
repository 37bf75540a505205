/*
 * Moves a transfer between its in-memory line table and the database, where 调拨表 holds one header
 * per transfer and 调拨明细表 its lines. While a line is edited, watchTransferLines keeps its derived
 * fields in step; before a save, the check functions only return messages for the window to show.
 * Saving, rewriting and posting each run in their own transaction and return without commit when
 * the header they need is not there. A header whose 件数 is null is merely reserved; filling 件数
 * makes it a saved transfer, the state rewriteTransfer insists on.
 */
#include "inventory/transfer_logic.h"
#include "inventory/stock_document_rules.h"
#include "platform/db/json_rows.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"
#include "platform/os/program_folder.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "products/stock_picker_logic.h"
#include "shell/document_numbers.h"
#include "shell/text_helpers.h"
#include <QJsonArray>
#include <memory>

namespace inventory {

// A const at namespace scope is private to its source file by default. The extern declarations in
// the included header give these three external linkage, so that include has to stay.
const QString kTransferTable = QStringLiteral("调拨表");
const QString kTransferMarker = QStringLiteral("件数");
const QString kTransferTemplateFolder = QStringLiteral("调拨单格式");

namespace {

using F = ui::FieldType;

QString nowText() { return os::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// One posted line, read by field name.
struct Line {
    // A reference, not a copy: a Line is valid only while its table lives. Reading by row index
    // leaves the table's current row where the user has it.
    const ui::MemTable& table;
    int row;
    QVariant value(const char* field) const { return table.value(row, QString::fromUtf8(field)); }
    QString text(const char* field) const { return db::Field(value(field)).asString(); }
    // An empty field reads as 0 here. Use numeric() where empty and 0 must stay apart, as in the
    // values written to the database.
    double number(const char* field) const { return value(field).toDouble(); }
    // Empty stays empty (null), as the line holds it.
    QVariant numeric(const char* field) const {
        // A blank price becomes a null variant and is written as null, while a typed 0 is written
        // as 0.
        const QVariant v = value(field);
        return v.isNull() || text(field).isEmpty() ? QVariant() : QVariant(v.toDouble());
    }
};

// The columns a line is written with, in the order of insertLines' values.
const QStringList kLineColumns{"来源仓库", "目标仓库", "商品ID", "商品类别", "商品编号", "助记码", "品名",
                               "规格",     "单位",     "条码",   "数量",     "单号",     "单价",   "调拨数",
                               "进货单号", "时间",     "品牌",   "备注",     "日期",     "进价",   "批发价",
                               "会员价",   "颜色",     "尺码",   "辅助单位", "单位系数", "有效",   "批次"};

// The lines of one transfer, in table order, under its header's warehouses
// and posted state, written by one statement. `productId` is written by the
// view only. A posted line is written as the column keeps true (-1), so the
// kept totals count it once on insert instead of again through the
// column's normalising update.
void insertLines(const QString& connStr, const TransferHeader& h, const ui::MemTable& lines,
                 const QVariant& productId, const std::function<QVariant(const Line&)>& recorded) {
    // Taken once before the loop, so the lines written together share the same 时间 even if the
    // clock moves on.
    const QString time = nowText();
    // An empty variant turns into a JSON null, so a new transfer's lines carry no 商品ID, while a
    // rewritten one's carry the "0" passed in.
    const QJsonValue id = QJsonValue::fromVariant(productId);
    QJsonArray rows;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const Line l{lines, r};
        const auto number = [&l](const char* field) { return QJsonValue::fromVariant(l.numeric(field)); };
        // The values are matched to kLineColumns by position alone, 28 on both sides. Adding,
        // removing or moving one here needs the same change there, or the values after it land in
        // the wrong columns.
        rows.append(QJsonArray{h.source,
                               h.target,
                               id,
                               l.text("leibie"),
                               l.text("商品编号"),
                               l.text("zjma"),
                               l.text("pinming"),
                               l.text("guige"),
                               l.text("danwei"),
                               l.text("tiaoma").trimmed(),
                               QJsonValue::fromVariant(recorded(l)),
                               h.number,
                               number("danjia"),
                               number("moveshuliang"),
                               l.text("jinhuodanhao"),
                               time,
                               l.text("pinpai"),
                               l.text("SPbeizhu"),
                               db::dateText(h.date),
                               number("jinjia"),
                               number("pifajia"),
                               number("huiyuanjia"),
                               l.text("yanse"),
                               l.text("chima"),
                               l.text("fzdanwei"),
                               number("fzxishu"),
                               h.posted ? -1 : 0,
                               l.text("pici")});
    }
    // All lines travel as one JSON parameter, so the statement text does not grow with the number
    // of lines and no line text is pasted into the SQL.
    db::Query q(connStr);
    q.setSql(db::jsonRowsInsert(connStr, QStringLiteral("调拨明细表"), kLineColumns));
    q.bind(QStringLiteral("rows"), db::jsonRows(rows));
    q.exec();
}

// `where` is joined to the statement as it stands, so it must be fixed text holding the :key
// placeholder; the varying value goes in `key`. Returns the number of rows changed, which
// rewriteTransfer reads as "no such transfer" when it is 0.
int updateHeader(const QString& connStr, const QString& where, const QVariant& key, const TransferHeader& h,
                 double moved) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("UPDATE 调拨表 SET 日期=:s1,目标仓库=:s2,件数=:s3,调拨原因=:s4,经手人=:s5,来源仓库=:s6,"
                            "附加说明=:s7,有效=:s9 where ") +
             where);
    q.bind(QStringLiteral("s1"), db::dateText(h.date));
    q.bind(QStringLiteral("s2"), h.target);
    // movedTotal gives a number even when the quantities are blank, so after this update 件数 is no
    // longer null and the header counts as saved.
    q.bind(QStringLiteral("s3"), moved);
    q.bind(QStringLiteral("s4"), h.reason);
    q.bind(QStringLiteral("s5"), h.handler);
    q.bind(QStringLiteral("s6"), h.source);
    q.bind(QStringLiteral("s7"), h.note);
    q.bind(QStringLiteral("s9"), h.posted ? 1 : 0);
    q.bind(QStringLiteral("key"), key);
    return q.exec();
}

// Runs a statement whose one parameter is the transfer number as :n and returns the rows it
// touched; posting and deleting tell Missing from Done by that count.
int execFor(const QString& connStr, const QString& sql, const QString& number) {
    db::Query q(connStr);
    q.setSql(sql);
    q.bind(QStringLiteral("n"), number);
    return q.exec();
}

}  // namespace

// fzshuliang is Text although it stands for a quantity: it holds the composed text of
// products::auxQuantityText, unit names included, and takes the number a user types. The names are
// used as plain strings by the watcher, the loader and the grids, so a rename must reach all of
// them.
std::vector<ui::MemField> transferLineFields() {
    return {{"ID", F::Integer},        {"商品编号", F::Text},   {"pinming", F::Text},   {"guige", F::Text},
            {"tiaoma", F::Text},       {"danjia", F::Number},   {"danwei", F::Text},    {"jinhuodanhao", F::Text},
            {"jinjia", F::Number},     {"gybianhao", F::Text},  {"leibie", F::Text},    {"zjma", F::Text},
            {"pinpai", F::Text},       {"beizhu", F::Text},     {"cangku", F::Text},    {"shuliang", F::Number},
            {"moveshuliang", F::Number}, {"huiyuanjia", F::Number}, {"pifajia", F::Number}, {"scdanjia", F::Number},
            {"yanse", F::Text},        {"chima", F::Text},      {"kcshuliang", F::Number}, {"zhekou", F::Number},
            {"tejia", F::Boolean},     {"yuanjia", F::Number},  {"SPbeizhu", F::Text},  {"fzdanwei", F::Text},
            {"fzxishu", F::Number},    {"fzshuliang", F::Text}, {"pici", F::Text},      {"xiaoji", F::Number},
            {"jinjiaxiaoji", F::Number}};
}

// Both handlers hold `lines` by reference and end with `context`. They share one flag on the heap,
// which lives as long as either handler does, beyond the return of this function.
void watchTransferLines(ui::MemTable& lines, QObject* context, std::function<void()> check) {
    auto deriving = std::make_shared<bool>(false);
    const auto aux = [&lines] {
        return products::auxQuantityText(lines.number(QStringLiteral("moveshuliang")),
                                         lines.number(QStringLiteral("fzxishu")), lines.text(QStringLiteral("fzdanwei")),
                                         lines.text(QStringLiteral("danwei")));
    };
    QObject::connect(&lines, &ui::MemTable::fieldChanged, context, [&lines, deriving](const QString& field) {
        // The flag stops a loop: the handler below writes fzshuliang itself, and without the test
        // that write would be read back as typed input and change the moved quantity.
        if (*deriving || field.compare(QStringLiteral("fzshuliang"), Qt::CaseInsensitive) != 0) return;
        const auto units = text::parseNumber(lines.text(QStringLiteral("fzshuliang")));
        // Text that is no number leaves the moved quantity alone; the next post then replaces the
        // text with one built from that quantity.
        if (!units) return;
        *deriving = true;
        // With fzxishu 12, typing 3 sets moveshuliang to 36. The subtotals wait for the post.
        lines.setValue(QStringLiteral("moveshuliang"), *units * lines.number(QStringLiteral("fzxishu")));
        *deriving = false;
    });
    // `check` has to run first: it may change the line or stop the post by throwing, and the
    // derived fields must follow from what it leaves. With danjia 2.5 and 36 moved, xiaoji becomes
    // 90.
    QObject::connect(&lines, &ui::MemTable::beforePost, context, [&lines, deriving, aux, check] {
        if (check) check();
        *deriving = true;
        lines.setValue(QStringLiteral("fzshuliang"), aux());
        const double moved = lines.number(QStringLiteral("moveshuliang"));
        lines.setValue(QStringLiteral("xiaoji"), money::currency(lines.number(QStringLiteral("danjia")) * moved));
        lines.setValue(QStringLiteral("jinjiaxiaoji"), money::currency(lines.number(QStringLiteral("jinjia")) * moved));
        *deriving = false;
    });
}

// The order decides which message appears: empty target, then empty source, then equal warehouses.
// With checkSource false an empty source passes, since by then the target is known not to be
// empty.
QString warehouseProblem(const QString& target, const QString& source, bool checkSource) {
    if (target.trimmed().isEmpty()) return QStringLiteral("目标仓库不能为空!");
    if (checkSource && source.trimmed().isEmpty()) return QStringLiteral("来源仓库不能为空!");
    if (target == source) return QStringLiteral("目标仓库和来源仓库不能一样!");
    return {};
}

// An empty kcshuliang counts as 0, so moving anything from such a line warns. The list only
// informs; whether to go on is left to the caller.
QStringList stockWarnings(const ui::MemTable& lines) {
    QStringList warnings;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const Line l{lines, r};
        // Both sides go through money::currency, so they are compared at the same precision rather
        // than as raw doubles. With 5 in stock, moving 5 is silent and moving 6 warns.
        const double moved = money::currency(l.number("moveshuliang"));
        if (moved > money::currency(l.number("kcshuliang")))
            warnings << QStringLiteral("注意：") + l.text("pinming") +
                            QStringLiteral(" 的移动数量大于库存数，这样操作会导致负数。");
        if (moved < 0) warnings << QStringLiteral("商品的移动数量不能是负数。!");
    }
    return warnings;
}

// The required fields are tested in the order listed and the first blank one decides the message.
// `negative` is written only when none is blank, so the caller must initialise it. An empty
// moveshuliang is not refused; it reads as 0.
QString savedLineProblem(const ui::MemTable& lines, int row, bool* negative) {
    const Line l{lines, row};
    static const std::pair<const char*, const char*> required[] = {
        {"shuliang", "数量不能为空！"},  {"jinjia", "进价不能为空！"},     {"danjia", "单价不能为空！"},
        {"pifajia", "批发价不能为空！"}, {"huiyuanjia", "会员价不能为空！"}, {"fzxishu", "单位系数不能为空！"}};
    for (const auto& [field, message] : required)
        if (l.text(field).trimmed().isEmpty()) return QString::fromUtf8(message);
    *negative = money::currency(l.number("moveshuliang")) < 0;
    return {};
}

// The one source of the total: the footer, the question before saving and the stored 件数 use it, so
// the user confirms the figure that is written.
double movedTotal(const ui::MemTable& lines) { return money::currency(lines.sum(QStringLiteral("moveshuliang"))); }

QString movedTotalText(const ui::MemTable& lines) { return db::Field(movedTotal(lines)).asString(); }

QHash<QString, QString> transferPrintValues(const shell::SettingsState& settings, const TransferHeader& header,
                                            const QString& date, const QString& operatorName,
                                            const ui::MemTable& lines) {
    QHash<QString, QString> values = companyPrintValues(settings);
    // Inserted over the company values, so a document value wins where both use the same name.
    // 大写金额 is built from the xiaoji sum, the subtotals at 单价, not those at cost.
    values.insert(QHash<QString, QString>{{QStringLiteral("单号"), header.number},
                   {QStringLiteral("日期"), date},
                   {QStringLiteral("大写金额"), shell::MaxtoMin(lines.sum(QStringLiteral("xiaoji")))},
                   {QStringLiteral("目标仓库"), header.target},
                   {QStringLiteral("来源仓库"), header.source},
                   {QStringLiteral("操作员"), operatorName},
                   {QStringLiteral("经手人"), header.handler},
                   {QStringLiteral("调拨原因"), header.reason},
                   {QStringLiteral("附加说明"), header.note}});
    return values;
}

QString saveQuestion(const QString& target, const ui::MemTable& lines) {
    return QStringLiteral("向[") + target + QStringLiteral("]仓库共移动[") + movedTotalText(lines) +
           QStringLiteral("]件商品，确认无误吗？");
}

// Takes the matching line with the highest 编号 and skips prices of 0: if the latest line has 0 and
// the one before it 8, the result is 8. Lines of transfers not yet posted count too.
QVariant lastTransferPrice(const QString& connStr, const QString& target, const QString& code) {
    const db::Field price = db::Query::scalar(
        connStr,
        QStringLiteral("select 单价 from 调拨明细表 where 目标仓库=:target and ccur(单价)>0 and 商品编号=:code "
                       "order by 编号 desc limit 1"),
        {{QStringLiteral("target"), target}, {QStringLiteral("code"), code}});
    return price.value();
}

TransferSave saveNewTransfer(const QString& connStr, const TransferHeader& header, const ui::MemTable& lines) {
    if (lines.isEmpty()) return TransferSave::Empty;
    // Opened before the reservation is looked up, so finding it, claiming it, filling the header
    // and writing the lines stand or fall together. The NumberTaken return below leaves without
    // commit.
    db::Transaction t(connStr);
    // The reserved row is filled by its counter.
    const db::Field reserved = db::Query::scalar(
        connStr, QStringLiteral("select 编号 from 调拨表 where 单号=:n and 件数 is null"),
        {{QStringLiteral("n"), header.number}});
    if (reserved.isNull() || !shell::claimReservation(connStr, kTransferTable, header.number, kTransferMarker))
        return TransferSave::NumberTaken;
    // The row is addressed by the counter read before the claim, so this update does not depend on
    // what the claim did to 件数.
    updateHeader(connStr, QStringLiteral("编号=:key"), reserved.asInteger(), header, movedTotal(lines));
    // 数量 records the stock at the time of picking, which a new line holds in kcshuliang.
    insertLines(connStr, header, lines, QVariant(),
                [](const Line& l) { return l.numeric("kcshuliang"); });
    t.commit();
    return TransferSave::Saved;
}

TransferChange rewriteTransfer(const QString& connStr, const TransferHeader& header, const ui::MemTable& lines) {
    // The header update comes first because its row count is the existence test: on 0 the function
    // leaves before a line is touched. A header that is only reserved also counts as Missing.
    db::Transaction t(connStr);
    if (updateHeader(connStr, QStringLiteral("单号=:key and 件数 is not null"), header.number, header,
                     movedTotal(lines)) == 0)
        return TransferChange::Missing;
    // Replacing the whole set means that changed, added and removed lines need no comparison with
    // the stored ones.
    execFor(connStr, QStringLiteral("delete from 调拨明细表 where 单号=:n"), header.number);
    // 数量 comes from shuliang here, because loadTransferLines fills that field and leaves
    // kcshuliang empty. Reading kcshuliang would blank the recorded stock of the loaded lines.
    insertLines(connStr, header, lines, QStringLiteral("0"), [](const Line& l) { return l.numeric("shuliang"); });
    t.commit();
    return TransferChange::Done;
}

TransferChange postTransfer(const QString& connStr, const QString& number) {
    db::Transaction t(connStr);
    if (execFor(connStr, QStringLiteral("update 调拨表 set 有效=1 where 单号=:n"), number) == 0)
        return TransferChange::Missing;
    // The lines carry their own 有效, and the stock totals count posted lines, so marking the header
    // alone would move no stock.
    execFor(connStr, QStringLiteral("update 调拨明细表 set 有效=1 where 单号=:n"), number);
    t.commit();
    return TransferChange::Done;
}

TransferChange deleteTransfer(const QString& connStr, const QString& number) {
    // Commits whatever the header count is: lines left under a number without a header are removed
    // as well, though the result is then Missing.
    db::Transaction t(connStr);
    execFor(connStr, QStringLiteral("delete from 调拨明细表 where 单号=:n"), number);
    const int headers = execFor(connStr, QStringLiteral("delete from 调拨表 where 单号=:n"), number);
    t.commit();
    return headers == 0 ? TransferChange::Missing : TransferChange::Done;
}

void loadTransferLines(const QString& connStr, const QString& number, ui::MemTable& lines) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 调拨明细表 where 单号=:n order by 编号 desc"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    // Pairs of table field and database column. fzshuliang, xiaoji and jinjiaxiaoji are absent
    // because they are not stored; the beforePost handler of watchTransferLines derives them as
    // each line is posted.
    static const std::pair<const char*, const char*> kFields[] = {
        {"ID", "商品ID"},         {"商品编号", "商品编号"}, {"pinming", "品名"},     {"guige", "规格"},
        {"tiaoma", "条码"},       {"shuliang", "数量"},     {"danwei", "单位"},      {"danjia", "单价"},
        {"leibie", "商品类别"},   {"zjma", "助记码"},       {"cangku", "来源仓库"},  {"moveshuliang", "调拨数"},
        {"pinpai", "品牌"},       {"SPbeizhu", "备注"},     {"jinjia", "进价"},      {"pifajia", "批发价"},
        {"huiyuanjia", "会员价"}, {"yanse", "颜色"},        {"chima", "尺码"},       {"fzdanwei", "辅助单位"},
        {"fzxishu", "单位系数"},  {"pici", "批次"}};
    lines.disableControls();
    lines.emptyTable();
    try {
        for (; !q.eof(); q.next()) {
            lines.append();
            for (const auto& [field, column] : kFields) {
                const db::Field value = q.field(QString::fromUtf8(column));
                const QString name = QString::fromUtf8(field);
                // guige is set even when null, as trimmed text. Other null columns stay unset, so
                // savedLineProblem can still tell a missing price from a price of 0.
                if (name == u"guige") lines.setValue(name, value.asString().trimmed());
                else if (!value.isNull()) lines.setValue(name, value.value());
            }
            lines.post();
        }
    } catch (const ui::MemTableError&) {
        // The half-filled line is dropped and the controls are switched back on before the error
        // goes on to the window, which reports it.
        lines.cancel();
        lines.enableControls();
        throw;
    }
    lines.enableControls();
}

// Neither 有效 nor 件数 is tested, which is how unposted and reserved headers get into the list.
void openTransferList(db::Query& q, const QString& connStr, const TransferListFilter& filter) {
    ListConditions c;
    c.dated(filter.from, filter.to);
    c.equal(QStringLiteral("目标仓库"), filter.target);
    c.equal(QStringLiteral("来源仓库"), filter.source);
    c.containing(QStringLiteral("调拨原因"), filter.reason);
    c.containing(QStringLiteral("附加说明"), filter.note);
    c.containing(QStringLiteral("经手人"), filter.handler);
    openHeaderList(q, connStr, QStringLiteral("调拨表"), c);
}

// The caller puts its condition between head and tail; head ends in "where ", so the condition
// cannot be empty. The cost column must enter the select list and the group by together, hence the
// shared `cost` piece.
ReportPieces transferRecordReport(bool costs) {
    const QString cost = costs ? QStringLiteral("进价,") : QString();
    const QString costSum = costs ? QStringLiteral("sum(调拨数*进价) as 进价小计,") : QString();
    return {QStringLiteral("select 单号,目标仓库,来源仓库,商品编号,品名,规格,单位,品牌,颜色,尺码,批次,单价,") + cost +
                QStringLiteral("调拨数,sum(调拨数*单价) as 单价小计,") + costSum +
                QStringLiteral("(select 调拨原因 from 调拨表 where 调拨表.单号=调拨明细表.单号) as 调拨原因 "
                               "from 调拨明细表   where "),
            QStringLiteral(" group by 单号,目标仓库,来源仓库,商品编号,品名,规格,单位,品牌,颜色,尺码,批次,单价,") + cost +
                QStringLiteral("调拨数")};
}

// With costs the rows are also split by 进价: 3 pieces at 10 and 2 at 12 give two rows, with 进价小计 30
// and 24. Without the right the same lines give one row of 5, so costs do not show through the
// grouping either.
ReportPieces transferSummaryReport(bool costs) {
    if (costs)
        return {QStringLiteral("select 目标仓库,来源仓库,商品编号,品名,规格,单位,进价,sum(调拨数) as 调拨总数,"
                               "sum(调拨数*进价) as 进价小计 from 调拨明细表  where "),
                QStringLiteral(" group by 目标仓库,来源仓库,商品编号,品名,规格,单位,进价")};
    return {QStringLiteral("select 目标仓库,来源仓库,商品编号,品名,规格,单位,sum(调拨数) as 调拨总数 from 调拨明细表  where "),
            QStringLiteral(" group by 目标仓库,来源仓库,商品编号,品名,规格,单位")};
}

}  // namespace inventory
