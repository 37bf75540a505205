#include "platform/ui/dialogs.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/close_requests.h"
#include "platform/ui/every_damage.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/title_room.h"
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QScreen>
#include <algorithm>

namespace ui {
namespace {

// The window a dialog belongs to: the active one while it is on the screen.
// A busy window that has just closed may still be the active window for a
// moment, until the window manager moves the focus on; a dialog owned by it
// would be placed against a window no longer there. Asked in front for
// another program, the program's own window, which is not the active one.
QWidget* owner() {
    if (QWidget* front = AskInFront::window(); front && front->isVisible()) return front;
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// A message blocks every window of the program, so none of them may hide
// it: while one that stays on top is shown (a till's checkout), the
// message stays on top too, in front of it.
bool onTopWindowShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
        return w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

// The room the title needs inside a layout's margins (titleRoom), within
// the screen the dialog comes on.
int roomInside(const QWidget& dialog, const QLayout& layout) {
    const QScreen* screen = dialog.screen();
    const int room = screen ? std::min(titleRoom(dialog), screen->availableGeometry().width()) : titleRoom(dialog);
    const QMargins margins = layout.contentsMargins();
    return room - margins.left() - margins.right();
}

// A message box sizes itself from its text and buttons (and its title in
// Qt's guess of a title font) each time its layout is asked for, a moment
// after it appears too, which undid the width given for its title: the
// title bar cut the program's name ("Velm… 系统"), and the box, resized
// as the window manager framed it, could end up in the screen's corner.
// Its layout itself keeps the room the title needs, so that every sizing
// comes to the same width.
void keepRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // Across the first row, beside the text, where it takes no height.
    grid->addItem(new QSpacerItem(roomInside(box, *grid), 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0, 1,
                  grid->columnCount());
}

// A name dialog sizes itself again to its controls once it is up, too: on a
// busy machine it came to rest narrower than its title ("提示 原名称：品牌"
// cut). Its column keeps the title's room as its least width.
void keepRoomForTitle(QInputDialog& dialog) {
    dialog.minimumSizeHint();  // Qt lays the dialog out only when first asked
    if (auto* column = qobject_cast<QBoxLayout*>(dialog.layout())) column->addStrut(roomInside(dialog, *column));
}

class ScreenDialogs : public Dialogs {
public:
    Answer message(const QString& caption, const QString& text, Buttons buttons,
                   Icon icon) override {
        QMessageBox box(toQt(icon), caption, text, toQt(buttons), owner());
        if (AskInFront::active() || onTopWindowShown()) box.setWindowFlag(Qt::WindowStaysOnTopHint);
        keepRoomForTitle(box);
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return Answer::Ok;
        }
    }

    QString openFile(const QString& caption, const QString& folder,
                     const QString& filter) override {
        const auto dialog = fileDialog(owner(), caption, folder, qtFilter(filter));
        dialog->setFileMode(QFileDialog::ExistingFile);
        return chosenPath(*dialog);
    }

    QString saveFile(const QString& caption, const QString& folder, const QString& filter,
                     const QString& fileName, int* chosenFilter) override {
        const QString start = fileName.isEmpty() ? folder : folder + '/' + fileName;
        const QString filters = qtFilter(filter);
        const auto dialog = fileDialog(owner(), caption, start, filters);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        const QString path = chosenPath(*dialog);
        if (chosenFilter)
            *chosenFilter =
                path.isEmpty() ? 0 : filters.split(QStringLiteral(";;")).indexOf(dialog->selectedNameFilter()) + 1;
        return path;
    }

    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override {
        QInputDialog dialog(owner());
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(initial);
        keepRoomForTitle(dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    }

private:
    static QMessageBox::Icon toQt(Icon icon) {
        switch (icon) {
        case Icon::Information: return QMessageBox::Information;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Critical: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
        case Icon::None: break;
        }
        return QMessageBox::NoIcon;
    }
    static QMessageBox::StandardButtons toQt(Buttons buttons) {
        switch (buttons) {
        case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
        case Buttons::Ok: break;
        }
        return QMessageBox::Ok;
    }
};

Dialogs* g_installed = nullptr;
// Kept apart from Qt's display name, which Qt writes after every window's
// title (" — Velmora商铺进销存系统"): the title bar cut the window's own
// title to make room for it, a rename dialog's current name among it.
QString g_applicationTitle;

}  // namespace

Dialogs& Dialogs::current() {
    static ScreenDialogs screen;
    return g_installed ? *g_installed : screen;
}

void Dialogs::install(Dialogs* dialogs) { g_installed = dialogs; }

QString Dialogs::chooseFolder(const QString& caption, const QString& folder) {
    const auto dialog = fileDialog(owner(), caption, folder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return chosenPath(*dialog);
}

std::optional<QString> Dialogs::chooseItem(const QString& caption, const QString& prompt, const QStringList& items,
                                          const QString& current) {
    bool ok = false;
    const QString chosen = QInputDialog::getItem(owner(), caption, prompt, items,
                                                 std::max(0, int(items.indexOf(current))), false, &ok);
    if (!ok || chosen.isEmpty()) return std::nullopt;
    return chosen;
}

bool Dialogs::choosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, owner());
    return dialog.exec() == QDialog::Accepted;
}

QString applicationTitle() { return g_applicationTitle; }

void setApplicationTitle(const QString& title) { g_applicationTitle = title; }

void showMessage(const QString& text) {
    if (text.contains(db::damagedMessage(false)) || text.contains(db::damagedMessage(true))) damageSaid();
    Dialogs::current().message(applicationTitle(), text, Buttons::Ok, Icon::None);
}

void showFailure(const QString& text, const QString& detail) {
    const QString said = os::loggedFailure(text, detail);
    // Damage is said wherever it is met, once: the person is to restore the file.
    const bool damage = detail == db::damagedMessage(false) || detail == db::damagedMessage(true);
    showMessage(damage && !said.contains(detail) ? said + u'\n' + detail : said);
}

void showMessages(const QStringList& texts) {
    for (const QString& text : texts)
        if (!text.isEmpty()) showMessage(text);
}

Answer ask(const QString& text, Buttons buttons, const QString& caption, Icon icon) {
    return Dialogs::current().message(caption, text, buttons, icon);
}

QString qtFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return out.join(QStringLiteral(";;"));
}

}  // namespace ui
