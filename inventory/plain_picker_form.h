#pragma once
#include "documents/product_choice_entry.h"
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
// the choice handed back to the calling window (documents::chooseProduct).
// The statement run on showing is SQLText, from code. CallerKind
// "销量查询按品名" hands back the 品名 instead of the code; it stays until a
// caller changes it.
class TSelectProForm : public QWidget {
    Q_OBJECT
public:
    explicit TSelectProForm(shell::AppContext& context, QWidget* parent = nullptr);

    QString SQLText;
    QString CallerKind;
    // Hands the choice to `chosen` while `caller` lives, then brings `caller` up.
    void setHandBack(QWidget* caller, std::function<void(const documents::ChosenProduct&)> chosen);
    // Shows the products for `choice`: what documents::chooseProduct does.
    void chooseFor(const documents::ProductChoice& choice);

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
    QPointer<QWidget> callerForm_;
    std::function<void(const documents::ChosenProduct&)> chosen_;
};
