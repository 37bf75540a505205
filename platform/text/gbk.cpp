#include "platform/text/gbk.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <iconv.h>

namespace text {
namespace {

constexpr std::uint16_t kUnknown = '?';

// GBK codes of the Basic Multilingual Plane: a value below 0x100 is one byte,
// any other value is a lead byte (high) and a trail byte (low). GBK has
// nothing outside that plane. Built once, on first use, so that sorting long
// name lists compares table entries instead of converting every string.
using GbkTable = std::array<std::uint16_t, 0x10000>;

GbkTable buildTable() {
    GbkTable table;
    table.fill(kUnknown);
    iconv_t cd = iconv_open("GBK", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return table;
    // One character per call keeps each result apart; a code point iconv
    // refuses keeps '?'. The whole plane takes about a millisecond.
    for (std::uint32_t cp = 0; cp < table.size(); ++cp) {
        char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8), 0, 0};
        unsigned char out[4];
        char* inPtr = in;
        std::size_t inLeft = sizeof in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            continue;
        const std::size_t length = sizeof out - outLeft;
        if (length == 1)
            table[cp] = out[0];
        else if (length == 2)
            table[cp] = static_cast<std::uint16_t>(out[0] << 8 | out[1]);
    }
    iconv_close(cd);
    return table;
}

const GbkTable& table() {
    static const GbkTable t = buildTable();
    return t;
}

// Hands out the GBK codes of a text one character at a time; a character
// outside the plane or a lone surrogate gives '?'.
class CodeReader {
public:
    explicit CodeReader(QStringView s) : s_(s) {}
    bool next(std::uint16_t& code) {
        const qsizetype n = s_.size();
        if (i_ >= n)
            return false;
        const char16_t c = s_[i_++].unicode();
        code = kUnknown;
        if (QChar::isHighSurrogate(c)) {
            if (i_ < n && QChar::isLowSurrogate(s_[i_].unicode()))
                ++i_;
        } else if (!QChar::isLowSurrogate(c)) {
            code = t_[c];
        }
        return true;
    }
    qsizetype position() const { return i_; }

private:
    QStringView s_;
    qsizetype i_ = 0;
    const GbkTable& t_ = table();
};

}  // namespace

QByteArray toGbk(QStringView s) {
    QByteArray bytes;
    bytes.reserve(s.size() * 2);
    CodeReader reader(s);
    std::uint16_t code = 0;
    while (reader.next(code)) {
        if (code > 0xFF)
            bytes.append(static_cast<char>(code >> 8));
        bytes.append(static_cast<char>(code & 0xFF));
    }
    return bytes;
}

QString fromGbk(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    const char* utf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";
    iconv_t cd = iconv_open(utf16, "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);

    QString result(bytes.size(), Qt::Uninitialized);
    char* inPtr = const_cast<char*>(bytes.constData());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    char* outBegin = reinterpret_cast<char*>(result.data());
    char* outPtr = outBegin;
    std::size_t outLeft = static_cast<std::size_t>(result.size()) * 2;
    // A GBK character never gives more UTF-16 units than it has bytes, so
    // the output cannot run short; a byte that starts no valid character
    // (or a lead byte cut off at the end) is shown as U+FFFD and skipped.
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        const char16_t replacement = QChar::ReplacementCharacter;
        std::memcpy(outPtr, &replacement, 2);
        outPtr += 2;
        outLeft -= 2;
        ++inPtr;
        --inLeft;
    }
    iconv_close(cd);
    result.truncate((outPtr - outBegin) / 2);
    return result;
}

QString leftGbkBytes(const QString& s, int bytes) {
    CodeReader reader(s);
    std::uint16_t code = 0;
    int used = 0;
    qsizetype end = 0;  // characters of `s` taken so far, in UTF-16 units
    while (reader.next(code)) {
        used += code > 0xFF ? 2 : 1;
        if (used > bytes)
            return s.left(end);
        end = reader.position();
    }
    return s;
}

int compareGbk(QStringView a, QStringView b) {
    // Codes compare in the order of their bytes: a one-byte code (< 0x100)
    // is below every two-byte code, whose lead byte is at least 0x81.
    CodeReader left(a);
    CodeReader right(b);
    for (;;) {
        std::uint16_t x = 0;
        std::uint16_t y = 0;
        const bool hasX = left.next(x);
        const bool hasY = right.next(y);
        if (!hasX || !hasY)
            return hasX ? 1 : (hasY ? -1 : 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
}

}  // namespace text
