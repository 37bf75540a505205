#include "shell/md5.h"

#include "platform/text/gbk.h"

#include <cstdint>

namespace shell {
namespace {

// The working context of one digest: state words A..D, the count of bits
// hashed so far and the block being filled.
struct Md5Context {
    std::uint32_t state[4];
    std::uint64_t bitCount;
    unsigned char buffer[64];
};

constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

constexpr std::uint32_t rotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Per step: the shift amount and the constant floor(abs(sin(i + 1)) * 2^32).
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Transforms the state with one 64-byte block.
void md5Transform(std::uint32_t state[4], const unsigned char block[64]) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = std::uint32_t(block[i * 4]) | std::uint32_t(block[i * 4 + 1]) << 8 |
               std::uint32_t(block[i * 4 + 2]) << 16 | std::uint32_t(block[i * 4 + 3]) << 24;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        std::uint32_t f = 0;
        int word = 0;
        switch (round) {
        case 0: f = F(b, c, d); word = step; break;
        case 1: f = G(b, c, d); word = (5 * step + 1) % 16; break;
        case 2: f = H(b, c, d); word = (3 * step + 5) % 16; break;
        default: f = I(b, c, d); word = (7 * step) % 16; break;
        }
        const std::uint32_t rotated = rotateLeft(a + f + x[word] + kSine[step], kShift[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void md5Init(Md5Context& ctx) {
    ctx.state[0] = 0x67452301;
    ctx.state[1] = 0xefcdab89;
    ctx.state[2] = 0x98badcfe;
    ctx.state[3] = 0x10325476;
    ctx.bitCount = 0;
}

void md5Update(Md5Context& ctx, const unsigned char* input, std::size_t length) {
    std::size_t index = static_cast<std::size_t>(ctx.bitCount / 8 % 64);
    ctx.bitCount += std::uint64_t(length) * 8;
    for (std::size_t i = 0; i < length; ++i) {
        ctx.buffer[index++] = input[i];
        if (index == 64) {
            md5Transform(ctx.state, ctx.buffer);
            index = 0;
        }
    }
}

// Pads to 56 bytes modulo 64, appends the bit count (least significant byte
// first), emits A..D and wipes the context.
Md5Digest md5Final(Md5Context& ctx) {
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(ctx.bitCount >> (8 * i));
    const std::size_t index = static_cast<std::size_t>(ctx.bitCount / 8 % 64);
    const std::size_t padLength = index < 56 ? 56 - index : 120 - index;
    static constexpr unsigned char kPadding[64] = {0x80};
    md5Update(ctx, kPadding, padLength);
    md5Update(ctx, length, 8);

    Md5Digest digest;
    for (int i = 0; i < 16; ++i)
        digest[i] = static_cast<unsigned char>(ctx.state[i / 4] >> (8 * (i % 4)));
    // Through a volatile pointer, so the compiler cannot drop the wipe of an
    // object that is about to die.
    volatile unsigned char* wipe = reinterpret_cast<volatile unsigned char*>(&ctx);
    for (std::size_t i = 0; i < sizeof ctx; ++i)
        wipe[i] = 0;
    return digest;
}

}  // namespace

Md5Digest Md5OfStr(const QString& text) {
    const QByteArray bytes = text::toGbk(text);
    Md5Context ctx;
    md5Init(ctx);
    md5Update(ctx, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    return md5Final(ctx);
}

QString Md5ToHex(const Md5Digest& d) {
    static constexpr char kDigits[] = "0123456789abcdef";
    QString hex;
    hex.reserve(32);
    for (const unsigned char byte : d) {
        hex += QLatin1Char(kDigits[byte >> 4]);
        hex += QLatin1Char(kDigits[byte & 0x0F]);
    }
    return hex;
}

}  // namespace shell
