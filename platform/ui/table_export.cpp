/*
 * Writes chosen columns of a table model to a file in one of five formats. The four text formats
 * share a path: the shown texts are copied into rows of strings, the header being the first, and a
 * writer for the format encodes them. The workbook writer reads the model itself, because it needs
 * the underlying values to tell numbers from text. Failures the writers detect end in one
 * exception that carries a message for the person.
 */
#include "platform/ui/table_export.h"
#include "platform/ui/numeric_value.h"
#include "platform/files/line_file.h"
#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <optional>
#include <stdexcept>
#include <xlsxwriter.h>

namespace ui {
namespace {

// Width of every RTF table column, in twips (1.25 inch).
constexpr int kRtfCellWidth = 1800;

// Never returns, so callers need no branch after it. The message is held as UTF-8, and whoever
// catches it must decode it as such.
[[noreturn]] void cannotWrite(const QString& path, const QString& reason = {}) {
    QString message = QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(path));
    if (!reason.isEmpty()) message += QStringLiteral("：") + reason;
    throw std::runtime_error(message.toStdString());
}

// QSaveFile writes to a temporary file and replaces the target on commit, so a failure leaves an
// earlier file as it was. The result of write needs no check here, since commit fails after a
// write error.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) cannotWrite(path, file.errorString());
    file.write(bytes);
    if (!file.commit()) cannotWrite(path, file.errorString());
}

// The header texts, then the shown text of each cell, row by row.
QList<QStringList> shownTexts(const QAbstractItemModel& model, const QList<int>& columns) {
    QList<QStringList> rows;
    QStringList header;
    for (int c : columns) header << model.headerData(c, Qt::Horizontal).toString();
    rows << header;
    // Asked without a parent, rowCount gives top-level rows only; children in a tree model are not
    // written.
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c : columns) row << model.index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

// A cell goes to a workbook as a number when its value is one and the grid
// also shows it as one: a yes/no column holding -1 may be shown as "是", and
// a code such as "0012" is text.
std::optional<double> numberOf(const QModelIndex& index) {
    const QVariant shown = index.data(Qt::DisplayRole);
    QVariant value = index.data(Qt::EditRole);
    // Prefers the edit value, which is not rounded for display, and falls back on the shown one
    // for a model that holds its number only there.
    if (!isNumericValue(value)) value = shown;
    if (!isNumericValue(value)) return std::nullopt;
    bool looksNumeric = false;
    // Thousands separators are taken out before the test: 1234.5 shown as "1,234.50" is written as
    // 1234.5, while -1 shown as "是" fails here and is written as text.
    shown.toString().remove(u',').toDouble(&looksNumeric);
    if (!looksNumeric) return std::nullopt;
    return value.toDouble();
}

void writeExcel(const QAbstractItemModel& model, const QList<int>& columns, const QString& path) {
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book) cannotWrite(path);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_error error = LXW_NO_ERROR;
    // Keeps the first error and lets the loops run on, so the person hears the original cause and
    // the workbook still reaches its close.
    const auto keep = [&error](lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    };
    const auto writeText = [&](lxw_row_t row, lxw_col_t col, const QString& text) {
        keep(worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr));
    };
    // The header takes sheet row 0, so model row r goes to r + 1. Sheet columns count positions in
    // the list: model columns 2 and 5 land in 0 and 1.
    for (int c = 0; c < columns.size(); ++c)
        writeText(0, lxw_col_t(c), model.headerData(columns[c], Qt::Horizontal).toString());
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const QModelIndex index = model.index(r, columns[c]);
            if (const auto number = numberOf(index))
                keep(worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), *number, nullptr));
            else
                writeText(lxw_row_t(r + 1), lxw_col_t(c), index.data().toString());
        }
    }
    const lxw_error closed = workbook_close(book);  // frees the workbook in any case
    // The file is put together by the close, so removing it has to come after that. At this point
    // the error can only stem from a cell.
    if (error != LXW_NO_ERROR) QFile::remove(path);  // a half-written table would mislead
    // Joins last, so an error from the close is reported only when the cells had none.
    keep(closed);
    if (error != LXW_NO_ERROR) cannotWrite(path, QString::fromUtf8(lxw_strerror(error)));
}

