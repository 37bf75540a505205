#include "products/text_widths.h"
#include "platform/ui/text_limit.h"
#include <QWidget>

namespace products {

namespace {

struct Checked {
    const char* label;
    const QString& text;
    int width;
};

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

void limitProductBoxes(QWidget* window) {
    const struct {
        const char* box;
        int width;
    } boxes[] = {
        {"FlatEdit3", width::kCode},      {"FlatComboBox8", width::kCategory},
        {"FlatEdit1", width::kName},      {"FlatEdit7", width::kMnemonic},
        {"FlatComboBox1", width::kGuige}, {"FlatComboBox4", width::kUnit},
        {"FlatComboBox10", width::kBrand}, {"FlatComboBox6", width::kNote},
        {"FlatEdit4", width::kAuxUnit},
    };
    for (const auto& b : boxes)
        if (auto* box = window->findChild<QWidget*>(QString::fromLatin1(b.box))) ui::limitText(box, b.width);
}

}  // namespace products
