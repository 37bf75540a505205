#pragma once
#include "finance/record_controls.h"
#include "platform/ui/data_grid.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

namespace shell {
struct AppContext;
}

// The generic record forms: they edit a row of a table the caller names,
// building their controls from the caller's field list each time they are
// shown (see finance/record_fields.h for the lists' rules). The caption is
// the window title.

// Enters new rows: the caption is also the log entry of every save.
class TAdd_Data_Form : public QWidget {
    Q_OBJECT
public:
    explicit TAdd_Data_Form(shell::AppContext& context, QWidget* parent = nullptr);

    QStringList FieldList;
    QString TableName;
    int AutoBianhao = 0;  // 1: the first line gets a generated code

    QWidget* Panel18;          // the built controls
    QPushButton* FlatButton6;  // 保    存
    QPushButton* FlatButton2;  // 关    闭
    std::unique_ptr<finance::RecordControls> controls;

    void FormShow();
    void FlatButton6Click();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;

    void refuse(int line, const QString& text);
};

namespace finance {

// The caller's list as the view form steps through it: the current row's
// fields, and a move by one row that answers false at either end.
struct RecordSource {
    std::function<bool(int step)> move;
    std::function<QVariant(const QString& field)> value;
};

}  // namespace finance

// Shows the current row of the caller's list, steps through the list,
// prints the row and writes it back.
class TLOOK_DataForm : public QWidget {
    Q_OBJECT
public:
    explicit TLOOK_DataForm(shell::AppContext& context, QWidget* parent = nullptr);

    QStringList FieldList;
    QString TableName;
    finance::RecordSource SourceData;
    qint64 RecordID = 0;

    QWidget* Panel18;
    QPushButton* FlatButton6;  // 上个
    QPushButton* FlatButton7;  // 下个
    QPushButton* FlatButton1;  // 保存修改
    QPushButton* FlatButton2;  // 打印预览
    std::unique_ptr<finance::RecordControls> controls;

    void FormShow();
    void FlatButton6Click();
    void FlatButton7Click();
    void FlatButton1Click();
    void FlatButton2Click();
    void FormClose();
    // The lines printed above the (empty) grid: each field and its value as
    // the save would take it.
    QStringList printLines() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    shell::AppContext& context_;

    void step(int by);
    void showRow();
    ui::DataGrid* printGrid_;  // no columns: the printout is its text lines
};

// Edits one long text column of one row.
class TLookMemoForm : public QWidget {
    Q_OBJECT
public:
    explicit TLookMemoForm(shell::AppContext& context, QWidget* parent = nullptr);

    QString TableName;
    QString FieldName;
    qint64 RecordID = 0;

    QPlainTextEdit* FlatDBMemo1;
    QPushButton* FlatButton6;  // 保存修改
    QPushButton* FlatButton2;  // 关闭

    void FlatButton6Click();

private:
    shell::AppContext& context_;
};

namespace finance {

// Builds a generic form's controls from its field list, their value lists
// read from `connStr`, or says why it cannot (a mistake in the caller's
// list) and returns null.
std::unique_ptr<RecordControls> buildRecordControls(QWidget* panel, const QString& connStr, const QString& table,
                                                    const QStringList& fieldList, RecordControls::Form form);

// The height of a generic form with `lines` built lines.
int recordFormHeight(int lines);

}  // namespace finance
