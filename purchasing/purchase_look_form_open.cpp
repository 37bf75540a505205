/*
 * Loads a saved purchase document into the window, locks and unlocks it, keeps its total in step
 * with its lines and writes the edits back. openDocument() fills the header boxes and line table
 * and leaves them locked; ToolButton8Click() sets editing_ and opens them; FlatButton2Click()
 * checks, confirms, saves, locks and closes. The footer and the total are worked out from
 * MemTableEh1, not read from the header. A save also sends loadedPaid_, set at opening, and
 * pricesChanged_, reset at unlocking, so it relies on both steps having run first.
 */
#include "platform/ui/amount_box.h"
#include "documents/saved_document.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/ui/column_layout.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/named_controls.h"
#include "purchasing/purchase_look_form.h"
#include "purchasing/purchase_look_logic.h"
#include "purchasing/purchase_look_save.h"
#include "purchasing/purchase_print.h"
#include "purchasing/purchase_select_product.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"

namespace {

// The key under which FormShow() restores and FormClose() saves the column layout; both must use
// the same one.
const QString kPurchaseLookLayout = QStringLiteral("jinhuo3");
const QString kTitle = QStringLiteral("查看进货单");

// Costs and subtotals are shown only to an operator with the cost right.
const char* const kCostColumns[] = {"scjinjia", "jinjia", "shijia", "xiaoji", "junjia"};

}  // namespace

bool TJinHuoDan_Look::openDocument(const QString& number) {
    // The question is asked only while the window is visible; edits left in a hidden window are
    // dropped without it. An answer other than Yes keeps the edits and returns before anything is
    // touched.
    if (editing_ && isVisible() &&
        ui::ask(QStringLiteral("进货单") + FlatPanel2->text() + QStringLiteral("的修改还没有保存，放弃修改吗？")) !=
            ui::Answer::Yes)
        return false;
    const QString connStr = context_.ConnStr;
    // The old lines go and the window is locked before the read starts, so a failed read ends with
    // an empty list and editing_ false.
    MemTableEh1->emptyTable();
    Button1Click();
    db::Query header(connStr);
    try {
        purchasing::openSavedPurchaseHeader(header, number);
        if (header.recordCount() == 0) {
            ui::showMessage(QStringLiteral("找不到进货单：") + number);
            return false;
        }
        // The column names are narrow literals with Chinese characters, so they are decoded
        // explicitly as UTF-8.
        const auto text = [&](const char* column) { return header.field(QString::fromUtf8(column)).asString(); };
        const auto amount = [&](const char* column) { return header.field(QString::fromUtf8(column)).asNumber(); };
        FlatComboBox1->setText(text("商号"));
        FlatComboBox3->setEditText(text("商名"));
        RzComboBox1->setText(text("供应商地址"));
        FlatDBEdit2->setText(text("供应商联系方式"));
        RzEdit1->setText(text("供应商联系人"));
        // setEditText() shows the saved name even when the drop-down list does not contain it.
        FlatComboBox5->setEditText(text("采购员"));
        FlatComboBox2->setEditText(text("仓库"));
        // Only the first ten characters are parsed, the yyyy-MM-dd part: "2024-03-05 14:20:00"
        // gives 2024-03-05 and the time is dropped.
        RzDateTimeEdit1->setDate(QDate::fromString(text("日期").left(10), Qt::ISODate));
        FlatPanel2->setText(text("单号"));
        FlatPanel2->setToolTip(text("单号"));
        Label8->setEditText(text("附加说明"));
        edit1->setEditText(text("摘要"));
        FlatEdit7->setEditText(text("付款账户"));
        // The header's own paid amount is kept apart from the box, because the save sends both.
        // With a header amount of 100 and supplier payments that sum to 120, PaidFromPayments
        // makes the box show 120 while loadedPaid_ stays 100.
        loadedPaid_ = amount("已付金额");
        paid_->setValue(loadedPaid_);
        discount_->setValue(amount("优惠金额"));
        if (context_.PaidFromPayments) {
            RzNumericEdit3->setEnabled(false);
            // The payments are looked up by the supplier name and number shown in the boxes, so
            // both must be filled before this line.
            paid_->setValue(purchasing::supplierPaymentSum(connStr, FlatComboBox3->currentText(), FlatPanel2->text()));
        }
        freight_->setValue(amount("运费"));
        RzComboBox2->setText(text("操作员"));
        RzCheckBox1->setChecked(header.field(QStringLiteral("有效")).asBool());
        purchasing::loadSavedPurchaseLines(connStr, *MemTableEh1, number);
    } catch (const db::DbError& e) {
        // Lines that were loaded before the failure are removed, so that a partly read document is
        // not shown as a whole one.
        MemTableEh1->emptyTable();
        ui::showFailure(QStringLiteral("读取进货单失败。"), e.message());
        return false;
    } catch (const ui::MemTableError& e) {
        MemTableEh1->emptyTable();
        ui::showFailure(QStringLiteral("读取进货单失败。"), QString::fromStdString(e.what()));
        return false;
    }
    // Works out the footer and the total from the loaded lines. It must follow both the lines and
    // the discount: lines of 120 and 80 with a discount of 15 give a total of 185.
    MemTableEh1AfterPost();
    ui::bringUp(this);
    applyRights();
    return true;
}

