/*
 * Shows one saved voucher, lets an administrator edit it, and steps through the numbers in
 * DocumentNumbers. openDocument is the way in: it reads header and lines, fills the boxes, locks
 * them and brings the window up. The edit button unlocks, and saving sends the voucher back with
 * the state remembered in openedState_, so a change made elsewhere since opening is noticed. After
 * a save the next voucher is opened, which locks the window again. The current lines can also be
 * copied into the new-voucher window.
 */
#include "finance/voucher_look.h"
#include "finance/voucher_add.h"
#include "finance/voucher_logic.h"
#include "inventory/transfer_assembly_common.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/document_grid.h"
#include <QCloseEvent>
#include <QShowEvent>

using ui::named;

namespace {

const QString kVoucherLookLayout = QStringLiteral("shouzhidan");

}  // namespace

Tshouzhi_Look::Tshouzhi_Look(shell::AppContext& context, QWidget* parent)
    : VoucherDocument(context, QStringLiteral("shouzhi_Look"), QStringLiteral("查看收支单"), QStringLiteral("费用备注"),
                      parent) {
    // No default account is given here, unlike the optional one the function offers: an empty
    // account on a stored line stays empty instead of being filled in by merely opening the
    // voucher.
    finance::watchVoucherLines(*MemTableEh1, this);
    const auto tool = [this](const char* text, const char* name) { return inventory::toolButton(this, name, text); };
    ToolButton1 = tool("上  页", "ToolButton1");
    ToolButton2 = tool("下  页", "ToolButton2");
    ToolButton6 = tool("编  辑", "ToolButton6");
    ToolButton8 = tool("添加一行", "ToolButton8");
    ToolButton9 = tool("删  除", "ToolButton9");
    ToolButton5 = tool("预览(&V)", "ToolButton5");
    ToolButton3 = tool("打印(&P)", "ToolButton3");
    ToolButton10 = tool("转  入", "ToolButton10");
    FlatButton2 = named(new QPushButton(QStringLiteral("保存修改(&S)"), this), "FlatButton2");
    FlatButton1 = named(new QPushButton(QStringLiteral("取  消(&N)"), this), "FlatButton1");
    Button1 = named(new QPushButton(QStringLiteral("锁定"), this), "Button1");
    // The lock button is kept hidden; openDocument calls its handler directly to lock the window.
    Button1->setVisible(false);
    layOut(QStringLiteral("查看收支单"),
           {ToolButton1, ToolButton2, ToolButton6, ToolButton8, ToolButton9, ToolButton5, ToolButton3, ToolButton10},
           {Button1, FlatButton2, FlatButton1});
    // A saved voucher keeps its number and posted state (the list posts);
    // its warehouse is not changed here either, so its box takes no typing.
    RzEdit1->setEnabled(false);
    RzCheckBox1->setEnabled(false);
    RzComboBox1->setEnabled(false);
    connect(ToolButton1, &QToolButton::clicked, this, &Tshouzhi_Look::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &Tshouzhi_Look::ToolButton2Click);
    connect(ToolButton6, &QToolButton::clicked, this, &Tshouzhi_Look::ToolButton6Click);
    connect(ToolButton8, &QToolButton::clicked, this, &Tshouzhi_Look::ToolButton8Click);
    connect(ToolButton9, &QToolButton::clicked, this, &Tshouzhi_Look::ToolButton9Click);
    // The first argument alone tells preview from print; both leave out the handler.
    connect(ToolButton5, &QToolButton::clicked, this, [this] { printDocument(true, false); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { printDocument(false, false); });
    connect(ToolButton10, &QToolButton::clicked, this, &Tshouzhi_Look::ToolButton10Click);
    connect(FlatButton2, &QPushButton::clicked, this, &Tshouzhi_Look::FlatButton2Click);
    connect(FlatButton1, &QPushButton::clicked, this, [this] {
        // Empties the line table, so unsaved edits are dropped without touching the database.
        // close() then runs closeEvent, which saves the grid layout.
        MemTableEh1->emptyTable();
        close();
    });
    connect(Button1, &QPushButton::clicked, this, &Tshouzhi_Look::Button1Click);
    // Locked from the start, after the base constructor and the lines above have created every
    // widget that setLocked touches.
    setLocked(true);
    ui::takeOpenCellFirst(this, DBGridEh1);
    ui::FormRegistry::add(QStringLiteral("Tshouzhi_Look"), this);
}

void Tshouzhi_Look::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps the lists and the grid layout from being reloaded each time.
    if (!event->spontaneous()) FormShow();
}

void Tshouzhi_Look::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void Tshouzhi_Look::FormShow() {
    // False keeps the texts in the boxes. openDocument fills them before it brings the window up,
    // so setting first values here would overwrite the voucher's header just before it is seen.
    fillLists(false);
    shell::restoreLineGrid(DBGridEh1, *MemTableEh1, kVoucherLookLayout);
}

void Tshouzhi_Look::FormClose() { shell::saveLineGrid(DBGridEh1, *MemTableEh1, kVoucherLookLayout); }

