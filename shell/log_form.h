#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

namespace shell {
struct AppContext;
}

// The operation-log viewer: the log rows of a date range or of a keyword
// search, newest first, with export and print preview.
class TLogForm : public QWidget {
    Q_OBJECT
public:
    explicit TLogForm(shell::AppContext& context, QWidget* parent = nullptr);

    QDateEdit* DateTimePicker3;  // from
    QDateEdit* DateTimePicker4;  // to
    QPushButton* SpeedButton2;   // list the range
    QComboBox* FlatComboBox2;    // keyword
    QPushButton* FlatButton7;    // search
    QPushButton* FlatButton1;    // export
    QPushButton* FlatButton89;   // print preview
    ui::DataGrid* DBGrid1;
    db::Query ADOQuery1;

    void FormShow();
    void SpeedButton2Click();
    void FlatButton7Click();
    void FlatButton1Click();
    void FlatButton89Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    shell::AppContext& context_;

    // Runs `open` (which opens ADOQuery1) and shows the rows; a database
    // error is shown to the operator.
    void showRows(const std::function<void()>& open);
};
