#include "cashier/cashier_window.h"
#include "cashier/commit_flow.h"
#include "cashier/receipt_print.h"
#include "cashier/sale_list.h"
#include "cashier/sale_values.h"
#include "cashier/checkout_form.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/mem_table.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The end of a sale in the cashier window: the checkout, the commit, the
// clearing for the next sale and the receipts.
namespace cashier {
namespace {

const QString kCheckoutName = QStringLiteral("TShowPrice");

// The right the discount amount of the checkout needs; refused only by a "0".
constexpr int kDiscountAmountRight = 39;

}  // namespace

// A command reads the sale as the cashier sees it: a cell still open (F5's
// quantity, a price) is written back and its line posted first. A key, a
// button or a help-bar label reaches the command with the cell still open.
void Tform1::postEditedLine() {
    if (DBGridEh1->editing()) ui::commitPendingEdit(DBGridEh1);
    if (MemTableEh1->state() != ui::MemTable::State::Browse) MemTableEh1->post();
}

void Tform1::connectCheckout() {
    connect(SpeedButton1, &QPushButton::clicked, this, &Tform1::SpeedButton1Click);
    connect(N1, &QAction::triggered, this, &Tform1::SpeedButton1Click);
    connect(N18, &QAction::triggered, this, &Tform1::N18Click);
    connect(FlatButton1, &QPushButton::clicked, this, &Tform1::FlatButton1Click);
    connect(RzBitBtn13, &QPushButton::clicked, this, &Tform1::RzBitBtn13Click);
    connect(N7, &QAction::triggered, this, &Tform1::N7Click);
    connect(N17, &QAction::triggered, this, &Tform1::N17Click);
    onHelpPair(QStringLiteral("F10"), [this] { RzBitBtn13Click(); });
    onHelpPair(QStringLiteral("F11"), [this] { FlatButton1Click(); });
    onHelpPair(QStringLiteral("F12"), [this] { SpeedButton1Click(); });
}

bool Tform1::checkoutKeyReleased(int key) {
    switch (key) {
    case Qt::Key_F10: RzBitBtn13Click(); return true;
    case Qt::Key_F11: FlatButton1Click(); return true;
    case Qt::Key_F12: SpeedButton1Click(); return true;
    default: return false;
    }
}

SaleBoxes Tform1::saleBoxes() const {
    SaleBoxes boxes;
    boxes.number = RzEdit1->text().trimmed();
    boxes.date = RzDateTimeEdit1->date().toString(Qt::ISODate);
    boxes.salesperson = FlatEdit3->currentText();
    boxes.warehouse = FlatComboBox2->currentText();
    boxes.account = edit1->currentText();
    boxes.summary = FlatComboBox1->currentText();
    boxes.note = FlatComboBox4->currentText();
    boxes.editingHeldSale = EditingHeldSale;
    boxes.commitInDoubt = CommitInDoubt;
    return boxes;
}

ReceiptSetup Tform1::receiptSetup() const {
    ReceiptSetup setup;
    sales::PrintSetup& print = setup.print;
    print.connStr = ConnStr;
    print.operatorName = CurUserName;
    print.operatorRights = CurUserRights;
    print.companyName = CompanyName;
    print.companyAddress = CompanyAddress;
    print.companyPhone = CompanyPhone;
    print.pointsRate = PointsRate;
    print.printDialog = PrintDialog;
    print.secondPrinter = ReprintPrinter;
    print.receiptPort = PrinterPort;
    print.receiptTemplate = FlatComboBox3->currentText();
    print.receiptThroughTemplate = shell::flagOn(SysSetFlags, 19);
    setup.headText = ReceiptHeadText;
    setup.footText = ReceiptFootText;
    if (HasDisplay) setup.displayPort = DisplayPort;
    setup.shiftStart = ShiftStart;
    return setup;
}

void Tform1::SpeedButton1Click() {
    postEditedLine();
    auto* checkout = ui::FormRegistry::get<TShowPrice>(kCheckoutName);
    if (!checkout) return;
    connect(checkout, &TShowPrice::commitRequested, this, &Tform1::N18Click, Qt::UniqueConnection);
    const bool discountAllowed =
        CurUserRights.size() < kDiscountAmountRight || CurUserRights.at(kDiscountAmountRight - 1) != u'0';
    checkout->placeOver(this);
    checkout->openFor(*Sale, discountAllowed);
    if (shell::flagOn(SysSetFlags, 16)) {
        RzBitBtn12Click();
        checkout->activateWindow();
    }
}

void Tform1::N18Click() {
    postEditedLine();
    auto* checkout = qobject_cast<TShowPrice*>(ui::FormRegistry::peek(kCheckoutName));
    const CustomerPassword password = checkout ? checkout->password() : CustomerPassword{};
    CommitFlowSettings flow;
    flow.commit.connStr = ConnStr;
    flow.commit.operatorName = CurUserName;
    flow.commit.lossWarningOff = NoLossWarning;
    flow.commit.stockWarningOn = shell::flagOn(SysSetFlags, 12);
    flow.noPrinting = Flags.NoTillPrinting;
    flow.printAlways = shell::flagOn(SysSetFlags, 18);
    if (HasDisplay) flow.displayPort = DisplayPort;
    const SaleBoxes boxes = saleBoxes();
    const CommitOutcome outcome = confirmAndCommit(flow, tillSaleOf(*Sale, boxes, password), *MemTableEh1,
                                                   receiptSaleOf(*Sale, boxes), receiptSetup());
    if (outcome.lastSale) StatusPanels[0]->setText(outcome.lastSale->join(QStringLiteral("  ")));
    if (outcome.balanceNow) Sale->setCustomerBalance(*outcome.balanceNow);
    CommitInDoubt = outcome.inDoubt;
    if (outcome.numberTaken) {
        // A held sale deleted meanwhile goes on as a new sale.
        EditingHeldSale = false;
        reserveNumber();
    }
    if (!outcome.committed) return;
    if (checkout) {
        checkout->resetPassword();
        checkout->close();
    }
    FlatButton1Click();
    loadGuadanNumber();
}

// The next sale: the default customer, its level, the uniform discount 1,
// nothing paid, a new number, the note and the summary empty.
void Tform1::FlatButton1Click() {
    EditingHeldSale = false;
    CommitInDoubt = false;
    Sale->clear();
    reserveNumber();
    FlatComboBox4->setEditText(QString());
    FlatComboBox1->setEditText(QString());
    focusBarcode();
}

void Tform1::RzBitBtn13Click() {
    try {
        reprintLastSale(receiptSetup(), Sale->settings());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("上一单没有打印。")), e.message());
    }
    focusBarcode();
}

void Tform1::N7Click() {
    postEditedLine();
    printReceipt(*MemTableEh1, receiptSaleOf(*Sale, saleBoxes()), receiptSetup());
    focusBarcode();
}

void Tform1::N17Click() {
    postEditedLine();
    // A sale not yet at the checkout is previewed as paid exactly.
    if (Sale->totals().paid == 0) Sale->setPaid(Sale->totals().total);
    previewReceipt(*MemTableEh1, receiptSaleOf(*Sale, saleBoxes()), receiptSetup(), this);
}

}  // namespace cashier
