/*
 * Shows one stored assembly or breakdown document in a window, lets an operator with right 55
 * unlock and rewrite it, and prints it. openDocument loads the document, fills the page that
 * matches its kind, remembers the count and the part quantities as loaded, and locks the controls.
 * ToolButton6Click unlocks them; SpeedButton1Click then checks the entries, asks, stores and
 * closes. Both pages work on the single line table MemTableEh1, so the kind decides which product
 * edits, count and grid layout apply, not which lines. A save needs an earlier openDocument, which
 * supplies the number and the loaded values it compares with.
 */
#include "inventory/assembly_look.h"
#include "documents/document_templates.h"
#include "inventory/transfer_assembly_common.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/document_grid.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::named;

// Builds both pages over the line table, so the table has to exist before them. Qt::Window makes
// this a window of its own even when a parent is given.
TCaiZhuang_LOOK::TCaiZhuang_LOOK(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("CaiZhuang_LOOK"));
    setWindowTitle(QStringLiteral("库存商品拆装"));
    MemTableEh1 = inventory::lineTable(this, inventory::assemblyLineFields());
    inventory::watchAssemblyLines(*MemTableEh1, this);

    const auto tool = [this](const char* text, const char* name) { return inventory::toolButton(this, name, text); };
    ToolButton1 = tool("上  页", "ToolButton1");
    ToolButton2 = tool("下  页", "ToolButton2");
    ToolButton6 = tool("编  辑", "ToolButton6");
    ToolButton9 = tool("添 加", "ToolButton9");
    ToolButton8 = tool("删 除", "ToolButton8");
    ToolButton3 = tool("打印(&P)", "ToolButton3");
    ToolButton5 = tool("预览(&V)", "ToolButton5");
    RzEdit1 = named(new QLineEdit(this), "RzEdit1");
    RzEdit1->setReadOnly(true);
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1", QDate::currentDate());
    FlatComboBox2 = ui::editableCombo(this, "FlatComboBox2");
    FlatComboBox4 = ui::editableCombo(this, "FlatComboBox4");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    SpeedButton1 = named(new QPushButton(QStringLiteral("保存修改(&S)"), this), "SpeedButton1");
    FlatButton1 = named(new QPushButton(QStringLiteral("取  消(&N)"), this), "FlatButton1");
    Button1 = named(new QPushButton(QStringLiteral("锁定"), this), "Button1");
    // The lock button is never shown; openDocument calls its handler directly to lock what it has
    // just loaded.
    Button1->setVisible(false);
    RzPageControl1 = named(new QTabWidget(this), "RzPageControl1");
    breakPage = inventory::buildAssemblyPage(RzPageControl1, inventory::AssemblyKind::Break, MemTableEh1, true);
    assemblePage = inventory::buildAssemblyPage(RzPageControl1, inventory::AssemblyKind::Assemble, MemTableEh1, true);
    RzPageControl1->addTab(breakPage.widget, QStringLiteral("拆开库存商品"));
    RzPageControl1->addTab(assemblePage.widget, QStringLiteral("组装生成商品"));
    for (AssemblyPage* page : {&breakPage, &assemblePage}) {
        // The whole product is fixed for a stored document. buildAssemblyPage leaves the code edit
        // open for typing, so it is closed here, and the pick button is hidden on both pages.
        page->pickButton->setVisible(false);
        page->code->setReadOnly(true);
    }

    QHBoxLayout* toolbar = inventory::toolbarRow(
        this, {ToolButton1, ToolButton2, ToolButton6, ToolButton9, ToolButton8, ToolButton3, ToolButton5},
        ComboBox1);
    auto* header = new QGridLayout;
    const auto add = [&](int column, const char* caption, QWidget* box) {
        inventory::addCaptioned(header, 0, column, caption, box);
    };
    add(0, "单    号：", RzEdit1);
    add(1, "日    期：", RzDateTimeEdit1);
    add(2, "仓    库：", FlatComboBox2);
    add(3, "拆装说明：", FlatComboBox4);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(FlatButton1);
    inventory::layOutDocument(this, QStringLiteral("查看拆装单"), toolbar, header, RzPageControl1, nullptr, bottom);
    resize(980, 640);

    for (const auto& [button, step] : {std::pair{ToolButton1, -1}, std::pair{ToolButton2, 1}})
        connect(button, &QToolButton::clicked, this, [this, step] {
            // The step is -1 for the previous number and 1 for the next, counted from the number
            // on show. An empty answer means there is nowhere to go, and the current document
            // stays.
            if (const QString number = inventory::neighbourNumber(DocumentNumbers, RzEdit1->text(), step);
                !number.isEmpty())
                openDocument(number);
        });
    connect(ToolButton6, &QToolButton::clicked, this, &TCaiZhuang_LOOK::ToolButton6Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TCaiZhuang_LOOK::ToolButton9Click);
    connect(ToolButton8, &QToolButton::clicked, this, [this] {
        // Removing a line changes the table alone; the stored document keeps it until
        // SpeedButton1Click rewrites it.
        if (!MemTableEh1->isEmpty()) MemTableEh1->deleteRecord();
    });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { printDocument(false); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { printDocument(true); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TCaiZhuang_LOOK::SpeedButton1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(Button1, &QPushButton::clicked, this, &TCaiZhuang_LOOK::Button1Click);
    ui::takeOpenCellFirst(this, breakPage.grid);
    ui::takeOpenCellFirst(this, assemblePage.grid);
    ui::FormRegistry::add(QStringLiteral("TCaiZhuang_LOOK"), this);
}

// Falls back to the breakdown page whenever the assembly page is not the current one, so callers
// get a valid page in every case.
AssemblyPage& TCaiZhuang_LOOK::activePage() {
    return RzPageControl1->currentWidget() == assemblePage.widget ? assemblePage : breakPage;
}

void TCaiZhuang_LOOK::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the grid layouts and the template list from being set up again
    // while the operator is working.
    if (!event->spontaneous()) FormShow();
}

