#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// "增加仓库": adds a warehouse with a copy of the operator's own
// warehouse's SKU rows. The boxes keep their texts between showings.
class TCangku_Add : public QWidget {
    Q_OBJECT
public:
    explicit TCangku_Add(shell::AppContext& context, QWidget* parent = nullptr);

    QLineEdit* FlatEdit1;     // 仓库名称
    QComboBox* ComboBox1;     // 仓库编码, offering A to Z
    QPushButton* FlatButton4;  // "确定添加"
    QPushButton* FlatButton1;  // "取  消"
    QLabel* StatusBar1;

    void FlatButton4Click();

private:
    shell::AppContext& context_;
};
