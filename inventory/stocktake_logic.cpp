/*
 * Turns a counting sheet held in a memory table into rows of 盘点记录表 (one header) and 盘点明细记录表 (its
 * lines), joined by 单号, and reads them back. While a sheet is edited, StocktakeLineRules works out
 * the differences of each row as it is posted; the save functions add these up into the header
 * totals and write header and lines in one transaction. Two header columns carry the state of a
 * sheet: 盘盈总额 is null while its number is only reserved, and 有效 is 0 for a draft and -1 once
 * posted. A new sheet therefore needs its number reserved before it can be saved.
 */
#include "inventory/stocktake_logic.h"
#include "platform/db/json_rows.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"
#include "platform/os/program_folder.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "products/stock_picker_logic.h"
#include "shell/document_numbers.h"
#include "shell/keyword_search.h"
#include "shell/text_helpers.h"
#include <QDateTime>
#include <QJsonArray>
#include <QScopeGuard>

namespace inventory {

const QString kStocktakeTable = QStringLiteral("盘点记录表");
// Null in this column means a reserved number without a sheet. Each save writes a total here, even
// 0, and that is what makes the row count as saved in the queries below.
const QString kStocktakeMarker = QStringLiteral("盘盈总额");
const QString kStocktakeDateColumn = QStringLiteral("盘点日期");
const QString kStocktakeTemplateFolder = QStringLiteral("盘点单格式");

namespace {

// Field names of the memory table, which must match stocktakeLineFields; the database columns have
// other names, paired up in appendSavedLines.
const QString kCount = QStringLiteral("shuliang");
const QString kBook = QStringLiteral("kcshuliang");
const QString kFactor = QStringLiteral("fzxishu");
const QString kAuxCount = QStringLiteral("fzshuliang");
// These five names are the same in the memory table and in 盘点明细记录表, so one list serves the rules
// and the insert.
const char* const kSubCounts[] = {"c1", "c2", "c3", "c4", "c5"};
// Rows between two progress reports of a save.
constexpr int kProgressStep = 500;

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The order is a contract with the row built in insertStocktakeLines: values are matched to
// columns by position. A column added or moved here needs the same change there, or values land in
// the wrong columns.
const char* const kStocktakeLineColumns[] = {"日期",   "单号",   "商品编号", "品名",   "规格",     "单位",   "帐面数",
                                    "盘点数", "数量差", "盘点备注", "进价",   "进价差",   "商品ID", "商品类别",
                                    "助记码", "仓库",   "品牌",     "备注",   "条码",     "盘点类别", "c1",
                                    "c2",     "c3",     "c4",       "c5",     "单价",     "颜色",   "尺码",
                                    "辅助单位", "单位系数", "批次",  "有效",   "时间"};

// One statement writes a whole batch of lines: a sheet may hold ten
// thousand lines.
QString insertLinesSql(const QString& connStr) {
    QStringList columns;
    for (const char* column : kStocktakeLineColumns) columns << QString::fromUtf8(column);
    return db::jsonRowsInsert(connStr, QStringLiteral("盘点明细记录表"), columns);
}

// Writes every line of the table under the header, posted or not, in
// batches. A line with its own time stamp keeps it; the others get
// `lineTime`.
void insertStocktakeLines(const QString& connStr, const StocktakeHeader& h, const ui::MemTable& lines, bool posted,
                 const QString& lineTime, const SaveProgress& progress) {
    db::Query q(connStr);
    const QString sql = insertLinesSql(connStr);
    // text() gives a string for a cell, while number() falls back to 0 for a null or unreadable
    // one, so a line with gaps is still written.
    const auto text = [&](int r, const char* f) { return db::Field(lines.value(r, QString::fromUtf8(f))).asString(); };
    const auto number = [&](int r, const char* f) { return lines.value(r, QString::fromUtf8(f)).toDouble(); };
    const QString date = h.date.toString(Qt::ISODate);
    const int total = lines.recordCount();
    QJsonArray batch;
    // Sends the collected rows and empties the batch. An empty batch returns early, so a sheet
    // without lines runs no insert and reports no progress. Progress is told after the insert but
    // before the caller commits, so a full count does not yet mean that the sheet is saved.
    const auto flush = [&](int done) {
        if (batch.isEmpty()) return;
        q.setSql(sql);
        q.bind(QStringLiteral("rows"), db::jsonRows(batch));
        q.exec();
        batch = QJsonArray();
        if (progress) progress(done, total);
    };
    for (int r = 0; r < total; ++r) {
        const QString id = text(r, "ID");
        const QString own = text(r, "shijian");
        // Twenty values here, five sub counts and eight more below make up the 33 columns. Date,
        // number, warehouse and kind come from the header, so a line's own cangku is not what gets
        // stored.
        QJsonArray row{date,
                       h.number,
                       text(r, "商品编号"),
                       text(r, "pinming"),
                       text(r, "guige"),
                       text(r, "danwei"),
                       number(r, "kcshuliang"),
                       number(r, "shuliang"),
                       number(r, "shuliangcha"),
                       text(r, "pdbeizhu"),
                       number(r, "jinjia"),
                       number(r, "jinjiacha"),
                       id.isEmpty() ? QStringLiteral("0") : id,
                       text(r, "leibie"),
                       text(r, "zjma"),
                       h.warehouse,
                       text(r, "pinpai"),
                       text(r, "SPbeizhu"),
                       text(r, "tiaoma"),
                       h.kind};
        for (const char* c : kSubCounts) {
            const QString sub = text(r, c);
            row.append(sub.isEmpty() ? QStringLiteral("0") : sub);
        }
        // The posted flag is stored as -1 or 0, the same values the header's 有效 takes.
        for (const QJsonValue& v : {QJsonValue(number(r, "danjia")), QJsonValue(text(r, "yanse")),
                                    QJsonValue(text(r, "chima")), QJsonValue(text(r, "fzdanwei")),
                                    QJsonValue(number(r, "fzxishu")), QJsonValue(text(r, "pici")),
                                    QJsonValue(posted ? -1 : 0), QJsonValue(own.isEmpty() ? lineTime : own)})
            row.append(v);
        batch.append(row);
        // With 1200 lines the batches end at 500, 1000 and 1200, the last one sent by the flush
        // after the loop. With exactly 1000 that final flush finds nothing to do.
        if (batch.size() == kProgressStep) flush(r + 1);
    }
    flush(total);
}

// Binds :s1 to :s11 of kHeaderColumns. The caller binds what its own statement adds, such as :s12
// or the row condition.
void bindHeader(db::Query& q, const StocktakeHeader& h, const StocktakeTotals& t, const QString& now) {
    const std::pair<const char*, QVariant> values[] = {
        {"s1", h.date},          {"s2", h.counter},      {"s3", h.warehouse},   {"s4", h.method},
        {"s5", h.kind},          {"s6", t.lossQuantity}, {"s7", t.lossAmount},  {"s8", h.summary},
        {"s9", t.gainQuantity},  {"s10", t.gainAmount},  {"s11", now}};
    for (const auto& [name, value] : values) q.bind(QString::fromLatin1(name), value);
}

// 有效 is left out on purpose of the shared part: a new sheet sets it separately, and an edit must
// not change it.
const QString kHeaderColumns = QStringLiteral(
    "盘点日期=:s1,盘点人员=:s2,盘点仓库=:s3,盘点方法=:s4,盘点类别=:s5,损失总量=:s6,损失总额=:s7,盘点概况=:s8,"
    "盘盈总量=:s9,盘盈总额=:s10,时间=:s11");

}  // namespace

// fzxishu is text, so a missing factor can be told from 0; beforePost relies on that. fzshuliang
// is text because it holds a composed quantity after a post, though a plain number may be typed
// into it.
std::vector<ui::MemField> stocktakeLineFields() {
    using ui::FieldType;
    const auto T = FieldType::Text;
    const auto N = FieldType::Number;
    return {{"ID", T},         {"商品编号", T},   {"pinming", T},    {"guige", T},       {"danwei", T},
            {"SPbeizhu", T},   {"jinjia", N},     {"zjma", T},       {"leibie", T},      {"cangku", T},
            {"tiaoma", T},     {"pinpai", T},     {"pdbeizhu", T},   {"shuliangcha", N}, {"shuliang", N},
            {"jinjiacha", N},  {"danjia", N},     {"c1", N},         {"c2", N},          {"c3", N},
            {"c4", N},         {"c5", N},         {"yanse", T},      {"chima", T},       {"pici", T},
            {"fzshuliang", T}, {"fzxishu", T},    {"fzdanwei", T},   {"kcshuliang", N},  {"tejia", FieldType::Boolean},
            {"pifajia", N},    {"huiyuanjia", N}, {"yuanjia", N},    {"zhekou", N},      {"shijia", N},
            {"jinhuodanhao", T}, {"shijian", T}};
}

// Works through the table's signals alone, so rows filled by code, as in appendSavedLines, follow
// the same rules as typed ones. subCountsShown is asked again at each post and may be empty, which
// counts as not shown.
StocktakeLineRules::StocktakeLineRules(ui::MemTable& lines, bool countRequired, std::function<bool()> subCountsShown,
                                       QObject* parent)
    : QObject(parent), lines_(lines), countRequired_(countRequired), subCountsShown_(std::move(subCountsShown)) {
    connect(&lines_, &ui::MemTable::beforePost, this, &StocktakeLineRules::beforePost);
    connect(&lines_, &ui::MemTable::fieldChanged, this, &StocktakeLineRules::fieldChanged);
}

// Turns a typed auxiliary quantity into the count: 3 with a factor of 12 gives 36. Text that is
// not a number leaves the count alone.
void StocktakeLineRules::fieldChanged(const QString& field) {
    if (posting_ || field != kAuxCount) return;
    const QString typed = lines_.text(kAuxCount);
    if (!shell::Is_Number(typed)) return;
    if (const auto n = text::parseNumber(typed)) lines_.setValue(kCount, *n * lines_.number(kFactor));
}

void StocktakeLineRules::beforePost() {
    // The steps below write fzshuliang themselves. Without this flag fieldChanged would take that
    // write for typing and could overwrite the count; the guard clears it even if a step throws.
    posting_ = true;
    const auto done = qScopeGuard([this] { posting_ = false; });
    if (countRequired_ && lines_.value(kCount).isNull()) {
        lines_.setValue(kCount, 0);
        emit told(QStringLiteral("盘点数不能为空。盘点数已被改为0。"));
    }
    // While the sub counts are shown their sum replaces whatever count the row had: 4, 3, 0, 0 and
    // 0 give 7. This has to come before the differences, which are based on the final count.
    if (subCountsShown_ && subCountsShown_()) {
        double sum = 0;
        for (const char* c : kSubCounts) sum += lines_.number(QString::fromLatin1(c));
        lines_.setValue(kCount, sum);
    }
    // A product without a unit factor counts in single units only.
    if (lines_.text(kFactor).trimmed().isEmpty()) lines_.setValue(kFactor, QStringLiteral("0"));
    const double count = lines_.number(kCount);
    // Counted minus book, so a shortage is negative: 8 counted against 10 in the books gives -2,
    // and at a jinjia of 2.5 a jinjiacha of -5.
    const double diff = money::currency(count - lines_.number(kBook));
    lines_.setValue(QStringLiteral("shuliangcha"), diff);
    lines_.setValue(QStringLiteral("jinjiacha"), money::currency(diff * lines_.number(QStringLiteral("jinjia"))));
    lines_.setValue(kAuxCount, products::auxQuantityText(count, lines_.number(kFactor),
                                                         lines_.text(QStringLiteral("fzdanwei")),
                                                         lines_.text(QStringLiteral("danwei"))));
}

// Splits the lines by the sign of their difference. Losses stay negative: lines of -2 (cost -5)
// and 3 (cost 7.5) give a loss of -2 and -5 and a gain of 3 and 7.5. A line without a difference
// takes the gain branch and adds nothing to the quantity. It reads the stored differences, so rows
// must have been posted first.
StocktakeTotals stocktakeTotals(const ui::MemTable& lines) {
    StocktakeTotals t;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const double diff = lines.value(r, QStringLiteral("shuliangcha")).toDouble();
        const double cost = lines.value(r, QStringLiteral("jinjiacha")).toDouble();
        if (money::currency(diff) < 0) {
            t.lossQuantity += diff;
            t.lossAmount += cost;
        } else {
            t.gainQuantity += diff;
            t.gainAmount += cost;
        }
    }
    for (double* v : {&t.lossQuantity, &t.lossAmount, &t.gainQuantity, &t.gainAmount}) *v = money::currency(*v);
    return t;
}

