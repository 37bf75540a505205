/*
 * Drives the entry window of a new sales document: pick lists, document number, customer choice
 * and money boxes. connectHandlers creates number_ and must run before FormShow, which reserves
 * through it. A customer is chosen in two steps, a search that fills ADOQuery1 and a row pick that
 * copies its fields into the boxes, after which the query is closed. A changed line leads to
 * MemTableEh1AfterPost, which works out the total from the rules, while a typed discount amount or
 * total has its own handler. The handlers share total_, balance_ and customerHandedOver_, and
 * ToolButton2Click brings the window back to a blank document.
 */
#include "partners/partner_add_form.h"
#include "partners/partner_balance.h"
#include "partners/partner_entries.h"
#include "documents/customer_search.h"
#include "documents/line_commands.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/amount_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/model_watch.h"
#include "platform/ui/named_controls.h"
#include "products/purchase_lines_entry.h"
#include "sales/sales_document_form.h"
#include "sales/sales_form_rules.h"
#include "sales/sales_print.h"
#include "shell/app_context.h"
#include "shell/balloon.h"
#include "shell/document_grid.h"
#include "shell/document_money.h"
#include "shell/number_draws.h"
#include "shell/lookup_lists.h"
#include "shell/reserved_number.h"

namespace {

// The reservation made in connectHandlers and the clearing in releaseUnsavedReservation both take
// this table and marker, so the two must go on naming the same pair.
const QString kHeaderTable = QStringLiteral("销售记录表");
const QString kMarker = QStringLiteral("运费");
// FormShow restores the grids under these names and FormClose saves them there. A changed name
// would leave the layouts operators have already saved unread.
const QString kLinesLayout = QStringLiteral("Dingdan3");
const QString kCustomersLayout = QStringLiteral("Dingdankehu");

// An operator without the cost right never sees what goods cost.
shell::CostColumns costColumns() { return {{QStringLiteral("jinjia"), QStringLiteral("jinjiaxiaoji")}, {}}; }

using ui::setItems;

// An empty box gives an empty text, so ToolButton2Click clears the note or summary instead of
// reading an entry that does not exist.
QString firstItem(const QComboBox* box) { return box->count() > 0 ? box->itemText(0) : QString(); }

}  // namespace

