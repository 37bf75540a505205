#pragma once
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

namespace shell {
struct AppContext;
}

// "品名下拉选项设定": the product-name list 品名表, edited in its grid; a
// row is written as soon as a cell of it is changed.
class TPinMing_Form : public QWidget {
    Q_OBJECT
public:
    explicit TPinMing_Form(shell::AppContext& context, QWidget* parent = nullptr);

    QTableView* DBGrideh1;
    QStandardItemModel* Rows;   // 品名, 类别名; the row's ID rides on its 品名 cell
    QPushButton* FlatButton4;   // "新增"
    QPushButton* SpeedButton1;  // "保存"
    QPushButton* FlatButton2;   // "删除"
    QPushButton* FlatButton5;   // "刷新"
    QPushButton* FlatButton3;   // "关闭"
    QStringList CategoryPickList;

    void FormShow();
    void FormClose();
    void FlatButton4Click();
    void SpeedButton1Click();
    void FlatButton2Click();
    void FlatButton5Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void writeRow(int row);
    bool loading_ = false;
    shell::AppContext& context_;
};
