/*
 * Loads a saved sales document into the window, locks and unlocks it, and keeps its total in step
 * with its lines. openDocument() locks first, fills the boxes and the line table from two queries,
 * then derives the total through MemTableEh1AfterPost(). Button1Click() and ToolButton8Click()
 * change editing_ and the enabled controls together. Rights are asked by number through right(),
 * and the handlers that add or delete lines ask again whatever the unlocking allowed.
 */
#include "platform/db/error.h"
#include "documents/product_picker.h"
#include "documents/saved_document.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/named_controls.h"
#include "products/stock_picker_logic.h"
#include "sales/sales_look_form.h"
#include "sales/sales_form_rules.h"
#include "sales/sales_look_logic.h"
#include "sales/sales_list_form.h"
#include "sales/sales_print.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"

namespace {

const char* const kCostColumns[] = {"jinjia", "lirunxiaoji", "junjiajinjia", "junjialirun"};

// The list this window was opened from may ask for no average costs.
bool averageCostsWanted() {
    const auto* list = qobject_cast<TSales_Manger*>(ui::FormRegistry::peek(QStringLiteral("TSales_Manger")));
    return !(list && list->hidesAverageCosts());
}

}  // namespace

bool TSales_Dan_Look::openDocument(const QString& number) {
    const QString connStr = context_.ConnStr;
    // The former document's lines go before anything is read, so a number that is not found leaves
    // an empty table, not old lines.
    MemTableEh1->emptyTable();
    setWindowTitle(QStringLiteral("读取中..."));
    Button1Click();
    db::Query header(connStr), rows(connStr);
    try {
        sales::openSavedHeader(header, number);
        if (header.recordCount() == 0) {
            setWindowTitle(QStringLiteral("查看销售单"));
            ui::showMessage(QStringLiteral("找不到销售单：") + number);
            return false;
        }
        const auto text = [&](const char* column) { return header.field(QString::fromUtf8(column)).asString(); };
        FlatPanel2->setText(text("单号"));
        // A stored value with a time is cut to its ten date characters: "2024-03-05 14:20:00" is
        // parsed as 2024-03-05.
        RzDateTimeEdit1->setDate(QDate::fromString(text("日期").left(10), Qt::ISODate));
        FlatComboBox1->setText(text("客户编号"));
        FlatComboBox3->setEditText(text("客户名称"));
        RzEdit1->setText(text("客户地址"));
        FlatDBEdit2->setText(text("联系方式"));
        RzEdit2->setText(text("客户联系人"));
        FlatComboBox2->setEditText(text("仓库"));
        RzComboBox2->setEditText(text("业务员"));
        // Must be set before MemTableEh1AfterPost() below, which takes the discount off the lines
        // to get the total.
        setDiscountAmount(header.field(QStringLiteral("优惠金额")).asNumber());
        FlatEdit7->setEditText(text("收款账户"));
        RzComboBox1->setEditText(text("附加说明"));
        edit1->setEditText(text("摘要"));
        RzComboBox4->setEditText(text("发运方式"));
        setPaid(header.field(QStringLiteral("已付金额")).asNumber());
        if (context_.PaidFromPayments) {
            RzNumericEdit3->setEnabled(false);
            // The recorded payments replace the header's paid amount just set. They are summed by
            // customer name and document number, so both boxes must already be filled.
            setPaid(sales::paymentSum(connStr, FlatComboBox3->currentText(), FlatPanel2->text()));
        }
        FlatEdit1->setText(text("运费"));
        RzComboBox3->setText(text("操作员"));
        JiaLabel->setText(text("价格类型"));
        text2->setText(text("客户支付"));
        customerPaid_ = header.field(QStringLiteral("客户支付")).asNumber();
        RzCheckBox1->setChecked(header.field(QStringLiteral("有效")).asBool());
        RzCheckBox2->setChecked(header.field(QStringLiteral("已清款")).asBool());
        sales::openSavedLines(rows, number, averageCostsWanted());
        sales::loadSavedLines(*MemTableEh1, rows);
    } catch (const db::DbError& e) {
        // The failure may come after some lines were added, and part of a document must not look
        // like the whole.
        MemTableEh1->emptyTable();
        setWindowTitle(QStringLiteral("查看销售单"));
        ui::showFailure(QStringLiteral("读取销售单失败。"), e.message());
        return false;
    } catch (const ui::MemTableError& e) {
        MemTableEh1->emptyTable();
        setWindowTitle(QStringLiteral("查看销售单"));
        ui::showFailure(QStringLiteral("读取销售单失败。"), QString::fromStdString(e.what()));
        return false;
    }
    // The total is derived from the lines just loaded; none is taken from the header.
    MemTableEh1AfterPost();
    ui::bringUp(this);
    applyRights();
    setWindowTitle(QStringLiteral("查看销售单"));
    if (JiaLabel->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("此销售单的价格类型为空，请注意往来客户编号是否正确。"));
        // The message took the focus, and closing it handed it back to the
        // list the document was opened from: the document comes to the front.
        ui::bringUp(this);
    }
    return true;
}