// Run this once. Qt keeps duplicate connections, so a second run would make one click act twice,
// and number_ would point to a second reservation object.
void TSales_Dan::connectHandlers() {
    connect(SpeedButton1, &QPushButton::clicked, this, &TSales_Dan::SpeedButton1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TSales_Dan::FlatButton1Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TSales_Dan::FlatButton3Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TSales_Dan::FlatButton4Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TSales_Dan::FlatButton5Click);
    connect(FlatButton8, &QPushButton::clicked, this, &TSales_Dan::FlatButton8Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TSales_Dan::ToolButton2Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TSales_Dan::ToolButton6Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TSales_Dan::ToolButton5Click);
    connect(ToolButton1, &QToolButton::clicked, this, &TSales_Dan::ToolButton1Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TSales_Dan::ToolButton9Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TSales_Dan::ToolButton8Click);
    connect(ToolButton3, &QToolButton::clicked, this, [this] { printDocument(QStringLiteral("打印")); });
    connect(N3, &QAction::triggered, this, [this] { printDocument(QStringLiteral("打印")); });
    connect(N4, &QAction::triggered, this, [this] { printDocument(QStringLiteral("预览")); });
    connect(N12, &QAction::triggered, this, [this] { printDocument(QStringLiteral("预览")); });
    connect(N18, &QAction::triggered, this, &TSales_Dan::N18Click);
    connect(N21, &QAction::triggered, this, &TSales_Dan::N21Click);
    connect(N5, &QAction::triggered, this, &TSales_Dan::N5Click);
    connect(N7, &QAction::triggered, this, &TSales_Dan::N7Click);
    connect(N8, &QAction::triggered, this, &TSales_Dan::N8Click);
    connect(N1, &QAction::triggered, this, &TSales_Dan::N1Click);
    connect(N9, &QAction::triggered, this, &TSales_Dan::ToolButton5Click);
    connect(N10, &QAction::triggered, this,
            [this] { documents::askSpreadSubtotal([this](double subtotal) { return rules_->spreadSubtotal(subtotal); }); });
    connect(N11, &QAction::triggered, this, [this] { rules_->quantitiesFromFirst(); });
    connect(N13, &QAction::triggered, this, [this] { rules_->useListedLastPrices(); });
    connect(N14, &QAction::triggered, this, [this] { rules_->roundPrices(); });
    connect(N15, &QAction::triggered, this, [this] { rules_->listPriceToTier(sales::Tier::Member); });
    connect(N16, &QAction::triggered, this, [this] { rules_->listPriceToTier(sales::Tier::Wholesale); });
    connect(N17, &QAction::triggered, this, [this] { rules_->currentUsesListPrice(); });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TSales_Dan::ToolButton6Click);

    connect(CustomerButton, &QPushButton::clicked, this, &TSales_Dan::RzButtonEdit1ButtonClick);
    connect(RzButtonEdit1, &QLineEdit::returnPressed, this, &TSales_Dan::RzButtonEdit1ButtonClick);
    // A customer name written in any way no longer belongs to the code
    // chosen before; a hand-over writes the code after the name.
    connect(RzButtonEdit1, &QLineEdit::textChanged, Label9, [this] { Label9->clear(); });
    // activated comes only from the operator's choice, so rebuilding the area box in fillLists
    // starts no search.
    connect(RzComboBox5, &QComboBox::activated, this, &TSales_Dan::RzButtonEdit1ButtonClick);
    connect(FlatButton6, &QPushButton::clicked, this, &TSales_Dan::FlatButton6Click);
    connect(FlatComboBox2, &QComboBox::activated, this, &TSales_Dan::FlatComboBox2Change);
    connect(FlatButton7, &QPushButton::clicked, this, &TSales_Dan::RzButtonEdit1ButtonClick);
    // Emptying the name first makes the search run without a name, with the chosen area as the
    // filter that is left.
    connect(FlatButton9, &QPushButton::clicked, this, [this] {
        RzButtonEdit1->clear();
        RzButtonEdit1ButtonClick();
    });
    connect(FlatButton2, &QPushButton::clicked, this, &TSales_Dan::FlatButton2Click);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TSales_Dan::DBGridEh2DblClick);
    connect(FlatEdit4, &QLineEdit::returnPressed, this, &TSales_Dan::dozhekou);
    discountAmount_->onChange = [this] { RzNumericEdit2Change(); };
    // textEdited reports typing but not setText. The handler writes the total itself through
    // setTotal, and with textChanged that could call it again.
    connect(RzNumericEdit1, &QLineEdit::textEdited, this, &TSales_Dan::RzNumericEdit1Change);
    number_ = new shell::ReservedNumber(context_, RzEdit1, RzDateTimeEdit1, {kHeaderTable, kMarker});
    ui::onContentChanged(MemTableEh1, this, [this] { MemTableEh1AfterPost(); });
    for (QWidget* box : std::initializer_list<QWidget*>{RzNumericEdit2, FlatEdit4, RzComboBox1, text2, RzButtonEdit2,
                                                        DBGridEh1})
        box->installEventFilter(this);
}

bool TSales_Dan::right(int position) const {
    return context_.hasRight(position);
}

// Right 3 decides about cost here just as it does for the cost columns in FormShow and FormClose,
// so prices and grid follow one right.
sales::PricingSettings TSales_Dan::pricing() const {
    return sales::pricingOf(context_, right(3));
}

shell::Numbering TSales_Dan::numbering() const {
    return shell::numberingFor(context_.ConnStr, context_, context_.CurUserName, context_.CurUserEmpNo);
}

