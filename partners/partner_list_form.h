#pragma once
#include "shell/navigation_target.h"
#include "partners/partner_list_logic.h"
#include "partners/partner_bulk.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace shell {
struct AppContext;
}

// The partner list "往来单位": customers, members, wholesale customers and
// suppliers found by the filter boxes, optionally with their balances; the
// partner summaries, a partner's record, the new-partner dialog, the
// settlements and reports of one partner, and deleting a partner.
//
// Its four tabs show the same rows; choosing a tab sets the type box and
// runs the list again. The main window opens it on the supplier or the
// customer view; other windows call its handlers.
class TKeHuForm : public QWidget, public shell::NavigationTarget {
    Q_OBJECT
public:
    explicit TKeHuForm(shell::AppContext& context, QWidget* parent = nullptr);
    bool showPartnerView(bool suppliers) override;

    QTabWidget* RzPageControl1;
    ui::DataGrid* DBGrideh1;  // 全部客户
    ui::DataGrid* DBGridEh2;  // 会员客户
    ui::DataGrid* DBGridEh3;  // 批发客户
    ui::DataGrid* DBGridEh4;  // 全部供应商

    QFrame* Panel6;  // the filter boxes
    QComboBox* RzComboBox2;   // 单位编号
    QComboBox* RzComboBox7;   // 单位名称
    QComboBox* RzComboBox6;   // 客户类型
    QComboBox* RzComboBox5;   // 客户区域
    QComboBox* RzComboBox1;   // 助记码
    QComboBox* RzComboBox8;   // 价格类型
    QComboBox* RzComboBox9;   // 联系人
    QComboBox* RzComboBox10;  // 联系方式
    QComboBox* RzComboBox4;   // 业务员
    QComboBox* RzComboBox3;   // 默认折扣
    QCheckBox* YouxiaoCheck;  // 显示往来余额(速度慢)
    QPushButton* RzBitBtn1;   // 开始查询

    QPushButton* ToolButton1;   // 首条
    QPushButton* ToolButton2;   // 末条
    QPushButton* ToolButton14;  // 刷新
    QPushButton* ToolButton3;   // 新增
    QPushButton* ToolButton5;   // 删除
    QPushButton* ToolButton7;   // 打印
    QPushButton* ToolButton8;   // 预览
    QPushButton* ToolButton16;  // 导出
    QPushButton* ToolButton6;   // 查 询

    QPushButton* FlatButton10;  // 查看单位资料
    QPushButton* FlatButton14;  // 往来销售日报
    QPushButton* FlatButton5;   // 所选客户批量结帐
    QFrame* RzPanel3;           // the customer buttons
    QPushButton* FlatButton6;   // 全部客户往来余额
    QPushButton* FlatButton3;   // 客户往来分析
    QPushButton* FlatButton9;   // 所选客户积分明细
    QPushButton* FlatButton11;  // 全部客户积分汇总
    QPushButton* FlatButton13;  // 欠款客户汇总表
    QPushButton* FlatButton7;   // 客户欠款单数排名
    QFrame* RzPanel4;           // the supplier panel
    QFrame* Panel4;             // its buttons
    QPushButton* FlatButton2;   // 全部供应商往来余额
    QPushButton* FlatButton4;   // 所选供应商批量结帐
    QPushButton* FlatButton1;   // 供应商往来分析
    QLabel* StatusPanel0;       // 记录总数
    QLabel* StatusPanel1;       // the hint

    // The list's rows, shared by the four grids.
    db::Query ADOQuery1;

    // The bulk menu, under "扩展功能↓" and on the 全部客户 and 全部供应商
    // grids: each item acts on every listed row, on every partner or on the
    // current row.
    QPushButton* FlatButton12;
    QMenu* PopupMenu1;
    QAction *N11, *N2, *N14, *N21, *N20, *N12, *N1, *N15, *N16, *N18, *N8, *N9, *N4, *N22, *N23, *N10, *N5;
    void N11Click();
    void N2Click();
    void N14Click();
    void N21Click();
    void N20Click();
    void N12Click();
    void N1Click();
    void N15Click();
    void N16Click();
    void N18Click();
    void N8Click();
    void N9Click();
    void N4Click();
    void N22Click();
    void N23Click();
    void N10Click();

    // The balance of every customer, of every supplier, in a report window;
    // the document lists offer them too.
    void showCustomerBalances();
    void showSupplierBalances();

    void FormShow();
    void FormClose();
    void RzBitBtn1Click();
    void RzPageControl1Changing(int tab);
    void FlatButton10Click();
    void FlatButton6Click();
    void FlatButton2Click();
    void FlatButton13Click();
    void FlatButton7Click();
    void FlatButton11Click();
    void FlatButton3Click();
    void FlatButton1Click();
    void FlatButton5Click();
    void FlatButton4Click();
    void FlatButton14Click();
    void FlatButton9Click();
    void ToolButton3Click();
    void ToolButton5Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void ToolButton14Click();
    void ToolButton16Click();
    void ToolButton6Click();

    // The grid of the tab shown, and the list row current in it (-1: none).
    ui::DataGrid* currentGrid() const;
    int currentRecord() const;
    QString currentField(const char* field) const;
    // Moves the list one row up (-1) or down (1) as it is shown and opens
    // that row's record. Nothing happens above the first row; below the
    // last one the last row opens again.
    void openNeighbour(int step);
    // Lists the customer of `code` and `name` among the valid and invalid
    // partners and opens its record; the two search boxes are left empty.
    void openRecordOf(const QString& code, const QString& name);
    // A shown list reads its first screen at once and the rest while the
    // program is idle; whatever works on the whole list reads the rest
    // first.
    void readWholeList();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::AppContext& context_;

    void buildLayout();
    void setSupplierMode(bool suppliers);
    void runList(const partners::PartnerListStatements& statement);
    void showRows();
    void showSums();
    void showSummary(const QString& title, const QString& sql);
    bool refusedRight2();
    bool listHasRows() const;

    void buildBulkMenu();
    QList<partners::ListedPartner> listedPartners();
    QStringList listedColumn(const char* field);
    void setListedPriceType(const QString& caption, const QString& question, const QString& logEntry);
    void clearListed(bool balances);
    void clearAllOpening(bool balances);
    // Runs a change that cannot be undone, says so when it failed, and
    // reports whether it was made.
    bool change(const std::function<void()>& work);

    partners::PartnerListStatements lastStatement_;
    int runs_ = 0;  // the list's runs, so that a late footer belongs to the last
};
