/*
 * Holds what the voucher windows share: the header boxes, the line table with its grid, the footer
 * totals, printing, export and the checked save. A derived window makes its own buttons, hands
 * them to layOut, and calls fillLists to load the choices. From then on the widgets are the state:
 * voucher() gathers them into a finance::Voucher, which printing and saving work from. Errors
 * while reading the line choices are logged, while a failed save is shown to the person.
 */
#include "finance/voucher_document.h"
#include "documents/document_templates.h"
#include "finance/voucher_logic.h"
#include "inventory/transfer_assembly_common.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/model_watch.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/pick_list.h"
#include "shell/app_context.h"
#include "shell/document_numbers.h"
#include "shell/grid_helpers.h"
#include "shell/lookup_lists.h"
#include <QGridLayout>
#include <QHBoxLayout>

using ui::named;

namespace {

// A dropdown list of 属性设置表; a list that cannot be read offers nothing.
QStringList pickList(const QString& connStr, const QString& list) {
    try {
        return shell::dropdownValues(connStr, list);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("dropdown list %1 not read: %2").arg(list, e.message()));
        return {};
    }
}

}  // namespace

VoucherDocument::VoucherDocument(shell::AppContext& context, const QString& objectName, const QString& title,
                                 const QString& noteCaption, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(objectName);
    setWindowTitle(title);
    // Made before the grid and the pick lists, which both refer to its fields.
    MemTableEh1 = inventory::lineTable(this, finance::voucherLineFields());
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1", QDate::currentDate());
    // Read-only because the number is not typed by the person; voucher() reads it back from this
    // box.
    RzEdit1 = named(new QLineEdit(this), "RzEdit1");
    RzEdit1->setReadOnly(true);
    FlatComboBox1 = ui::editableCombo(this, "FlatComboBox1");
    FlatComboBox6 = ui::editableCombo(this, "FlatComboBox6");
    FlatComboBox5 = ui::editableCombo(this, "FlatComboBox5");
    FlatComboBox3 = ui::editableCombo(this, "FlatComboBox3");
    RzComboBox1 = ui::editableCombo(this, "RzComboBox1");
    FlatComboBox4 = ui::editableCombo(this, "FlatComboBox4");
    FlatComboBox2 = ui::editableCombo(this, "FlatComboBox2");
    FlatDBEdit3 = named(new QLineEdit(this), "FlatDBEdit3");
    FlatDBEdit3->setReadOnly(true);
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("直接生效"), this), "RzCheckBox1");
    RzCheckBox1->setChecked(true);
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    DBGridEh1 = inventory::makeLineGrid(this, "DBGridEh1", MemTableEh1,
                                        {{"feiyongname", QStringLiteral("费用名称"), true, true},
                                         {"inmoney", QStringLiteral("收入金额"), true, true},
                                         {"outmoney", QStringLiteral("支出金额"), true, true},
                                         {"beizhu", noteCaption, true, true},
                                         {"zhanghu", QStringLiteral("操作账户"), true, true}});
    const auto column = [this](const char* field) { return MemTableEh1->fieldIndex(QString::fromUtf8(field)); };
    // The pick lists get the addresses of the member lists, which are still empty here; fillLists
    // later assigns new contents to the same objects, so no second registration is needed.
    ui::offerPickList(DBGridEh1, column("feiyongname"), &nameChoices);
    ui::offerPickList(DBGridEh1, column("beizhu"), &noteChoices);
    ui::offerPickList(DBGridEh1, column("zhanghu"), &accountChoices);
    EXCEL1 = inventory::addGridItem(DBGridEh1, "EXCEL1", QStringLiteral("导出到EXCEL"));
    connect(EXCEL1, &QAction::triggered, this, &VoucherDocument::exportLines);
    FooterLabel = named(new QLabel(this), "FooterLabel");
    ui::onContentChanged(MemTableEh1, this, [this] { refreshFooter(); });
    // The watcher reacts to changes alone, so this first call gives the footer its zero totals.
    refreshFooter();
}

// Called from the derived constructor, since the buttons it places do not exist while this base
// class is being built. `toolbar` goes into the top row with the template box, `bottom` to the
// right of the check box.
void VoucherDocument::layOut(const QString& heading, std::initializer_list<QToolButton*> toolbar,
                             std::initializer_list<QWidget*> bottom) {
    QHBoxLayout* tools = inventory::toolbarRow(this, toolbar, ComboBox1);
    auto* header = new QGridLayout;
    const auto add = [&](int row, int column, const char* caption, QWidget* box) {
        inventory::addCaptioned(header, row, column, caption, box);
    };
    add(0, 0, "日    期：", RzDateTimeEdit1);
    add(0, 1, "单    号：", RzEdit1);
    add(0, 2, "收支类别：", FlatComboBox1);
    add(1, 0, "经 手 人：", FlatComboBox6);
    add(1, 1, "收支单位：", FlatComboBox5);
    add(1, 2, "使 用 人：", FlatComboBox3);
    add(2, 0, "所属仓库：", RzComboBox1);
    add(2, 1, "附加说明：", FlatComboBox4);
    add(2, 2, "摘    要：", FlatComboBox2);
    add(3, 0, "操 作 员：", FlatDBEdit3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RzCheckBox1);
    buttons->addStretch();
    for (QWidget* w : bottom) buttons->addWidget(w);
    inventory::layOutDocument(this, heading, tools, header, DBGridEh1, FooterLabel, buttons);
    resize(900, 560);
}

