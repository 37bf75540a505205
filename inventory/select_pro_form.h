#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The plain product picker: products without stock, searched by one text,
// the choice handed back into a box of the calling window (its text, hint
// and help keyword). The caller sets SQLText (the statement run on showing,
// from code), TargetEdit, CallerForm and, for the by-name hand-back,
// CallerKind "销量查询按品名", which stays until a caller changes it.
class TSelectProForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString SQLText MEMBER SQLText)
    Q_PROPERTY(QWidget* TargetEdit READ targetEdit WRITE setTargetEdit)
    Q_PROPERTY(QWidget* CallerForm READ callerForm WRITE setCallerForm)
    Q_PROPERTY(QString CallerKind MEMBER CallerKind)
public:
    explicit TSelectProForm(shell::AppContext& context, QWidget* parent = nullptr);

    QString SQLText;
    QString CallerKind;
    QWidget* targetEdit() const { return targetEdit_; }
    void setTargetEdit(QWidget* edit) { targetEdit_ = edit; }
    QWidget* callerForm() const { return callerForm_; }
    void setCallerForm(QWidget* form) { callerForm_ = form; }

    QPushButton *SpeedButton1, *FlatButton1, *FlatButton7;  // 选择, 关闭, 查询
    QComboBox* FlatComboBox4;  // 模糊查询
    ui::DataGrid* DBGrideh1;
    db::Query ADOQuery1;

    void FormShow();
    void FlatButton7Click();   // search
    void SpeedButton1Click();  // choose

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::AppContext& context_;
    void load(const QString& sql, const QVariantHash& params);
    QPointer<QWidget> targetEdit_;
    QPointer<QWidget> callerForm_;
};
