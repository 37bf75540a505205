#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// "请输入登录密码来解锁。": the unlock window of the locked till. Only the
// password of the operator who logged in unlocks; every try is logged.
namespace cashier {

// Whether `typed` is the password whose digest the login kept (exact text,
// letter case counts); the try is logged either way. Throws db::DbError.
bool tryUnlock(const QString& connStr, const QString& operatorName, const QString& loginDigest,
               const QString& typed);

class Tjiesuo : public QWidget {
    Q_OBJECT
public:
    explicit Tjiesuo(QWidget* parent = nullptr);

    void setSetup(const QString& connStr, const QString& operatorName, const QString& loginDigest);

    QLabel* Label1;
    QLineEdit* Edit2;       // 登录密码
    QPushButton* RzBitBtn2; // 确  定  解  锁
    // 0: closing is refused (until the right password); 1: allowed.
    int Tag = 0;

    void RzBitBtn2Click();

signals:
    // The right password was given.
    void unlocked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString connStr_, operatorName_, loginDigest_;
};

}  // namespace cashier
