#include "platform/ui/wheel_focus.h"
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace ui {
namespace {

class ListWheelFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* list = qobject_cast<QComboBox*>(watched);
        if (!list) return false;
        // Every box is polished once, before it is first shown.
        if (event->type() == QEvent::Polish && (list->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            list->setFocusPolicy(Qt::StrongFocus);
        if (event->type() != QEvent::Wheel || list->hasFocus()) return false;
        // Not taken here, the wheel goes on to the box's parents.
        event->ignore();
        return true;
    }
};

}  // namespace

void listsTakeWheelOnlyWithFocus(QApplication& app) { app.installEventFilter(new ListWheelFilter(&app)); }

}  // namespace ui
