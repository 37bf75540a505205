#pragma once
#include "shell/navigation_target.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QLabel>
#include <QPushButton>
#include <QVariantMap>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The result window of the back office's reports: runs the statement a
// caller hands over and lists its rows with the report's title, column
// sums, sorting, search, print preview and export.
//
// Callers set the title (RzPanel1's text), then SQLText, then SQLParams when
// the statement has named parameters, and show the window. Every show
// request runs the statement, also while the window is already open, so
// the rows always belong to the title above them.
class TShowSQLTable : public QWidget, public shell::NavigationTarget {
    Q_OBJECT
    Q_PROPERTY(QString SQLText READ sqlText WRITE setSqlText)
    Q_PROPERTY(QVariantMap SQLParams MEMBER SQLParams)
    Q_PROPERTY(QStringList UnsummedColumns MEMBER UnsummedColumns)
    Q_PROPERTY(int AvgCol1 MEMBER AvgCol1)
    Q_PROPERTY(int AvgCol2 MEMBER AvgCol2)
public:
    explicit TShowSQLTable(shell::AppContext& context, QWidget* parent = nullptr);

    const QString& sqlText() const { return sqlText_; }
    // Forgets the parameters and the unsummed columns of the previous
    // statement.
    void setSqlText(const QString& sql);
    bool showStatement(const QString& title, const QString& sql) override {
        RzPanel1->setText(title);
        setSqlText(sql);
        return true;
    }

    QVariantMap SQLParams;
    // Columns whose footer stays empty, such as a running balance, whose sum
    // means nothing. Setting the statement clears them.
    QStringList UnsummedColumns;
    // Above 0: the 0-based column whose footer shows the average.
    int AvgCol1 = 0;
    int AvgCol2 = 0;

    QLabel* RzPanel1;  // the report title
    ui::DataGrid* DBGridEh1;
    QLabel* StatusPanels[3];
    QPushButton* FlatButton1;   // print preview
    QPushButton* FlatButton89;  // export
    QPushButton* FlatButton2;   // close
    db::Query ADOQuery1;

    // Runs the statement into the grid. A statement that does not run is
    // told to the operator and leaves the grid empty.
    void FormShow();
    bool lastRunSucceeded() const { return lastRunOk_; }
    void FlatButton1Click();
    void FlatButton89Click();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;

    void showColumns();

    QString sqlText_;
    bool lastRunOk_ = false;
    bool closedOnce_ = false;
};
