/*
 * Works out where the quick buttons sit on a panel of a given size, the smallest panel that holds
 * them apart, the status bar's date text and the operator's online stamp. quickPanelMinimum places
 * its buttons through quickButtonPosition, so the size it finds already allows for the rounding of
 * positions. Only stampOnline reaches the database; the others work from their arguments or a
 * fixed table.
 */
#include "shell/main_window_logic.h"
#include "platform/db/query.h"
#include <QRect>
#include <cmath>
#include <cstdlib>

namespace shell {

QPoint quickButtonPosition(const QSize& panel, const QPoint& designUnits) {
    // std::nearbyint rounds halves to even in the default rounding mode.
    const auto scale = [](int size, double design, int units) {
        // The double divisor keeps the fraction: 700 ÷ 581 × 72 is 86.75, so the button starts at
        // pixel 87.
        return static_cast<int>(std::nearbyint(size / design * units));
    };
    return {scale(panel.width(), 581.0, designUnits.x()),
            scale(panel.height(), 393.0, designUnits.y())};
}

const std::vector<QuickButtonPlace>& quickButtonPlaces() {
    static const std::vector<QuickButtonPlace> places = {
        {"SalesPanel1", "FlatButton14", {72, 148}},  {"SalesPanel1", "FlatButton16", {256, 148}},
        {"SalesPanel1", "FlatButton30", {440, 148}}, {"JinHuoPanel1", "FlatButton23", {72, 148}},
        {"JinHuoPanel1", "FlatButton8", {256, 148}}, {"JinHuoPanel1", "FlatButton6", {440, 148}},
        {"KucunPanel1", "FlatButton18", {72, 68}},   {"KucunPanel1", "FlatButton11", {256, 68}},
        {"KucunPanel1", "FlatButton12", {440, 68}},  {"KucunPanel1", "FlatButton9", {256, 220}},
        {"CaiwuPanel1", "FlatButton19", {56, 156}},  {"CaiwuPanel1", "FlatButton7", {240, 156}},
        {"CaiwuPanel1", "FlatButton20", {424, 156}}, {"SysPanel1", "FlatButton17", {143, 150}},
        {"SysPanel1", "FlatButton15", {320, 150}},
    };
    return places;
}

QSize quickPanelMinimum(const std::vector<QPoint>& designUnits, const QSize& button) {
    // The panel grows a pixel at a time along the side a clash needs: a
    // button past the edge, or two buttons on one another (side by side
    // they need width, one above the other height, and otherwise the side
    // on which they part sooner).
    QSize panel = button;
    // The points must differ from one another: two equal ones overlap at any size, and the loop
    // ends only when no clash is left.
    for (;;) {
        bool wider = false, taller = false;
        for (size_t i = 0; i < designUnits.size(); ++i) {
            const QRect placed(quickButtonPosition(panel, designUnits[i]), button);
            // QRect::right() is left + width − 1, the last pixel covered, so a value equal to
            // panel.width() is already one pixel outside.
            wider |= placed.right() >= panel.width();
            taller |= placed.bottom() >= panel.height();
            for (size_t j = i + 1; j < designUnits.size(); ++j) {
                if (!placed.intersects(QRect(quickButtonPosition(panel, designUnits[j]), button))) continue;
                const QPoint apart = designUnits[i] - designUnits[j];
                // Distances scale with the panel: buttons at 72 and 256 are 184 units apart and
                // part at 110 × 581 ÷ 184, about 347 pixels of width. Equal coordinates never part
                // on that axis, so 1e9 keeps it from being chosen.
                const double widthNeeded = apart.x() ? button.width() * 581.0 / std::abs(apart.x()) : 1e9;
                const double heightNeeded = apart.y() ? button.height() * 393.0 / std::abs(apart.y()) : 1e9;
                if (widthNeeded - panel.width() <= heightNeeded - panel.height())
                    wider = true;
                else
                    taller = true;
            }
        }
        if (!wider && !taller) return panel;
        panel += QSize(wider ? 1 : 0, taller ? 1 : 0);
    }
}

QString todayText(const QString& dateText, const QString& weekday) {
    return QStringLiteral("今天是：") + dateText + QStringLiteral("  ") + weekday;
}

void stampOnline(const QString& connStr, const QString& operatorName, bool leaving) {
    db::Query q(connStr);
    q.setSql(leaving ? QStringLiteral("update 员工资料表 set 上线时间=dateadd('d',-1,now()) where 姓名=:name")
                     : QStringLiteral("update 员工资料表 set 上线时间=now() where 姓名=:name"));
    q.bind(QStringLiteral("name"), operatorName);
    q.exec();
}

}  // namespace shell
