#include "documents/terminal_file.h"
#include "platform/text/gbk.h"
#include "platform/text/number_format.h"
#include <QFile>
#include <QSet>

namespace documents {

TerminalFile readTerminalFile(const QString& path, const QString& separator) {
    TerminalFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return result;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return result;
    result.opened = true;
    // Line breaks are plain bytes in GBK (no trail byte is below 0x40), so
    // the text can be decoded first and split afterwards.
    QString content = text::fromGbk(bytes);
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = content.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty()) continue;
        const qsizetype at = line.indexOf(separator);
        const auto quantity = at > 0 ? text::parseNumber(line.mid(at + separator.size())) : std::nullopt;
        // A NUL is refused by every database write: the line is bad here,
        // before the document is cleared for the file.
        if (!quantity || line.contains(QChar::ReplacementCharacter) || line.contains(QChar(u'\0'))) {
            result.badLines.push_back(i + 1);
            continue;
        }
        result.items.push_back({line.left(at), *quantity, i + 1});
    }
    return result;
}

QString terminalFileProblem(const TerminalFile& file) {
    if (!file.opened) return QStringLiteral("无法读取所选的文本文件，未导入任何商品。");
    if (file.badLines.empty()) return {};
    // The first few numbers are enough to find the fault in the file.
    constexpr size_t kNamed = 10;
    QStringList numbers;
    for (size_t i = 0; i < file.badLines.size() && i < kNamed; ++i) numbers << QString::number(file.badLines[i]);
    if (file.badLines.size() > kNamed) numbers.last() += QStringLiteral("等");
    return QStringLiteral("文本文件第 %1 行无法读取（格式应为：条码+分隔符+数量），未导入任何商品。")
        .arg(numbers.join(QStringLiteral("、")));
}

QStringList enterTerminalItems(ui::MemTable& lines, const std::vector<TerminalItem>& items,
                               const std::function<ScannedLine(const QString& barcode)>& scan,
                               const QString& quantityField) {
    QStringList unknown;
    QSet<QString> listed;
    for (const TerminalItem& item : items) {
        const ScannedLine scanned = scan(item.barcode);
        if (scanned.row < 0 || scanned.row >= lines.recordCount()) {
            if (!listed.contains(item.barcode)) {
                listed.insert(item.barcode);
                unknown << item.barcode;
            }
            continue;
        }
        lines.moveTo(scanned.row);
        // The item's quantity takes the place of what the scan put there.
        const double before = scanned.appended ? 0 : lines.number(quantityField) - scanned.added;
        lines.edit();
        lines.setValue(quantityField, before + item.quantity);
        lines.post();
    }
    return unknown;
}

QString unknownBarcodesMessage(const QStringList& barcodes) {
    return QStringLiteral("以下条码没有找到对应的商品，未导入：\n") + barcodes.join(u'\n');
}

}  // namespace documents
