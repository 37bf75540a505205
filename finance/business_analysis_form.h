#pragma once
#include "finance/business_analysis.h"
#include <QWidget>
#include <optional>
#include <vector>

namespace ui {
class DataGrid;
}

namespace shell {
struct AppContext;
}

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// "营业分析": the shop's figures of a period and a warehouse (or every
// warehouse), computed by finance::analyseBusiness when asked; clicking a
// figure lists the rows behind it, and the figures go to a printout or the
// SMS form. The window keeps the numbers of its last run and only shows
// them; showing it again computes nothing.
class TJYForm : public QWidget {
    Q_OBJECT
public:
    explicit TJYForm(shell::AppContext& context, QWidget* parent = nullptr);

    QDateEdit *RzDateTimeEdit1, *RzDateTimeEdit2;  // 开始, 结束
    QComboBox* FlatComboBox6;                      // 仓库, or "所有仓库"
    QPushButton *FlatButton5, *FlatButton1, *FlatButton2, *FlatButton6, *FlatButton4, *FlatButton8, *FlatButton3;
    QLabel* Label3;       // the period of the last run
    QLabel* StatusPanel0; // the time of the last run
    ui::DataGrid* PrintGrid;  // hidden: the printout is texts over a grid without columns

    // The figures' labels, named as designed (Label6 进货单数 …).
    QLabel* figure(const char* name) const;

    void FormShow();
    void FlatButton5Click();  // 统计
    void FlatButton1Click();  // 今 天
    void FlatButton2Click();  // 本 月
    void FlatButton6Click();  // 上 月
    void FlatButton4Click();  // 今 年
    void FlatButton8Click();  // 预览
    void FlatButton3Click();  // 发送到手机短信
    // A click on a figure or its caption.
    void figureClicked(const QString& labelName);

    const std::optional<finance::BusinessFigures>& figures() const { return figures_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::AppContext& context_;

    void buildLayout();
    void fenxi();
    void showFigures();
    finance::AnalysisRange range() const;
    void showDetail(finance::AnalysisDetail detail);

    std::optional<finance::BusinessFigures> figures_;
    std::vector<std::pair<QLabel*, QString finance::FigureTexts::*>> shown_;  // a label and its text
    std::vector<std::pair<QLabel*, QString finance::FigureTexts::Documents::*>> purchaseShown_, salesShown_;
};
