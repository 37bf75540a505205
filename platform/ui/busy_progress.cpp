#include "platform/ui/busy_progress.h"
#include "platform/db/connection.h"
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <future>
#include <utility>
#include <vector>

namespace ui {

namespace {

// How often the work lets windows repaint: smooth enough for a moving bar,
// rare enough that painting costs the work nothing.
constexpr std::chrono::milliseconds kPaintEvery{40};

// The windows of the work under way, the one begun last at the end.
std::vector<BusyProgress*>& underWay() {
    static std::vector<BusyProgress*> shown;
    return shown;
}

}  // namespace

// The windows' activations that come while the work repaints. A window
// coming to the front may read the database (a list shows itself afresh),
// and a statement begun in the middle of one that waits breaks both: they
// are held, and come again once the work is over.
class HeldActivations : public QObject {
public:
    explicit HeldActivations(const QWidget* busyWindow) : busyWindow_(busyWindow) {}
    ~HeldActivations() override {
        for (const auto& [receiver, type] : held_)
            if (receiver) QCoreApplication::postEvent(receiver, new QEvent(type));
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ActivationChange && type != QEvent::WindowActivate && type != QEvent::WindowDeactivate)
            return false;
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        if (widget && (widget == busyWindow_ || busyWindow_->isAncestorOf(widget))) return false;
        held_.emplace_back(receiver, type);
        return true;
    }

private:
    const QWidget* busyWindow_;
    std::vector<std::pair<QPointer<QObject>, QEvent::Type>> held_;
};

BusyProgress* BusyProgress::innermost() {
    return underWay().empty() ? nullptr : underWay().back();
}

BusyProgress::BusyProgress(const QString& text, int steps, const QString& connStr,
                           std::chrono::milliseconds showAfter, Clock clock)
    : clock_(std::move(clock)), started_(clock_()), showAfter_(showAfter),
      connStr_(connStr) {
    // A program without windows (a tool, a benchmark) has nothing to show.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    cursor_.emplace();
    // In front of every window, also of one that keeps itself on top of
    // the others: a window behind one says nothing to its person.
    dialog_ = std::make_unique<QDialog>(
        nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    dialog_->setObjectName(QStringLiteral("BusyProgress"));
    dialog_->setWindowTitle(QStringLiteral("请稍候"));
    // Over every window: none of them takes input while the work runs.
    dialog_->setWindowModality(Qt::ApplicationModal);
    label_ = new QLabel(text, dialog_.get());
    label_->setObjectName(QStringLiteral("BusyText"));
    bar_ = new QProgressBar(dialog_.get());
    bar_->setObjectName(QStringLiteral("BusyBar"));
    bar_->setRange(0, steps);  // 0 to 0 is Qt's moving bar
    bar_->setValue(0);
    bar_->setMinimumWidth(320);
    waitLabel_ = new QLabel(dialog_.get());
    waitLabel_->setObjectName(QStringLiteral("BusyWait"));
    waitLabel_->hide();
    auto* layout = new QVBoxLayout(dialog_.get());
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(waitLabel_);
    heldActivations_ = std::make_unique<HeldActivations>(dialog_.get());
    // A surrounding piece of work keeps hearing of the statements too.
    if (!connStr_.isEmpty()) {
        const std::shared_ptr<db::Connection> connection = db::Connection::shared(connStr_);
        outerProgress_ = connection->setProgressCallback([this] {
            if (outerProgress_) outerProgress_();
            going();
            pump();
        });
        outerWait_ = connection->setWaitCallback([this](db::Wait what) {
            if (outerWait_) outerWait_(what);
            waiting(what);
        });
    }
    underWay().push_back(this);
}

BusyProgress::~BusyProgress() {
    std::erase(underWay(), this);
    if (dialog_ && !connStr_.isEmpty()) {
        try {
            const std::shared_ptr<db::Connection> connection = db::Connection::shared(connStr_);
            connection->setProgressCallback(std::move(outerProgress_));
            connection->setWaitCallback(std::move(outerWait_));
        } catch (...) {
            // The connection is gone with its callback; nothing to put back.
        }
    }
}

void BusyProgress::waiting(db::Wait what) {
    if (!waitLabel_) return;
    waitLabel_->setText(what == db::Wait::Turn ? QStringLiteral("数据库正被其他程序占用，正在等待它完成……")
                                               : QStringLiteral("正在等待数据库服务器回应……"));
    waitLabel_->show();
    pump();
}

void BusyProgress::going() {
    if (waitLabel_) waitLabel_->hide();
}

void BusyProgress::setText(const QString& text) {
    if (label_) label_->setText(text);
    pump();
}

void BusyProgress::step() {
    going();
    ++done_;
    if (bar_ && bar_->maximum() > 0) bar_->setValue(std::min(done_, bar_->maximum()));
    pump();
}

void BusyProgress::progressTo(int done, int total) {
    done_ = done;
    if (bar_) {
        bar_->setMaximum(total);
        bar_->setValue(std::min(done, total));
    }
    pump();
}

void BusyProgress::pump() {
    if (!dialog_) return;
    const auto now = clock_();
    if (now - started_ < showAfter_ || (lastPaint_ && now - *lastPaint_ < kPaintEvery)) return;
    lastPaint_ = now;
    // Paint only. Input waits, so no click starts another change in the
    // middle of this one; and timers, which read the database (a list
    // filling itself while the program is idle), and windows coming to the
    // front wait until the work is over. Sockets are held back only where
    // the event loop honours it (Qt's glib loop, the desktop's default, does
    // not): another program's close request may come meanwhile, and is
    // refused while work runs under a busy window (ui::closeOnRequest).
    QCoreApplication::instance()->installEventFilter(heldActivations_.get());
    if (!dialog_->isVisible()) dialog_->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
    QCoreApplication::instance()->removeEventFilter(heldActivations_.get());
}

void BusyProgress::waitFor(const std::function<void()>& work) {
    if (!dialog_) return work();
    std::future<void> result = std::async(std::launch::async, work);
    while (result.wait_for(kPaintEvery) != std::future_status::ready) pump();
    result.get();
}

}  // namespace ui
