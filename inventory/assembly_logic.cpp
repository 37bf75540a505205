/*
 * Reads and writes assembly documents, each one header row in 拆装记录表 plus line rows in 拆装记录明细表
 * joined by 单号. A new document fills a header reserved earlier, whose 拆装数量 is still null;
 * rewriting accepts only headers where it is filled. Both paths share updateAssemblyHeader and
 * insertRows and differ in the multiplier for the parts. assemblyProblem is meant to pass before a
 * save, because the save itself turns an unreadable count into 0. Loading, recalling parts, the
 * list query and the report pieces only read.
 */
#include "inventory/assembly_logic.h"
#include "inventory/stock_document_rules.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"
#include "platform/os/program_folder.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "products/stock_picker_logic.h"
#include "shell/document_numbers.h"

namespace inventory {

const QString kAssemblyTable = QStringLiteral("拆装记录表");
// A null in this column is what separates a reserved header from a saved one; saveNewAssembly and
// rewriteAssembly both test it.
const QString kAssemblyMarker = QStringLiteral("拆装数量");
const QString kAssemblyTemplateFolder = QStringLiteral("拆装单格式");

namespace {

using F = ui::FieldType;

QString assemblyTimeText() { return os::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Text that is no number becomes a null variant, so the column is stored as NULL and not as a
// misleading 0.
QVariant numeric(const QString& text) {
    const auto n = text::parseNumber(text);
    return n ? QVariant(*n) : QVariant();
}

// Runs a statement whose only parameter is :n and returns its row count, which deleteAssembly uses
// to learn whether a header existed.
int execForAssembly(const QString& connStr, const QString& sql, const QString& number) {
    db::Query q(connStr);
    q.setSql(sql);
    q.bind(QStringLiteral("n"), number);
    return q.exec();
}

// `where` is pasted into the SQL as text, so it must be a fixed fragment from this code that
// contains :key; the value itself travels in `key`. A result of 0 means no header matched.
int updateAssemblyHeader(const QString& connStr, const QString& where, const QVariant& key, const AssemblyDocument& d) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("UPDATE 拆装记录表 SET 拆装类别=:s1,日期=:s2,仓库=:s3,拆装说明=:s4,操作员=:s5,时间=:s6,"
                            "拆装数量=:s8 where ") +
             where);
    q.bind(QStringLiteral("s1"), productKindText(d.kind));
    q.bind(QStringLiteral("s2"), db::dateText(d.date));
    q.bind(QStringLiteral("s3"), d.warehouse);
    q.bind(QStringLiteral("s4"), d.explanation);
    q.bind(QStringLiteral("s5"), d.operatorName);
    q.bind(QStringLiteral("s6"), assemblyTimeText());
    // Writing a number here, even 0, ends the reserved state, since that state is a null 拆装数量.
    q.bind(QStringLiteral("s8"), text::parseNumber(d.countText).value_or(0));
    q.bind(QStringLiteral("key"), key);
    return q.exec();
}

// The product row, then each part at `multiplier` × its listed quantity.
void insertRows(const QString& connStr, const AssemblyDocument& d, const ui::MemTable& parts, double multiplier) {
    // One statement serves all rows. bindCommon and the name lists below together set every
    // placeholder, so a row never inherits a value from the previous one; a new column needs an
    // entry in both lists or in bindCommon.
    db::Query q(connStr);
    q.setSql(QStringLiteral(
        "insert into 拆装记录明细表(拆装类别,单号,商品类别,商品编号,品名,规格,条码,单位,数量,进价,仓库,品牌,备注,库存ID,"
        "单价,颜色,尺码,批次,辅助单位,单位系数,成品编号,拆装目标,库存数,日期) values(:kind,:number,:leibie,:code,"
        ":pinming,:guige,:tiaoma,:danwei,:qty,:jinjia,:warehouse,:pinpai,:beizhu,0,:danjia,:yanse,:chima,:pici,"
        ":fzdanwei,:fzxishu,:product,:target,:stock,:date)"));
    // Goes into 成品编号 of the part rows as well as the product row, which is how lastParts finds a
    // document by its whole product.
    const QString productCode = d.product.value(QStringLiteral("商品编号"));
    const auto bindCommon = [&](const QString& kind, bool target) {
        q.bind(QStringLiteral("kind"), kind);
        q.bind(QStringLiteral("number"), d.number);
        q.bind(QStringLiteral("warehouse"), d.warehouse);
        q.bind(QStringLiteral("product"), productCode);
        q.bind(QStringLiteral("target"), target ? 1 : 0);
        q.bind(QStringLiteral("date"), db::dateText(d.date));
    };
    const auto p = [&](const char* column) { return d.product.value(QString::fromUtf8(column)); };
    // The product row is marked with 拆装目标 1 and carries the header's kind; its quantity is the
    // count itself, not multiplied.
    bindCommon(productKindText(d.kind), true);
    const std::pair<const char*, QVariant> product[] = {
        {"leibie", p("商品类别")}, {"code", productCode},        {"pinming", p("品名")},
        {"guige", p("规格")},      {"tiaoma", p("条码")},        {"danwei", p("单位")},
        {"qty", numeric(d.countText)}, {"jinjia", 0},            {"pinpai", p("品牌")},
        {"beizhu", p("备注")},     {"danjia", numeric(p("单价"))}, {"yanse", p("颜色")},
        {"chima", p("尺码")},      {"pici", p("批次")},          {"fzdanwei", p("辅助单位")},
        {"fzxishu", numeric(p("单位系数"))}, {"stock", numeric(p("库存数"))}};
    for (const auto& [name, value] : product) q.bind(QString::fromLatin1(name), value);
    q.exec();
    for (int r = 0; r < parts.recordCount(); ++r) {
        const auto v = [&](const char* field) { return parts.value(r, QString::fromUtf8(field)); };
        const auto t = [&](const char* field) { return db::Field(v(field)).asString(); };
        const auto n = [&](const char* field) { return v(field).isNull() ? QVariant() : QVariant(v(field).toDouble()); };
        bindCommon(partKindText(d.kind), false);
        // The quantity is multiplier times listed quantity: for a new document of 3 units with 2.5
        // listed, 7.5 is stored; on a rewrite the multiplier is 1 and 2.5 stays 2.5.
        const std::pair<const char*, QVariant> part[] = {
            {"leibie", t("leibie")},   {"code", t("商品编号")},   {"pinming", t("pinming")},
            {"guige", t("guige")},     {"tiaoma", t("tiaoma")},   {"danwei", t("danwei")},
            {"qty", money::currency(multiplier * v("shuliang").toDouble())}, {"jinjia", n("jinjia")},
            {"pinpai", t("pinpai")},   {"beizhu", t("SPbeizhu")}, {"danjia", n("danjia")},
            {"yanse", t("yanse")},     {"chima", t("chima")},     {"pici", t("pici")},
            {"fzdanwei", t("fzdanwei")}, {"fzxishu", n("fzxishu")}, {"stock", n("kcshuliang")}};
        for (const auto& [name, value] : part) q.bind(QString::fromLatin1(name), value);
        q.exec();
    }
}

// Copies the current record into a map keyed by column name, so the values outlive the query
// moving on or being opened again.
QVariantMap rowOf(const db::Query& q) {
    QVariantMap row;
    for (int i = 0; i < q.fieldCount(); ++i) row.insert(q.fieldNames()[i], q.field(i).value());
    return row;
}

}  // namespace