// What the operator may see and do follows whoever is logged in now.
void TSales_Dan_Look::applyRights() {
    const bool costs = right(3);
    for (const char* field : kCostColumns)
        DBGridEh1->setColumnHidden(MemTableEh1->fieldIndex(QString::fromUtf8(field)), !costs);
    const bool printing = right(39);
    ToolButton3->setEnabled(printing);
    N1->setEnabled(printing);
}

void TSales_Dan_Look::FormShow() {
    const shell::AppContext& c = context_;
    ADOQuery1.setConnectionString(c.ConnStr);
    DBGridEh1->setToolTip(c.NoHoverHelp ? QString() : QStringLiteral("蓝色列 表示 可以更改"));
    SearchKehu->setVisible(false);
    HintLabel->setVisible(false);
    applyRights();
    // Unchecked cast: the grid's model must be a ui::LineColumns.
    auto* columns = static_cast<ui::LineColumns*>(DBGridEh1->model());
    const std::pair<const char*, QString> captions[] = {
        {"danjia", c.DanjiaCaption},   {"pinming", c.PinmingCaption}, {"guige", c.GuigeCaption},
        {"SPbeizhu", c.BeizhuCaption}, {"huiyuanjia", c.HuiyuanjiaCaption}, {"yanse", c.YanseCaption},
        {"chima", c.ChimaCaption},     {"tiaoma", c.TiaomaCaption},   {"Beizhu2", c.Beizhu2Caption},
        {"pici", c.PiciCaption},       {"pinpai", c.PinpaiCaption}};
    for (const auto& [field, caption] : captions)
        if (!caption.isEmpty()) columns->captions.insert(MemTableEh1->fieldIndex(QString::fromUtf8(field)), caption);
    // The captions were put into the model's map from outside, so the view is told here to redraw
    // its titles.
    emit columns->headerDataChanged(Qt::Horizontal, 0, MemTableEh1->columnCount() - 1);
    if (c.HideColorSize)
        for (const char* field : {"yanse", "chima"})
            DBGridEh1->setColumnHidden(MemTableEh1->fieldIndex(QString::fromUtf8(field)), true);
    if (c.HideBatch) DBGridEh1->setColumnHidden(MemTableEh1->fieldIndex(QStringLiteral("pici")), true);
    ComboBox1->clear();
    ComboBox1->addItems(sales::salesTemplateNames());
    // Comes after addItems(), since a combo box that was empty selects its first item and takes
    // its text.
    ComboBox1->setEditText(c.SalesDocFile);
    fillLists();
}

void TSales_Dan_Look::fillLists() {
    const shell::LookupLists& lists = context_.lookups;
    ui::setItems(FlatComboBox2, lists.warehouses);
    ui::setItems(FlatEdit7, lists.accounts);
    ui::setItems(RzComboBox2, lists.staff);
    ui::setItems(RzComboBox1, lists.salesNotes);
    ui::setItems(edit1, lists.salesSummaries);
}