// Returns the first problem found, as text to show, or an empty string when the header can be
// saved. The save functions do not call it, so that is up to their caller.
QString stocktakeHeaderProblem(const StocktakeHeader& h) {
    if (h.warehouse.trimmed().isEmpty()) return QStringLiteral("盘点仓库不能为空!");
    if (h.counter.trimmed().isEmpty()) return QStringLiteral("盘点人员不能为空!");
    return {};
}

SaveResult saveNewStocktake(const shell::Numbering& n, const StocktakeHeader& h, const ui::MemTable& lines,
                            const SaveProgress& progress) {
    db::Transaction t(n.connStr);
    // The reserved row is filled by its counter: a saved sheet that happens
    // to share the number is never touched.
    const db::Field reserved = db::Query::scalar(
        n.connStr, QStringLiteral("select 编号 from 盘点记录表 where 单号=:n and 盘盈总额 is null"),
        {{QStringLiteral("n"), h.number}});
    // The row's 编号 is read before the claim, so the update further down can address exactly that
    // row whatever the claim does to the marker. Leaving here skips the commit, and nothing of the
    // sheet has been written yet.
    if (reserved.isNull() || !shell::claimReservation(n.connStr, kStocktakeTable, h.number, kStocktakeMarker))
        return SaveResult::NumberTaken;
    // One clock reading serves the 盘点时间 default, the header and the lines. The lines' time is 432
    // seconds earlier: 10:07:12 on the header gives 10:00:00.
    const QDateTime now = os::now();
    db::Query q(n.connStr);
    q.setSql(QStringLiteral("UPDATE 缺省值设定表 SET 默认值=:t where 类别='盘点时间'"));
    q.bind(QStringLiteral("t"), stamp(now));
    q.exec();
    q.setSql(QStringLiteral("UPDATE 盘点记录表 SET ") + kHeaderColumns + QStringLiteral(",有效=:s12 where 编号=:row"));
    bindHeader(q, h, stocktakeTotals(lines), stamp(now));
    q.bind(QStringLiteral("s12"), h.posted ? -1 : 0);
    q.bind(QStringLiteral("row"), reserved.asInteger());
    q.exec();
    // The lines carry a time a little before the header's, as they always have.
    insertStocktakeLines(n.connStr, h, lines, h.posted, stamp(now.addSecs(-432)), progress);
    t.commit();
    return SaveResult::Saved;
}

