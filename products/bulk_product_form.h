#pragma once
#include "platform/ui/close_requests.h"
#include "products/bulk_product_logic.h"
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QWidget>

namespace shell {
struct AppContext;
}

class QAction;
class QMenu;

// "批量新建商品": many products at once from rows typed, generated or pasted
// from a spreadsheet. Each row is one SKU: a new code creates its product,
// a known one gets one more SKU. The rows stay while the window is hidden.
class TAdd_product3 : public QWidget, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TAdd_product3(shell::AppContext& context, QWidget* parent = nullptr);

    // Products pasted or typed in and not saved.
    bool holdsUnsavedWork() const override { return MemTableEh1.holdsLines(); }

    products::bulk::RowTable MemTableEh1;
    QTableView* DBGrideh1;
    QCheckBox* RzCheckBox1;  // 重复商品不提醒
    QCheckBox* RzCheckBox2;  // 自动生成助记码
    QPlainTextEdit* Memo1;
    QLabel* StatusBar1;      // "记录数：" + rows
    QPushButton *FlatButton4, *FlatButton6, *FlatButton7, *FlatButton2;  // 新增 复制新增 新增100个商品 删除
    QPushButton *FlatButton1, *FlatButton5, *FlatButton3;                // 清空 刷新 确定保存
    QMenu* PopupMenu1;
    QAction *MenuItem2, *MenuItem3, *N1;  // 复制数据 粘贴数据 查找
    QTimer* Timer2;  // once, 300 ms after showing: the hint balloon over an empty grid

    // The counter of the codes 新增 hands out.
    qint64 NextCodeNumber = 0;
    // What the grid's columns offer.
    QStringList CategoryList, WarehouseList, PinmingList;
    QStringList GuigeList, DanweiList, PinpaiList, YanseList, ChimaList, BeizhuList;

    void FormShow();
    void FormClose();
    void FormActivate();
    void Timer2Timer();
    void FlatButton4Click();
    void FlatButton6Click();
    void FlatButton7Click();
    void FlatButton2Click();
    void FlatButton1Click();
    void FlatButton5Click();
    void FlatButton3Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void N1Click();

    // The grid's fields in the order its visible columns show them.
    QStringList visibleFieldsInOrder() const;
    // Pastes spreadsheet text from the current cell, as the menu does.
    void pasteText(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    void beforePost();
    void postEditing();
    void updateStatus();
    QString codeAfter(qint64 number) const;  // the first free code from `number` on
    QString newCode() const;                 // a free code for a row without one
    void appendGenerated(const QString& code);
    bool settling_ = false;
    shell::AppContext& context_;
};
