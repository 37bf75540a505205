#include "shell/main_window.h"
#include "platform/os/debug_log.h"
#include "platform/os/locale_formats.h"
#include "platform/ui/form_registry.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QStatusBar>

TForm1* Form1() { return ui::FormRegistry::get<TForm1>(QStringLiteral("TForm1")); }

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    resize(1024, 700);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    statusBar()->addWidget(StatusLabel, 1);
    setCentralWidget(new QWidget(this));
    ui::FormRegistry::add(QStringLiteral("TForm1"), this);
}

void TForm1::SaveLocaleFormat() {
    SavedShortDate = os::shortDateFormat();
    SavedTimeFormat = os::timeFormat();
}

void TForm1::N93Click() {
    // The conversion of an old database layout arrives with the upgrade
    // tools; until then nothing is changed and the login goes on.
    os::debugLog(QStringLiteral("conversion of an old database is not available"));
}

void TForm1::FormShow() {
    StatusLabel->setText(QStringLiteral("欢迎您：%1 %2    您上次登陆时间是：%3")
                             .arg(CurUserPosition, CurUserName, CurUserLastOnline));
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!SavedShortDate.isEmpty()) os::setShortDateFormat(SavedShortDate);
    if (!SavedTimeFormat.isEmpty()) os::setTimeFormat(SavedTimeFormat);
    event->accept();
    QCoreApplication::quit();
}
