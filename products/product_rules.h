#pragma once
#include <QString>
#include <optional>

// Rules every product window shares: what a product code may hold, where its
// picture lives and how the price formulas turn a
// cost into prices. One definition here; the windows call it.
namespace products {

// A product code is data that also names a file (PIC/<code>.jpg), so it may
// hold no quote, path separator, drive colon, wildcard or "..".
bool isSafeProductCode(const QString& code);

// Why a typed code (trimmed) cannot be saved, as the message to show: empty,
// holding a character the rule above refuses, or longer than its column.
// Both the new-product and the edit save ask it, so they take the same codes.
std::optional<QString> productCodeRefusal(const QString& code);

// The picture file of a product: <program folder>/PIC/<code>.jpg, or empty
// when the code is not safe (then no file may be touched).
QString picturePath(const QString& code);

// A price formula is an operator followed by a number: "*1.3" multiplies the
// cost, "+5" adds to it. Anything else (also "1.3") leaves the price as it
// is, so the result is empty.
std::optional<double> applyPriceFormula(const QString& formula, double cost);

// A picture chosen in a product window waits here until the product is saved:
// choosing or clearing a picture must not touch the file of a product whose
// save has not happened (the code box may still hold another product's code).
class StagedPicture {
public:
    void choose(const QString& sourceFile);  // replace with this file at save
    void clear();                            // remove the picture at save
    void reset();                            // nothing pending
    bool pending() const { return action_ != Action::None; }
    QString chosenFile() const { return source_; }

    // Applies the pending change to the picture of `code` (after the save's
    // commit) and resets. False when a file operation failed.
    bool apply(const QString& code);

private:
    enum class Action { None, Replace, Remove };
    Action action_ = Action::None;
    QString source_;
};

// Moves the picture of `oldCode` to `newCode` (a code change), without
// replacing a picture the new code already has. False when the old picture
// is left behind (the move failed or the new code has a picture already);
// true when it moved or there was none.
bool movePicture(const QString& oldCode, const QString& newCode);

}  // namespace products
