#pragma once
#include "shell/navigation_target.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QVariantMap>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The date-range dialog in front of the result window: a report hands over
// the pieces of its statement, the operator picks a period and optionally a
// filter value, and the dialog runs the report in TShowSQLTable.
//
// The pieces are the caller's own constants; the dates and the filter value
// are bound, and the filter column must be one of the known filter columns.
// Every show request sets the dialog up afresh for the pieces it holds.
class TPubDateSearch : public QWidget, public shell::NavigationTarget {
    Q_OBJECT
    Q_PROPERTY(QString SQLHead READ sqlHead WRITE setSqlHead)
    Q_PROPERTY(QString DateField MEMBER DateField)
    Q_PROPERTY(QString FilterField MEMBER FilterField)
    Q_PROPERTY(QString SQLTail MEMBER SQLTail)
    Q_PROPERTY(QVariantMap SQLParams MEMBER SQLParams)
    Q_PROPERTY(int AvgCol1 MEMBER AvgCol1)
    Q_PROPERTY(int AvgCol2 MEMBER AvgCol2)
public:
    explicit TPubDateSearch(shell::AppContext& context, QWidget* parent = nullptr);

    // The report's name: the dialog's heading and caption, the result
    // window's title and the log line.
    void setTitle(const QString& title) { TitleText->setText(title); }
    const QString& sqlHead() const { return sqlHead_; }
    // Forgets the parameters of the previous report.
    void setSqlHead(const QString& head);
    // Sets up the dialog for `report`, forgetting every piece of the one before.
    void setReport(const shell::DateRangeReport& report);
    bool showDateRangeReport(const shell::DateRangeReport& report) override {
        setReport(report);
        return true;
    }

    QString DateField;
    QString FilterField;
    QString SQLTail;
    // Named parameters the caller's head and tail hold.
    QVariantMap SQLParams;
    int AvgCol1 = 0;
    int AvgCol2 = 0;

    QLabel* TitleText;
    QLabel* Label1;  // start date caption
    QDateEdit* RzDateTimeEdit1;
    QLabel* Label2;  // end date caption
    QDateEdit* RzDateTimeEdit2;
    QLabel* FilterTicket;  // the filter column's name
    QComboBox* FlatComboBox10;
    QPushButton* FlatButton89;

    void FormShow();
    void FlatButton89Click();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;

    void layOut(bool withFilter);
    void fillFilterValues(const QString& column);
    // The filter column to use: FilterField when it is a known one, else none.
    QString filterColumn() const;

    QString sqlHead_;
};