// What the operator may see and do follows whoever is logged in now.
void TJinHuoDan_Look::applyRights() {
    // Right 3 decides here whether costs are visible; the same right is needed to unlock and to
    // save the document.
    const bool costs = right(3);
    for (const char* field : kCostColumns)
        DBGridEh1->setColumnHidden(MemTableEh1->fieldIndex(QString::fromUtf8(field)), !costs);
    ToolButton3->setEnabled(right(15));
    EXCEL1->setEnabled(right(15));
    FlatComboBox2->setEnabled(editing_ && right(13));
}

// Prepares the window for display. The order matters for the columns: the operator's saved layout
// is restored first, then the settings and rights hide columns on top of it, so a stored layout
// cannot bring back a column that must stay hidden.
void TJinHuoDan_Look::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    DBGridEh1->setToolTip(context_.NoHoverHelp
                              ? QString()
                              : QStringLiteral("提示：这里是本次进货的商品列表，软件将按照这里的内容登记进货，蓝色的列表示可以"
                                               "直接编辑，请点上面的[选择商品]按钮来添加进货内容。"));
    SearchKehu->setVisible(false);
    ui::restoreColumnLayout(DBGridEh1, kPurchaseLookLayout, fieldNames());
    // The cast is unchecked: the grid's model has to be a ui::LineColumns.
    auto* columns = static_cast<ui::LineColumns*>(DBGridEh1->model());
    const shell::AppContext& c = context_;
    // The list runs in pairs, field name and then caption. Captions taken from the context are
    // configurable; the others are fixed.
    columns->setCaptions({"Xuhao", "序号", "商品编号", "商品编号", "leibie", "商品类别", "pinming", c.PinmingCaption,
                          "guige", c.GuigeCaption, "danwei", "单位", "tiaoma", c.TiaomaCaption, "yanse",
                          c.YanseCaption, "chima", c.ChimaCaption, "pici", c.PiciCaption, "scjinjia", "上次进价",
                          "jinjia", "进货原价", "shijia", "进货实价", "shuliang", "数量", "xiaoji", "进价小计",
                          "danjia", c.DanjiaCaption, "pifajia", c.PifajiaCaption, "huiyuanjia",
                          c.HuiyuanjiaCaption, "SPbeizhu", c.BeizhuCaption, "beizhu", "备注行", "Beizhu2",
                          c.Beizhu2Caption, "pinpai", c.PinpaiCaption, "junjia", "进货均价", "kcshuliang",
                          "库存数", "fzshuliang", "辅助数量", "fandian", "返点", "c1", c.Zidingyi1Caption, "c2",
                          c.Zidingyi2Caption, "c3", c.Zidingyi3Caption, "cangku", "仓库"});
    if (context_.HideColorSize)
        for (const char* field : {"yanse", "chima"})
            DBGridEh1->setColumnHidden(MemTableEh1->fieldIndex(QString::fromUtf8(field)), true);
    if (context_.HideBatch) DBGridEh1->setColumnHidden(MemTableEh1->fieldIndex(QStringLiteral("pici")), true);
    applyRights();
    ComboBox1->clear();
    ComboBox1->addItems(purchasing::purchaseTemplateNames());
    ComboBox1->model()->sort(0);
    // The index is looked up after sorting, since sorting moves the entries. A configured template
    // that is not in the list gives -1, which leaves nothing selected.
    ComboBox1->setCurrentIndex(ComboBox1->findText(context_.PurchaseDocFile));
    fillLists();
}

// Fills the drop-downs from the lookup lists held in the context. Supplier names are not among
// them; they are read from the database when editing starts.
void TJinHuoDan_Look::fillLists() {
    const shell::LookupLists& lists = context_.lookups;
    ui::setItems(FlatComboBox2, lists.warehouses);
    ui::setItems(FlatEdit7, lists.accounts);
    ui::setItems(FlatComboBox5, lists.staff);
    ui::setItems(Label8, lists.purchaseNotes);
    ui::setItems(edit1, lists.purchaseSummaries);
    FujiaLabel->setText(context_.FujiaCaption + QStringLiteral("："));
}

// Stores the column layout, closes the payment query and locks the window, so that editing_ does
// not stay set on a closed window.
void TJinHuoDan_Look::FormClose() {
    ToolButton8->setEnabled(true);
    ui::saveColumnLayout(DBGridEh1, kPurchaseLookLayout, fieldNames());
    SearchKehu->setVisible(false);
    ADOQuery1.close();
    Button1Click();
}

