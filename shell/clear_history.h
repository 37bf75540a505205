#pragma once
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <vector>

namespace shell {
struct AppContext;
}

// "清空部分数据": empties the ticked groups of data after the operator's
// password, a question and a checked backup, then asks for a restart.
class TClearHistory : public QWidget {
    Q_OBJECT
public:
    explicit TClearHistory(shell::AppContext& context, QWidget* parent = nullptr);

    QGroupBox* RzCheckGroup1;            // "请选择": one box per group
    std::vector<QCheckBox*> GroupBoxes;  // in the groups' order
    QCheckBox* RzCheckBox1;              // 全选
    QLineEdit* Edit2;                    // 登录密码
    QPushButton* FlatButton89;           // 开始清空

    void RzCheckBox1Click();
    void FlatButton89Click();

private:
    shell::AppContext& context_;
};