// The lists read from the database fail one at a time: a list that cannot be read is logged and
// left empty, and the window still opens with the others. The remaining lists come from the
// lookups the context already holds.
void TSales_Dan::fillLists() {
    const QString connStr = context_.ConnStr;
    const auto dropdown = [&](const char* list) {
        try {
            return shell::dropdownValues(connStr, QString::fromUtf8(list));
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("sales document list not read: ") + e.message());
            return QStringList();
        }
    };
    // The entry for the whole range of areas is added before the read ones, so the search has an
    // area text to pass on even when the area list could not be read.
    RzComboBox5->clear();
    RzComboBox5->addItem(QStringLiteral("全部区域"));
    RzComboBox5->addItems(dropdown("客户区域"));
    const shell::LookupLists& lists = context_.lookups;
    setItems(FlatComboBox2, lists.warehouses);
    FlatComboBox2->setEditText(context_.DefaultWarehouse);
    setItems(FlatComboBox5, lists.staff, context_.CurUserName);
    setItems(FlatComboBox6, lists.accounts, lists.accounts.value(0));
    setItems(FlatComboBox4, lists.salesNotes);
    setItems(edit1, lists.salesSummaries, lists.salesSummaries.value(0));
    const QStringList shipping = dropdown("发运方式");
    RzComboBox1->clear();
    RzComboBox1->addItems(shipping);
    // value(0) of an empty list is an empty string, so a failed read leaves the shipping box blank
    // and needs no test here.
    RzComboBox1->setEditText(shipping.value(0));
    ComboBox1->clear();
    ComboBox1->addItems(sales::salesTemplateNames());
    ComboBox1->model()->sort(0);
    ComboBox1->setEditText(context_.SalesDocFile);
    remarkChoices_ = dropdown("销售单备注行");
    // The unit, name and category choices are read only when those columns can be edited. If the
    // read throws, the three members keep what they held before, because they are assigned after
    // the call has returned.
    const bool productColumns = shell::productColumnsEditable();
    setEditableColumns(productColumns);
    if (productColumns) {
        try {
            const shell::ProductColumnChoices c = shell::productColumnChoices(connStr);
            unitChoices_ = c.units;
            nameChoices_ = c.names;
            categoryChoices_ = c.categories;
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("product column lists not read: ") + e.message());
        }
    }
}

// Takes rights, captions and settings from the context anew at each call, sets the date to today
// and reserves a number. Lines and customer are not cleared here; that is the work of
// ToolButton2Click.
void TSales_Dan::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    RzEdit1->setReadOnly(false);
    DBGridEh1->setToolTip(context_.NoHoverHelp ? QString() : QStringLiteral("蓝色列 表示 可以更改"));
    // Right 26 covers preview as well as printing. SpeedButton1Click asks for the same right
    // before it prints on saving.
    const bool printing = right(26);
    for (QAction* a : {N3, N4, N12, N1}) a->setEnabled(printing);
    ToolButton3->setEnabled(printing);
    N18->setEnabled(true);
    N21->setEnabled(true);
    // A document that already names a customer keeps that customer's price type. Without a name it
    // starts from the caption of the list price.
    if (RzButtonEdit1->text().trimmed().isEmpty()) JiaLabel->setText(context_.DanjiaCaption);
    FlatButton3->setText(QStringLiteral("使用") + context_.DanjiaCaption + QStringLiteral("(F2)"));
    FlatButton4->setText(QStringLiteral("使用") + context_.PifajiaCaption + QStringLiteral("(F3)"));
    FlatButton5->setText(QStringLiteral("使用") + context_.HuiyuanjiaCaption + QStringLiteral("(F4)"));
    const shell::AppContext& c = context_;
    // The entries run in pairs, field name and then caption. One added or removed alone would
    // shift the pairs behind it and give columns the wrong captions.
    setColumnCaptions({"cangku", "仓库", "商品编号", "商品编号", "pinming", c.PinmingCaption, "Xuhao", "序号",
                       "guige", c.GuigeCaption, "danwei", "单位", "yanse", c.YanseCaption, "tiaoma",
                       c.TiaomaCaption, "pici", c.PiciCaption, "chima", c.ChimaCaption, "scdanjia", "上次单价",
                       "scdate", "上次日期", "shijia", "销售实价", "shuliang", "数量", "zhekou", "折扣", "beizhu",
                       "备注行", "Beizhu2", c.Beizhu2Caption, "xiaoji", "小计", "yuanxiaoji", "原价小计", "pinpai",
                       c.PinpaiCaption, "tejia", "特价", "bujifen", "不积分", "SPbeizhu", c.BeizhuCaption, "leibie",
                       "商品类别", "yuanjia", "原价", "pifajia", c.PifajiaCaption, "huiyuanjia",
                       c.HuiyuanjiaCaption, "danjia", c.DanjiaCaption, "pifaxiaoji", "批发价小计",
                       "huiyuanxiaoji", "会员价小计", "fzshuliang", "辅助数量", "kcshuliang", "库存数", "fandian",
                       "返点", "jinjia", "最新进价", "jinjiaxiaoji", "进价小计"});
    if (context_.HideColorSize)
        for (const char* field : {"yanse", "chima"})
            DBGridEh1->setColumnHidden(MemTableEh1->fieldIndex(QString::fromUtf8(field)), true);
    if (context_.HideBatch) DBGridEh1->setColumnHidden(MemTableEh1->fieldIndex(QStringLiteral("pici")), true);
    // Name, cost columns and right are the same arguments FormClose saves with; keep both calls
    // alike, or a layout is restored under other conditions than it was saved.
    shell::restoreLineGrid(DBGridEh1, *MemTableEh1, kLinesLayout, costColumns(), right(3));
    DBGridEh2->restoreLayout(kCustomersLayout);
    RzNumericEdit2->setEnabled(right(39));
    FlatComboBox2->setEnabled(right(38));
    fillLists();
    // number_ was built with the date box, so the box gets its date before a number is reserved.
    RzDateTimeEdit1->setDate(QDate::currentDate());
    number_->reserve();
    Timer2->start();
}

