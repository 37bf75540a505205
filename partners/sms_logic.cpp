/*
 * Holds the text rules behind the SMS window, free of widgets: encoding requests, reading replies,
 * cleaning number lists and storing the four settings. Replies arrive as plain text whose leading
 * code picks the message, and an empty result tells the caller to show nothing. delimitedItems is
 * the shared splitter, used with '|' for gateway records and with ',' for number lists. Reading
 * and saving settings both depend on the order of kKeys.
 */
#include "partners/sms_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/os/program_folder.h"
#include "platform/text/gbk.h"
#include <QRegularExpression>
#include <map>

namespace partners::sms {

QByteArray formBody(const FormFields& fields) {
    const auto encode = [](const QString& text) {
        QByteArray out;
        for (const char c : text.toUtf8()) {
            // char may be signed, and a UTF-8 byte from 0x80 up would then be negative and give
            // wrong hex digits. As unsigned, "中" becomes %E4%B8%AD.
            const auto b = static_cast<unsigned char>(c);
            if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '*' || b == '-' ||
                b == '.' || b == '_')
                out += char(b);
            else if (b == ' ')
                out += '+';
            else
                out += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        }
        return out;
    };
    QList<QByteArray> pairs;
    // Names and values are encoded before joining, so a '&' or '=' inside the content goes out as
    // %26 or %3D and cannot split a field.
    for (const auto& [name, value] : fields) pairs << encode(name) + '=' + encode(value);
    return pairs.join('&');
}

// Trimmed so that a setting of blanks counts as none, which post tests with isEmpty.
QString gatewayAddress() { return os::programSetting(QStringLiteral("Sms/Gateway"), QString()).trimmed(); }

// The number is taken from index 5 on: "100||250" gives 250.
QString balanceMessage(const QString& reply) {
    if (reply.startsWith(QStringLiteral("100")))
        return QStringLiteral("您的可用短息数量为：") + reply.mid(5) + QStringLiteral(" 条。");
    if (reply.startsWith(QStringLiteral("101"))) return QStringLiteral("验证失败。");
    return {};
}

QString sendMessage(const QString& reply) {
    static const std::map<QString, const char*> codes = {
        {QStringLiteral("100"), "发送成功。"}, {QStringLiteral("101"), "验证失败。"},
        {QStringLiteral("102"), "短信不足"},   {QStringLiteral("103"), "操作失败"},
        {QStringLiteral("104"), "非法字符"},   {QStringLiteral("105"), "内容过多"},
        {QStringLiteral("106"), "号码过多"},   {QStringLiteral("107"), "频率过快"},
        {QStringLiteral("108"), "号码内容空"}, {QStringLiteral("109"), "账号冻结"},
        {QStringLiteral("110"), "禁止频繁单条发送"}, {QStringLiteral("111"), "系统暂定发送"},
        {QStringLiteral("120"), "系统升级"},
    };
    // The whole reply must equal a code; "100" followed by further text finds nothing and yields
    // an empty string.
    const auto it = codes.find(reply);
    return it == codes.end() ? QString() : QString::fromUtf8(it->second);
}

QString passwordMessage(const QString& reply) {
    if (reply.startsWith(QStringLiteral("100"))) return QStringLiteral("修改成功。");
    if (reply.startsWith(QStringLiteral("101"))) return QStringLiteral("验证失败。");
    return {};
}

// Splits in one pass; with ',' the text "a b,,c" gives a, b, an empty item and c. Empty or blank
// text gives no items, and "a," gives a plus an empty item.
QStringList delimitedItems(const QString& text, QChar delimiter) {
    QStringList items;
    const auto separator = [](QChar c) { return c.unicode() <= ' '; };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && separator(text[i])) ++i;
        if (i >= n) break;
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    // Two quotes in a row add one quote and the item goes on; a single one closes
                    // it. An item with no closing quote runs to the end of the text.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            while (i < n && text[i] != delimiter && !separator(text[i])) item += text[i++];
        } else {
            while (i < n && text[i] != delimiter && !separator(text[i])) item += text[i++];
        }
        items << item;
        if (i < n && text[i] == delimiter) {
            ++i;
            // A delimiter at the very end stands for one more, empty item.
            if (i == n) items << QString();
        } else {
            while (i < n && separator(text[i])) ++i;
            if (i < n && text[i] == delimiter) {
                ++i;
                if (i == n) items << QString();
            }
        }
    }
    return items;
}

