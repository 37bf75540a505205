/*
 * Turns a stored skin number into a palette for a window and writes a chosen number back. A skin's
 * place in kSkins is its number, so reordering the table would give stored choices other colours.
 * A number outside the table, -1 included, means no skin: applySkin then gives the window the
 * application's palette.
 */
#include "cashier/till_skins.h"
#include "platform/db/query.h"
#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <array>

namespace cashier {
namespace {

// Background, text boxes, buttons and the selection of each skin.
struct Skin {
    QRgb window, base, button, highlight;
};
constexpr std::array<Skin, kSkinCount> kSkins{{
    {0xdfe8f5, 0xffffff, 0xc7d7ee, 0x3a6ea5},  // blue
    {0xe3efe0, 0xffffff, 0xc9e0c2, 0x3f7d3a},  // green
    {0xf3e6d8, 0xfffaf3, 0xe6cfb6, 0x9a5b22},  // amber
    {0xe9e9e9, 0xffffff, 0xd4d4d4, 0x555555},  // silver
    {0xf5e1e6, 0xffffff, 0xebc6cf, 0xa63d5a},  // rose
    {0xe6e1f2, 0xffffff, 0xd0c7ea, 0x5b4a9e},  // violet
    {0xdff1f1, 0xffffff, 0xc2e3e3, 0x2a7f80},  // teal
    {0x3b4048, 0x2b2f35, 0x4a505a, 0x6fa8dc},  // dark
}};

}  // namespace

int skinNumber(const QString& stored) {
    bool ok = false;
    const int n = stored.trimmed().toInt(&ok);
    // " 3 " gives 3; "8", "-1" and "无" give -1.
    return ok && n >= 0 && n < kSkinCount ? n : -1;
}

void applySkin(QWidget* window, int number) {
    if (number < 0 || number >= kSkinCount) {
        window->setPalette(QApplication::palette());
        return;
    }
    const Skin& s = kSkins[std::size_t(number)];
    // Starts from the application's palette, not the window's, so nothing of an earlier skin
    // remains.
    QPalette p = QApplication::palette();
    // qGray of 0x3b4048 is 63, so that skin alone gets the light text.
    const bool dark = qGray(s.window) < 128;
    const QColor text = dark ? QColor(0xf0f0f0) : QColor(0x202020);
    p.setColor(QPalette::Window, QColor(s.window));
    p.setColor(QPalette::Base, QColor(s.base));
    p.setColor(QPalette::AlternateBase, QColor(s.window));
    p.setColor(QPalette::Button, QColor(s.button));
    p.setColor(QPalette::Highlight, QColor(s.highlight));
    p.setColor(QPalette::HighlightedText, QColor(0xffffff));
    // A control that takes no input keeps its greyed text: with the skin's
    // text in every state, the till's disabled price choices looked usable.
    const QColor greyed = QColor::fromRgb((text.red() + qRed(s.window)) / 2, (text.green() + qGreen(s.window)) / 2,
                                          (text.blue() + qBlue(s.window)) / 2);
    // greyed lies halfway between text and window colour: 0xf0f0f0 over 0x3b4048 gives 0x95989c.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Active, role, text);
        p.setColor(QPalette::Inactive, role, text);
        p.setColor(QPalette::Disabled, role, greyed);
    }
    window->setPalette(p);
}

void saveSkin(const QString& connStr, int number) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("update 缺省值设定表 set 默认值=:skin where 类别='Kessup皮肤风格'"));
    // 无 doesn't parse as a number, so skinNumber reads it back as -1.
    q.bind(QStringLiteral("skin"), number < 0 ? QStringLiteral("无") : QString::number(number));
    q.exec();
}

}  // namespace cashier