QString productKindText(AssemblyKind kind) {
    return kind == AssemblyKind::Break ? QStringLiteral("拆开") : QStringLiteral("生成");
}

// Parts move against the product: when the product is 拆开 its parts are 生成, and the reverse for an
// assembly.
QString partKindText(AssemblyKind kind) {
    return productKindText(kind == AssemblyKind::Break ? AssemblyKind::Assemble : AssemblyKind::Break);
}

// insertRows and watchAssemblyLines look these fields up by name, so a renamed field must change
// there too. fzshuliang, xiaoji and jinjiaxiaoji are derived before each post, so values typed
// into them are overwritten.
std::vector<ui::MemField> assemblyLineFields() {
    return {{"ID", F::Integer},       {"商品编号", F::Text},   {"pinming", F::Text},     {"guige", F::Text},
            {"tiaoma", F::Text},      {"shuliang", F::Number}, {"danjia", F::Number},    {"danwei", F::Text},
            {"jinhuodanhao", F::Text}, {"jinjia", F::Number},  {"gybianhao", F::Text},   {"shijia", F::Number},
            {"zjma", F::Text},        {"leibie", F::Text},     {"scdanjia", F::Number},  {"SPbeizhu", F::Text},
            {"tejia", F::Boolean},    {"pinpai", F::Text},     {"pifajia", F::Number},   {"zhekou", F::Number},
            {"yanse", F::Text},       {"chima", F::Text},      {"fzshuliang", F::Text},  {"fzdanwei", F::Text},
            {"fzxishu", F::Number},   {"huiyuanjia", F::Number}, {"kcshuliang", F::Number}, {"yuanjia", F::Number},
            {"pici", F::Text},        {"xiaoji", F::Number},   {"jinjiaxiaoji", F::Number}};
}