// Cancelling writes nothing and does not put the old values back; the next openDocument() reads
// the document again.
void TJinHuoDan_Look::FlatButton1Click() { close(); }

// Editing ends: nothing of the document can be changed until "编  辑".
void TJinHuoDan_Look::Button1Click() {
    editing_ = false;
    setEditable(false);
    SearchKehu->setVisible(false);
}

void TJinHuoDan_Look::setEditable(bool on) {
    // With no edit triggers the operator can still select cells, but no editor opens.
    DBGridEh1->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    // The widgets are of different classes, so the list's element type is spelled out as QWidget*;
    // it could not be deduced from them.
    for (QWidget* w : std::initializer_list<QWidget*>{RzDateTimeEdit1, FlatComboBox3, RzComboBox1, FlatDBEdit2,
                                                      RzEdit1, FlatComboBox5, FlatComboBox2, ToolButton5,
                                                      DBNumberEditEh2, RzNumericEdit3, Label8, edit1, FlatEdit1,
                                                      FlatButton2, ToolButton10})
        w->setEnabled(on);
    // The account and the operator who entered the document never change here.
    FlatEdit7->setEnabled(false);
    RzComboBox2->setEnabled(false);
}

void TJinHuoDan_Look::ToolButton8Click() {
    if (!right(3)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    editing_ = true;
    // Price changes are counted from this unlocking on; the flag goes to the save with the
    // options.
    pricesChanged_ = false;
    setEditable(true);
    // Changing the warehouse moves the document's stock: it keeps its own right.
    FlatComboBox2->setEnabled(right(13));
    // The name is kept aside because clear() empties the edit text and addItems() then puts the
    // first supplier in it. Without restoring it, the document would silently show another
    // supplier.
    const QString name = FlatComboBox3->currentText();
    try {
        // The names are read before the old list is cleared, so a failed read leaves the list as
        // it was. It is only logged, because a name can still be typed.
        const QStringList names = purchasing::supplierNames(context_.ConnStr);
        FlatComboBox3->clear();
        FlatComboBox3->addItems(names);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("supplier names not read: ") + e.message());
    }
    FlatComboBox3->setEditText(name);
}

// A name that is no supplier's is said at once; the save refuses it.
void TJinHuoDan_Look::FlatComboBox3Exit() {
    std::optional<purchasing::SupplierRow> supplier;
    try {
        // A match replaces the code, address, phone and contact, including details typed by hand.
        // With no match or a failed query the four boxes keep their contents; the save looks the
        // supplier up again for itself.
        supplier = purchasing::findSupplier(context_.ConnStr, FlatComboBox3->currentText());
    } catch (const db::DbError& e) {
        ui::showFailure(QStringLiteral("查询供应商失败。"), e.message());
        return;
    }
    if (!supplier) {
        ui::showMessage(QStringLiteral("查不到这个供应商，请更改。"));
        return;
    }
    FlatComboBox1->setText(supplier->code);
    RzComboBox1->setText(supplier->address);
    FlatDBEdit2->setText(supplier->phone);
    RzEdit1->setText(supplier->contact);
}

// Walking the list the window was opened from.
void TJinHuoDan_Look::ToolButton1Click() {
    // Without a neighbour in the list nothing happens. Otherwise openDocument() does the work,
    // including the question about unsaved edits.
    if (const auto number = documents::neighbourNumber(numbers_, FlatPanel2->text(), -1)) openDocument(*number);
}

void TJinHuoDan_Look::ToolButton2Click() {
    if (const auto number = documents::neighbourNumber(numbers_, FlatPanel2->text(), 1)) openDocument(*number);
}

void TJinHuoDan_Look::ToolButton5Click() {
    if (!editing_) return;
    // The picker is a window found by name in the registry. It is told which window called it and
    // which table should receive the products; if it is not registered, the click does nothing.
    auto* picker =
        qobject_cast<TJinhuo_SelectProduct*>(ui::FormRegistry::find(QStringLiteral("TJinhuo_SelectProduct")));
    if (!picker) return;
    ui::bringUp(picker);
    picker->setCaller({.window = this});
    picker->setTargetTable(MemTableEh1);
}

void TJinHuoDan_Look::ToolButton10Click() {
    if (!editing_ || MemTableEh1->isEmpty()) return;
    // An edit still pending on the line is given up before the line is deleted.
    MemTableEh1->cancel();
    MemTableEh1->deleteRecord();
}

void TJinHuoDan_Look::EXCEL1Click() {
    if (!right(15)) return;
    shell::ExportDBGrid(DBGridEh1, QStringLiteral("进货单") + FlatPanel2->text());
}