// SpeedButton1 is disabled while saveSalesDocument runs. Testing it keeps a call that arrives in
// the middle of a save from clearing the reservation the save is using; a hidden window is passed
// over too.
void TSales_Dan::releaseUnsavedReservation() {
    if (isVisible() && SpeedButton1->isEnabled())
        shell::ClearEmptyDan(context_.ConnStr, context_.CurUserName, kHeaderTable, kMarker);
}

void TSales_Dan::FormClose() {
    number_->release();
    // SpeedButton1Click saves this box as the posted mark. Ticking it again on closing keeps one
    // unposted document from making the next one unposted as well.
    RzCheckBox1->setChecked(true);
    if (!shell::saveLineGrid(DBGridEh1, *MemTableEh1, kLinesLayout, costColumns(), right(3)) ||
        !DBGridEh2->saveLayout(kCustomersLayout))
        os::debugLog(QStringLiteral("sales document grid layouts not written to data/dbgirdset.ini"));
    FlatButton2Click();
}

// Starts a blank document in the open window. It runs after a save, before closing by button and
// before a handed return is filled in. Date, warehouse, salesperson, account and shipping method
// are left alone, so they carry over to the next document.
void TSales_Dan::ToolButton2Click() {
    MemTableEh1->emptyTable();
    number_->reserve();
    freight_->setValue(0);
    setDiscountAmount(0);
    setTotal(0);
    barcodeEntry_.reset();
    Label1->setText(QStringLiteral("0"));
    // A factor of 1 means no discount, the value dozhekou also tells the operator to enter.
    FlatEdit4->setText(QStringLiteral("1"));
    setPaid(0);
    JiaLabel->setText(context_.DanjiaCaption);
    RzButtonEdit1->clear();
    // Cleared by itself, because clearing a name box that is already empty emits no textChanged
    // and the handler that empties the code would not run.
    Label9->clear();
    FlatEdit1->clear();
    FlatEdit2->clear();
    FlatDBEdit3->clear();
    showBalance(std::nullopt);
    FlatComboBox4->setEditText(firstItem(FlatComboBox4));
    edit1->setEditText(firstItem(edit1));
}

// The document is emptied before closing since FormClose leaves lines and customer in place, and
// they would be there at the next showing.
void TSales_Dan::FlatButton1Click() {
    ToolButton2Click();
    close();
}

void TSales_Dan::RzEdit1Exit() { number_->reserveTyped(); }

// Searches by the typed name and the chosen area and shows the hits in the panel.
// takeHandedDocument calls it with customerHandedOver_ set, which goes into the search as its
// third value, and then reads ADOQuery1 to see whether exactly one customer was found.
void TSales_Dan::RzButtonEdit1ButtonClick() {
    SearchKehu->setVisible(true);
    documents::CustomerSearch search{RzButtonEdit1->text(), RzComboBox5->currentText(), customerHandedOver_};
    try {
        documents::searchCustomers(ADOQuery1, context_.ConnStr, search);
    } catch (const db::DbError& e) {
        // Closing the query keeps rows of an earlier search from passing for the result of this
        // one; takeHandedDocument tests isOpen before it counts.
        ADOQuery1.close();
        ui::showFailure(QStringLiteral("查询客户失败。"), e.message());
    }
    DBGridEh2->setQuery(ADOQuery1);
    // With no hit the focus stays where it was, so the name can be corrected at once.
    if (ADOQuery1.recordCount() > 0) DBGridEh2->setFocus();
}