// Runs on beforePost, so the derived values are stored with the same post that changed the
// quantity or price. A quantity of 4 at a danjia of 2.5 gives an xiaoji of 10. The connection ends
// with either `lines` or `context`, whichever is destroyed first.
void watchAssemblyLines(ui::MemTable& lines, QObject* context) {
    QObject::connect(&lines, &ui::MemTable::beforePost, context, [&lines] {
        const double quantity = lines.number(QStringLiteral("shuliang"));
        lines.setValue(QStringLiteral("fzshuliang"),
                       products::auxQuantityText(quantity, lines.number(QStringLiteral("fzxishu")),
                                                 lines.text(QStringLiteral("fzdanwei")), lines.text(QStringLiteral("danwei"))));
        lines.setValue(QStringLiteral("xiaoji"), money::currency(lines.number(QStringLiteral("danjia")) * quantity));
        lines.setValue(QStringLiteral("jinjiaxiaoji"), money::currency(lines.number(QStringLiteral("jinjia")) * quantity));
    });
}

// Returns at the first problem, so the order of checks decides which message the user sees. With
// both count and product blank, a breakdown reports the count and an assembly reports the product.
QString assemblyProblem(const AssemblyDocument& doc) {
    const bool breaking = doc.kind == AssemblyKind::Break;
    const auto count = text::parseNumber(doc.countText);
    const auto countMissing = [&] {
        return breaking ? QStringLiteral("拆装数量不能为空，请检查是否没有库存了") : QStringLiteral("组装数量不能为空。");
    };
    const auto productMissing = [&]() -> QString {
        if (doc.product.value(QStringLiteral("商品编号")).isEmpty()) return QStringLiteral("请选择拆开商品。");
        if (doc.product.value(QStringLiteral("品名")).isEmpty()) return QStringLiteral("品名不能为空，请选择商品");
        return {};
    };
    // The break page checks the count first, the assemble page the product's code first.
    if (breaking && !count) return countMissing();
    if (!breaking && doc.product.value(QStringLiteral("商品编号")).isEmpty()) return QStringLiteral("请选择拆开商品。");
    if (!breaking && !count) return countMissing();
    // An assembly has already passed the code check, so for it only the missing name can still be
    // reported here.
    if (const QString p = productMissing(); !p.isEmpty()) return p;
    // Zero units move nothing: such a document only clutters the records.
    if (money::currency(*count) == 0) return QStringLiteral("拆装数量不能为0。");
    return {};
}

// Joins name, a space, the typed count and the unit, so a count of 3 in 台 reads "name 3台".
// partsDecrease appears only in the assembly wording.
QString assemblyQuestion(const AssemblyDocument& doc, double partsDecrease) {
    const QString what = doc.product.value(QStringLiteral("品名")) + u' ' + doc.countText +
                         doc.product.value(QStringLiteral("单位"));
    if (doc.kind == AssemblyKind::Break) return QStringLiteral("确认执行【拆开】") + what + QStringLiteral(" 吗？");
    return QStringLiteral("确认执行【组装】生成 ") + what + QStringLiteral(" 吗？,列表的库存商品总共会减少：") +
           money::formatCurrency(partsDecrease) + QStringLiteral("个");
}

AssemblySave saveNewAssembly(const QString& connStr, const AssemblyDocument& doc, const ui::MemTable& parts) {
    db::Transaction t(connStr);
    // The header's 编号 is read while 拆装数量 is still null. The update below then addresses the row by
    // that key and does not depend on the marker any more. If no reserved row is found,
    // claimReservation is not called.
    const db::Field reserved = db::Query::scalar(
        connStr, QStringLiteral("select 编号 from 拆装记录表 where 单号=:n and 拆装数量 is null"),
        {{QStringLiteral("n"), doc.number}});
    if (reserved.isNull() || !shell::claimReservation(connStr, kAssemblyTable, doc.number, kAssemblyMarker))
        return AssemblySave::NumberTaken;
    updateAssemblyHeader(connStr, QStringLiteral("编号=:key"), reserved.asInteger(), doc);
    insertRows(connStr, doc, parts, text::parseNumber(doc.countText).value_or(0));
    t.commit();
    return AssemblySave::Saved;
}

// The header update doubles as the existence check: 0 changed rows means no saved header has this
// number, and the method leaves before any line row is deleted.
TransferChange rewriteAssembly(const QString& connStr, const AssemblyDocument& doc, const ui::MemTable& parts) {
    db::Transaction t(connStr);
    if (updateAssemblyHeader(connStr, QStringLiteral("单号=:key and 拆装数量 is not null"), doc.number, doc) == 0)
        return TransferChange::Missing;
    execForAssembly(connStr, QStringLiteral("delete from 拆装记录明细表 where 单号=:n"), doc.number);
    // Multiplier 1, because the parts list of a saved document already holds total quantities;
    // using the count again would multiply them twice.
    insertRows(connStr, doc, parts, 1);
    t.commit();
    return TransferChange::Done;
}