// Reads the widgets as they stand and posts nothing itself: a line still being edited must be
// posted by the caller first, as printDocument does, or its latest input can be missing. The lines
// pass through filledLines, so the result may hold fewer lines than the grid shows.
finance::Voucher VoucherDocument::voucher() const {
    finance::Voucher v;
    v.number = RzEdit1->text().trimmed();
    v.date = RzDateTimeEdit1->date();
    v.category = FlatComboBox1->currentText();
    v.handler = FlatComboBox6->currentText();
    v.unit = FlatComboBox5->currentText();
    v.user = FlatComboBox3->currentText();
    v.warehouse = RzComboBox1->currentText();
    v.note = FlatComboBox4->currentText();
    v.summary = FlatComboBox2->currentText();
    v.posted = RzCheckBox1->isChecked();
    v.lines = finance::filledLines(finance::voucherLines(*MemTableEh1));
    return v;
}

// `setTexts` affects just the four dropdown boxes filled in the loop below. Staff, warehouses and
// accounts come from the lookups already held in the context, while the dropdown lists and line
// choices are read through the connection string.
void VoucherDocument::fillLists(bool setTexts) {
    ui::setItems(FlatComboBox6, context_.lookups.staff);
    ui::setItems(FlatComboBox3, context_.lookups.staff);
    ui::setItems(RzComboBox1, context_.lookups.warehouses);
    accountChoices = context_.lookups.accounts;
    // Must be read before clear(), which also empties the current text.
    const QString chosen = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(documents::documentTemplateNames(finance::kVoucherTemplateFolder));
    // Keeps the template chosen earlier, or takes the context's ShouzhiFile when none was. A name
    // that is no longer in the folder gives -1 from findText, which leaves the box with no
    // selection.
    ComboBox1->setCurrentIndex(ComboBox1->findText(chosen.isEmpty() ? context_.ShouzhiFile : chosen));
    const std::pair<QComboBox*, const char*> boxes[] = {{FlatComboBox1, "收支单类别"},
                                                        {FlatComboBox5, "收支单位"},
                                                        {FlatComboBox2, "收支单摘要"},
                                                        {FlatComboBox4, "收支单附加说明"}};
    for (const auto& [box, list] : boxes)
        inventory::fillDropdownBox(box, context_.ConnStr, QString::fromUtf8(list), setTexts);
    nameChoices = pickList(context_.ConnStr, QStringLiteral("收支单费用名称"));
    noteChoices = pickList(context_.ConnStr, QStringLiteral("收支单费用备注"));
}

// `preview` chooses between showing the document and printing it; `withHandler` is passed on to
// voucherPrintValues. The values come from the widgets, so a voucher can be printed without being
// saved.
void VoucherDocument::printDocument(bool preview, bool withHandler) {
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    inventory::printStockDocument(context_, *MemTableEh1, finance::kVoucherTemplateFolder, ComboBox1->currentText(),
                                  finance::voucherPrintValues(voucher(), RzDateTimeEdit1->text(), context_.CompanyName,
                                                              context_.CurUserName, withHandler),
                                  preview, this);
}

void VoucherDocument::exportLines() { shell::ExportDBGrid(DBGridEh1, QStringLiteral("收支单") + RzEdit1->text()); }

void VoucherDocument::refreshFooter() {
    // A temporary voucher used for its two sums. It takes the lines unfiltered, unlike voucher(),
    // so the totals cover what the grid holds: lines with income 100 and 50 and expense 30 give
    // 150 and 30.
    finance::Voucher v;
    v.lines = finance::voucherLines(*MemTableEh1);
    FooterLabel->setText(QStringLiteral("合计：  收入金额 %1    支出金额 %2")
                             .arg(money::formatCurrency(v.incomeTotal()), money::formatCurrency(v.expenseTotal())));
}

// An empty result means that no save was completed here: the voucher had a problem, the person did
// not answer Yes, or the database failed. A result that is present is not yet a success, since the
// number may be taken or the save refused, so the caller must look at its status.
std::optional<finance::VoucherSaveResult> VoucherDocument::checkAndSave(const finance::Voucher& voucher,
                                                                        finance::VoucherSaveKind kind,
                                                                        const QString& failureText) {
    // Checked before the question, so the person is not asked to confirm a voucher that would be
    // turned down anyway.
    if (const QString problem = finance::voucherProblem(voucher); !problem.isEmpty()) {
        ui::showMessage(problem);
        return std::nullopt;
    }
    if (ui::ask(finance::voucherSaveQuestion(voucher)) != ui::Answer::Yes) return std::nullopt;
    try {
        finance::VoucherSaveOptions options;
        // Handed over as a callback, so saveVoucher decides when the rest of the program hears
        // that the figures changed; a save that ends before its commit leaves them alone.
        options.afterCommit = [this] { context_.figuresChanged(); };
        return finance::saveVoucher(
            shell::numberingFor(context_.ConnStr, context_, context_.CurUserName, context_.CurUserEmpNo), voucher,
            kind, options);
    } catch (const db::DbError& e) {
        // `failureText` comes from the derived window, so the message can name the action that
        // failed, while the database's own text is passed separately.
        ui::showFailure(e.forPerson(failureText), e.message());
        return std::nullopt;
    }
}
