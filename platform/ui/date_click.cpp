#include "platform/ui/date_click.h"
#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>

namespace ui {
namespace {

// The click reaches the box's own line of text; once it has placed the
// cursor, the part of the date around the cursor is selected.
class DatePartFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        auto* line = qobject_cast<QLineEdit*>(watched);
        auto* box = line ? qobject_cast<QDateTimeEdit*>(line->parentWidget()) : nullptr;
        if (box && box->hasFocus() && !box->isReadOnly()) box->setSelectedSection(box->currentSection());
        return false;
    }
};

}  // namespace

void datePartsTakenByAClick(QApplication& app) { app.installEventFilter(new DatePartFilter(&app)); }

}  // namespace ui
