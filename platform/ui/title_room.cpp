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
    // Wherever the controls need less than the title, however wide the
    // window is now: a window shown wider than the room may shrink to its
    // controls later, and the smallest width keeps it from cutting its title
    // then. A dialog that sizes itself from its layout alone keeps the room
    // in that layout instead (ui::Dialogs). It stands in
    // for the one the window's layout would set, which must not become
    // smaller.
    if (window.minimumWidth() >= room || window.minimumSizeHint().width() >= room) return;
    const int smallest = std::max({room, window.minimumWidth(), window.minimumSizeHint().width()});
    // A window of a fixed size keeps its height and grows in width only.
    if (window.maximumWidth() < smallest) window.setMaximumWidth(smallest);
    window.setMinimumWidth(smallest);
}

}  // namespace ui