SaveResult saveEditedStocktake(const QString& connStr, const StocktakeHeader& h, const ui::MemTable& lines,
                               const SaveProgress& progress) {
    db::Transaction t(connStr);
    const QVariantHash number{{QStringLiteral("n"), h.number}};
    // Reads the stored posting state, which the rewritten lines receive further down. h.posted is
    // not used in an edit, so header and lines keep agreeing. A number that is merely reserved
    // counts as Missing.
    const db::Field posted = db::Query::scalar(
        connStr, QStringLiteral("select 有效 from 盘点记录表 where 单号=:n and 盘盈总额 is not null order by 编号 limit 1"),
        number);
    if (posted.isNull()) return SaveResult::Missing;
    const QString now = stamp(os::now());
    db::Query q(connStr);
    q.setSql(QStringLiteral("UPDATE 盘点记录表 SET ") + kHeaderColumns +
             QStringLiteral(" where 单号=:n and 盘盈总额 is not null"));
    bindHeader(q, h, stocktakeTotals(lines), now);
    q.bind(QStringLiteral("n"), h.number);
    q.exec();
    // Lines are replaced as a whole instead of compared one by one. Being in the same transaction
    // as the insert, the delete cannot leave a sheet without its lines if the insert throws.
    q.setSql(QStringLiteral("delete from 盘点明细记录表 where 单号=:n"));
    q.bind(QStringLiteral("n"), h.number);
    q.exec();
    insertStocktakeLines(connStr, h, lines, posted.asBool(), now, progress);
    t.commit();
    return SaveResult::Saved;
}

