/*
 * Runs the header side of the purchase document: showing, clearing and closing the window, finding
 * a supplier, and keeping the amounts in step with the lines. FormShow restores the grid layout
 * and reserves a number; FormClose saves the layout and releases the number. A content change of
 * the line table leads to MemTableEh1AfterPost, which sums the subtotals into total_ and shows it;
 * a changed discount takes the same path. The supplier search fills ADOQuery1, from which
 * chooseSupplierRow copies a row before the query is closed. connectHandlers has to run first,
 * since it creates number_.
 */
#include "platform/ui/amount_box.h"
#include "partners/partner_add_form.h"
#include "partners/partner_balance.h"
#include "platform/ui/model_watch.h"
#include "platform/db/error.h"
#include "platform/files/folder.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/text/money.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_line_rules.h"
#include "purchasing/supplier_search.h"
#include "shell/app_context.h"
#include "shell/balloon.h"
#include "shell/document_grid.h"
#include "shell/document_money.h"
#include "shell/number_draws.h"
#include "shell/lookup_lists.h"
#include "shell/reserved_number.h"
#include <QFileInfo>
#include <QKeyEvent>

namespace {

// This table and marker go to ReservedNumber and to ClearEmptyDan alike, so reserving and giving
// back look in the same place. They have to change together.
const QString kHeaderTable = QStringLiteral("采购明细表");
const QString kMarker = QStringLiteral("运费");
// The name the layout is both saved and restored under; with another name, layouts saved so far
// would no longer be found.
const QString kPurchaseDocumentLayout = QStringLiteral("jinhuo2");

// An operator without the cost right never sees a cost or a subtotal; the
// subtotals are still computed, the total needs them.
shell::CostColumns costColumns() {
    // restoreLineGrid and saveLineGrid both get these lists together with right(3), so that
    // showing and saving agree on which columns are costs. A new cost column has to be entered
    // here.
    return {{QStringLiteral("shijia"), QStringLiteral("jinjia")},
            {QStringLiteral("xiaoji"), QStringLiteral("scjinjia"), QStringLiteral("junjia")}};
}

}  // namespace

void TJinHuoDan::connectHandlers() {
    connect(SpeedButton1, &QPushButton::clicked, this, &TJinHuoDan::SpeedButton1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TJinHuoDan::FlatButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TJinHuoDan::ToolButton2Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TJinHuoDan::ToolButton8Click);
    connect(SupplierButton, &QPushButton::clicked, this, &TJinHuoDan::FlatComboBox1ButtonClick);
    connect(FlatComboBox1, &QLineEdit::returnPressed, this, &TJinHuoDan::FlatComboBox1ButtonClick);
    // A supplier name typed by hand belongs to no chosen supplier until one
    // is chosen again. A name another window writes keeps "0" (none chosen),
    // and the save looks it up.
    connect(FlatComboBox1, &QLineEdit::textEdited, FlatComboBox3, [this] { FlatComboBox3->clear(); });
    connect(FlatButton6, &QPushButton::clicked, this, &TJinHuoDan::FlatButton6Click);
    connect(FlatButton7, &QPushButton::clicked, this, &TJinHuoDan::FlatComboBox1ButtonClick);
    connect(FlatButton9, &QPushButton::clicked, this, [this] {
        // The name is emptied first, so that the search runs without a name to narrow it.
        FlatComboBox1->clear();
        FlatComboBox1ButtonClick();
    });
    connect(FlatButton2, &QPushButton::clicked, this, &TJinHuoDan::FlatButton2Click);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TJinHuoDan::DBGridEh2DblClick);
    discount_->onChange = [this] { RzNumericEdit2Change(); };
    // textChanged fires on setText as well as on typing, so a total written by
    // MemTableEh1AfterPost passes through RzNumericEdit1Change too. It comes to rest there,
    // because the text already matches total_.
    connect(RzNumericEdit1, &QLineEdit::textChanged, this, &TJinHuoDan::RzNumericEdit1Change);
    number_ = new shell::ReservedNumber(context_, RzEdit1, RzDateTimeEdit1, {kHeaderTable, kMarker});
    ui::onContentChanged(MemTableEh1, this, [this] { MemTableEh1AfterPost(); });
    for (QWidget* box : std::initializer_list<QWidget*>{RzNumericEdit2, DBNumberEditEh1, DBGridEh1})
        box->installEventFilter(this);
}