void TJinHuoDan_Look::MemTableEh1AfterPost() {
    // The subtotal sum appears in the footer only with right 3; without it that place stays blank,
    // while the quantity is still shown.
    const QString sum = money::formatCurrency(MemTableEh1->sum(QStringLiteral("xiaoji")));
    FooterLabel->setText(QStringLiteral("合计：  数量 %1    进价小计 %2")
                             .arg(db::Field(MemTableEh1->sum(QStringLiteral("shuliang"))).asString(),
                                  right(3) ? sum : QString()));
    RzNumericEdit1Change();
}

// The total is always the line sum less the discount; a negative discount
// leaves it as it was.
void TJinHuoDan_Look::RzNumericEdit1Change() {
    // Runs after a line is posted as well as for the discount. A negative value returns before the
    // tooltip and the total are touched.
    const double discount = discount_->value();
    if (discount < 0) return;
    const double sum = money::currency(MemTableEh1->sum(QStringLiteral("xiaoji")));
    DBNumberEditEh2->setToolTip(db::Field(sum).asString());
    total_->setValue(sum - discount);
}

void TJinHuoDan_Look::FlatButton2Click() {
    // The save changes a document whoever unlocked the window.
    if (!editing_) return;
    if (!right(3)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    // A line still in edit belongs to the document, and so to its total.
    try {
        // Posting can throw when the line holds bad data; the save then stops with the window
        // still unlocked, so the line can be corrected.
        MemTableEh1->post();
    } catch (const ui::MemTableError& e) {
        ui::showFailure(QStringLiteral("商品列表中有不正确的数据，请改正。"), QString::fromStdString(e.what()));
        return;
    }
    // The total has to take in the line just posted before the typed amounts are accepted and the
    // confirmation shows it.
    MemTableEh1AfterPost();
    if (!acceptTypedAmounts()) return;
    // The code is the supplier's of the name shown, never one left from
    // another name.
    std::optional<purchasing::SupplierRow> supplier;
    try {
        supplier = purchasing::findSupplier(context_.ConnStr, FlatComboBox3->currentText());
    } catch (const db::DbError& e) {
        ui::showFailure(QStringLiteral("查询供应商失败。"), e.message());
        return;
    }
    if (!supplier) {
        ui::showMessage(QStringLiteral("查不到这个供应商，请更改。"));
        FlatComboBox3->setFocus();
        return;
    }
    FlatComboBox1->setText(supplier->code);
    // The last question before the database is written; cancelling leaves the window unlocked with
    // its edits.
    if (ui::ask(QStringLiteral("本次总额为：") + DBNumberEditEh2->text() + QStringLiteral(" ,确认修改吗？"),
                ui::Buttons::OkCancel) == ui::Answer::Cancel)
        return;

    purchasing::EditedPurchaseHeader h;
    h.number = FlatPanel2->text();
    h.date = RzDateTimeEdit1->date().toString(Qt::ISODate);
    h.supplierName = FlatComboBox3->currentText();
    h.supplierCode = supplier->code;
    h.address = RzComboBox1->text();
    h.phone = FlatDBEdit2->text();
    h.contact = RzEdit1->text();
    h.warehouse = FlatComboBox2->currentText();
    h.purchaser = FlatComboBox5->currentText();
    h.account = FlatEdit7->currentText();
    h.note = Label8->currentText();
    h.summary = edit1->currentText();
    h.freight = freight_->value();
    h.discountAmount = discount_->value();
    h.paid = paid_->value();
    // The paid amount as read at opening goes along with the new one, so that a change made
    // elsewhere in the meantime can be reported as PaidChanged.
    h.loadedPaid = loadedPaid_;
    h.total = total_->value();
    h.posted = RzCheckBox1->isChecked();
    const purchasing::EditedSaveOptions options{pricesChanged_, context_.PurchaseKeepPrices, context_.DefaultWarehouse,
                                                context_.CurUserName};
    documents::EditResult result;
    try {
        result = purchasing::saveEditedPurchaseDocument(context_.ConnStr, h, *MemTableEh1, options);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存修改失败，进货单没有改变。")), e.message());
        return;
    }
    // Neither this result nor PaidChanged closes or locks the window; the operator's edits stay on
    // screen.
    if (result == documents::EditResult::DocumentGone) {
        ui::showMessage(QStringLiteral("此进货单已不存在，修改没有保存。"));
        return;
    }
    if (result == documents::EditResult::PaidChanged) {
        ui::showMessage(QStringLiteral("此进货单的已付金额已被其他操作改变，修改没有保存，请重新打开此进货单再修改。"));
        return;
    }
    // The log entry is written only once the save has succeeded.
    context_.AddLog(QStringLiteral("修改进货单，单号：") + h.number);
    ui::showMessage(QStringLiteral("修改进货单成功，请稍候3-5秒再刷新查看"));
    Button1Click();
    close();
}
