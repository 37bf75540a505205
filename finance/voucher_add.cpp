/*
 * Runs the window for entering a new voucher on top of the shared voucher document. Showing it
 * sets the date, reserves a number and fills the lists; a save passes the collected voucher to
 * checkAndSave and, once stored, clears the lines and reserves the next number. Closing releases
 * the reservation. The lines live in MemTableEh1, and a line still being edited has to be posted
 * there before lines are added or the voucher is read.
 */
#include "finance/voucher_add.h"
#include "finance/voucher_logic.h"
#include "inventory/transfer_assembly_common.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/document_grid.h"
#include "shell/reserved_number.h"
#include <QCloseEvent>
#include <QShowEvent>

using ui::named;

namespace {

// The key under which the grid's layout is both saved and restored, so the two calls must share
// it.
const QString kVoucherAddLayout = QStringLiteral("shouzhidan");

}  // namespace

TShouzhi_Add::TShouzhi_Add(shell::AppContext& context, QWidget* parent)
    : VoucherDocument(context, QStringLiteral("Shouzhi_Add"), QStringLiteral("新建收支单"), QStringLiteral("备注"),
                      parent) {
    // Passes a function and not a name, because accountChoices is still empty here and is filled
    // when the window is shown.
    finance::watchVoucherLines(*MemTableEh1, this, [this] { return firstAccount(); });
    const auto tool = [this](const char* text, const char* name) { return inventory::toolButton(this, name, text); };
    ToolButton2 = tool("清  空", "ToolButton2");
    ToolButton6 = tool("添加一行", "ToolButton6");
    ToolButton8 = tool("删  除", "ToolButton8");
    ToolButton3 = tool("打印(&P)", "ToolButton3");
    ToolButton5 = tool("预览(&V)", "ToolButton5");
    SpeedButton1 = named(new QPushButton(QStringLiteral("确  定(&S)"), this), "SpeedButton1");
    FlatButton1 = named(new QPushButton(QStringLiteral("取  消(&N)"), this), "FlatButton1");
    layOut(QStringLiteral("新建收支单"), {ToolButton2, ToolButton6, ToolButton8, ToolButton3, ToolButton5},
           {SpeedButton1, FlatButton1});
    inventory::setGridEditable(DBGridEh1, true);
    connect(ToolButton2, &QToolButton::clicked, this, &TShouzhi_Add::ToolButton2Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TShouzhi_Add::ToolButton6Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TShouzhi_Add::ToolButton8Click);
    connect(ToolButton3, &QToolButton::clicked, this, [this] { printDocument(false, true); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { printDocument(true, true); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TShouzhi_Add::SpeedButton1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TShouzhi_Add::FlatButton1Click);
    // Needs the number and date boxes, which the base constructor has already made.
    number_ = new shell::ReservedNumber(context_, RzEdit1, RzDateTimeEdit1, {finance::kVoucherTable, finance::kVoucherMarker});
    ui::takeOpenCellFirst(this, DBGridEh1);
    ui::FormRegistry::add(QStringLiteral("TShouzhi_Add"), this);
}

void TShouzhi_Add::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Skips events from the window system, so restoring a minimized window does not reset the date
    // and texts or reserve again.
    if (!event->spontaneous()) FormShow();
}

void TShouzhi_Add::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TShouzhi_Add::FormShow() {
    RzDateTimeEdit1->setDate(os::now().date());
    FlatDBEdit3->setText(context_.CurUserName);
    number_->reserve();
    // The lists are filled before the texts below are set, so that filling cannot replace the
    // operator and the default warehouse.
    fillLists(true);
    // The staff list's text is the operator.
    FlatComboBox3->setEditText(context_.CurUserName);
    FlatComboBox6->setEditText(context_.CurUserName);
    RzComboBox1->setEditText(context_.DefaultWarehouse);
    shell::restoreLineGrid(DBGridEh1, *MemTableEh1, kVoucherAddLayout);
}

void TShouzhi_Add::FormClose() {
    number_->release();
    shell::saveLineGrid(DBGridEh1, *MemTableEh1, kVoucherAddLayout);
}

// value(0) gives an empty string when there are no accounts, where at(0) would fail.
QString TShouzhi_Add::firstAccount() const { return accountChoices.value(0); }

// Also the last step of a successful save. The header texts are left alone, so the next voucher
// starts with those of the one before.
void TShouzhi_Add::ToolButton2Click() {
    number_->reserve();
    MemTableEh1->emptyTable();
    ToolButton6Click();
}

void TShouzhi_Add::ToolButton6Click() {
    // Stops when the line being edited cannot be posted, so that line is not lost to the new one.
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    MemTableEh1->append();
    // Both amounts start at zero, so a fresh line adds nothing to the footer totals.
    MemTableEh1->setValue(QStringLiteral("inmoney"), 0.0);
    MemTableEh1->setValue(QStringLiteral("outmoney"), 0.0);
    MemTableEh1->setValue(QStringLiteral("zhanghu"), firstAccount());
    MemTableEh1->post();
}

void TShouzhi_Add::ToolButton8Click() {
    if (!MemTableEh1->isEmpty()) MemTableEh1->deleteRecord();
}

void TShouzhi_Add::FlatButton1Click() {
    // Emptied before closing, so that holdsUnsavedWork no longer reports lines the person chose to
    // drop.
    MemTableEh1->emptyTable();
    close();
}

void TShouzhi_Add::copyVoucher(const finance::Voucher& source) {
    // Must come first: showing a hidden window runs FormShow, which would overwrite the operator
    // and warehouse texts copied below.
    ui::bringUp(this);
    const std::pair<QComboBox*, QString> texts[] = {
        {FlatComboBox1, source.category}, {FlatComboBox6, source.handler}, {FlatComboBox3, source.user},
        {FlatComboBox5, source.unit},     {RzComboBox1, source.warehouse}, {FlatComboBox4, source.note},
        {FlatComboBox2, source.summary}};
    for (const auto& [box, text] : texts) box->setEditText(text);
    // When the pending line cannot be posted, the header texts are already copied but no line is
    // added.
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    for (const finance::VoucherLine& l : source.lines) {
        MemTableEh1->append();
        MemTableEh1->setValue(QStringLiteral("feiyongname"), l.name);
        MemTableEh1->setValue(QStringLiteral("beizhu"), l.note);
        MemTableEh1->setValue(QStringLiteral("inmoney"), l.income);
        MemTableEh1->setValue(QStringLiteral("outmoney"), l.expense);
        MemTableEh1->setValue(QStringLiteral("zhanghu"), l.account);
        MemTableEh1->post();
    }
}

void TShouzhi_Add::SpeedButton1Click() {
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    const std::optional<finance::VoucherSaveResult> saved =
        checkAndSave(voucher(), finance::VoucherSaveKind::Reserved, QStringLiteral("保存收支单失败，收支单没有保存。"));
    // Empty means that the check failed, the person declined or the database raised an error;
    // checkAndSave has dealt with the message, so none is added here.
    if (!saved) return;
    const finance::VoucherSaveResult& result = *saved;
    switch (result.status) {
    case finance::VoucherSaveStatus::NumberTaken:
        // Nothing was saved: the number is redrawn, the lines stay, and the person has to confirm
        // again.
        number_->redrawTaken();
        return;
    case finance::VoucherSaveStatus::Refused:
    case finance::VoucherSaveStatus::Changed:
        ui::showMessage(result.problem);
        return;
    case finance::VoucherSaveStatus::Saved:
        break;
    }
    ui::showMessage(QStringLiteral("操作完成!"));
    ToolButton2Click();
}
