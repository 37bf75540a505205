#pragma once
#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

// Screen-free rules of the main window.
namespace shell {

// The quick buttons keep their place on a panel designed 581 × 393 units:
// left = round(width ÷ 581 × left units), top likewise, halves to even.
QPoint quickButtonPosition(const QSize& panel, const QPoint& designUnits);

// A quick button's place on its group's panel, in design units.
struct QuickButtonPlace {
    const char* panel;
    const char* button;
    QPoint units;
};
const std::vector<QuickButtonPlace>& quickButtonPlaces();
inline constexpr QSize kQuickButtonSize{110, 80};
// The smallest panel on which buttons of `button`'s size, each at its
// design units, all lie within the panel and none on another.
QSize quickPanelMinimum(const std::vector<QPoint>& designUnits, const QSize& button);

// The date format of the status bar's first pane: "今天是：" + date + weekday.
QString todayText(const QString& dateText, const QString& weekday);

// Sets the operator's online stamp to now, or a day back when leaving, so the
// same operator can log in again at once anywhere. Throws db::DbError.
void stampOnline(const QString& connStr, const QString& operatorName, bool leaving);

}  // namespace shell
