/*
 * Defines the fields of the partner import and the rules a row meets on its way into 客户表. The list
 * in importFields drives the cell checks, the insert's column list and the numbering of its
 * parameters, so these cannot drift apart. A row gets its defaults when it is posted,
 * importTableRefusal then examines the whole table, and importPartners stores it. That order
 * matters, because the import uses parsed dates without testing them again.
 */
#include "partners/partner_import_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/number_format.h"
#include "platform/ui/mem_table.h"
#include "platform/ui/text_limit.h"

namespace partners {
namespace {

using K = ImportKind;

QString fieldName(const ImportField& f) { return QString::fromUtf8(f.field); }

// A cell that never received a value is null and does not count as blank; one holding an empty
// string or only spaces does. This is what lets the defaults leave untouched text cells alone.
bool blank(const QVariant& v) { return !v.isNull() && v.toString().trimmed().isEmpty(); }

// Parameters are numbered from 1 in field order, from :p1 for 客户编号 to :p21 for 其它资料.
// importPartners binds by walking the same list with the same counter, so both loops must cover
// the same fields.
QString insertStatement() {
    QStringList columns, params;
    int n = 0;
    for (const ImportField& f : importFields()) {
        columns << QString::fromUtf8(f.column);
        params << QStringLiteral(":p%1").arg(++n);
    }
    return QStringLiteral("insert into 客户表(") + columns.join(u',') + QStringLiteral(") values(") +
           params.join(u',') + u')';
}

}  // namespace

// The order here is the column order of the grid and, for shown fields, of a pasted spreadsheet,
// so moving an entry changes which cell a paste fills. Text widths are enforced by
// importTableRefusal; number and date fields carry 0 because their width is not looked at.
const std::vector<ImportField>& importFields() {
    static const std::vector<ImportField> fields = {
        {"bianhao", "单位编号", "客户编号", true, K::Text, 255},
        {"name", "单位名称", "客户名称", true, K::Text, 255},
        {"kehutype", "单位类型", "客户类型", true, K::Text, 255},
        {"pricetype", "价格类型", "价格类型", true, K::Text, 255},
        {"address", "单位地址", "客户地址", true, K::Text, 255},
        {"phone", "联系方式", "联系方式", true, K::Text, 255},
        {"phonename", "联系人", "联系人", true, K::Text, 255},
        {"kehuquyu", "区域", "客户区域", true, K::Text, 255},
        {"kehuchuanzhen", "客户传真", "客户传真", false, K::Text, 255},
        {"kehue-mail", "电子邮箱", "客户邮箱", true, K::Text, 255},
        {"kehuqq", "QQ号码", "QQ号码", false, K::Text, 50},
        {"kehumsn", "MSN号码", "MSN号码", false, K::Text, 50},
        {"yewu", "业务员", "业务员", false, K::Text, 20},
        {"qcmoney", "期初金额", "期初余额", true, K::Number, 0},
        {"qcjifen", "期初积分", "期初积分", true, K::Number, 0},
        {"kehuzhekou", "默认折扣", "会员折扣", false, K::Number, 0},
        {"kehubirthday", "单位生日", "客户生日", false, K::Date, 0},
        {"kehubeizhu", "单位备注", "客户备注", true, K::Text, 255},
        {"kehuxingqu", "兴趣爱好", "兴趣爱好", false, K::Text, 50},
        {"kehupinpai", "品牌", "消费品牌", false, K::Text, 50},
        {"qita", "其他", "其它资料", false, K::Text, 255},
    };
    return fields;
}

void applyImportDefaults(ui::MemTable& rows, const ImportDefaults& defaults) {
    const auto textOrEmpty = [&rows](const char* field) { return rows.value(QString::fromUtf8(field)); };
    if (blank(textOrEmpty("pricetype"))) rows.setValue(QStringLiteral("pricetype"), defaults.priceType);
    if (blank(textOrEmpty("kehutype"))) rows.setValue(QStringLiteral("kehutype"), QStringLiteral("客户"));
    // Tests the text instead of calling blank(), so a number cell that never received a value
    // becomes 0 too, unlike the text fields above.
    for (const char* field : {"qcmoney", "qcjifen"})
        if (textOrEmpty(field).toString().trimmed().isEmpty()) rows.setValue(QString::fromUtf8(field), QStringLiteral("0"));
    if (textOrEmpty("kehuzhekou").toString().trimmed().isEmpty())
        rows.setValue(QStringLiteral("kehuzhekou"), QStringLiteral("1"));
    // Copies whatever the code cell holds, so a row with neither code nor name stays without both
    // and is refused at the save.
    if (blank(textOrEmpty("name"))) rows.setValue(QStringLiteral("name"), textOrEmpty("bianhao"));
}

std::optional<QDate> importDate(const QString& text) {
    // Cuts off a time after the first space: "2024-3-5 0:00:00" becomes "2024-3-5", which yyyy-M-d
    // accepts. An impossible day such as 2024-2-30 fits no format and gives nothing.
    const QString date = text.trimmed().section(u' ', 0, 0);
    for (const char* format : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(date, QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

// Stops at the first bad cell, going row by row and then by column. Empty numbers and dates pass,
// since they are stored as 0 and null. Text is measured after trimming, because that is the form
// importPartners stores.
std::optional<QString> importTableRefusal(const ui::MemTable& rows) {
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString where = QStringLiteral("第%1行的").arg(r + 1);
        for (const ImportField& f : importFields()) {
            const QString text = rows.value(r, fieldName(f)).toString().trimmed();
            const QString title = QString::fromUtf8(f.title);
            if (f.kind == K::Number && !text.isEmpty() && !text::parseNumber(text))
                return text::numberRefusal(where + title, text);
            if (f.kind == K::Date && !text.isEmpty() && !importDate(text))
                return where + title + QStringLiteral("不是有效的日期。");
            if (f.kind == K::Text)
                if (auto refusal = ui::tooLong(where + title, text, f.width)) return refusal;
        }
    }
    return std::nullopt;
}

// A refused row is noted and skipped without ending the transaction, whereas a database error
// leaves before the commit and so undoes the rows already inserted.
ImportOutcome importPartners(const QString& connStr, const ui::MemTable& rows) {
    ImportOutcome out;
    const QString insert = insertStatement();
    db::Transaction t(connStr);
    db::Query check(connStr);
    db::Query q(connStr);
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString code = rows.value(r, QStringLiteral("bianhao")).toString().trimmed();
        if (code.isEmpty()) {
            out.refusals << QStringLiteral("客户编号不能为空");
            continue;
        }
        if (rows.value(r, QStringLiteral("name")).toString().trimmed().isEmpty()) {
            out.refusals << QStringLiteral("客户名称不能为空");
            continue;
        }
        // The trimmed code, as it is stored: "C001 " is C001 again.
        check.setSql(QStringLiteral("select 客户编号 from 客户表 where 客户编号=:code"));
        check.bind(QStringLiteral("code"), code);
        // The lookup runs for each row just before its insert, so it also finds codes stored
        // earlier in the same run: with C001 in rows 0 and 3, row 0 is stored and row 3 refused.
        check.open();
        if (check.recordCount() > 0) {
            out.refusals << QStringLiteral("客户编号有重复");
            continue;
        }
        q.setSql(insert);
        int n = 0;
        for (const ImportField& f : importFields()) {
            const QVariant cell = rows.value(r, fieldName(f));
            const QString text = cell.toString().trimmed();
            // Stays null for an empty date and for a text cell that never received a value, while
            // a text cell that was cleared is stored as an empty string. An empty number becomes
            // 0.
            QVariant value;
            if (f.kind == K::Number)
                value = text::parseNumber(text).value_or(0);
            else if (f.kind == K::Date)
                value = text.isEmpty() ? QVariant() : QVariant(*importDate(text));
            else if (!cell.isNull())
                value = text;
            q.bind(QStringLiteral("p%1").arg(++n), value);
        }
        q.exec();
        // Records the row's position rather than its code, since the window uses these positions
        // to delete the stored rows.
        out.stored.push_back(r);
    }
    t.commit();
    return out;
}

std::optional<qint64> rangeStart(const QString& text) {
    bool ok = false;
    // The whole text must be an integer, so "12.5" and "A100" give nothing, and leading zeros are
    // lost: "0010" starts at 10. At the upper limit the last generated code is 1000000000499, far
    // inside the range of qint64.
    const qint64 start = text.trimmed().toLongLong(&ok);
    // Room for the 500 codes after it.
    if (!ok || start < 0 || start > 999'999'999'999) return std::nullopt;
    return start;
}

}  // namespace partners