// Adds to the rows already in the table without clearing them. For a saved sheet the remark and
// time of each line come along, so a later edit keeps the original times; otherwise shijian stays
// unset and the lines get the time of their new save.
void appendSavedLines(ui::MemTable& lines, const QString& connStr, const QString& number, LinesFor use) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 盘点明细记录表 where 单号=:n order by 编号"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    static const std::pair<const char*, const char*> kColumns[] = {
        {"商品编号", "商品编号"}, {"pinming", "品名"},   {"guige", "规格"},       {"danwei", "单位"},
        {"kcshuliang", "帐面数"}, {"shuliang", "盘点数"}, {"shuliangcha", "数量差"}, {"tiaoma", "条码"},
        {"jinjia", "进价"},       {"danjia", "单价"},     {"jinjiacha", "进价差"},   {"zjma", "助记码"},
        {"leibie", "商品类别"},   {"pinpai", "品牌"},     {"SPbeizhu", "备注"},      {"yanse", "颜色"},
        {"chima", "尺码"},        {"pici", "批次"},       {"fzdanwei", "辅助单位"},  {"fzxishu", "单位系数"},
        {"c1", "c1"},             {"c2", "c2"},           {"c3", "c3"},             {"c4", "c4"},
        {"c5", "c5"}};
    // Keeps attached views from following each of possibly thousands of rows; the guard switches
    // them on again on every way out.
    lines.disableControls();
    const auto enable = qScopeGuard([&] { lines.enableControls(); });
    for (q.first(); !q.eof(); q.next()) {
        lines.append();
        try {
            lines.setValue(QStringLiteral("ID"), QStringLiteral("0"));
            for (const auto& [field, column] : kColumns)
                lines.setValue(QString::fromUtf8(field), q.field(QString::fromUtf8(column)).value());
            if (use == LinesFor::SavedSheet) {
                lines.setValue(QStringLiteral("pdbeizhu"), q.field(QStringLiteral("盘点备注")).value());
                lines.setValue(QStringLiteral("shijian"), q.field(QStringLiteral("时间")).asString());
            } else {
                lines.setValue(QStringLiteral("cangku"), q.field(QStringLiteral("仓库")).value());
            }
            // Where StocktakeLineRules is attached, this recomputes the differences and the
            // fzshuliang text, which is why the latter is not among the loaded columns.
            lines.post();
        } catch (...) {
            // Drops the half-filled row before passing the error on. Rows posted earlier in the
            // loop remain in the table.
            lines.cancel();
            throw;
        }
    }
}

