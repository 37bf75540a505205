/*
 * Turns scans, picked products, menu commands and keys into calls on Sale, whose saleChanged
 * signal makes showSale redraw the window. connectSale wires the controls, and startSale hands
 * over the settings once they have been read. An entry of the barcode box goes through entry_,
 * which remembers between two entries whether a quantity is awaited. Commands that change lines
 * first take the typing of an open cell with postEditedLine, then call Sale, then give the focus
 * back to the barcode box.
 */
#include "cashier/cashier_window.h"
#include "cashier/customer_add_form.h"
#include "cashier/sale_entry.h"
#include "cashier/sale_list.h"
#include "cashier/till_picker_form.h"
#include "cashier/customer_search_form.h"
#include "platform/os/program_folder.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/mem_table.h"
#include "sales/sales_form_rules.h"
#include "shell/text_helpers.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>

// The sale in the cashier window: the barcode box, the picker, the price
// levels, the line commands, the uniform discount, the warehouse and the
// customer. The sale's numbers live in Sale; the window only shows them.
namespace cashier {
namespace {

const QString kPickerName = QStringLiteral("TSales_SelectPro");
const QString kCustomerSearchName = QStringLiteral("TSelectKeHuForm");
const QString kNewCustomerName = QStringLiteral("TKessup_KehuADD");

// isAncestorOf does not count the widget itself, hence the comparison. A null focus is inside
// nothing, and a cell's open editor counts as inside the grid.
bool within(const QWidget* widget, const QWidget* box) {
    return widget && (widget == box || box->isAncestorOf(widget));
}

}  // namespace

// Calling this a second time would double the connections, and one Enter or click would then act
// twice.
void Tform1::connectSale() {
    connect(RzButtonEdit2, &QLineEdit::returnPressed, this, &Tform1::RzButtonEdit2KeyPress);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tform1::SpeedButton2Click);
    connect(RzButtonEdit2AltBtn, &QAction::triggered, this, &Tform1::RzButtonEdit2AltBtnClick);
    connect(RzEdit2, &QLineEdit::returnPressed, this, [this] { RzEdit2KeyPress(Qt::Key_Return); });
    connect(FlatComboBox2->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { WarehouseKeyPress(Qt::Key_Return); });
    // The window title names both the warehouse and the account, so both boxes share one handler.
    connect(FlatComboBox2, &QComboBox::currentTextChanged, this, &Tform1::edit1Change);
    connect(edit1, &QComboBox::currentTextChanged, this, &Tform1::edit1Change);
    connect(FlatEdit1, &QLineEdit::returnPressed, this, &Tform1::loadmember);
    connect(N2, &QAction::triggered, this, &Tform1::N2Click);
    connect(N3, &QAction::triggered, this, &Tform1::N3Click);
    connect(N011, &QAction::triggered, this, &Tform1::N011Click);
    connect(N22, &QAction::triggered, this, &Tform1::N22Click);
    connect(N6, &QAction::triggered, this, &Tform1::N6Click);
    connect(N8, &QAction::triggered, this, &Tform1::N8Click);
    connect(N9, &QAction::triggered, this, &Tform1::N9Click);
    connect(N10, &QAction::triggered, this, &Tform1::N10Click);
    // An action that is not checkable ignores setChecked, and showSale marks the current level
    // through it.
    for (QAction* command : {N8, N9, N10}) command->setCheckable(true);
    // The signal is clicked, not toggled: showSale checks these buttons from code, and that must
    // not come back as a choice of level.
    connect(RadioButton1, &QRadioButton::clicked, this, &Tform1::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &Tform1::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &Tform1::RadioButton3Click);
    onHelpPair(QStringLiteral("F1"), [this] { RzButtonEdit2AltBtnClick(); });
    onHelpPair(QStringLiteral("F2"), [this] { toggleCustomerPanel(); });
    onHelpPair(QStringLiteral("F9"), [this] { N3Click(); });
    onHelpPair(QStringLiteral("Delete"), [this] { N011Click(); });
    // The grid's current row is the sale's current line.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, MemTableEh1,
            [this](const QModelIndex& current) {
                // While a record is being edited or inserted the table stays on it; the grid's row
                // is followed only in the browse state.
                if (current.isValid() && MemTableEh1->state() == ui::MemTable::State::Browse)
                    MemTableEh1->moveTo(current.row());
            });
    connect(Sale, &SaleList::saleChanged, this, &Tform1::showSale);
    connect(Sale, &SaleList::newLinePriced, this,
            [this](double price) { ShowMoney(money::formatCurrency(price)); });
    connect(Sale, &SaleList::refused, this, [](const QString& message) { ui::showMessage(message); });
    // Leaving a box is what its exit handler answers; a message box or
    // another window taking the focus for a moment is no leaving.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A null widget means the application has lost the focus. Neither that nor a focus in
        // another window ends the wait for a quantity or reports the warehouse as left.
        if (!now || now->window() != this) return;
        if (within(old, FlatComboBox2) && !within(now, FlatComboBox2)) FlatComboBox2Exit();
        if (old == RzButtonEdit2 && now != RzButtonEdit2) leaveBarcodeBox();
    });
}

