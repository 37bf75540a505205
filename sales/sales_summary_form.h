#pragma once
#include "sales/sales_reports.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The sales-volume summaries: a mode, a value it may be restricted to and a
// period; the summary runs in the result window. The mode is remembered for
// the next showing, also across runs.
class TSaleHuizong : public QWidget {
    Q_OBJECT
public:
    explicit TSaleHuizong(shell::AppContext& context, QWidget* parent = nullptr);

    QLabel* RzPanel1;             // heading
    QComboBox* FlatComboBox10;    // the mode
    QComboBox* RzButtonEdit1;     // the value, "全部" for none
    QToolButton* RzButtonEdit1Button;  // its picker button ("选择")
    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;
    QPushButton* FlatButton89;    // 开始统计

    void FormShow();
    void FlatComboBox10Exit();    // the value list of the mode
    void RzButtonEdit1EditButtons0Click();
    void FlatButton89Click();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QStringList valueList(const QString& mode) const;

    shell::AppContext& context_;
};

namespace sales {

// Shows a summary in the result window. A summary of a year groups a year
// of lines, so its statement sorts in short runs (db::ShortSortRuns) on
// the connection `connStr`.
bool showSummary(const QString& connStr, const TitledStatement& summary);

}  // namespace sales