// Lists saved but unposted sheets of one warehouse, oldest row first. The marker test keeps out
// reserved numbers, and the counting subquery yields 0 for a draft without lines.
std::vector<StocktakeDraft> stocktakeDrafts(const QString& connStr, const QString& warehouse) {
    db::Query q(connStr);
    q.setSql(QStringLiteral(
        "select h.单号, h.盘点日期, h.操作员, (select count(*) from 盘点明细记录表 l where l.单号=h.单号) as 行数 "
        "from 盘点记录表 h where h.有效=0 and h.盘盈总额 is not null and h.盘点仓库=:w order by h.编号"));
    q.bind(QStringLiteral("w"), warehouse);
    q.open();
    std::vector<StocktakeDraft> drafts;
    for (q.first(); !q.eof(); q.next())
        drafts.push_back({q.field(QStringLiteral("单号")).asString(), q.field(QStringLiteral("盘点日期")).asString(),
                          q.field(QStringLiteral("操作员")).asString(),
                          int(q.field(QStringLiteral("行数")).asInteger())});
    return drafts;
}

// With draftOnly a sheet that has been posted in the meantime is not matched and comes back as
// Missing. Without it every header row of that number goes, a bare reservation included.
SaveResult deleteStocktake(const QString& connStr, const QString& number, bool draftOnly) {
    db::Transaction t(connStr);
    db::Query q(connStr);
    q.setSql(draftOnly ? QStringLiteral("delete from 盘点记录表 where 单号=:n and 有效=0 and 盘盈总额 is not null")
                       : QStringLiteral("delete from 盘点记录表 where 单号=:n"));
    q.bind(QStringLiteral("n"), number);
    // The header is deleted first, so its row count decides whether the lines may be touched at
    // all.
    if (q.exec() == 0) return SaveResult::Missing;
    q.setSql(draftOnly ? QStringLiteral("delete from 盘点明细记录表 where 单号=:n and 有效=0")
                       : QStringLiteral("delete from 盘点明细记录表 where 单号=:n"));
    q.bind(QStringLiteral("n"), number);
    q.exec();
    t.commit();
    return SaveResult::Saved;
}