// Closing by the button, by the window frame or after a save passes through here, so the column
// layouts are stored each time.
void TCaiZhuang_LOOK::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TCaiZhuang_LOOK::FormShow() {
    // Each page has a layout section of its own, though both grids show the same table.
    for (AssemblyPage* page : {&breakPage, &assemblePage}) {
        if (context_.NoHoverHelp) page->grid->setToolTip(QString());
        inventory::showLineGrid(context_, page->grid, *MemTableEh1, inventory::partsLayoutSection(page->kind),
                                "SPbeizhu", context_.hasRight(3));
    }
    // The chosen template is read before clear() empties the box, so that it survives a refill of
    // the list. On the first show nothing is chosen yet and the context's AssemblyFile is taken.
    // If the name is no longer in the list, findText gives -1 and nothing is selected.
    const QString chosen = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(documents::documentTemplateNames(inventory::kAssemblyTemplateFolder));
    ComboBox1->setCurrentIndex(ComboBox1->findText(chosen.isEmpty() ? context_.AssemblyFile : chosen));
}

// Counterpart of FormShow: the sections written here must be the ones read there, which is why
// both take them from partsLayoutSection.
void TCaiZhuang_LOOK::FormClose() {
    for (const AssemblyPage* page : {&breakPage, &assemblePage})
        shell::saveLineGrid(page->grid, *MemTableEh1, inventory::partsLayoutSection(page->kind));
}

