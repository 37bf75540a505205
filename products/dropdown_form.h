#pragma once
#include "shell/navigation_target.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

namespace shell {
struct AppContext;
}

// "下拉选项设定": edits one dropdown list, the one named by Leibie. Its
// values can be added, deleted and edited in place; closing it reloads the
// main window's copy of the list, where it keeps one.
class TTypeForm : public QWidget, public shell::NavigationTarget {
    Q_OBJECT
    Q_PROPERTY(QString Leibie MEMBER Leibie)
public:
    explicit TTypeForm(shell::AppContext& context, QWidget* parent = nullptr);
    bool editDropdownList(const QString& list) override {
        Leibie = list;
        Panel2->setText(list);
        return true;
    }

    QString Leibie;  // the list edited (属性设置表.类别)

    QLabel* Panel2;           // header: "[" + list + "]下拉选项设定"
    QTableView* DBGridEh1;    // 下拉值
    QStandardItemModel* Rows;  // the row's number rides on its cell
    QLineEdit* FlatEdit6;     // "添加:"
    QPushButton* FlatButton7;  // "添  加"
    QPushButton* FlatButton1;  // "删  除"

    void FormShow();
    void FormActivate();
    void FormClose();
    void FlatButton7Click();
    void FlatButton1Click();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QString header() const;
    void reload();
    void writeRow(int row);
    void log(const char* action, const QString& value);
    bool loading_ = false;
    shell::AppContext& context_;
};