QStringList inboxLines(const QString& reply) {
    const QStringList items = delimitedItems(reply.mid(6, reply.size() - 7), u'|');
    QStringList lines;
    // The bound keeps items[i + 4] inside the list: with 9 items just i = 0 runs, with 10 also i =
    // 4. Five items or fewer give no lines, as the signed size makes the bound zero or negative.
    for (qsizetype i = 0; i < items.size() - 5; i += 4) {
        lines << QStringLiteral("手机号:") + items[i] + QStringLiteral(" 时间:") + items[i + 4];
        lines << QStringLiteral("内  容:") + items[i + 2];
    }
    return lines;
}

namespace {

// Joins items as a delimited text writes them: an item holding a space, a
// control character, a double quote or a comma goes in double quotes.
QString joinItems(const QStringList& items) {
    QStringList out;
    for (const QString& item : items) {
        // An empty item needs no quotes; it shows up as two adjacent commas, which cleanNumbers
        // relies on when it squeezes.
        bool quote = false;
        for (QChar c : item)
            if (c.unicode() <= ' ' || c == u'"' || c == u',') quote = true;
        out << (quote ? u'"' + QString(item).replace(u'"', QStringLiteral("\"\"")) + u'"' : item);
    }
    return out.join(u',');
}

}  // namespace

CleanNumbers cleanNumbers(const QString& numbers) {
    QString text = numbers;
    for (const char* separator : {"，", "；", ";", " ", "-", "/", "|", "\\", "、"})
        text.replace(QString::fromUtf8(separator), QStringLiteral(","));
    // Longest run first: eight commas become four in the first pass and one in the second.
    for (const char* run : {",,,,,", ",,,,", ",,,", ",,"}) text.replace(QString::fromLatin1(run), QStringLiteral(","));
    QStringList items = delimitedItems(text, u',');
    // Rejected items are emptied, not removed, and the commas left around them are squeezed below.
    // "13800000000；123、13900000000" first loses 123, leaving two commas, and ends as two numbers
    // with one comma and a count of 2. Just the length and the first character are tested.
    for (QString& item : items)
        if (!item.startsWith(u'1') || item.size() != 11) item.clear();
    text = joinItems(items);
    // joinItems quotes an item that holds a blank, a quote or a comma. Turning the quotes into
    // commas lets the next line split such an item apart.
    text.replace(u'"', u',');
    text = joinItems(delimitedItems(text, u','));
    // Two or three adjacent commas become one, four become two.
    QString squeezed;
    int run = 0;
    for (QChar c : text) {
        if (c == u',') {
            ++run;
            if (run == 1 || run == 4) squeezed += c;
            // Back to 1 and not 0, so the next comma is not kept as the start of a new run: seven
            // commas leave three.
            if (run == 4) run = 1;
        } else {
            run = 0;
            squeezed += c;
        }
    }
    // A dropped first item leaves a comma in front.
    if (squeezed.startsWith(u',')) squeezed.remove(0, 1);
    return {squeezed, int(squeezed.count(u',')) + 1};
}

ContentCount countContent(const QString& content) {
    // The two values use different units: 30 Chinese characters count as 30 but take 60 GBK bytes
    // and reach the limit, while 59 ASCII letters do not.
    return {int(content.size()), text::toGbk(content).size() >= 60};
}

QStringList sendLogLines(const QString& time, const QString& numbers, const QString& content) {
    QStringList lines{time + u' ' + numbers};
    // "\r\n" stands first in the pattern, so a Windows line end is one break and not two with an
    // empty line between.
    const QStringList contentLines = content.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    lines << QStringLiteral("内容:") + contentLines.value(0);
    lines << contentLines.mid(1);
    return lines;
}

namespace {

// In the order of the members of Settings; both functions below match them by index, so a change
// here must be made there too.
const char* const kKeys[] = {"短信平台帐号", "短信平台密码", "短信平台手机", "短信平台内容"};

}  // namespace

Settings readSettings(const QString& connStr) {
    QString values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = db::Query::scalar(connStr, QStringLiteral("select 默认值 from 缺省值设定表 where 类别=:key"),
                                      {{QStringLiteral("key"), QString::fromUtf8(kKeys[i])}})
                        .asString();
    return {values[0], values[1], values[2], values[3]};
}

void saveSettings(const QString& connStr, const Settings& settings) {
    const QString* values[] = {&settings.account, &settings.password, &settings.numbers, &settings.content};
    // Opened before the updates and committed after the fourth; an exception from exec leaves the
    // function before commit is reached.
    db::Transaction t(connStr);
    db::Query q(connStr);
    for (int i = 0; i < 4; ++i) {
        q.setSql(QStringLiteral("update 缺省值设定表 set 默认值=:value where 类别=:key"));
        q.bind(QStringLiteral("value"), *values[i]);
        q.bind(QStringLiteral("key"), QString::fromUtf8(kKeys[i]));
        q.exec();
    }
    t.commit();
}

}  // namespace partners::sms