void TSales_Dan::FlatButton2Click() {
    SearchKehu->setVisible(false);
    ADOQuery1.close();
}

// Without a current row the record index may be negative; std::max turns -1 into 0, the first
// record. That lets takeHandedDocument pick its single hit without a click in the grid.
void TSales_Dan::DBGridEh2DblClick() {
    if (!ADOQuery1.isOpen() || ADOQuery1.recordCount() == 0) return;
    chooseCustomerRow(std::max(0, DBGridEh2->currentRecord()));
}

// Copies the found customer into the header, applies its discount, then reads balance and points
// by its code. The query must stay open until the last field has been read, which is why the panel
// is closed near the end.
void TSales_Dan::chooseCustomerRow(int record) {
    ADOQuery1.moveTo(record);
    const auto field = [&](const char* name) { return ADOQuery1.field(QString::fromUtf8(name)).asString(); };
    const QString code = field("客户编号");
    RzButtonEdit1->setText(field("客户名称"));
    FlatEdit1->setText(field("客户地址"));
    FlatEdit2->setText(field("联系方式"));
    FlatDBEdit3->setText(field("联系人"));
    // Written after the name: a changed name clears Label9, so in the other order the code would
    // be lost and the save would look the customer up by name.
    Label9->setText(code);
    RzButtonEdit1->setToolTip(QStringLiteral("提示:输入关键字后请按回车键。客户编号：") + code);
    JiaLabel->setText(field("价格类型"));
    FlatEdit4->setText(field("会员折扣"));
    // During a hand-over the customer's discount is shown in its box but not applied, since
    // dozhekou would put it on lines that came with their own.
    if (!customerHandedOver_) dozhekou();
    try {
        const QString connStr = context_.ConnStr;
        showBalance(partners::customerBalance(connStr, code));
        Label1->setText(partners::pointsText(partners::customerPoints(connStr, code), context_.PointsRate));
    } catch (const db::DbError& e) {
        ui::showFailure(QStringLiteral("读取客户余额失败。"), e.message());
    }
    FlatButton2Click();
    RzButtonEdit2->setFocus();
    if (!context_.NoHoverHelp) shell::showScanHint(RzButtonEdit2);
}

// Fills the header from a customer just created, name before code for the same reason as in
// chooseCustomerRow. Balance and points are not read but shown as those of a customer without any.
void TSales_Dan::takeNewCustomer(const partners::NewCustomer& customer) {
    RzButtonEdit1->setText(customer.name);
    FlatEdit1->setText(customer.address);
    FlatEdit2->setText(customer.phone);
    FlatDBEdit3->setText(customer.contact);
    JiaLabel->setText(customer.priceType);
    FlatEdit4->setText(customer.discount);
    Label9->setText(customer.code);
    dozhekou();
    showBalance(std::nullopt);
    Label1->setText(QStringLiteral("0"));
    FlatButton2Click();
}

// Applies the discount in FlatEdit4 to the document. Text that is not a number is refused with a
// message and the lines stay as they are. Otherwise the box takes the text the rules return, which
// may differ from what was typed.
void TSales_Dan::dozhekou() {
    if (!text::parseNumber(FlatEdit4->text())) {
        ui::showMessage(QStringLiteral("折扣不能为空，填写为1即不折扣"));
        return;
    }
    FlatEdit4->setText(rules_->applyDocumentDiscount(FlatEdit4->text()));
}

QString TSales_Dan::lineSumText() const {
    return money::formatCurrency(MemTableEh1->sum(QStringLiteral("xiaoji")));
}

void TSales_Dan::refreshFooter() {
    FooterLabel->setText(QStringLiteral("合计：  数量 %1    小计 %2")
                             .arg(db::Field(MemTableEh1->sum(QStringLiteral("shuliang"))).asString(),
                                  lineSumText()));
}

