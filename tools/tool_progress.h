#pragma once
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>
#include <functional>

namespace tools {

// What a tool's long work says while it runs: the step it begins, or an
// empty text while a step is still under way, so that its window can show
// it and keep repainting.
using Progress = std::function<void(const QString& step)>;

// A tool window's busy indicator while its long work runs: a progress
// dialog without a range (a moving bar) that names the step under way,
// modal to the window, and a busy cursor. The window repaints whenever the
// work reports.
class BusyIndicator {
public:
    BusyIndicator(QWidget* window, const QString& title);
    ~BusyIndicator();
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

    // The Progress that shows the steps here.
    Progress progress();

private:
    QProgressDialog dialog_;
    QElapsedTimer sinceRepaint_;
    void report(const QString& step);
};

}  // namespace tools