// Every edit is filled afresh: a document without a product row (a number
// still reserved) shows no earlier document's product.
bool TCaiZhuang_LOOK::openDocument(const QString& number) {
    // Stays empty when no document has this number. That case and a database error both return
    // false before a control is touched, so the document shown until now remains intact.
    std::optional<inventory::SavedAssembly> saved;
    try {
        saved = inventory::loadAssembly(context_.ConnStr, number);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取拆装单失败。")), e.message());
        return false;
    }
    if (!saved) {
        ui::showMessage(QStringLiteral("该拆装单已不存在，可能已被删除。"));
        return false;
    }
    const auto header = [&](const char* column) { return db::Field(saved->header.value(QString::fromUtf8(column))); };
    inventory::clearProduct(breakPage);
    inventory::clearProduct(assemblePage);
    // The document shown before may have left one of the tabs disabled, so both are opened before
    // the new kind closes one again.
    RzPageControl1->setTabEnabled(0, true);
    RzPageControl1->setTabEnabled(1, true);
    // Stays in force until enableControls below. A return added between the two would leave the
    // table with its controls disabled.
    MemTableEh1->disableControls();
    MemTableEh1->emptyTable();
    RzDateTimeEdit1->setDate(header("日期").asDateTime().date());
    RzEdit1->setText(number);
    FlatComboBox2->setEditText(header("仓库").asString());
    FlatComboBox4->setEditText(header("拆装说明").asString());
    // The kind comes from the product row if there is one, otherwise from the header. Just the
    // value 生成 selects the assembly page; any other text, an empty one included, opens as a
    // breakdown.
    const QString kind = saved->productRow ? db::Field(saved->productRow->value(QStringLiteral("拆装类别"))).asString()
                                           : header("拆装类别").asString();
    AssemblyPage& page = kind == u"生成" ? assemblePage : breakPage;
    // The page is made current before the other tab is disabled, because Qt moves to another tab
    // by itself when the current one is disabled. For a breakdown, tab 0 is shown and tab 1 is
    // closed.
    RzPageControl1->setCurrentWidget(page.widget);
    RzPageControl1->setTabEnabled(&page == &breakPage ? 1 : 0, false);
    if (saved->productRow) inventory::fillProduct(page, *saved->productRow);
    // Pairs of line table field and stored column. The names differ for most fields, so a new
    // field needs its pair here or it stays empty when a document is opened.
    static const std::pair<const char*, const char*> kFields[] = {
        {"商品编号", "商品编号"}, {"pinming", "品名"},   {"guige", "规格"},      {"tiaoma", "条码"},
        {"jinjia", "进价"},       {"danwei", "单位"},    {"shuliang", "数量"},   {"danjia", "单价"},
        {"leibie", "商品类别"},   {"zjma", "助记码"},    {"pinpai", "品牌"},     {"SPbeizhu", "备注"},
        {"yanse", "颜色"},        {"chima", "尺码"},     {"fzdanwei", "辅助单位"}, {"fzxishu", "单位系数"},
        {"kcshuliang", "库存数"}, {"pici", "批次"}};
    try {
        for (const QVariantMap& row : saved->parts) {
            MemTableEh1->append();
            for (const auto& [field, column] : kFields) {
                const QVariant value = row.value(QString::fromUtf8(column));
                // A null column is not written, so the field keeps whatever a newly appended
                // record holds.
                if (!value.isNull()) MemTableEh1->setValue(QString::fromUtf8(field), value);
            }
            MemTableEh1->post();
        }
    } catch (const ui::MemTableError& e) {
        MemTableEh1->cancel();
        ui::showFailure(QStringLiteral("读取拆装单失败。"), QString::fromStdString(e.what()));
    }
    MemTableEh1->enableControls();
    // Taken from the edit and the table after filling, not from the loaded rows, so that
    // SpeedButton1Click later compares values that went through the same conversions.
    loadedCount_ = page.count->text();
    loadedParts_ = quantities();
    // Locks again for each document, so paging on from an unlocked one does not leave the next one
    // open for editing.
    Button1Click();
    ui::bringUp(this);
    return true;
}

// Lists the quantities in record order, with an empty one read as 0. SpeedButton1Click compares
// the list with loadedParts_ element by element, so adding, removing or reordering lines with
// different quantities counts as a change. Example: loaded with count 2 and parts {4, 6}; if the
// count becomes 3 and the list is still {4, 6}, the operator is asked whether those totals are
// meant.
std::vector<double> TCaiZhuang_LOOK::quantities() const {
    std::vector<double> q;
    for (int r = 0; r < MemTableEh1->recordCount(); ++r)
        q.push_back(MemTableEh1->value(r, QStringLiteral("shuliang")).toDouble());
    return q;
}

// Switches both pages, so the state does not depend on which one is current. The save button is
// not switched; SpeedButton1Click checks the right itself. The product edits are not touched
// either, as they are read-only in both states.
void TCaiZhuang_LOOK::setLocked(bool locked) {
    for (const AssemblyPage* page : {&breakPage, &assemblePage}) {
        inventory::setGridEditable(page->grid, !locked);
        page->count->setReadOnly(locked);
    }
    RzDateTimeEdit1->setEnabled(!locked);
    FlatComboBox2->setEnabled(!locked);
    FlatComboBox4->setEnabled(!locked);
    ToolButton9->setEnabled(!locked);
    ToolButton8->setEnabled(!locked);
}