// Leaving the box ends the wait for a quantity, and the box's text goes
// with it: the "1" offered, or a quantity begun, would otherwise stand
// before what is typed or scanned on coming back, and the next entry would
// be looked up as a product code.
void Tform1::leaveBarcodeBox() {
    // Without a pending quantity the text stays, so a code half typed survives a look at the grid.
    if (!entry_->awaitingQuantity()) return;
    entry_->reset();
    RzButtonEdit2->clear();
}

// With the second entry as the quantity, a line the picker inserted is the
// line whose quantity comes next, as a scanned one is, the "1" offered in
// the box to be typed over.
void Tform1::pickerInsertedLine(int row) {
    if (!ScanQtyMode) return;
    // The next entry then belongs to this row: typing 5 over the offered 1 and pressing Enter
    // sends "5" through enterBarcode as the quantity.
    entry_->awaitQuantityOf(row);
    RzButtonEdit2->setText(QStringLiteral("1"));
    RzButtonEdit2->selectAll();
}

// The sale takes the settings the start has read, and starts with the
// default customer.
void Tform1::startSale() {
    Sale->configure(ConnStr, sales::pricingOf(*this, false));
    SaleCustomer walkIn;
    walkIn.code = DefaultCustomerCode;
    walkIn.name = DefaultCustomerName;
    walkIn.priceType = DefaultCustomerPriceType;
    walkIn.contact = DefaultCustomerContact;
    walkIn.address = DefaultCustomerAddress;
    walkIn.phone = DefaultCustomerPhone;
    Sale->setDefaultCustomer(walkIn);
    // If no picker exists yet, its categories are loaded when RzButtonEdit2AltBtnClick first opens
    // it.
    if (auto* picker = qobject_cast<TSales_SelectPro*>(ui::FormRegistry::peek(kPickerName))) picker->loadCategories();
}

// Runs on each saleChanged and writes in one direction, from Sale to the window, so text typed
// into the customer or discount box and not yet entered is overwritten.
void Tform1::showSale() {
    const SaleCustomer& c = Sale->customer();
    FlatEdit1->setText(c.code);
    Label12->setText(c.name);
    StatusPanels[2]->setText(QStringLiteral("客户名称：") + c.name);
    Label7->setText(money::formatCurrency(c.balance));
    Label4->setText(money::formatCurrency(c.points));
    Label14->setText(c.contact);
    Label8->setText(c.address);
    Label5->setText(c.phone);
    JiaLabel->setText(Sale->priceType());
    // Fifteen significant digits hide the binary remainder of a double: 0.30000000000000004 is
    // shown as 0.3.
    RzEdit2->setText(QString::number(Sale->uniformDiscount(), 'g', 15));
    QRadioButton* const levels[] = {RadioButton1, RadioButton2, RadioButton3};
    // The tier's value serves as an index, so the enum has to keep the values 0 to 2 in the order
    // of the buttons; any other value would read past the array.
    const int level = static_cast<int>(Sale->level());
    levels[level]->setChecked(true);
    N8->setChecked(level == 0);
    N9->setChecked(level == 1);
    N10->setChecked(level == 2);
    showFooters();
}

// One entry of the barcode box (also its button).
void Tform1::SpeedButton2Click() {
    enterBarcode({});
}