bool TJinHuoDan::right(int position) const { return context_.hasRight(position); }

double TJinHuoDan::freight() const { return freight_->value(); }
double TJinHuoDan::discount() const { return discount_->value(); }
double TJinHuoDan::paid() const { return paid_->value(); }
void TJinHuoDan::setFreight(double amount) { freight_->setValue(amount); }
void TJinHuoDan::setPaid(double amount) { paid_->setValue(amount); }

// The total is written and compared through this one form. If the two used different forms,
// RzNumericEdit1Change would see a difference where the amount is the same.
QString TJinHuoDan::shownTotal() const { return db::Field(total_).asString(); }

// What is still typed in an amount box counts, or is refused and said.
bool TJinHuoDan::acceptTypedAmounts() { return freight_->accept() && discount_->accept() && paid_->accept(); }

purchasing::PurchaseSettings TJinHuoDan::settings() const {
    // Filled by position, so the order must follow the members of PurchaseSettings: two formulas
    // swapped here would still compile. right(3) is the cost right.
    return {context_.PurchaseAutoPrice, context_.Decimals4,      right(3),
            context_.DanjiaFormula,     context_.PifajiaFormula, context_.HuiyuanjiaFormula};
}

shell::Numbering TJinHuoDan::numbering() const {
    return shell::numberingFor(context_.ConnStr, context_, context_.CurUserName, context_.CurUserEmpNo);
}

void TJinHuoDan::fillLists() {
    const shell::LookupLists& lists = context_.lookups;
    ui::setItems(FlatComboBox2, lists.warehouses, context_.DefaultWarehouse);
    ui::setItems(FlatComboBox5, lists.staff, context_.CurUserName);
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    ui::setItems(FlatComboBox6, lists.accounts, lists.accounts.value(0));
    ui::setItems(FlatComboBox4, lists.purchaseNotes, lists.purchaseNotes.value(0));
    ui::setItems(edit1, lists.purchaseSummaries, lists.purchaseSummaries.value(0));
    FujiaLabel->setText(context_.FujiaCaption + QStringLiteral("："));
    // Only the folder's own files can be chosen: the box takes no typing.
    ComboBox1->clear();
    for (const QString& path : files::GetAllFile(os::programPath(QStringLiteral("data/进货单格式/")),
                                                 QStringLiteral(".fr3")))
        ComboBox1->addItem(QFileInfo(path).fileName());
    ComboBox1->model()->sort(0);
    // Looked up after the sort, which moves the items. A file that is not in the folder gives -1,
    // and then no template is selected.
    ComboBox1->setCurrentIndex(ComboBox1->findText(context_.PurchaseDocFile));
}

