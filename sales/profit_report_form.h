#pragma once
#include "shell/navigation_target.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The sales profit reports: per document, salesman, line, month or day.
// The main window names the report (showProfitReport); the operator picks
// the period, the warehouse and the cost basis, and the report runs in the
// result window.
class TLiRun_form : public QWidget, public shell::NavigationTarget {
    Q_OBJECT
public:
    explicit TLiRun_form(shell::AppContext& context, QWidget* parent = nullptr);
    bool showProfitReport(const QString& title) override;

    QLabel* RzPanel1;            // the report's title
    QComboBox* FlatComboBox10;   // hidden: the report's title
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QComboBox* ComboBox1;        // the warehouse
    QCheckBox* RzCheckBox1;      // average cost instead of the cost recorded at the sale
    QPushButton* FlatButton89;   // 开始统计
    QLabel* StatusBar1;

    void FormShow();
    void FlatButton89Click();

    void setVisible(bool visible) override;

private:
    shell::AppContext& context_;
};