// The name comes along only with a hot product; a scanned or typed code passes an empty one. The
// settings are gathered anew for each entry, so a changed warehouse or filter counts from the next
// scan on.
void Tform1::enterBarcode(const QString& productName) {
    const QString entered = RzButtonEdit2->text();
    if (entered.trimmed().isEmpty()) return;
    EntrySettings settings;
    settings.rules.cutTo8 = Barcode8;
    settings.rules.secondEntryIsQuantity = ScanQtyMode;
    // A ScaleMode that scaleModeOf does not know leaves the scale rule unset, and codes are then
    // not read by a scale format.
    if (const auto mode = documents::scaleModeOf(ScaleMode))
        settings.rules.scale = documents::ScaleBarcodeFormat{ScalePrefix, CodeDigits.toInt(), *mode};
    settings.lookup.warehouse = FlatComboBox2->currentText();
    settings.lookup.costByBatch = CostByBatch;
    settings.productName = productName;
    // An existing picker lends its filters even while hidden, so a scan and the picker look
    // through the same products. Without one, only the setting for zero stock applies.
    auto* shown = qobject_cast<TSales_SelectPro*>(ui::FormRegistry::peek(kPickerName));
    settings.lookup.filters = shown ? shown->filters() : products::PickerFilters{HideZeroStock, {}};
    db::Query found;
    const EntryOutcome out = entry_->enter(entered, settings, ConnStr, found);
    // The box takes the outcome's text before any message opens, which is why the refusal below is
    // built from the saved entry and not from the box.
    RzButtonEdit2->setText(out.boxText);
    if (out.selectBox) RzButtonEdit2->selectAll();
    switch (out.kind) {
    case EntryOutcome::Kind::NotAQuantity:
        ui::showMessage(shell::secondEntryRefusal(entered));
        break;
    case EntryOutcome::Kind::LookupFailed:
        ui::showFailure(products::kStockQueryFailed, out.failure);
        break;
    case EntryOutcome::Kind::Choose:
        QApplication::beep();
        RzButtonEdit2AltBtnClick();
        // The call above opens no picker when the warehouse is empty, so the found rows are handed
        // over only to one that is visible.
        if (auto* picker = ui::FormRegistry::get<TSales_SelectPro>(kPickerName); picker && picker->isVisible())
            picker->showFound(found, out.code);
        // Leaving here skips focusBarcode, which would take the focus from the picker or the
        // warehouse panel just opened.
        return;
    default:
        break;
    }
    focusBarcode();
}

// Enter: an entry, or in an empty box the checkout.
void Tform1::RzButtonEdit2KeyPress() {
    // Only a truly empty box means checkout. A box holding just blanks goes to enterBarcode, which
    // ignores it, so a stray space does not start the payment.
    if (RzButtonEdit2->text().isEmpty()) SpeedButton1->click();
    else SpeedButton2Click();
}

void Tform1::RzButtonEdit2AltBtnClick() {
    if (FlatComboBox2->currentText().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("请选择发货仓库！"));
        togglePanel(Panel7, FlatComboBox2);
        return;
    }
    auto* picker = ui::FormRegistry::get<TSales_SelectPro>(kPickerName);
    if (!picker) return;
    // Asked before loadCategories runs, since the categories and the stored position are applied
    // only at the first opening; later the picker stays where the operator moved it.
    const bool fresh = !picker->categoriesLoaded();
    picker->setSetup({ConnStr, HideZeroStock, CostByBatch,
                      {DanjiaCaption, PinmingCaption, GuigeCaption, BeizhuCaption, YanseCaption, ChimaCaption,
                       TiaomaCaption, PiciCaption},
                      Flags.RowIndicator});
    picker->setSale(Sale);
    // The same picker is connected at each opening; a doubled connection would call
    // pickerInsertedLine twice for one line.
    connect(picker, &TSales_SelectPro::lineInserted, this, &Tform1::pickerInsertedLine, Qt::UniqueConnection);
    picker->setCallerForm(this);
    picker->setWarehouse(FlatComboBox2->currentText());
    if (fresh) {
        picker->loadCategories();
        // A position of 0,0 counts as none and leaves the picker where it is; 0,120 moves it.
        if (PickerLeft > 0 || PickerTop > 0) picker->move(PickerLeft, PickerTop);
    }
    ui::bringUp(picker);
}

