#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace sales {
struct DailyReportFilter;
}
namespace shell {
struct AppContext;
}

// The daily sales report: the posted sales of a period, line by line,
// through a template of data/销售日报表格式/, for every customer or, opened
// from the partner list with Label3 set, for one.
class TSalesDayReport : public QWidget {
    Q_OBJECT
public:
    explicit TSalesDayReport(shell::AppContext& context, QWidget* parent = nullptr);

    QLabel* RzPanel1;            // "  请选择一个时间段"
    QComboBox* ComboBox1;        // warehouse
    QComboBox* FlatComboBox1;    // template
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QComboBox* FlatComboBox2;    // operator
    QComboBox* FlatComboBox3;    // salesman
    QCheckBox* RzCheckBox6;      // by date, else by number
    // Hidden: the customer's code as its text ("客户编号": none).
    QLabel* Label3;
    QPushButton* FlatButton89;   // 查询预览
    QPushButton* FlatButton1;    // 关闭

    // The partner list's hand-over: the report of one customer.
    void openForCustomer(const QString& code);

    void FormShow();
    void FlatButton89Click();
    // The template's variables.
    QVariant frxReport1GetValue(const QString& name) const;

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    sales::DailyReportFilter filter() const;
    bool hasCustomer() const;

    shell::AppContext& context_;
};
