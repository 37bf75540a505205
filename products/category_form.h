#pragma once
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

namespace shell {
struct AppContext;
}

class Tleibie_add;
class Tleibie_edit;

// "商品类别管理": the two-level category tree, with adding, renaming,
// moving and deleting through the two category dialogs.
class TLeibie_Form : public QWidget {
    Q_OBJECT
public:
    explicit TLeibie_Form(shell::AppContext& context, QWidget* parent = nullptr);

    QTreeWidget* TreeView1;
    QPushButton* FlatButton5;   // "刷新"
    QPushButton* FlatButton4;   // "新增一级类别"
    QPushButton* FlatButton1;   // "新增二级类别"
    QPushButton* SpeedButton1;  // "修改"
    QPushButton* FlatButton2;   // "删除"
    QLabel* StatusPane1;
    QLabel* StatusPane2;

    void FormShow();
    void FormClose();
    void FlatButton5Click();
    void FlatButton4Click();
    void FlatButton1Click();
    void SpeedButton1Click();
    void FlatButton2Click();
    // Reads the category tree anew: an added category shows at once.
    void relist();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static Tleibie_add* addDialog();
    static Tleibie_edit* editDialog();
    shell::AppContext& context_;
};
