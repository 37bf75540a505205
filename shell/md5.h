#pragma once
#include <QString>

#include <array>

namespace shell {

// The 16-byte MD5 digest (RFC 1321). Passwords are never stored, only this
// digest written as text; the till and the back office share this routine.
using Md5Digest = std::array<unsigned char, 16>;

// Digest of the text's GBK bytes, exactly as typed: no trimming, no change of
// case, no terminating zero. A Chinese password is digested as GBK, not UTF-8.
Md5Digest Md5OfStr(const QString& text);

// The 32-character digest text: byte 0 first, lower-case hexadecimal digits.
QString Md5ToHex(const Md5Digest& d);

}  // namespace shell
