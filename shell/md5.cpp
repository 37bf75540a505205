/*
 * Hashes text with Qt's MD5 after conversion to GBK, and writes the 16 bytes as hexadecimal text.
 */
#include "shell/md5.h"

#include "platform/text/gbk.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>

namespace shell {

Md5Digest Md5OfStr(const QString& text) {
    const QByteArray hash = QCryptographicHash::hash(text::toGbk(text), QCryptographicHash::Md5);
    Md5Digest digest{};
    // MD5 yields 16 bytes, so the copy fills the array exactly.
    std::copy(hash.cbegin(), hash.cend(), digest.begin());
    return digest;
}

QString Md5ToHex(const Md5Digest& d) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(d.data()), qsizetype(d.size())).toHex());
}

}  // namespace shell
