#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "products/product_cascade.h"
#include "products/product_rules.h"
#include "products/sku_grid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVariantMap>
#include <QWidget>
#include <vector>

namespace shell {
struct AppContext;
}

// The product view and edit window: one product of the product file with its
// prices, SKU rows, derived stock, picture and recent sales. Saving writes
// the product back and carries the change into every document line.
class TJiaGe_Edit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString ProductCode MEMBER ProductCode)
public:
    explicit TJiaGe_Edit(shell::AppContext& context, QWidget* parent = nullptr);

    // The product's code as it was when the window was filled: the save
    // finds the product's rows by it.
    QString ProductCode;

    // Fills the window from one 商品表 row (keys are its column names) and
    // the product's SKU rows.
    void fillFromProductRow(const QVariantMap& row);
    // Whether 上个 and 下个 step through the product file's list: not while
    // it shows a product opened on its own. Closing the window allows it again.
    void setStepping(bool on);

    QTabWidget* PageControl1;
    // Page "基础资料".
    QLineEdit* FlatEdit3;       // 商品编号
    QComboBox* FlatEdit1;       // 品名
    QLineEdit* FlatEdit7;       // 助记码
    QComboBox* FlatComboBox4;   // 单位
    QComboBox* FlatComboBox1;   // 规格
    QComboBox* FlatComboBox10;  // 品牌
    QComboBox* FlatComboBox6;   // 备注
    QLineEdit* DBNumberEditEh1; // 单价
    QLineEdit* RzNumericEdit1;  // 进价
    QLineEdit* DBNumberEditEh2; // 批发价
    QLineEdit* DBNumberEditEh3; // 会员价
    QCheckBox* RzCheckBox6;     // 特价商品(不积分)
    QComboBox* FlatComboBox8;   // 商品类别
    QPushButton* FlatButton9;   // "↓": the category tree
    QTreeWidget* TreeView1;
    QLineEdit* FlatEdit5;       // 库存数 (read-only)
    QLabel* Label8;             // "品名已存在"
    QPushButton* FlatButton8;   // 同步进价
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;  // captions
    // Page "附加资料".
    QLineEdit* FlatEdit12;      // 库存上限
    QLineEdit* FlatEdit13;      // 库存下限
    QLineEdit* DBNumberEditEh4; // 默认折扣
    QPlainTextEdit* FlatDBMemo1;  // 简介
    QLineEdit* FlatEdit4;       // 辅助单位
    QLineEdit* FlatEdit8;       // 单位系数
    QLineEdit* FlatEdit6;       // 售后提醒天数
    // Page "商品图片".
    QLabel* Image1;
    QLabel* Label12;            // "图片文件名："
    QPushButton* FlatButton1;   // 选择商品图片
    QPushButton* FlatButton3;   // 清空图片
    // Page "销售明细".
    QDateEdit* RzDateTimeEdit4;  // 开始
    QDateEdit* RzDateTimeEdit1;  // 结束
    QPushButton* FlatButton7;    // 开始统计
    ui::DataGrid* DBGridEh1;     // 最近销售情况
    db::Query SalesQuery;
    // Title bar.
    QPushButton* SpeedButton1;  // 保存修改(&A)
    QPushButton* FlatButton4;   // 上个
    QPushButton* FlatButton6;   // 下个
    QPushButton* FlatButton5;   // 复制到新建
    // SKU group: the in-memory SKU table and its grid.
    std::vector<products::SkuRow> MemTableEh1;
    QTableWidget* DBGridEh2;
    QLabel* QCnumberFooter;     // the sum of 期初数量
    products::SkuPickLists PickLists;  // loaded on the first show of the run
    QPushButton* FlatButton10;  // 刷新
    QPushButton* FlatButton11;  // 删除
    QPushButton* FlatButton12;  // 添加
    QPushButton* FlatButton13;  // 清空
    QComboBox* FlatComboBox5;   // 款式
    QPushButton* FlatButton14;  // 扩展↓
    QMenu* PopupMenu1;
    QAction *N1, *N2, *N3, *N4, *N5, *N6, *N7;

    // The grid's columns, in order.
    enum SkuColumn { ColYanse, ColChima, ColTiaoma, ColPici, ColQCnumber, ColQCcangku, ColQCjinjia };

    void FormShow();
    void FormClose();
    void FlatButton4Click();   // 上个
    void FlatButton6Click();   // 下个
    void FlatButton9Click();   // category tree
    void TreeView1Click();
    void FlatComboBox8Click(); // the category's product names
    void FlatEdit1KeyUp();
    void FlatEdit1Exit();
    void FlatButton12Click();  // 添加
    void FlatComboBox5Select();
    void FlatButton11Click();  // 删除
    void FlatButton10Click();  // 刷新
    void FlatButton13Click();  // 清空
    void N2Click();            // 此商品的颜色/尺码等清空
    void N3Click();            // 全部商品颜色/尺码等清空
    void N4Click();            // 全部商品用一样的颜色尺码
    void N5Click();            // 商品档案列表商品用一样的颜色尺码
    void N6Click();            // 商品价格标签打印
    void N1Click();            // 款式设定
    void FlatButton1Click();   // 选择商品图片
    void FlatButton3Click();   // 清空图片
    void Image1DblClick();
    void FlatButton7Click();   // 开始统计
    void LoadRecentSales();
    void FlatButton5Click();   // 复制到新建
    void SpeedButton1Click();  // 保存修改
    void FlatButton8Click();   // 同步进价

    // The text a price label asks for by name.
    QVariant labelValue(const QString& name) const;
    // The picture chosen for the product, written at the next successful save.
    const products::StagedPicture& stagedPicture() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBasicPage();
    QWidget* buildExtraPage();
    QWidget* buildPicturePage();
    QWidget* buildSalesPage();
    QWidget* buildSkuGroup();
    void connectHandlers();
    void showSkuRows();
    // The SKU grid's column choices (the size column shown, widths) persist
    // between runs in the grids' layout file.
    void saveSkuLayout() const;
    void restoreSkuLayout();
    void skuItemChanged(QTableWidgetItem* item);
    void appendSkuRow(const products::SkuRow& row);
    void loadSkuRows(const QString& code);
    void showPicture(const QString& file);
    void stepList(bool forward);
    bool allowed(int position, const QString& refusal);
    // Whether the operator may see cost prices (position 3).
    bool seesCost() const;
    std::vector<products::SkuTemplate> skuTemplates() const;

    products::StagedPicture picture_;
    bool listsLoaded_ = false;
    bool filling_ = false;
    shell::AppContext& context_;
};
