/*
 * Lets the logged-in operator change their own password. Showing the window puts the operator's
 * name in the title, and saving passes the three boxes to shell::changeOwnPassword, which answers
 * with an empty string or with the refusal to show. A refusal or a database error leaves the
 * window open with the typed texts, so the operator can try again. After a success the shared
 * context takes the new password, the boxes are emptied and the window closes.
 */
#include "shell/change_pws_form.h"
#include "platform/db/error.h"
#include "platform/os/process_setup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include "shell/staff_logic.h"
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The box belongs to `parent`, which deletes it; `name` is read as Latin-1.
QLineEdit* passwordBox(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

}  // namespace

// The context is kept by reference, so it must outlive the form.
TChangePWSForm::TChangePWSForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("ChangePWSForm"));
    setWindowTitle(QStringLiteral("修改密码"));
    Panel5 = new QLabel(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    // The default password is a setting of the installation and is never
    // shown: the caption says only what the box is for.
    GroupBox1 = new QGroupBox(QStringLiteral("原密码"), this);
    Edit1 = passwordBox("Edit1", GroupBox1);
    (new QVBoxLayout(GroupBox1))->addWidget(Edit1);
    GroupBox2 = new QGroupBox(QStringLiteral("请输入两次新的密码"), this);
    Edit2 = passwordBox("Edit2", GroupBox2);
    Edit3 = passwordBox("Edit3", GroupBox2);
    auto* twice = new QVBoxLayout(GroupBox2);
    twice->addWidget(Edit2);
    twice->addWidget(Edit3);
    FlatButton1 = new QPushButton(QStringLiteral("保存修改"), this);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    SpeedButton1 = new QPushButton(QStringLiteral("取    消"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FlatButton1);
    buttons->addWidget(SpeedButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel5);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addLayout(buttons);
    connect(FlatButton1, &QPushButton::clicked, this, &TChangePWSForm::FlatButton1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TChangePWSForm::SpeedButton1Click);
    ui::FormRegistry::add(QStringLiteral("TChangePWSForm"), this);
}

void TChangePWSForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; the title is refreshed only when the program itself shows the form.
    if (!event->spontaneous()) FormShow();
}

void TChangePWSForm::FormShow() { Panel5->setText(QStringLiteral(" 修改密码，姓名：") + context_.CurUserName); }

void TChangePWSForm::FlatButton1Click() {
    QString refusal;
    try {
        // The form compares none of the texts itself: both entries of the new password go along,
        // and any objection comes back as `refusal`.
        refusal = shell::changeOwnPassword(context_.ConnStr, context_.CurUserName, Edit1->text(), Edit2->text(),
                                           Edit3->text(), os::machineId());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("密码没有修改。")), e.message());
        return;
    }
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal);
        return;
    }
    // What the clearing of data and the hand-over to the till compare with.
    context_.CurUserPassword = Edit2->text();
    // Only after the context has taken the text of Edit2, or it would store an empty password. The
    // boxes are emptied because close() by itself keeps their texts for the next showing.
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->clear();
    ui::showMessage(QStringLiteral("密码修改成功!"));
    close();
}

void TChangePWSForm::SpeedButton1Click() { close(); }