// Enter arrives from returnPressed and Esc from saleKeyReleased; any key but Esc applies the
// discount.
void Tform1::RzEdit2KeyPress(int key) {
    if (key == Qt::Key_Escape) {
        closePanel(Panel3);
        return;
    }
    // The box is read before postEditedLine, because a saleChanged raised there would have
    // showSale overwrite what was typed. A text that is no number is refused with the lines
    // untouched.
    const auto discount = text::parseNumber(RzEdit2->text());
    if (!discount) {
        ui::showMessage(text::numberRefusal(QStringLiteral("统一折扣"), RzEdit2->text()));
        return;
    }
    postEditedLine();
    RzEdit2->setText(Sale->applyUniformDiscount(*discount));
    focusBarcode();
}

// Enter or Esc closes the warehouse panel; the lines keep their prices.
void Tform1::WarehouseKeyPress(int) {
    // The new warehouse is not judged here but in FlatComboBox2Exit, when the focus leaves the
    // box.
    closePanel(Panel7);
}

void Tform1::FlatComboBox2Exit() {
    postEditedLine();
    // Sale decides whether the change matters to its lines; the message appears only when it
    // returns true.
    if (!Sale->leaveWarehouse(FlatComboBox2->currentText())) return;
    ui::showMessage(QStringLiteral("仓库被改变，请重新添加商品，建议先选择发货仓库。"));
}

// Also called directly by readHeldSale. The picker is only peeked at, so typing in the box does
// not create one.
void Tform1::edit1Change() {
    setWindowTitle(tillCaption(FlatComboBox2->currentText(), edit1->currentText()));
    if (auto* picker = qobject_cast<TSales_SelectPro*>(ui::FormRegistry::peek(kPickerName)))
        picker->setWarehouse(FlatComboBox2->currentText());
}

void Tform1::loadmember() {
    if (FlatEdit1->text().isEmpty()) return;
    auto* search = ui::FormRegistry::get<TSelectKeHuForm>(kCustomerSearchName);
    if (!search) return;
    search->setSetup(ConnStr, PointsRate);
    search->setSale(Sale);
    search->setCallerForm(this);
    // The search offers its own 新增客户.
    configureNewCustomer();
    // Comes last, because the search needs its connection settings, the sale and the new-customer
    // window set up before it runs.
    search->searchFor(FlatEdit1->text());
}

// F2 in the customer box goes back to the barcode box; from anywhere else it shows the panel and
// selects the code, so that typing replaces it.
void Tform1::toggleCustomerPanel() {
    if (FlatEdit1->hasFocus()) {
        focusBarcode();
        return;
    }
    CustomerPanel->show();
    CustomerPanel->raise();
    FlatEdit1->setFocus();
    FlatEdit1->selectAll();
}

void Tform1::N2Click() {
    postEditedLine();
    Sale->addOne();
    focusBarcode();
}

void Tform1::N3Click() {
    postEditedLine();
    Sale->removeOne();
    focusBarcode();
}

// Also run by the Delete key from deletePressed. The open cell is posted first, while its line
// still exists.
void Tform1::N011Click() {
    postEditedLine();
    Sale->deleteCurrent();
    focusBarcode();
}

void Tform1::N22Click() {
    if (MemTableEh1->isEmpty()) return;
    // The picture is found by product code in the PIC folder of the program: code A12 opens
    // PIC/A12.jpg in the system's viewer. Without such a file nothing happens.
    const QString picture =
        os::programPath(QStringLiteral("PIC/") + MemTableEh1->text(QStringLiteral("商品编号")) + QStringLiteral(".jpg"));
    if (QFileInfo::exists(picture)) QDesktopServices::openUrl(QUrl::fromLocalFile(picture));
}

// Prepares the window without showing it, for N6Click and for the customer search. Callers have to
// expect null when the registry gives no form.
TKessup_KehuADD* Tform1::configureNewCustomer() {
    auto* add = ui::FormRegistry::get<TKessup_KehuADD>(kNewCustomerName);
    if (add)
        add->setSetup({ConnStr, CurUserName, MemberDiscount, CustCodeDigits, DanjiaCaption, PifajiaCaption,
                       HuiyuanjiaCaption});
    return add;
}

