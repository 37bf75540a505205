#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The dialog "新增商品类别": a name, an optional code and, for a
// second-level category, its parent.
class Tleibie_add : public QWidget {
    Q_OBJECT
public:
    explicit Tleibie_add(shell::AppContext& context, QWidget* parent = nullptr);

    QComboBox* FlatComboBox2;  // 类别名
    QLineEdit* FlatEdit1;      // 类别码
    QComboBox* FlatComboBox1;  // 所属类别: the top-level categories
    QPushButton* FlatButton4;  // "确定添加"
    QPushButton* SpeedButton1; // "清   空"

    void FlatButton4Click();
    void SpeedButton1Click();

private:
    shell::AppContext& context_;
};