void TJinHuoDan::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    RzEdit1->setReadOnly(false);
    DBGridEh1->setToolTip(context_.NoHoverHelp
                              ? QString()
                              : QStringLiteral("提示：这里是本次进货的商品列表，软件将把这里的数据保存到【进货明细】，"
                                               "蓝色的列表示可以直接修改，点击【添加】按钮来添加商品。"));
    const shell::AppContext& c = context_;
    // The list is read as pairs of field name and caption, so an entry left out would shift each
    // pair after it.
    setColumnCaptions({"Xuhao", "序号", "商品编号", "商品编号", "pinming", c.PinmingCaption, "leibie", "商品类别",
                       "guige", c.GuigeCaption, "danwei", "单位", "tiaoma", c.TiaomaCaption, "yanse",
                       c.YanseCaption, "chima", c.ChimaCaption, "pici", c.PiciCaption, "scjinjia", "上次进价",
                       "jinjia", "进货原价", "shijia", "进货实价", "shuliang", "数量", "xiaoji", "进价小计",
                       "danjia", c.DanjiaCaption, "pifajia", c.PifajiaCaption, "huiyuanjia",
                       c.HuiyuanjiaCaption, "SPbeizhu", c.BeizhuCaption, "beizhu", "备注行", "Beizhu2",
                       c.Beizhu2Caption, "pinpai", c.PinpaiCaption, "junjia", "进货均价", "fzshuliang",
                       "辅助数量", "fandian", "返点", "c1", c.Zidingyi1Caption, "c2", c.Zidingyi2Caption, "c3",
                       c.Zidingyi3Caption});
    ToolButton3->setEnabled(right(4));
    ToolButton4->setEnabled(right(4));
    ToolButton7->setEnabled(true);
    showCommands();
    shell::restoreLineGrid(DBGridEh1, *MemTableEh1, kPurchaseDocumentLayout, costColumns(), right(3));
    // The columns are hidden after the layout is restored, so the settings for colour, size and
    // batch win over a saved layout that shows them.
    if (context_.HideColorSize)
        for (const char* field : {"yanse", "chima"})
            DBGridEh1->setColumnHidden(MemTableEh1->fieldIndex(QString::fromUtf8(field)), true);
    if (context_.HideBatch) DBGridEh1->setColumnHidden(MemTableEh1->fieldIndex(QStringLiteral("pici")), true);
    fillLists();
    FlatComboBox2->setEnabled(right(13));
    // Set before the reservation, because number_ was given this date box along with the number
    // box.
    RzDateTimeEdit1->setDate(QDate::currentDate());
    number_->reserve();
    try {
        RemarkChoices = shell::dropdownValues(context_.ConnStr, QStringLiteral("进货单备注行"));
    } catch (const db::DbError& e) {
        // The notes are only a convenience: without them the drop-down is empty and the document
        // can still be entered.
        RemarkChoices.clear();
        os::debugLog(QStringLiteral("purchase line notes not read: ") + e.message());
    }
    try {
        // The hint comes only on an answer of 0. A count that could not be read is logged and not
        // taken for an empty product table.
        if (db::Query::scalar(context_.ConnStr, QStringLiteral("select count(ID) from 商品表")).asInteger() == 0)
            ui::showMessage(QStringLiteral("商品表中还没有商品，请先【新建商品】再点击【添加】按钮。"));
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("product count not read: ") + e.message());
    }
    Timer2->start();
}

void TJinHuoDan::releaseUnsavedReservation() {
    // A hidden window or a disabled save button means there is no unsaved document here, and
    // nothing is cleared. The clearing goes by user, table and marker, not through number_.
    if (isVisible() && SpeedButton1->isEnabled())
        shell::ClearEmptyDan(context_.ConnStr, context_.CurUserName, kHeaderTable, kMarker);
}

void TJinHuoDan::FormClose() {
    rules_->setPasting(false);
    // A layout that cannot be written is only logged, so the window still closes and the number is
    // still released.
    if (!shell::saveLineGrid(DBGridEh1, *MemTableEh1, kPurchaseDocumentLayout, costColumns(), right(3)))
        os::debugLog(QStringLiteral("purchase document grid layout not written to data/dbgirdset.ini"));
    number_->release();
}

