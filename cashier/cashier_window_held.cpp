/*
 * Saves the sale on screen as a held sale and fills the window again from a stored one. A hold
 * passes through check, confirmation and save, and clears the window only after the save
 * succeeded; a read fetches everything before it clears. EditingHeldSale and the number in RzEdit1
 * together tie the screen to a stored held sale, so the list's deletes are compared with both.
 */
#include "cashier/cashier_window.h"
#include "cashier/held_sales.h"
#include "cashier/held_sales_form.h"
#include "cashier/sale_entry.h"
#include "cashier/sale_list.h"
#include "cashier/sale_values.h"
#include "platform/db/error.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/oplog.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// Held sales in the cashier window: the hold, the list, reading a held sale
// back and what the list's deletes mean for the sale in progress.
namespace cashier {
namespace {

const QString kListName = QStringLiteral("TReadGuaDan");

QString headerText(const QVariantMap& header, const char* column) {
    return db::Field(header.value(QString::fromUtf8(column))).asString();
}

}  // namespace

void Tform1::connectHeld() {
    connect(RzBitBtn9, &QPushButton::clicked, this, &Tform1::RzBitBtn9Click);
    connect(RzBitBtn10, &QPushButton::clicked, this, &Tform1::RzBitBtn10Click);
    // The help bar clicks the button instead of calling the handler, so a disabled button stays
    // dead here too.
    onHelpPair(QStringLiteral("F7"), [this] { RzBitBtn9->click(); });
    onHelpPair(QStringLiteral("F8"), [this] { RzBitBtn10->click(); });
}

void Tform1::RzBitBtn9Click() {
    // Typing still open in a cell has to reach its line before tillSaleOf takes the sale's
    // figures, or the check and the save would work without it.
    postEditedLine();
    entry_->reset();
    const TillSale sale = tillSaleOf(*Sale, saleBoxes(), {});
    const SaleCheck check = checkHold(sale, *MemTableEh1);
    // Warnings are shown and the hold goes on; a refusal ends it with the sale unchanged.
    for (const QString& warning : check.warnings) ui::showMessage(warning);
    if (!check.refusal.isEmpty()) {
        ui::showMessage(check.refusal);
        focusBarcode();
        return;
    }
    if (ui::ask(QStringLiteral("确定将进行挂单保存吗？"), ui::Buttons::OkCancel) != ui::Answer::Ok) {
        focusBarcode();
        return;
    }
    HoldResult result{};
    try {
        // The progress object lives inside the try block, so it is gone before a failure message
        // opens.
        const ui::BusyProgress busy(QStringLiteral("正在保存挂单……"), 0, ConnStr);
        result = holdSale(ConnStr, CurUserName, sale, *MemTableEh1);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("挂单没有保存。")), e.message());
        focusBarcode();
        return;
    }
    if (result == HoldResult::NumberTaken) {
        ui::showMessage(kNumberChanged);
        // The sale stays on screen under a newly reserved number and is no longer tied to a held
        // one; the cashier has to hold it again.
        EditingHeldSale = false;
        reserveNumber();
        focusBarcode();
        return;
    }
    ui::showMessage(QStringLiteral("挂单保存完毕。"));
    FlatButton1Click();
    loadGuadanNumber();
}

void Tform1::RzBitBtn10Click() {
    auto* list = ui::FormRegistry::get<TReadGuaDan>(kListName);
    if (!list) return;
    list->setSetup(ConnStr, CurUserName);
    // Each click connects again to the list the registry gives; without UniqueConnection one
    // choice would run its handler several times.
    connect(list, &TReadGuaDan::heldSaleChosen, this, &Tform1::readHeldSale, Qt::UniqueConnection);
    connect(list, &TReadGuaDan::heldSalesDeleted, this, &Tform1::heldSalesDeleted, Qt::UniqueConnection);
    ui::bringUp(list);
}

void Tform1::readHeldSale(const QString& number) {
    std::optional<HeldSale> held;
    SaleCustomer customer;
    try {
        // The qualification is needed: inside this method the bare name finds the member, not the
        // free function that reads the database.
        held = cashier::readHeldSale(ConnStr, CurUserName, number);
        if (held) customer = heldSaleCustomer(ConnStr, held->header, PointsRate);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("挂单未能读取。")), e.message());
        return;
    }
    // Both reads have succeeded by now, so a database error leaves the sale in progress untouched.
    // A held sale that is gone still clears the window.
    FlatButton1Click();
    loadGuadanNumber();
    if (!held) return;  // deleted or committed elsewhere meanwhile
    const QVariantMap& header = held->header;
    RzEdit1->setText(number);
    EditingHeldSale = true;
    FlatEdit3->setEditText(headerText(header, "业务员"));
    FlatComboBox2->setEditText(headerText(header, "仓库"));
    edit1->setEditText(headerText(header, "收款账户"));
    // The boxes signal only a changed text, so the title is refreshed here in either case.
    edit1Change();
    FlatComboBox4->setEditText(headerText(header, "附加说明"));
    FlatComboBox1->setEditText(headerText(header, "摘要"));
    if (held->lines.empty()) ui::showMessage(QStringLiteral("该挂单里面没有商品列表信息，继续读取。"));
    restoreHeldSale(*Sale, *held, customer);
    shell::AddLog(ConnStr, CurUserName, QStringLiteral("读取挂单"));
    entry_->reset();
    focusBarcode();
}

void Tform1::heldSalesDeleted(const QStringList& numbers) {
    // The sale read back from a deleted held sale goes on as a new sale.
    if (EditingHeldSale && numbers.contains(RzEdit1->text().trimmed())) {
        EditingHeldSale = false;
        reserveNumber();
    }
    loadGuadanNumber();
    focusBarcode();
}

}  // namespace cashier
