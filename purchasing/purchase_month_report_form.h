#pragma once
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The monthly purchase report: every line of the posted purchase documents
// of a period, optionally of one warehouse, previewed through a template of
// data/进货月报表格式/.
class TJinhuoReport : public QWidget {
    Q_OBJECT
public:
    explicit TJinhuoReport(shell::AppContext& context, QWidget* parent = nullptr);

    QLabel* RzPanel1;  // "  请选择一个时间段"
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QComboBox* FlatComboBox1;   // template
    QComboBox* ComboBox1;       // warehouse
    QPushButton* FlatButton89;  // 打印预览
    QPushButton* FlatButton1;   // 关闭

    void FormShow();
    void FlatButton89Click();
    QVariant frxReport1GetValue(const QString& name) const;

    void setVisible(bool visible) override;

private:
    shell::AppContext& context_;
};
