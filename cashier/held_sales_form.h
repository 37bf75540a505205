#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QPushButton>
#include <QWidget>

// "请选择历史挂单": the operator's held sales, newest first. A chosen one is
// read back by the cashier window; one or all of them can be deleted here.
namespace cashier {

class TReadGuaDan : public QWidget {
    Q_OBJECT
public:
    explicit TReadGuaDan(QWidget* parent = nullptr);

    void setSetup(const QString& connStr, const QString& operatorName);

    ui::DataGrid* DBGridEh1;
    QPushButton *SpeedButton1, *FlatButton2, *RzBitBtn1, *FlatButton1;
    db::Query ADOQuery1;

    void FormShow();
    void SpeedButton1Click();  // 读取所选挂单
    void RzBitBtn1Click();     // 删除所选挂单
    void FlatButton2Click();   // 清空全部挂单

signals:
    // The held sale `number` is to become the sale.
    void heldSaleChosen(const QString& number);
    // These held sales are gone.
    void heldSalesDeleted(const QStringList& numbers);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list as the database holds it now.
    void relist();
    // The 单号 of the current row; empty when there is none.
    QString currentNumber() const;

    QString connStr_;
    QString operatorName_;
};

}  // namespace cashier