// The rounding sets the total first and then the discount amount, the
// fraction it drops; neither runs the rule of a typed discount amount.
void TSales_Dan::MemTableEh1AfterPost() {
    refreshFooter();
    const shell::Totals t = rules_->documentTotal(discountAmount());
    setTotal(t.total);
    // Without RoundTotal the typed discount amount stays in its box and only the total is renewed.
    if (context_.RoundTotal) setDiscountAmount(t.discountAmount);
}

// A discount amount typed, read once. A negative one is refused only while
// the total is positive.
void TSales_Dan::RzNumericEdit2Change() {
    if (discountAmount() >= 0) {
        // Lines adding up to 100 with a discount amount of 5 give a total of 95.
        setTotal(money::currency(MemTableEh1->sum(QStringLiteral("xiaoji")) - discountAmount()));
        // A paid amount already entered follows the total: 100 becomes 95 when 5 is taken off. A
        // paid amount of 0 stays, so a sale on credit does not turn into a paid one.
        if (paid() > 0) setPaid(total_);
    } else if (total_ > 0) {
        ui::showMessage(QStringLiteral("优惠金额不能小于0"));
        setDiscountAmount(0);
        // Setting the box from code does not run this rule, so it is called again by hand. With
        // the amount now 0 it takes the first branch, puts the total back to the line sum and
        // ends.
        RzNumericEdit2Change();
    }
}

// A total typed by hand returns at once to the line sum less the discount
// (to the total as it was while the discount is negative).
void TSales_Dan::RzNumericEdit1Change() {
    if (discountAmount() < 0) {
        setTotal(total_);
        return;
    }
    // The tooltip gives the line sum before the discount, for instance 100 while the box returns
    // to 95.
    RzNumericEdit1->setToolTip(lineSumText());
    setTotal(money::currency(MemTableEh1->sum(QStringLiteral("xiaoji")) - discountAmount()));
}

// Keeps the number for the save, its checks and the print, and the wording for the label. A
// positive balance is money the customer has prepaid, a negative one is debt. No balance counts as
// 0 in balance_, while the label is worded from the optional itself.
void TSales_Dan::showBalance(const std::optional<db::Field>& balance) {
    balance_ = balance ? balance->asNumber() : 0;
    Label6->setText(partners::balanceText(balance));
}

// Money handed back on a return is paid out: a positive amount left in the
// paid box of a negative total turns negative.
void TSales_Dan::paidExit() {
    // With a total of -50, a paid 50 becomes -50. A second run finds it negative already and
    // changes nothing.
    if (total_ < 0 && paid() > 0) setPaid(-paid());
}

void TSales_Dan::FlatButton6Click() {
    if (!right(29)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    // If the registry yields no form, the click has no effect.
    auto* dialog = ui::FormRegistry::get<TKehu_ADD>(QStringLiteral("TKehu_ADD"));
    if (dialog) dialog->openForType(QStringLiteral("客户"));
}

// The lines go to the purchase document as purchases at their cost.
void TSales_Dan::ToolButton1Click() {
    if (!right(1)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    std::vector<products::PurchaseLine> lines;
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        const auto number = [&](const char* field) {
            return products::handedNumber(MemTableEh1->value(r, QString::fromUtf8(field)));
        };
        products::PurchaseLine line;
        // The product fields are read by name from row r, not from the current row, so the
        // operator's place in the grid does not move.
        line.product = products::lineProductFrom([&](const QString& field) { return MemTableEh1->value(r, field); });
        line.quantity = number("shuliang");
        line.cost = number("jinjia");
        // The list price is handed on, not shijia, the price actually charged in this sale.
        line.price = number("danjia");
        line.wholesalePrice = number("pifajia");
        line.memberPrice = number("huiyuanjia");
        lines.push_back(line);
    }
    // No value means the window stays open. A count closes it even above 0: with 2 lines refused,
    // the log gets a note and the form still closes.
    const std::optional<int> refused = products::appendPurchaseLines(FlatComboBox2->currentText(), lines);
    if (!refused) return;
    if (*refused > 0) os::debugLog(QStringLiteral("%1 lines not taken by the purchase document").arg(*refused));
    close();
}
