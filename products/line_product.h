#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

// The product part of a line one document hands to another. The sales and
// purchase line tables name these fields alike, so both take them from here.
namespace products {

// A product and one of its SKUs as a handed line carries them; an empty
// text is an empty cell.
struct LineProduct {
    QString code;         // 商品编号
    QString name;         // 品名
    QString model;        // 规格
    QString unit;         // 单位
    QString category;     // 商品类别
    QString mnemonic;     // 助记码
    QString brand;        // 品牌
    QString productNote;  // the product's 备注
    QString barcode, colour, size, batch;
    QString auxUnit;                  // 辅助单位
    std::optional<double> auxFactor;  // 单位系数
};

// The line table fields of `product`, by the names of the document lines.
QVariantMap lineProductFields(const LineProduct& product);
// The product part of a document line, read field by field from `cell`
// (a line table's value by field name): what lineProductFields writes.
LineProduct lineProductFrom(const std::function<QVariant(const QString&)>& cell);

// A number as a row or a cell holds it, for a handed line: null, blank or a
// text that is no number is none, an empty cell the taking document fills
// by its rules. A number out of range stays as it is: the taking document's
// rules refuse it as they refuse it typed.
std::optional<double> handedNumber(const QVariant& value);

// A handed number as the cell it goes to: none is a null cell.
inline QVariant cellOf(const std::optional<double>& number) { return number ? QVariant(*number) : QVariant(); }

}  // namespace products