// The result speaks for the header only. Line rows with this number are deleted and committed even
// when no header was found.
TransferChange deleteAssembly(const QString& connStr, const QString& number) {
    db::Transaction t(connStr);
    const int headers = execForAssembly(connStr, QStringLiteral("delete from 拆装记录表 where 单号=:n"), number);
    execForAssembly(connStr, QStringLiteral("delete from 拆装记录明细表 where 单号=:n"), number);
    t.commit();
    return headers == 0 ? TransferChange::Missing : TransferChange::Done;
}

// Finds the newest line row whose 成品编号 is the code, then reads the parts of that row's document.
// An unknown code gives an empty list.
std::vector<RecalledPart> lastParts(const QString& connStr, const QString& code) {
    const db::Field number = db::Query::scalar(
        connStr, QStringLiteral("select 单号 from 拆装记录明细表 where 成品编号=:c order by 编号 desc limit 1"),
        {{QStringLiteral("c"), code}});
    std::vector<RecalledPart> parts;
    if (number.isNull()) return parts;
    const double count = db::Query::scalar(connStr, QStringLiteral("select 拆装数量 from 拆装记录表 where 单号=:n"),
                                           {{QStringLiteral("n"), number.asString()}})
                             .asNumber();
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 拆装记录明细表 where 单号=:n and 拆装目标=0 order by 编号"));
    q.bind(QStringLiteral("n"), number.asString());
    q.open();
    for (; !q.eof(); q.next()) {
        // Undoes the multiplication of a new save: 12 stored in a document of 3 units gives 4 per
        // unit. With a count of 0 the stored quantity is passed on undivided.
        const double stored = q.field(QStringLiteral("数量")).asNumber();
        // The stored quantity is that document's count times the quantity per unit.
        parts.push_back({rowOf(q), money::currency(count != 0 ? stored / count : stored)});
    }
    return parts;
}

// The header is copied by rowOf before the same query is reopened for the lines. Part quantities
// are returned as stored, not per unit, which is the form rewriteAssembly expects back.
std::optional<SavedAssembly> loadAssembly(const QString& connStr, const QString& number) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 拆装记录表 where 单号=:n"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    if (q.eof()) return std::nullopt;
    SavedAssembly saved;
    saved.header = rowOf(q);
    q.setSql(QStringLiteral("select * from 拆装记录明细表 where 单号=:n order by 编号 desc"));
    q.bind(QStringLiteral("n"), number);
    q.open();
    for (; !q.eof(); q.next()) {
        if (!q.field(QStringLiteral("拆装目标")).asBool()) saved.parts.push_back(rowOf(q));
        else if (!saved.productRow) saved.productRow = rowOf(q);
    }
    return saved;
}

// Sets no condition on 拆装数量, which is why reserved headers are listed too. Warehouse and kind must
// match whole, while explanation and operator match on a part of the text.
void openAssemblyList(db::Query& q, const QString& connStr, const AssemblyListFilter& filter) {
    ListConditions c;
    c.dated(filter.from, filter.to);
    c.equal(QStringLiteral("仓库"), filter.warehouse);
    c.equal(QStringLiteral("拆装类别"), filter.kind);
    c.containing(QStringLiteral("拆装说明"), filter.explanation);
    c.containing(QStringLiteral("操作员"), filter.operatorName);
    openHeaderList(q, connStr, QStringLiteral("拆装记录表"), c);
}

// Reads line rows, so a document shows up once for its product and once for each part. The
// trailing space after "where" keeps the inserted condition apart from the keyword.
ReportPieces assemblyRecordReport() {
    return {QStringLiteral("select 日期,单号,拆装类别,仓库,商品类别,商品编号,品名,规格,颜色,尺码,条码,单位,品牌,备注,数量,"
                           "库存数 from 拆装记录明细表  where "),
            QStringLiteral(" order by 编号")};
}

// Gives one total per combination of warehouse, code, name, specification and unit. A plain column
// added to the select must be added to the group by as well.
ReportPieces assemblySummaryReport() {
    return {QStringLiteral("select 仓库,商品编号,品名,规格,单位,sum(数量) as 拆装总数 from 拆装记录明细表  where "),
            QStringLiteral(" group by 仓库,商品编号,品名,规格,单位 ")};
}

}  // namespace inventory
