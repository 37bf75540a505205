#include "platform/text/gbk.h"
#include "shell/text_helpers.h"
#include <QByteArray>
#include <array>
#include <vector>

namespace shell {
namespace {

// GB2312 level 1 is ordered by pinyin, so a range of its codes gives one
// initial. Bounds included; i, u and v have none, and the codes between 误
// and 牺 belong to no range.
struct Range {
    char letter;
    char16_t from;
    char16_t to;
};
constexpr std::array<Range, 23> kRanges{{
    {'a', u'啊', u'澳'}, {'b', u'芭', u'怖'}, {'c', u'擦', u'搭'}, {'d', u'达', u'堕'},
    {'e', u'蛾', u'贰'}, {'f', u'发', u'咐'}, {'g', u'噶', u'过'}, {'h', u'哈', u'祸'},
    {'j', u'击', u'骏'}, {'k', u'喀', u'阔'}, {'l', u'垃', u'络'}, {'m', u'妈', u'穆'},
    {'n', u'拿', u'诺'}, {'o', u'哦', u'沤'}, {'p', u'啪', u'瀑'}, {'q', u'期', u'群'},
    {'r', u'然', u'弱'}, {'s', u'撒', u'所'}, {'t', u'塌', u'唾'}, {'w', u'挖', u'误'},
    {'x', u'牺', u'迅'}, {'y', u'压', u'孕'}, {'z', u'匝', u'座'},
}};

// Characters common in shop and product names that the ranges miss (level 2
// and the gap before 牺), each with the initial the shops use for it.
struct Listed {
    char letter;
    const char16_t* chars;
};
constexpr std::array<Listed, 21> kListed{{
    {'b', u"孢煲簸槟杷蓓芮"},
    {'c', u"萃锉"},
    {'d', u"铛黛炖貂"},
    {'e', u"鳄"},
    {'f', u"翡芙麸痱枇"},
    {'g', u"蝈橄"},
    {'h', u"荟琥锆潢逅珂菡烨皓瀚晖"},
    {'j', u"伽枸焗姣婕珺"},
    {'k', u"蔻咔骷琨恺"},
    {'l', u"镂髅笠浏靓榄籁璐麟岚"},
    {'m', u"沐蟒咪喵茉莓螨魅窈缪"},
    {'n', u"妞楠暖"},
    {'p', u"珀"},
    {'q', u"祺蜻琪倩杞婧菁瞿茜芪"},
    {'r', u"娆睿"},
    {'s', u"晟嵩"},
    {'t', u"熨跆豚蜓婷钛窕"},
    {'w', u"薇雯鹉"},
    {'x', u"吸西析锡昕嘻瑕薰邂熙娴萱筱璇歆鑫炫"},
    {'y', u"怡妍媛龈瑜俑胭柚昀鄢芸煜曦轶漪琦鹦弋妤炎绮滢"},
    {'z', u"璋栀镯褶圳椥榛"},
}};

QByteArray gbkOf(char16_t c) {
    return text::toGbk(QStringView(&c, 1));
}

// The ranges as GBK bytes, which compare unsigned byte by byte (QByteArray's
// order): an ASCII byte is below every lead byte, so it falls in no range.
struct GbkRange {
    QChar letter;
    QByteArray from;
    QByteArray to;
};
const std::vector<GbkRange>& gbkRanges() {
    static const std::vector<GbkRange> ranges = [] {
        std::vector<GbkRange> out;
        for (const Range& r : kRanges) out.push_back({QChar::fromLatin1(r.letter), gbkOf(r.from), gbkOf(r.to)});
        return out;
    }();
    return ranges;
}

}  // namespace

QString get_onepym(QStringView ch) {
    if (ch.isEmpty() || ch == u" ") return {};
    const QByteArray bytes = text::toGbk(ch);
    for (const GbkRange& r : gbkRanges())
        if (r.from <= bytes && bytes <= r.to) return QString(r.letter);
    for (const Listed& l : kListed)
        if (QStringView(l.chars).contains(ch)) return QString(QChar::fromLatin1(l.letter));
    return text::fromGbk(bytes);
}

QString get_pymX(const QString& name) {
    QString code;
    for (qsizetype i = 0; i < name.size();) {
        // One character is one code point: a surrogate pair stays together.
        const qsizetype length =
            name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate() ? 2 : 1;
        code += get_onepym(QStringView(name).sliced(i, length));
        i += length;
    }
    return code;
}

}  // namespace shell