void TCaiZhuang_LOOK::Button1Click() { setLocked(true); }

// Unlocking changes the controls only; nothing is reserved or written in the database.
void TCaiZhuang_LOOK::ToolButton6Click() {
    if (!context_.hasRight(55)) {
        ui::showMessage(QStringLiteral("您没有55号权限!"));
        return;
    }
    setLocked(false);
}

// Works on the shared line table, so the page in front makes no difference. setLocked disables the
// button while the document is locked.
void TCaiZhuang_LOOK::ToolButton9Click() {
    inventory::pickParts(FlatComboBox2, QStringLiteral("查看拆装单"), MemTableEh1, this);
}

// Runs the checks from cheap to final: right, open line, warehouse, document rules, then the
// questions. Each one that fails returns with the window and its entries as they are, so the
// operator can correct them and save again.
void TCaiZhuang_LOOK::SpeedButton1Click() {
    if (!context_.hasRight(55)) {
        ui::showMessage(QStringLiteral("您没有55号权限!"));
        return;
    }
    // The line still being edited has to be posted first; the quantity comparison, the sum in the
    // question and the rewrite all read the table.
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    if (FlatComboBox2->currentText().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("仓库不能为空。"));
        return;
    }
    AssemblyPage& page = activePage();
    // Gathers what the controls hold now. The number comes from the read-only edit, so the rewrite
    // goes to the document that was opened, and the current user is recorded as its operator.
    const inventory::AssemblyDocument doc{RzEdit1->text(), RzDateTimeEdit1->date(), FlatComboBox2->currentText(),
                                          FlatComboBox4->currentText(), context_.CurUserName, page.kind,
                                          page.count->text().trimmed(), inventory::productOf(page)};
    if (const QString problem = inventory::assemblyProblem(doc); !problem.isEmpty()) {
        ui::showMessage(problem);
        return;
    }
    // The parts are stored for the whole count: a new count alone leaves
    // them as they were.
    if (doc.countText != loadedCount_.trimmed() && quantities() == loadedParts_ && !MemTableEh1->isEmpty() &&
        ui::ask(QStringLiteral("拆装数量已改变，但列表中的数量没有改变，列表中的数量是全部数量（不是每个的数量），确认保存吗？"),
                ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // Any answer but Yes keeps the window open with nothing stored.
    if (ui::ask(inventory::assemblyQuestion(doc, MemTableEh1->sum(QStringLiteral("shuliang")))) != ui::Answer::Yes)
        return;
    try {
        // Missing means that the document disappeared after it was opened. Nothing is logged then,
        // and the window stays open.
        if (inventory::rewriteAssembly(context_.ConnStr, doc, *MemTableEh1) == inventory::TransferChange::Missing) {
            ui::showMessage(QStringLiteral("该拆装单已不存在，可能已被删除。"));
            return;
        }
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存拆装单失败，拆装单没有改变。")), e.message());
        return;
    }
    // Reached only after a successful rewrite, so the log entry, the message and the refresh of
    // the figures never report a change that did not happen.
    context_.AddLog(QStringLiteral("修改拆装单，单号：") + doc.number);
    ui::showMessage(page.kind == inventory::AssemblyKind::Break ? QStringLiteral("【拆开】操作完毕!")
                                                                : QStringLiteral("【组装】操作完毕!"));
    context_.figuresChanged();
    close();
}

// Prints what the window shows, unsaved edits included, and not a fresh read from the database.
// The final false leaves out the separate 仓库 variable; the warehouse is still passed as source and
// as storage place.
void TCaiZhuang_LOOK::printDocument(bool preview) {
    const QHash<QString, QString> values =
        inventory::assemblyPrintValues(context_, activePage(), RzEdit1->text(), RzDateTimeEdit1->text(),
                                       FlatComboBox2->currentText(), FlatComboBox4->currentText(), false);
    inventory::printStockDocument(context_, *MemTableEh1, inventory::kAssemblyTemplateFolder, ComboBox1->currentText(),
                                  values, preview, this);
}
