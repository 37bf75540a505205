#pragma once
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <vector>

namespace shell {
struct AppContext;
}

// The rights window: the operators on the left, the 100 rights of the one
// chosen as a tree of check boxes on the right. Only the leaves are read
// and written; a group node ticks or clears its leaves together.
class TQuanXianForm : public QWidget {
    Q_OBJECT
public:
    explicit TQuanXianForm(shell::AppContext& context, QWidget* parent = nullptr);

    QTreeWidget* TreeView1;     // the company, then one child per operator (ID in Qt::UserRole)
    QTreeWidget* RzCheckTree1;  // five groups and their 100 leaves
    QLabel* Label1;             // the hint
    QLabel* Label2;             // the instruction
    QLabel* RzPanel1;           // "用户列表"
    QPushButton* FlatButton6;   // 保 存
    QPushButton* FlatButton2;   // 关 闭
    QPushButton* FlatButton3;   // 人员管理

    void FormShow();
    void TreeView1Click();
    void loadquanxian(const QString& rights);
    void FlatButton6Click();
    void FlatButton2Click();
    void FlatButton3Click();

    // The leaf of position 1…100.
    QTreeWidgetItem* leaf(int position) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    shell::AppContext& context_;

    std::vector<QTreeWidgetItem*> leaves_;
};