// The supplier code goes back to "0" (none chosen) with the name, so that
// no later hand-over can save a name under the previous supplier's code.
void TJinHuoDan::ToolButton2Click() {
    number_->reserve();
    freight_->setValue(0);
    RzButtonEdit2->clear();
    barcodeEntry.reset();
    MemTableEh1->emptyTable();
    total_ = 0;
    RzNumericEdit1->setText(shownTotal());
    RzNumericEdit1->setToolTip(QStringLiteral("0"));
    paid_->setValue(0);
    // An enabled save button marks the document as not saved yet, which releaseUnsavedReservation
    // relies on.
    SpeedButton1->setEnabled(true);
    FlatComboBox1->clear();
    FlatComboBox3->setText(QStringLiteral("0"));
    FlatDBEdit1->clear();
    FlatDBEdit2->clear();
    FlatDBEdit3->clear();
    balance_ = 0;
    Label21->setText(QStringLiteral("0"));
    FlatComboBox4->setEditText(QStringLiteral("0"));
    edit1->setEditText(QStringLiteral("0"));
}

void TJinHuoDan::FlatButton1Click() {
    ToolButton2Click();
    close();
}

// A typed number is reserved only when no document holds it.
void TJinHuoDan::RzEdit1Exit() { number_->reserveTyped(); }

void TJinHuoDan::FlatComboBox1ButtonClick() {
    SearchKehu->setVisible(true);
    try {
        purchasing::searchSuppliers(ADOQuery1, context_.ConnStr, FlatComboBox1->text());
    } catch (const db::DbError& e) {
        // The failed query is closed before the grid gets it below, so no supplier of an earlier
        // search can be chosen: DBGridEh2DblClick returns on a closed query.
        ADOQuery1.close();
        ui::showFailure(QStringLiteral("查询供应商失败。"), e.message());
    }
    DBGridEh2->setQuery(ADOQuery1);
    // Without a hit the focus is not moved to the result grid, as there is no row to choose.
    if (ADOQuery1.isOpen() && ADOQuery1.recordCount() > 0) DBGridEh2->setFocus();
}

void TJinHuoDan::FlatButton2Click() {
    SearchKehu->setVisible(false);
    ADOQuery1.close();
    RzButtonEdit2->setFocus();
}

