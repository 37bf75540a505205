#pragma once
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The voucher summary: the posted vouchers of a period with a chosen
// category, counterpart, handler and user ("全部": any), in the result
// window.
class TShouZhiHuizong : public QWidget {
    Q_OBJECT
public:
    explicit TShouZhiHuizong(shell::AppContext& context, QWidget* parent = nullptr);

    QLabel* RzPanel1;  // heading
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QComboBox *FlatComboBox1, *FlatComboBox2, *FlatComboBox10, *FlatComboBox3;  // 收支类别, 收支单位, 经手人, 使用人
    QPushButton* FlatButton89;  // 开始统计

    void FormShow();
    void FlatButton89Click();

    void setVisible(bool visible) override;

private:
    shell::AppContext& context_;
};
