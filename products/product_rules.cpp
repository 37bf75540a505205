/*
 * Decides which product codes are accepted, computes a price from a cost, and looks after the
 * picture file named by a code. isSafeProductCode is the gate: for a code it rejects, picturePath
 * returns an empty path, and then neither StagedPicture::apply nor movePicture touches a file. A
 * staged picture is just an action and a source path until apply carries it out.
 */
#include "platform/text/number_format.h"
#include "products/product_rules.h"
#include "platform/os/program_folder.h"
#include "platform/ui/text_limit.h"
#include "products/text_widths.h"
#include <QDir>
#include <QFile>

namespace products {

bool isSafeProductCode(const QString& code) {
    static const QString forbidden = QStringLiteral("\"'/\\:*?<>|");
    if (code.trimmed().isEmpty() || code.contains(QStringLiteral(".."))) return false;
    for (QChar c : code)
        if (forbidden.contains(c) || c.unicode() < 0x20) return false;
    return true;
}

std::optional<QString> productCodeRefusal(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("商品编号不能为空。");
    if (!isSafeProductCode(trimmed)) return QStringLiteral("商品编号不能含有特殊符号，请修改。");
    return ui::tooLong(QStringLiteral("商品编号"), trimmed, width::kCode);
}

QString picturePath(const QString& code) {
    // Trimmed as in productCodeRefusal, so " A01 " and "A01" name the same picture.
    const QString trimmed = code.trimmed();
    if (!isSafeProductCode(trimmed)) return {};
    return os::programPath(QStringLiteral("PIC/") + trimmed + QStringLiteral(".jpg"));
}

std::optional<double> applyPriceFormula(const QString& formula, double cost) {
    const QString f = formula.trimmed();
    if (f.isEmpty()) return std::nullopt;
    // With a cost of 10, "*1.3" gives 13 and "+5" gives 15. A lone operator leaves nothing to
    // parse.
    const auto number = text::parseNumber(f.mid(1));
    if (!number) return std::nullopt;
    if (f.front() == QLatin1Char('*')) return cost * *number;
    if (f.front() == QLatin1Char('+')) return cost + *number;
    return std::nullopt;
}

void StagedPicture::choose(const QString& sourceFile) {
    action_ = Action::Replace;
    source_ = sourceFile;
}

void StagedPicture::clear() {
    action_ = Action::Remove;
    source_.clear();
}

void StagedPicture::reset() {
    action_ = Action::None;
    source_.clear();
}

bool StagedPicture::apply(const QString& code) {
    const Action action = action_;
    const QString source = source_;
    // Cleared before the work starts, so a change that fails is not tried again on the next save,
    // possibly for another product.
    reset();
    const QString target = picturePath(code);
    if (action == Action::None) return true;
    if (target.isEmpty()) return false;
    if (action == Action::Remove) return !QFile::exists(target) || QFile::remove(target);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The chosen file may already be the product's own picture. Without this test it would be
    // removed as the old target before it could be copied.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) return true;
    if (QFile::exists(target) && !QFile::remove(target)) return false;
    return QFile::copy(source, target);
}

bool movePicture(const QString& oldCode, const QString& newCode) {
    const QString from = picturePath(oldCode);
    const QString to = picturePath(newCode);
    if (from == to || from.isEmpty() || !QFile::exists(from)) return true;
    if (to.isEmpty() || QFile::exists(to)) return false;
    return QFile::rename(from, to);
}

}  // namespace products
