#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The logged-in operator's own password change.
class TChangePWSForm : public QWidget {
    Q_OBJECT
public:
    explicit TChangePWSForm(shell::AppContext& context, QWidget* parent = nullptr);

    QLabel* Panel5;  // the title
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;  // the old password
    QGroupBox* GroupBox2;
    QLineEdit* Edit2;  // the new password
    QLineEdit* Edit3;  // the new password again
    QPushButton* FlatButton1;   // 保存修改
    QPushButton* SpeedButton1;  // 取    消

    void FormShow();
    void FlatButton1Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    shell::AppContext& context_;
};
