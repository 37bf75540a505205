#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

class QAbstractItemModel;

namespace report {

// The paper a template asks for, from its head:
// <meta name="page" content="width:80mm; height:auto; margins:2mm">.
// Sizes are millimetres; height 0 means continuous paper (a receipt), as
// tall as the content. Margins are one value or four (top right bottom left).
struct PageSpec {
    double widthMm = 210;
    double heightMm = 297;
    double marginTop = 10, marginRight = 10, marginBottom = 10, marginLeft = 10;
};
PageSpec parsePageSpec(const QString& html);

// The placeholders of page numbers survive expansion as these marks and are
// filled in once the pages are known.
inline constexpr QChar kPageMark = QChar(0xE000);
inline constexpr QChar kPagesMark = QChar(0xE001);

// A template filled in: its body, its page header and footer (elements
// marked data-page="header" / "footer", repeated on every page), each a whole
// HTML document carrying the template's head (styles).
struct FilledTemplate {
    QString body;
    QString header;
    QString footer;
    PageSpec page;
};

using Values = std::function<QVariant(const QString& name)>;

// Fills a template: `[名称]` asks `values`; a table row marked
// data-band="集" repeats once per record of data set 集, where `[集.字段]`
// reads the record; outside a band a field reads the first record.
// Brackets may hold arithmetic (`[集.a*集.b]`), sums over a data set
// (`[SUM(集.a*集.b)]`) and a number picture after a bar (`[x|0.00]`);
// `[LINE#]` is the record's number in its band. Every value is HTML-escaped.
FilledTemplate fillTemplate(const QString& html, const Values& values,
                            const QHash<QString, const QAbstractItemModel*>& dataSets);

// A value as it prints: numbers in their shortest form, dates as
// yyyy-MM-dd (HH:mm:ss), anything else as its text.
QString valueText(const QVariant& value);

}  // namespace report
