/*
 * Keeps a window painted during long work: the work calls the function from progress(), and
 * report() answers with a new label or a throttled round of event handling.
 */
#include "tools/tool_progress.h"
#include <QCoreApplication>
#include <QGuiApplication>

namespace tools {

namespace {
// How often a step under way lets the window repaint.
constexpr qint64 kRepaintMs = 50;
}  // namespace

BusyIndicator::BusyIndicator(QWidget* window, const QString& title) : dialog_(window) {
    dialog_.setWindowTitle(title);
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setCancelButton(nullptr);
    dialog_.setRange(0, 0);
    dialog_.setMinimumDuration(0);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    sinceRepaint_.start();
}

BusyIndicator::~BusyIndicator() {
    dialog_.hide();
    QGuiApplication::restoreOverrideCursor();
}

// The function captures `this`, so it must not be called once the indicator is gone.
Progress BusyIndicator::progress() {
    return [this](const QString& step) { report(step); };
}

void BusyIndicator::report(const QString& step) {
    if (!step.isEmpty()) {
        dialog_.setLabelText(step);
        dialog_.show();
    } else if (sinceRepaint_.elapsed() < kRepaintMs) {
        // A call 20 ms after the last round is skipped, one after 60 ms is not.
        return;
    }
    QCoreApplication::processEvents();
    sinceRepaint_.restart();
}

}  // namespace tools
