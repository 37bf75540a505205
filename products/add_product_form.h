#pragma once
#include "platform/ui/close_requests.h"
#include "products/add_product_logic.h"
#include "products/product_rules.h"
#include "products/sku_grid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QWidget>

namespace shell {
struct AppContext;
}

class QAction;
class QMenu;

// "新建一种商品": one new product with its SKU rows and opening stock, its
// picture, and any category, product name or dropdown value it brings.
class TAdd_product_Form : public QWidget, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TAdd_product_Form(shell::AppContext& context, QWidget* parent = nullptr);

    // A product typed in (its boxes or its SKU rows) and not saved.
    bool holdsUnsavedWork() const override { return skuTyped_ || ui::typedIntoBoxes(this); }

    QTabWidget* RzPageControl1;  // 基础资料, 附加资料, 商品图片
    QLineEdit* FlatEdit3;        // 商品编号
    QComboBox* FlatComboBox8;    // 商品类别; its hint holds the category's code prefix
    QPushButton* FlatButton9;    // "↓": the category tree
    QTreeWidget* TreeView1;
    QComboBox* FlatEdit1;        // 品名
    QLabel* PinmingUsedLabel;    // "品名已存在"
    QLineEdit* FlatEdit7;        // 助记码
    QComboBox* FlatComboBox4;    // 单位
    QComboBox* FlatComboBox10;   // 品牌
    QComboBox* FlatComboBox1;    // 规格
    QLineEdit* RzNumericEdit1;   // 进价
    QLineEdit* DBNumberEditEh1;  // 单价
    QComboBox* FlatComboBox6;    // 备注
    QLineEdit* DBNumberEditEh2;  // 批发价
    QLineEdit* DBNumberEditEh3;  // 会员价
    QCheckBox* RzCheckBox6;      // 特价
    QLineEdit* FlatEdit12;       // 库存上限
    QLineEdit* FlatEdit13;       // 库存下限
    QLineEdit* DBNumberEditEh4;  // 默认折扣
    QComboBox* FlatEdit4;        // 辅助单位
    QLineEdit* FlatEdit8;        // 单位系数
    QLineEdit* FlatEdit6;        // 售后提醒天数
    QPlainTextEdit* FlatDBMemo1; // 简介
    QLabel* WarehouseLabel;      // "默认仓库：" above the description
    QLabel *DanjiaLabel, *PifajiaLabel, *HuiyuanjiaLabel, *PinmingLabel, *GuigeLabel, *BeizhuLabel,
        *PinpaiLabel;
    QLabel* Image1;
    QPushButton *FlatButton2, *FlatButton11;  // choose / clear the picture

    // The SKU rows (colour, size, barcode, batch, opening stock) and their grid.
    QStandardItemModel* MemTableEh1;
    QTableView* DBGridEh2;
    QLabel* QCnumberFooter;  // the sum of 期初数量
    QPushButton *FlatButton14, *FlatButton15, *FlatButton7, *FlatButton17;  // 添加 删除 清空 刷新
    QComboBox* FlatComboBox5;  // 款式
    QPushButton* ExtendButton; // "扩展↓"
    QMenu* PopupMenu1;
    QAction *N2, *N3, *N1;     // 款式设定, 款式不读取颜色, 商品价格标签打印
    QPushButton *FlatButton6, *FlatButton5;  // save, 批量新建商品

    // Window state besides the controls.
    bool CodeTyped = false;
    products::StagedPicture Picture;
    products::SkuPickLists PickLists;

    enum SkuColumn { Yanse, Chima, Tiaoma, Pici, QCnumber, QCcangku, QCjinjia, SkuColumnCount };

    void FormShow();
    void FormClose();
    void FlatButton6Click();
    void FlatButton5Click();
    void FlatComboBox8Click();
    void FlatButton9Click();
    void TreeView1Click();
    void FlatEdit3Exit();
    void FlatEdit1Click();
    void FlatEdit1Change();
    void RzNumericEdit1Change();
    void FlatButton14Click();
    void FlatButton15Click();
    void FlatButton7Click();
    void FlatButton17Click();
    void FlatComboBox5Select();
    void N2Click();
    void N1Click();
    void FlatButton2Click();
    void FlatButton11Click();

    // What the label template is given for a variable: a box's text.
    QVariant LabelValue(const QString& name) const;
    // The SKU rows as they stand, and replacing them.
    std::vector<products::SkuLine> skuLines() const;
    // `followsCost`: the row's opening cost is the 进价 box's until one is
    // typed into the row.
    void appendSkuLine(const products::SkuLine& line, bool followsCost = false);
    // The product window's "复制到新建": the boxes take `product`'s values and
    // its SKU rows follow the window's own first row. The code stays the one
    // this window proposes and the after-sales days their default: the copy
    // is another product.
    void copyFrom(const products::NewProduct& product);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void say(const QString& text);
    void buildLayout();
    void prepare();
    void categoryChoice();
    void setCaptions();
    void postSkuEditing();
    void settleSkuRow(int row);
    void followCost();
    void costTypedInto(QStandardItem* item);
    void updateFooter();
    products::NewProduct typedProduct() const;
    void reloadSharedLists(const products::AddedValues& added);
    void handOverToPurchase(const products::NewProduct& product);
    bool firstShown_ = false;
    bool settling_ = false;
    bool skuTyped_ = false;        // a SKU cell typed since the rows were made anew
    bool showing_ = false;         // the window is being shown: it is not up yet
    QStringList pendingNotices_;   // what the showing has to say once the window is active
    shell::AppContext& context_;
};