void Tform1::N6Click() {
    if (TKessup_KehuADD* add = configureNewCustomer()) ui::bringUp(add);
}

void Tform1::N8Click() {
    postEditedLine();
    Sale->useLevel(sales::Tier::Retail);
    focusBarcode();
}

void Tform1::N9Click() {
    // Alt+2 calls this handler directly and so bypasses the action's own disabled state; without
    // the test a level closed to the operator would open by key.
    if (!N9->isEnabled()) return;
    postEditedLine();
    Sale->useLevel(sales::Tier::Wholesale);
    focusBarcode();
}

void Tform1::N10Click() {
    // Alt+3 comes here directly, as Alt+2 does for the wholesale level.
    if (!N10->isEnabled()) return;
    postEditedLine();
    Sale->useLevel(sales::Tier::Member);
    focusBarcode();
}

void Tform1::RadioButton1Click() { chooseLevel(0); }
void Tform1::RadioButton2Click() { chooseLevel(1); }
void Tform1::RadioButton3Click() { chooseLevel(2); }

// The numbers 0 to 2 are cast straight to the tier and have to match the button order in showSale.
// The radio buttons go through setLevel, the menu's levels through useLevel.
void Tform1::chooseLevel(int tier) {
    postEditedLine();
    Sale->setLevel(static_cast<sales::Tier>(tier));
    focusBarcode();
}

// True spends the key, as eventFilter returns it; false passes it on to keyPressed, so an Alt key
// unknown here still reaches the commands there.
bool Tform1::saleKeyPressed(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad flag is dropped, so the keypad's digits and Enter count like those of the main
    // keyboard.
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    if (plain == Qt::AltModifier) {
        switch (key) {
        case Qt::Key_1: N8Click(); return true;
        case Qt::Key_2: N9Click(); return true;
        case Qt::Key_3: N10Click(); return true;
        default: return false;
        }
    }
    const QWidget* focus = QApplication::focusWidget();
    // A typed "+" is the keypad's, or the main keyboard's Shift and "=". In
    // an open cell it is no part of the number: the typing is taken first.
    if (key == Qt::Key_Plus && (plain & ~Qt::ShiftModifier) == Qt::NoModifier && within(focus, DBGridEh1)) {
        N2Click();
        return true;
    }
    if (plain != Qt::NoModifier) return false;
    if (within(focus, edit1) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        closePanel(Panel5);
        return true;
    }
    if (focus == RzButtonEdit2 && key == Qt::Key_Down) {
        // The grid is put on the table's current record before it takes the focus, so Down
        // continues at the sale's current line. An empty sale just moves the focus.
        if (!MemTableEh1->isEmpty()) DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(MemTableEh1->recNo(), 0));
        DBGridEh1->setFocus();
        return true;
    }
    if (focus != DBGridEh1) return false;  // an editor of a cell has the focus while editing
    switch (key) {
    case Qt::Key_Up:
        // In row 0, or with no current row (-1), Up returns to the barcode box; from row 1 on the
        // grid moves by itself.
        if (DBGridEh1->currentIndex().row() > 0) return false;
        focusBarcode();
        return true;
    default: return false;
    }
}

// True keeps eventFilter from trying the checkout's and the window's general keys; the release
// itself still travels on to the control.
bool Tform1::saleKeyReleased(int key) {
    const QWidget* focus = QApplication::focusWidget();
    switch (key) {
    case Qt::Key_F1: RzButtonEdit2AltBtnClick(); return true;
    case Qt::Key_F2: toggleCustomerPanel(); return true;
    case Qt::Key_F9: N3Click(); return true;
    case Qt::Key_Escape:
        // Esc closes the panel whose box has the focus. Elsewhere it returns false, and
        // keyReleased closes the print-format panel or goes to the barcode box.
        if (focus == RzEdit2) {
            RzEdit2KeyPress(Qt::Key_Escape);
            return true;
        }
        if (within(focus, FlatComboBox2)) {
            WarehouseKeyPress(Qt::Key_Escape);
            return true;
        }
        if (within(focus, edit1)) {
            closePanel(Panel5);
            return true;
        }
        return false;
    default: return false;
    }
}

}  // namespace cashier