// Drops the lines and locks the window, so the next opening starts from the same state whether or
// not this document was being edited.
void TSales_Dan_Look::FormClose() {
    SearchKehu->setVisible(false);
    HintLabel->setVisible(false);
    ToolButton8->setEnabled(true);
    MemTableEh1->emptyTable();
    Button1Click();
}

void TSales_Dan_Look::RzBitBtn2Click() { close(); }

// Editing ends: nothing of the document can be changed until "编  辑".
void TSales_Dan_Look::Button1Click() {
    // ToolButton5Click() goes by this flag and the controls by setEditable(), so the two must
    // change together.
    editing_ = false;
    setEditable(false);
    SearchKehu->setVisible(false);
    RzComboBox3->setEnabled(false);
}

void TSales_Dan_Look::setEditable(bool on) {
    DBGridEh1->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    // The customer code box is not in this list: it follows the name through FlatComboBox3Exit().
    for (QWidget* w : std::initializer_list<QWidget*>{RzDateTimeEdit1, FlatComboBox3, RzEdit1, FlatDBEdit2, RzEdit2,
                                                      RzNumericEdit4, RzNumericEdit3, RzComboBox2, FlatComboBox2,
                                                      ToolButton5, DBNumberEditEh2, RzComboBox1, FlatEdit7, edit1,
                                                      FlatEdit1, FlatButton2, ToolButton9})
        w->setEnabled(on);
}

void TSales_Dan_Look::ToolButton8Click() {
    if (!right(23)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    editing_ = true;
    setEditable(true);
    // setEditable() has just enabled the warehouse box with the others, so right 38 has to be
    // applied after it.
    FlatComboBox2->setEnabled(right(38));
    const QString name = FlatComboBox3->currentText();
    try {
        // Offers the first fifty by ID; rows whose 客户类型 is null fail the comparison too. Another
        // name can still be typed, as FlatComboBox3Exit() searches without that limit.
        const QStringList names = db::Query::firstColumn(
            context_.ConnStr,
            QStringLiteral("select 客户名称 from 客户表 where 客户类型<>'供应商' order by ID limit 50"));
        // Cleared only after the query succeeded, so a failed read keeps the old choices and
        // editing goes on.
        FlatComboBox3->clear();
        FlatComboBox3->addItems(names);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("customer names not read: ") + e.message());
    }
    // Clearing and refilling replaced the text in the box; without this the first name offered
    // would stand as the document's customer.
    FlatComboBox3->setEditText(name);
}

void TSales_Dan_Look::FlatComboBox3Exit() {
    db::Query q(context_.ConnStr);
    try {
        // The whole name is compared; of several customers with the same name the lowest ID is
        // taken.
        q.setSql(QStringLiteral("select 客户编号,客户地址,联系方式,联系人,价格类型 from 客户表 where 客户名称=:name "
                                "order by ID limit 1"));
        q.bind(QStringLiteral("name"), FlatComboBox3->currentText());
        q.open();
    } catch (const db::DbError& e) {
        ui::showFailure(QStringLiteral("查询客户失败。"), e.message());
        return;
    }
    if (q.recordCount() == 0) {
        ui::showMessage(QStringLiteral("查不到这个客户名称，请更改。"));
        FlatComboBox3->setFocus();
        return;
    }
    // The customer's present details replace those saved with the document, even when the name
    // itself did not change.
    FlatComboBox1->setText(q.field(QStringLiteral("客户编号")).asString());
    RzEdit1->setText(q.field(QStringLiteral("客户地址")).asString());
    FlatDBEdit2->setText(q.field(QStringLiteral("联系方式")).asString());
    RzEdit2->setText(q.field(QStringLiteral("联系人")).asString());
    JiaLabel->setText(q.field(QStringLiteral("价格类型")).asString());
}

