/*
 * Checks a typed password against the digest kept at login and holds the unlock window open until
 * one matches. setSetup hands over the connection, operator and digest; each try then goes through
 * tryUnlock, which logs it, and Tag carries the outcome to closeEvent. A match closes the window
 * and emits unlocked.
 */
#include "cashier/unlock_form.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/type_over.h"
#include "shell/login_logic.h"
#include "shell/oplog.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace cashier {

bool tryUnlock(const QString& connStr, const QString& operatorName, const QString& loginDigest,
               const QString& typed) {
    const bool right = shell::passwordDigest(typed) == loginDigest;
    // LogFailure::Throw makes a failed log write leave by exception, so the result, even a right
    // one, does not reach the caller.
    shell::AddLog(connStr, operatorName,
                  right ? QStringLiteral("Kessup解锁，密码正确") : QStringLiteral("Kessup解锁，密码错误"),
                  shell::LogFailure::Throw);
    return right;
}

Tjiesuo::Tjiesuo(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("jiesuo"));
    setWindowTitle(QStringLiteral("请输入登录密码来解锁。"));
    Label1 = new QLabel(QStringLiteral("请输入正确的登录密码来解锁。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    RzBitBtn2 = new QPushButton(QStringLiteral("确  定  解  锁 (&O K)"), this);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("登录密码："), this));
    row->addWidget(Edit2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(row);
    layout->addWidget(RzBitBtn2);
    resize(340, 140);
    // Button and Enter share one handler, so both ways of trying are judged and logged alike.
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tjiesuo::RzBitBtn2Click);
    connect(Edit2, &QLineEdit::returnPressed, this, &Tjiesuo::RzBitBtn2Click);
}

// Call this before the first try; RzBitBtn2Click passes the three values on as they stand.
void Tjiesuo::setSetup(const QString& connStr, const QString& operatorName, const QString& loginDigest) {
    connStr_ = connStr;
    operatorName_ = operatorName;
    loginDigest_ = loginDigest;
}

void Tjiesuo::RzBitBtn2Click() {
    bool right = false;
    try {
        right = tryUnlock(connStr_, operatorName_, loginDigest_, Edit2->text());
    } catch (const db::DbError& e) {
        // Without its log row no try counts.
        ui::showFailure(e.forPerson(QStringLiteral("没有解锁。")), e.message());
        ui::focusToTypeOver(Edit2);
        return;
    }
    if (!right) {
        Tag = 0;
        ui::showMessage(QStringLiteral("密码错误，请重新输入。"));
        ui::focusToTypeOver(Edit2);
        return;
    }
    Edit2->clear();
    // Tag must be 1 before close(), or closeEvent would refuse. The signal comes last, after the
    // close has been handled.
    Tag = 1;
    close();
    emit unlocked();
}

// Closing never unlocks; until the right password it is refused.
void Tjiesuo::closeEvent(QCloseEvent* event) {
    if (Tag == 0) {
        ui::showMessage(QStringLiteral("请输入密码！"));
        // Qt closes the window unless the event is ignored; returning alone would not keep it
        // open.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace cashier