// Builds the conditions from the filters that are filled in; blank ones add none. The warehouse
// must match exactly, the other four by containing the text. Values are bound as parameters, and
// only fixed column names enter the SQL. The query is left open for the caller to read.
void openStocktakeList(db::Query& q, const QString& connStr, const StocktakeListFilter& filter) {
    QStringList where{QStringLiteral("盘点日期>=:d1"), QStringLiteral("盘点日期<=:d2")};
    QVariantHash params{{QStringLiteral("d1"), filter.from}, {QStringLiteral("d2"), db::midnightUpperBound(filter.to)}};
    if (!filter.warehouse.trimmed().isEmpty()) {
        where << QStringLiteral("盘点仓库=:wh");
        params.insert(QStringLiteral("wh"), filter.warehouse.trimmed());
    }
    const std::pair<const QString*, const char*> containing[] = {
        {&filter.kind, "盘点类别"}, {&filter.counter, "盘点人员"}, {&filter.method, "盘点方法"}, {&filter.summary, "盘点概况"}};
    int i = 0;
    for (const auto& [value, column] : containing) {
        // Counts skipped filters too, so each column keeps its parameter name: a summary filter on
        // its own is still f4.
        ++i;
        if (value->trimmed().isEmpty()) continue;
        const QString param = QStringLiteral("f%1").arg(i);
        where << shell::containsCondition(QString::fromUtf8(column), param);
        params.insert(param, shell::likeLiteral(value->trimmed()));
    }
    // The caller's query may still be open from the previous search, so it is closed before it
    // gets a new statement.
    q.close();
    q.setConnectionString(connStr);
    q.setSql(QStringLiteral("select * from 盘点记录表 where ") + where.join(QStringLiteral(" and ")) +
             QStringLiteral(" order by 盘点日期, 编号"));
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.open();
}

}  // namespace inventory