// Walking the list the window was opened from.
void TSales_Dan_Look::ToolButton1Click() {
    // Without a neighbour in that direction nothing happens. openDocument() reloads and locks, so
    // a step through the list ends any editing.
    if (const auto number = documents::neighbourNumber(numbers_, FlatPanel2->text(), -1)) openDocument(*number);
}

void TSales_Dan_Look::ToolButton2Click() {
    if (const auto number = documents::neighbourNumber(numbers_, FlatPanel2->text(), 1)) openDocument(*number);
}

// The lines are ordered where they are, so edits not yet saved stay.
void TSales_Dan_Look::sortLines(const QString& field) {
    MemTableEh1->sortBy(field);
}

void TSales_Dan_Look::ToolButton5Click() {
    if (!right(23)) {
        ui::showMessage(QStringLiteral("您没有23权限!"));
        return;
    }
    if (!editing_) {
        ui::showMessage(QStringLiteral("请先点击[编辑]按钮。"));
        return;
    }
    // The warehouse is passed as a function, so each call gives the box's choice at that moment,
    // not the one at opening.
    TSales_SelectPro* picker = documents::pickerFor(
        QStringLiteral("查看销售单"), MemTableEh1,
        {.window = this, .warehouse = [this] { return FlatComboBox2->currentText(); }});
    if (!picker) return;
    ui::bringUp(picker);
}

void TSales_Dan_Look::ToolButton9Click() {
    if (!right(23)) {
        ui::showMessage(QStringLiteral("您没有23权限!"));
        return;
    }
    MemTableEh1->post();
    if (!MemTableEh1->isEmpty()) MemTableEh1->deleteRecord();
}

void TSales_Dan_Look::ToolButton6Click() {
    if (!right(35)) {
        ui::showMessage(QStringLiteral("没有35号权限"));
        return;
    }
    // Order matters: post() puts an unfinished line into the table, RzNumericEdit4Change() then
    // brings total_ up to date, and the message is worked out from both.
    MemTableEh1->post();
    RzNumericEdit4Change();
    ui::showMessage(sales::referenceProfitMessage(*MemTableEh1, total_));
}

void TSales_Dan_Look::N1Click() {
    shell::ExportDBGrid(DBGridEh1, QStringLiteral("销售单"));
}

// Sums the subtotals for the footer and the total's tool tip. The total itself comes from
// amountAtPrices() in deriveTotal(), so the two can differ.
QString TSales_Dan_Look::lineSumText() const {
    return money::formatCurrency(MemTableEh1->sum(QStringLiteral("xiaoji")));
}

// Every posted line makes the total the lines less the discount, a
// negative discount (a rounded return's) included.
void TSales_Dan_Look::MemTableEh1AfterPost() {
    FooterLabel->setText(QStringLiteral("合计：  数量 %1    小计 %2")
                             .arg(db::Field(MemTableEh1->sum(QStringLiteral("shuliang"))).asString(), lineSumText()));
    deriveTotal();
}

// The lines count at their prices, as the books, the list and the reports
// count them: shown subtotals rounded to one decimal would miss what the
// document was sold for by the rounding, which its discount amount holds.
void TSales_Dan_Look::deriveTotal() {
    DBNumberEditEh2->setToolTip(lineSumText());
    // A line of 3 at 1.11 counts 3.33 even where its subtotal shows 3.3; with a discount of 0.03
    // the total is 3.30. A negative discount adds: lines of 100 with a discount of -0.5 give
    // 100.50.
    setTotal(money::currency(sales::amountAtPrices(*MemTableEh1) - discountAmount()));
}

// A discount typed (or a total typed) derives the total only while the
// discount is not negative; otherwise the total stays as it was.
void TSales_Dan_Look::RzNumericEdit4Change() {
    // Setting total_ to itself still matters, since setTotal() also writes the box and so replaces
    // a total typed there. MemTableEh1AfterPost() calls deriveTotal() directly, so a posted line
    // moves the total under a negative discount too.
    if (discountAmount() < 0) setTotal(total_);
    else deriveTotal();
}
