#pragma once
#include <QString>
#include <optional>

class QWidget;

// How many characters the shop keeps of each product text: the narrowest
// column the value is written to (the product row, its SKU rows, the
// document lines a save copies it into, the lists that offer it). The boxes
// take no more, and the saves refuse more with a message of their own, so a
// person's typing never meets the database's refusal.
namespace products::width {

inline constexpr int kCode = 50;          // 颜色尺码表 and the transfer and assembly lines
inline constexpr int kCategory = 50;      // 类别表.类别名
inline constexpr int kName = 50;          // 品名表.品名
inline constexpr int kMnemonic = 50;      // the transfer and assembly lines
inline constexpr int kGuige = 50;
inline constexpr int kUnit = 20;          // the assembly lines
inline constexpr int kBrand = 50;
inline constexpr int kNote = 50;
inline constexpr int kAuxUnit = 10;
inline constexpr int kSku = 50;           // 颜色, 尺码, 条码, 批次, 期初仓库
inline constexpr int kCategoryCode = 5;   // GBK bytes

}  // namespace products::width

namespace products {

// The product texts a save writes, as typed.
struct ProductTexts {
    QString code, category, name, mnemonic, guige, unit, brand, note, auxUnit;
};
// The first text too long for its column, as the message to show.
std::optional<QString> productTextTooLong(const ProductTexts& texts);

// The same for one SKU row's texts.
std::optional<QString> skuTextTooLong(const QString& yanse, const QString& chima, const QString& tiaoma,
                                      const QString& pici, const QString& cangku);

// The boxes a product window types the ProductTexts into.
struct ProductBoxes {
    QWidget *code, *category, *name, *mnemonic, *guige, *unit, *brand, *note, *auxUnit;
};
// Limits each of a product window's boxes to its column's width.
void limitProductBoxes(const ProductBoxes& boxes);

}  // namespace products
