/*
 * Lets a person pick a backup from a list and restore it under an operator's name and password.
 * The first show closes the database programs and fills the list from the configured folder. The
 * button then joins the folder shown with the chosen file name and passes it to restoreBackup,
 * which calls back for progress and for one message in mid-work. The busy window is taken down
 * around each message.
 */
#include "tools/restore/restore_form.h"
#include "platform/os/locale_formats.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "shell/programs.h"
#include "tools/restore/restore_logic.h"
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>

namespace restore {

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kastrel，请先关闭软件。"));
    Label1 = new QLabel(QStringLiteral(" 请在下面列表中选择一个文件。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    RzButtonEdit1 = new QLineEdit(this);
    RzButtonEdit1->setObjectName(QStringLiteral("RzButtonEdit1"));
    // Read-only because its text is used as the folder of the file to restore.
    RzButtonEdit1->setReadOnly(true);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("时间")});
    ListView1->setColumnWidth(0, 150);
    ListView1->setColumnWidth(1, 128);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows stay in the order listBackups gives them.
    ListView1->setSortingEnabled(false);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    FlatButton5 = new QPushButton(QStringLiteral("恢复所选的数据库文件"), this);
    FlatButton5->setObjectName(QStringLiteral("FlatButton5"));
    connect(FlatButton5, &QPushButton::clicked, this, &TForm1::FlatButton5Click);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("数据库路径："), RzButtonEdit1);
    auto* who = new QFormLayout;
    who->addRow(QStringLiteral("操作员："), Edit1);
    who->addRow(QStringLiteral("密　码："), Edit2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(form);
    layout->addWidget(ListView1, 1);
    layout->addLayout(who);
    layout->addWidget(FlatButton5);
    setFixedSize(317, 400);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window, and
    // must not fill the list again.
    if (shown_ || event->spontaneous()) return;
    // Set before FormShow, which may open a message box and let further events in.
    shown_ = true;
    FormShow();
}

void TForm1::FormShow() {
    shell::closeDatabasePrograms();
    const BackupFolder configured = configuredBackupFolder();
    if (!configured.problem.isEmpty()) ui::showMessage(configured.problem);
    const Listing listing = listBackups(configured.path);
    // FlatButton5Click appends the file name to this text without a separator, so the folder has
    // to end with one: "data/" and "good.mdb" give "data/good.mdb".
    RzButtonEdit1->setText(listing.folder);
    ListView1->clear();
    for (const QString& file : listing.files)
        ListView1->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QFileInfo(file).fileName(), os::formatDateTime(GetFileLastAccessTime(file))}));
}

void TForm1::FlatButton5Click() {
    QTreeWidgetItem* chosen = ListView1->currentItem();
    // The current item can remain after its selection is cleared, so both are checked.
    if (!chosen || !chosen->isSelected()) {
        ui::showMessage(QStringLiteral("请选择一个数据库文件"));
        return;
    }
    // Column 0 holds the bare file name that FormShow put there.
    const QString name = chosen->text(0);
    if (const QString refusal = chosenNameRefusal(name); !refusal.isEmpty()) {
        ui::showMessage(refusal);
        return;
    }
    // The tool's whole job: it says so at once.
    std::optional<ui::BusyProgress> busy;
    // emplace builds a new window each time, so the same call serves the start and the return
    // after the message.
    const auto showBusy = [&busy] { busy.emplace(QString(), 0, QString(), std::chrono::milliseconds{0}); };
    showBusy();
    const Outcome outcome = restoreBackup(
        RzButtonEdit1->text() + name, {Edit1->text(), Edit2->text()},
        // The person reads this in the middle of the work and answers it:
        // the busy window, above every other, steps aside meanwhile.
        [&] {
            // The step callback below uses busy without checking it, so showBusy must run before
            // this callback returns to restoreBackup.
            busy.reset();
            ui::showMessage(QStringLiteral("默认数据库已备份为[old.mdb文件]，点确定后开始恢复操作。"));
            showBusy();
        },
        [&busy](const QString& step) { step.isEmpty() ? busy->pump() : busy->setText(step); });
    busy.reset();
    ui::showMessage(outcome.message);
    // After a failure the window stays open with its choice and entries, ready for another try.
    if (outcome.done) close();
}

}  // namespace restore
