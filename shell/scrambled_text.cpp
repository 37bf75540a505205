#include "shell/scrambled_text.h"

#include "platform/text/gbk.h"

namespace shell {
namespace {

// Compatibility constants, not protection: the other programs and the shipped
// databases hold the password and the OEM texts in this scrambled form, and
// SQLite has no file password to guard anyway.
constexpr char16_t kKey[] = u"Mh7Tq2Lx9Wc4";
constexpr char16_t kScrambledPassword[] = u"B665AE1EDA31AF51B81DC5";

}  // namespace

QString getstr(const QString& scrambled, const QString& key) {
    const QByteArray keyBytes = text::toGbk(key);
    QByteArray bytes;
    int previous = -1;
    qsizetype keyIndex = 0;
    for (qsizetype i = 0; i + 1 < scrambled.size(); i += 2) {
        const int a = QStringView(scrambled).sliced(i, 2).toInt(nullptr, 16);
        if (previous < 0) {
            previous = a;
            continue;
        }
        const int k = keyBytes.isEmpty() ? 0 : static_cast<unsigned char>(keyBytes[keyIndex++ % keyBytes.size()]);
        const int b = a ^ k;
        // 255, not 256: the wrap the stored constants were scrambled with.
        bytes.append(static_cast<char>(b > previous ? b - previous : b - previous + 255));
        previous = a;
    }
    return text::fromGbk(bytes);
}

QString getstrKey() {
    return QString::fromUtf16(kKey);
}

QString databasePassword() {
    return getstr(QString::fromUtf16(kScrambledPassword), getstrKey());
}

}  // namespace shell
