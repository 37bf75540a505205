#pragma once
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The purchase summaries: a mode, a period and a warehouse; the summary runs
// in the result window. The two supplier modes ask for the supplier's code.
class TJinhuohuizong : public QWidget {
    Q_OBJECT
public:
    explicit TJinhuohuizong(shell::AppContext& context, QWidget* parent = nullptr);

    QLabel* RzPanel1;           // heading
    QComboBox* FlatComboBox10;  // the mode; keeps its last choice
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QComboBox* ComboBox1;       // the warehouse
    QPushButton* FlatButton89;  // 开始统计

    void FormShow();
    void FlatButton89Click();

    void setVisible(bool visible) override;

private:
    shell::AppContext& context_;
};
