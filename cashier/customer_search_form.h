#pragma once
#include "cashier/sale_list.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

// "请选择一个客户": the till's customer search. The chosen customer becomes
// the sale's, with its discount, price level, balance, points and password.
namespace cashier {

class TSelectKeHuForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QWidget* CallerForm READ callerForm WRITE setCallerForm)
public:
    explicit TSelectKeHuForm(QWidget* parent = nullptr);

    // The connection and the points rate (会员积分比率) the till read at its start.
    void setSetup(const QString& connStr, double pointsRate);
    void setSale(SaleList* sale) { sale_ = sale; }
    QWidget* callerForm() const { return caller_; }
    void setCallerForm(QWidget* form) { caller_ = form; }

    QComboBox* FlatComboBox4;  // 模糊查询
    QTreeWidget* TreeView1;    // customer types
    ui::DataGrid* DBGridEh1;
    QPushButton *FlatButton7, *FlatButton1, *FlatButton6, *FlatButton3, *FlatButton2;
    db::Query ADOQuery1;

    // The cashier window's customer box: `text` searched, the window shown.
    void searchFor(const QString& text);

    void FlatButton7Click();  // 查询
    void FlatButton1Click();  // 选择
    void FlatButton6Click();  // 新增客户
    void FlatButton3Click();  // 刷新
    void TreeView1Click();
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the list's current query again: the last search or type.
    void relist();
    void showResult();

    QString connStr_;
    double pointsRate_ = 1;
    QPointer<SaleList> sale_;
    QPointer<QWidget> caller_;
    QString listedType_;  // empty: the search text's list
};

}  // namespace cashier
