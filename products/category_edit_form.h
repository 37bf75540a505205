#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The dialog "修改商品类别": renames, recodes or moves one category. The old
// name and code wait in the hints of their boxes while it is open.
class Tleibie_edit : public QWidget {
    Q_OBJECT
public:
    explicit Tleibie_edit(shell::AppContext& context, QWidget* parent = nullptr);

    QComboBox* FlatComboBox2;  // 类别名; its hint holds the old name
    QLineEdit* FlatEdit1;      // 类别码; its hint holds the old code
    QComboBox* FlatComboBox1;  // 所属类别
    QPushButton* FlatButton4;  // "确定修改"
    QPushButton* FlatButton1;  // "关    闭"

    void FlatButton4Click();

private:
    shell::AppContext& context_;
};
