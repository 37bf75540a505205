/*
 * Applies the widths of text_widths.h in two places: limitProductBoxes caps what the boxes accept,
 * and the two TooLong functions check the texts before a save. The checks stop at the first
 * refusal, so the order of each table decides which message is shown.
 */
#include "products/text_widths.h"
#include "platform/ui/text_limit.h"
#include <QWidget>
#include <utility>

namespace products {

namespace {

struct Checked {
    const char* label;
    // A reference, not a copy: a Checked must not outlive the caller's strings, which holds while
    // the tables are locals used within one call.
    const QString& text;
    int width;
};

// N is deduced from the table, so adding an entry needs no separate count.
template <size_t N>
std::optional<QString> firstTooLong(const Checked (&texts)[N]) {
    for (const Checked& t : texts)
        if (auto refusal = ui::tooLong(QString::fromUtf8(t.label), t.text, t.width)) return refusal;
    return std::nullopt;
}

}  // namespace

std::optional<QString> productTextTooLong(const ProductTexts& t) {
    const Checked texts[] = {
        {"商品编号", t.code, width::kCode},       {"商品类别", t.category, width::kCategory},
        {"品名", t.name, width::kName},           {"助记码", t.mnemonic, width::kMnemonic},
        {"规格", t.guige, width::kGuige},         {"单位", t.unit, width::kUnit},
        {"品牌", t.brand, width::kBrand},         {"备注", t.note, width::kNote},
        {"辅助单位", t.auxUnit, width::kAuxUnit},
    };
    return firstTooLong(texts);
}

std::optional<QString> skuTextTooLong(const QString& yanse, const QString& chima, const QString& tiaoma,
                                      const QString& pici, const QString& cangku) {
    const Checked texts[] = {
        {"颜色", yanse, width::kSku}, {"尺码", chima, width::kSku},      {"条码", tiaoma, width::kSku},
        {"批次", pici, width::kSku},  {"期初仓库", cangku, width::kSku},
    };
    return firstTooLong(texts);
}

void limitProductBoxes(const ProductBoxes& b) {
    // Pairs the boxes with the same constants as productTextTooLong; a text added to one table
    // belongs in the other as well.
    const std::pair<QWidget*, int> boxes[] = {
        {b.code, width::kCode},   {b.category, width::kCategory}, {b.name, width::kName},
        {b.mnemonic, width::kMnemonic}, {b.guige, width::kGuige}, {b.unit, width::kUnit},
        {b.brand, width::kBrand}, {b.note, width::kNote},         {b.auxUnit, width::kAuxUnit},
    };
    for (const auto& [box, limit] : boxes) ui::limitText(box, limit);
}

}  // namespace products