void TJinHuoDan::FlatButton6Click() {
    if (!right(29)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    auto* dialog = ui::FormRegistry::get<TKehu_ADD>(QStringLiteral("TKehu_ADD"));
    if (dialog) dialog->openForType(QStringLiteral("供应商"));
}

void TJinHuoDan::DBGridEh2DblClick() {
    if (!ADOQuery1.isOpen() || ADOQuery1.recordCount() == 0) return;
    // A negative currentRecord becomes 0, so without a current row the first supplier found is
    // taken.
    chooseSupplierRow(std::max(0, DBGridEh2->currentRecord()));
}

void TJinHuoDan::chooseSupplierRow(int record) {
    ADOQuery1.moveTo(record);
    const auto field = [&](const char* name) { return ADOQuery1.field(QString::fromUtf8(name)).asString(); };
    const QString code = field("客户编号");
    // setText does not emit textEdited, so the handler that empties the supplier code on typing
    // stays quiet here. Only typing by hand breaks the tie between name and code.
    FlatComboBox1->setText(field("客户名称"));
    FlatDBEdit1->setText(field("客户地址"));
    FlatDBEdit2->setText(field("联系方式"));
    FlatDBEdit3->setText(field("联系人"));
    FlatComboBox3->setText(code);
    try {
        const partners::Figure balance = partners::supplierBalance(context_.ConnStr, code);
        // A supplier without a balance figure counts as 0.
        balance_ = balance ? balance->asNumber() : 0;
        Label21->setText(partners::balanceText(balance));
    } catch (const db::DbError& e) {
        ui::showFailure(QStringLiteral("读取供应商余额失败。"), e.message());
    }
    // Closes the query, so it has to come after the last field is read from it.
    FlatButton2Click();
    if (!context_.NoHoverHelp) shell::showScanHint(RzButtonEdit2);
}

void TJinHuoDan::ToolButton8Click() {
    if (!MemTableEh1->isEmpty()) MemTableEh1->deleteRecord();
    // Also runs when there was no line to delete, so footer and total are worked out again in
    // either case.
    MemTableEh1AfterPost();
}

QString TJinHuoDan::lineSumText() const {
    return money::formatCurrency(MemTableEh1->sum(QStringLiteral("xiaoji")));
}

void TJinHuoDan::refreshFooter() {
    // Without the cost right the subtotal stays blank, while the quantity is still shown.
    const QString subtotal = right(3) ? lineSumText() : QString();
    FooterLabel->setText(QStringLiteral("合计：  数量 %1    进价小计 %2")
                             .arg(db::Field(MemTableEh1->sum(QStringLiteral("shuliang"))).asString(), subtotal));
}

void TJinHuoDan::MemTableEh1AfterPost() {
    refreshFooter();
    // Subtotals of 80 and 40 with a discount of 20 give 100; a return of one piece at 50 without a
    // discount gives -50. total_ is set before the text, because writing the text calls
    // RzNumericEdit1Change, which compares it with total_.
    total_ = shell::documentTotal(MemTableEh1->sum(QStringLiteral("xiaoji")), discount(), false).total;
    RzNumericEdit1->setText(shownTotal());
}

// A total set in any way returns to the line sum less the discount.
void TJinHuoDan::RzNumericEdit1Change() {
    if (discount() < 0) return;
    RzNumericEdit1->setToolTip(lineSumText());
    total_ = shell::documentTotal(MemTableEh1->sum(QStringLiteral("xiaoji")), discount(), false).total;
    // Typing 500 over a total of 100 puts 100 back. The setText calls this method once more, and
    // that second run finds the text equal and ends. Without the comparison the box would be
    // written on each pass.
    if (RzNumericEdit1->text() != shownTotal()) RzNumericEdit1->setText(shownTotal());
}

void TJinHuoDan::RzNumericEdit2Change() {
    // A negative discount is ignored here: the total and the paid amount stay as they are.
    if (discount() < 0) return;
    MemTableEh1AfterPost();
    // A positive paid amount follows the total: with lines of 120 paid in full, a discount of 20
    // brings both to 100. A paid amount of 0 stays 0, and so does a refund already entered as
    // negative.
    if (paid() > 0) paid_->setValue(total_);
}

// Paid against a negative total is money coming back: a positive amount
// typed there turns negative.
void TJinHuoDan::DBNumberEditEh1Exit() {
    HintLabel->setVisible(false);
    // The typed text has to be accepted before paid() is read. If it is refused, the sign is left
    // alone, but the hint is already gone.
    if (!paid_->accept()) return;
    // With a total of -50, a typed 30 becomes -30; a typed -30 is not turned again.
    if (total_ < 0 && paid() > 0) paid_->setValue(-paid());
}

bool TJinHuoDan::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == DBGridEh2) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            DBGridEh2DblClick();
            // The key stops here, so the grid does not act on Enter as well after the supplier is
            // chosen.
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == RzNumericEdit2) {
            HintLabel->setText(QStringLiteral("提示：表示从本次总额减少的金额"));
            HintLabel->setVisible(true);
        }
        // The refund hint belongs to a return only, so it depends on the total at the moment the
        // box gets the focus.
        if (watched == DBNumberEditEh1 && total_ < 0) {
            HintLabel->setText(QStringLiteral("提示：0表示不退款"));
            HintLabel->setVisible(true);
        }
        // Going back to the lines ends an open supplier search, with the query closed as by its
        // own button.
        if (watched == DBGridEh1 && SearchKehu->isVisible()) FlatButton2Click();
    }
    if (event->type() == QEvent::FocusOut) {
        if (watched == RzNumericEdit2) HintLabel->setVisible(false);
        if (watched == DBNumberEditEh1) DBNumberEditEh1Exit();
    }
    // Takes over the whole total as paid, negative on a return. Like the focus cases, the event is
    // not held back and still reaches the box.
    if (event->type() == QEvent::MouseButtonDblClick && watched == DBNumberEditEh1) paid_->setValue(total_);
    return QWidget::eventFilter(watched, event);
}
