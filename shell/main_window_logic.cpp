#include "shell/main_window_logic.h"
#include "platform/db/query.h"
#include <cmath>

namespace shell {

QPoint quickButtonPosition(const QSize& panel, const QPoint& designUnits) {
    // std::nearbyint rounds halves to even in the default rounding mode.
    const auto scale = [](int size, double design, int units) {
        return static_cast<int>(std::nearbyint(size / design * units));
    };
    return {scale(panel.width(), 581.0, designUnits.x()),
            scale(panel.height(), 393.0, designUnits.y())};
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
