#include "platform/files/line_file.h"

#include "platform/text/gbk.h"

#include <QFile>
#include <QSaveFile>

namespace files {

QStringList readGbkLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Line breaks are plain bytes in GBK (no trail byte is below 0x40), so
    // the text can be decoded first and split afterwards.
    QString content = text::fromGbk(file.readAll());
    if (content.isEmpty())
        return {};
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = content.split(u'\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();  // the break that ends the last line
    return lines;
}

bool writeGbkLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += text::toGbk(line);
        bytes += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

}  // namespace files