void writeGbk(const QString& path, const QStringList& lines) {
    if (!files::writeGbkLines(path, lines)) cannotWrite(path);
}

void writeText(const QList<QStringList>& rows, const QString& path) {
    QStringList lines;
    // Copies the row, because its cells are changed before joining.
    for (QStringList row : rows) {
        // A tab or line break inside a cell would shift the columns.
        for (QString& cell : row) cell.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
        lines << row.join(u'\t');
    }
    writeGbk(path, lines);
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a,"b" becomes "a,""b""". Other fields go out unchanged.
QString csvField(QString text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    return u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

void writeCsv(const QList<QStringList>& rows, const QString& path) {
    QStringList lines;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& cell : row) fields << csvField(cell);
        lines << fields.join(u',');
    }
    writeGbk(path, lines);
}

void writeHtml(const QList<QStringList>& rows, const QString& path) {
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"></head>\n<body>\n"
        "<table border=\"1\">\n");
    for (int r = 0; r < rows.size(); ++r) {
        // The first row is the header shownTexts puts there, even when the model has no rows.
        const QString tag = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
        html += QStringLiteral("<tr>");
        // Both arguments are filled in by one arg call: with chained calls, a "%2" or the like
        // within a cell's text could be taken for a placeholder.
        for (const QString& cell : rows[r])
            html += QStringLiteral("<%1>%2</%1>").arg(tag, cell.toHtmlEscaped());
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    // The encoding must agree with the charset named in the page's head.
    writeBytes(path, html.toUtf8());
}

// RTF is 7-bit: other characters are written as \uN? (N the signed UTF-16 unit).
QByteArray rtfText(const QString& text) {
    QByteArray out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // These three have a meaning in RTF, so a backslash goes before them; bare, a brace in a
        // cell would upset the nesting of the whole file.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            // The space ends the control word and is not shown; without it the letters that follow
            // would be read as part of its name. The CR of a CR LF is dropped below, so the pair
            // gives one line break.
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u >= 0x80) {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        } else if (u != u'\r') {
            out += char(u);
        }
    }
    return out;
}

void writeRtf(const QList<QStringList>& rows, const QString& path) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
                     "\\uc1\r\n";
    for (const QStringList& row : rows) {
        rtf += "\\trowd\\trgaph108";
        // \cellx takes the right edge of a cell measured from the left of the table, not its
        // width, so three columns give 1800, 3600 and 5400. The edges have to stand before the
        // cells they describe.
        for (int c = 1; c <= row.size(); ++c) rtf += "\\cellx" + QByteArray::number(c * kRtfCellWidth);
        rtf += "\r\n\\pard\\intbl ";
        // One \cell for each \cellx above; both loops run over the same row, which keeps the
        // counts equal.
        for (const QString& cell : row) rtf += rtfText(cell) + "\\cell ";
        rtf += "\\row\r\n";
    }
    rtf += "}\r\n";
    writeBytes(path, rtf);
}

}  // namespace

void writeTable(const QAbstractItemModel& model, const QList<int>& columns, TableFormat format,
                const QString& path) {
    // Without a default, compilers can warn when a new format has no case here.
    switch (format) {
    case TableFormat::Excel: return writeExcel(model, columns, path);
    case TableFormat::Text: return writeText(shownTexts(model, columns), path);
    case TableFormat::Csv: return writeCsv(shownTexts(model, columns), path);
    case TableFormat::Html: return writeHtml(shownTexts(model, columns), path);
    case TableFormat::Rtf: return writeRtf(shownTexts(model, columns), path);
    }
}

}  // namespace ui
