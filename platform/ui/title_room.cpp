#include "platform/ui/title_room.h"
#include <QApplication>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace ui {

int titleRoom(const QWidget& window) {
    if (window.windowTitle().isEmpty()) return 0;
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(window.windowTitle()) + 8 * metrics.height();
}

void makeRoomForTitle(QWidget& window, int widest) {
    const int room = std::min(titleRoom(window), widest);
    if (window.width() >= room) return;
    // A smallest width set here stands in for the one the window's layout
    // would set, which must not become smaller.
    const int smallest = std::max({room, window.minimumWidth(), window.minimumSizeHint().width()});
    // A window of a fixed size keeps its height and grows in width only.
    if (window.maximumWidth() < smallest) window.setMaximumWidth(smallest);
    window.setMinimumWidth(smallest);
}

}  // namespace ui