// Returns true only when the voucher is shown. The header boxes and openedState_ are changed only
// after both reads have succeeded and the voucher was found; each failure has its own message.
bool Tshouzhi_Look::openDocument(const QString& number) {
    const QString& connStr = context_.ConnStr;
    std::optional<finance::StoredVoucher> stored;
    try {
        stored = finance::readVoucher(connStr, number);
        if (stored) finance::loadVoucherLines(connStr, number, *MemTableEh1);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取收支单失败。")), e.message());
        // The line table throws an error type of its own while being filled, which the database
        // handler above would not catch.
        return false;
    } catch (const ui::MemTableError& e) {
        ui::showFailure(QStringLiteral("读取收支单失败。"), QString::fromStdString(e.what()));
        return false;
    }
    if (!stored) {
        ui::showMessage(QStringLiteral("该收支单已不存在，可能已被删除。"));
        return false;
    }
    const finance::Voucher& v = stored->voucher;
    // Kept for FlatButton2Click, which must send the state from the time of opening, not a newly
    // read one; a fresh state would always match and hide another user's change.
    openedState_ = v.openedState;
    RzCheckBox1->setChecked(v.posted);
    RzDateTimeEdit1->setDate(v.date);
    RzEdit1->setText(number);
    const std::pair<QComboBox*, QString> texts[] = {
        {FlatComboBox1, v.category}, {FlatComboBox6, v.handler}, {FlatComboBox4, v.note},
        {FlatComboBox2, v.summary},  {FlatComboBox5, v.unit},    {FlatComboBox3, v.user},
        {RzComboBox1, v.warehouse}};
    // Sets the text itself instead of choosing a list entry, so a stored name that has since left
    // the pick list still shows.
    for (const auto& [box, text] : texts) box->setEditText(text);
    FlatDBEdit3->setText(stored->operatorName);
    // Locks again on every open, so stepping to a neighbour after an edit needs the edit button,
    // and its right check, once more.
    Button1Click();
    ui::bringUp(this);
    return true;
}

// The number, the posted box and the warehouse are missing from this list on purpose: the
// constructor disabled them, and listing them would make them editable on unlock.
void Tshouzhi_Look::setLocked(bool locked) {
    inventory::setGridEditable(DBGridEh1, !locked);
    for (QWidget* box : std::initializer_list<QWidget*>{RzDateTimeEdit1, FlatComboBox1, FlatComboBox6, FlatComboBox5,
                                                        FlatComboBox3, FlatComboBox4, FlatComboBox2, ToolButton8,
                                                        ToolButton9})
        box->setEnabled(!locked);
}

void Tshouzhi_Look::Button1Click() { setLocked(true); }

// The right is checked here and again on saving, because the save button is not part of what
// setLocked disables.
void Tshouzhi_Look::ToolButton6Click() {
    if (!context_.hasRight(finance::kVoucherAdmin)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    setLocked(false);
}

// An empty number means there is no neighbour, and the window stays as it is. With numbers 1, 2, 3
// and 2 open this goes to 1; from 1 it does nothing.
void Tshouzhi_Look::ToolButton1Click() {
    if (const QString number = inventory::neighbourNumber(DocumentNumbers, RzEdit1->text(), -1); !number.isEmpty())
        openDocument(number);
}

void Tshouzhi_Look::ToolButton2Click() {
    if (const QString number = inventory::neighbourNumber(DocumentNumbers, RzEdit1->text(), 1); !number.isEmpty())
        openDocument(number);
}

// A line still being typed is posted first, and if that fails no new one is added. Posting the new
// line at once runs the beforePost handler, so it starts with both amounts at 0.
void Tshouzhi_Look::ToolButton8Click() {
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    MemTableEh1->append();
    MemTableEh1->post();
}

void Tshouzhi_Look::ToolButton9Click() {
    if (!MemTableEh1->isEmpty()) MemTableEh1->deleteRecord();
}

// Copies what the window shows now, unsaved edits included, not the stored voucher. An empty line
// table gives nothing to copy, and a null result from the registry is passed over.
void Tshouzhi_Look::ToolButton10Click() {
    if (!inventory::postPendingLine(*MemTableEh1) || MemTableEh1->isEmpty()) return;
    if (auto* add = ui::FormRegistry::get<TShouzhi_Add>(QStringLiteral("TShouzhi_Add"))) add->copyVoucher(voucher());
}

void Tshouzhi_Look::FlatButton2Click() {
    if (!context_.hasRight(finance::kVoucherAdmin)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    // Must come before voucher() is built, so that the cell or line still being typed is part of
    // what is saved.
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    finance::Voucher v = voucher();
    // voucher() is built from the boxes and lines, so the state from opening is added by hand.
    // Without it the save could not compare the stored voucher with the one that was opened.
    v.openedState = openedState_;
    const std::optional<finance::VoucherSaveResult> saved =
        checkAndSave(v, finance::VoucherSaveKind::Edit, QStringLiteral("保存收支单失败，收支单没有改变。"));
    // No result means that the person has already been told why, so no second message is shown.
    if (!saved) return;
    const finance::VoucherSaveResult& result = *saved;
    switch (result.status) {
    // Both outcomes get the same advice, and the window keeps its contents and its old state.
    // Reopening the voucher is what brings a new state.
    case finance::VoucherSaveStatus::Changed:
    case finance::VoucherSaveStatus::NumberTaken:
        ui::showMessage(QStringLiteral("该收支单在打开后已被修改或删除，请重新打开后再修改。"));
        return;
    case finance::VoucherSaveStatus::Refused:
        ui::showMessage(result.problem);
        return;
    case finance::VoucherSaveStatus::Saved:
        break;
    }
    ui::showMessage(QStringLiteral("操作完成!"));
    // On to the next voucher of the list; at its end this one again.
    const QString next = inventory::neighbourNumber(DocumentNumbers, v.number, 1);
    // With 1, 2, 3 in the list, saving 2 opens 3, and saving 3 reopens 3. Reopening also refreshes
    // openedState_, so a second edit is compared with the voucher as just saved.
    openDocument(next.isEmpty() ? v.number : next);
}
