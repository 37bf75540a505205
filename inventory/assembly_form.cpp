/*
 * Runs the window for a new assembly document, which either breaks a stocked product into parts or
 * builds one from them. The two tab pages have their own product fields but show one shared parts
 * table, and the page in front decides which kind is saved or printed. Showing the window reserves
 * a document number, and closing it releases the number. Parts come from the picker or from the
 * product's last document, and a save checks, asks, writes, clears the window and closes it.
 */
#include "inventory/assembly_form.h"
#include "documents/document_templates.h"
#include "documents/product_picker.h"
#include "inventory/transfer_assembly_common.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/text/number_format.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/named_controls.h"
#include "products/stock_picker_logic.h"
#include "shell/app_context.h"
#include "shell/document_grid.h"
#include "shell/reserved_number.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::named;

TCaiZhuangForm::TCaiZhuangForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("CaiZhuangForm"));
    setWindowTitle(QStringLiteral("库存商品拆装"));
    // The table is created before the pages because both are built on it. A part entered on one
    // page is therefore also there on the other.
    MemTableEh1 = inventory::lineTable(this, inventory::assemblyLineFields());
    inventory::watchAssemblyLines(*MemTableEh1, this);

    const auto tool = [this](const char* text, const char* name) { return inventory::toolButton(this, name, text); };
    ToolButton2 = tool("清空(&C)", "ToolButton2");
    ToolButton9 = tool("添加(&A)", "ToolButton9");
    ToolButton8 = tool("删除(&D)", "ToolButton8");
    ToolButton3 = tool("打印(&P)", "ToolButton3");
    ToolButton5 = tool("预览(&V)", "ToolButton5");
    RzEdit1 = named(new QLineEdit(this), "RzEdit1");
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1", QDate::currentDate());
    FlatComboBox2 = ui::editableCombo(this, "FlatComboBox2");
    FlatComboBox4 = ui::editableCombo(this, "FlatComboBox4");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    SpeedButton1 = named(new QPushButton(QStringLiteral("确  定(&S)"), this), "SpeedButton1");
    FlatButton1 = named(new QPushButton(QStringLiteral("取  消(&N)"), this), "FlatButton1");
    RzPageControl1 = named(new QTabWidget(this), "RzPageControl1");
    breakPage = inventory::buildAssemblyPage(RzPageControl1, inventory::AssemblyKind::Break, MemTableEh1, false);
    assemblePage = inventory::buildAssemblyPage(RzPageControl1, inventory::AssemblyKind::Assemble, MemTableEh1, false);
    RzPageControl1->addTab(breakPage.widget, QStringLiteral("拆开库存商品"));
    RzPageControl1->addTab(assemblePage.widget, QStringLiteral("组装生成商品"));

    QHBoxLayout* toolbar =
        inventory::toolbarRow(this, {ToolButton2, ToolButton9, ToolButton8, ToolButton3, ToolButton5}, ComboBox1);
    auto* header = new QGridLayout;
    const auto add = [&](int column, const char* caption, QWidget* box) {
        inventory::addCaptioned(header, 0, column, caption, box);
    };
    add(0, "单    号：", RzEdit1);
    add(1, "日    期：", RzDateTimeEdit1);
    add(2, "仓    库：", FlatComboBox2);
    add(3, "拆装说明：", FlatComboBox4);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("提示：输入商品编号后,按回车键会调用历史记录。"), this));
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(FlatButton1);
    inventory::layOutDocument(this, QStringLiteral("新建拆装单"), toolbar, header, RzPageControl1, nullptr, bottom);
    resize(980, 640);

    connect(ToolButton2, &QToolButton::clicked, this, &TCaiZhuangForm::ToolButton2Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TCaiZhuangForm::ToolButton9Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TCaiZhuangForm::ToolButton8Click);
    connect(ToolButton3, &QToolButton::clicked, this, [this] { printDocument(false); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { printDocument(true); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TCaiZhuangForm::SpeedButton1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TCaiZhuangForm::FlatButton1Click);
    // The lambdas copy a pointer to a page that is a member of this window, so it stays valid
    // after the loop has ended.
    for (AssemblyPage* page : {&breakPage, &assemblePage}) {
        connect(page->pickButton, &QPushButton::clicked, this, [this, page] { pickProduct(*page); });
        connect(page->code, &QLineEdit::returnPressed, this, [this, page] { recallParts(*page); });
    }
    // A part added hides the hint that there were none.
    connect(MemTableEh1, &QAbstractItemModel::rowsInserted, this, [this] {
        // Both hints go, whichever page is in front, because the parts table belongs to both.
        breakPage.hint->setVisible(false);
        assemblePage.hint->setVisible(false);
    });
    // The number works on the number and date boxes, so those must exist by now.
    number_ = new shell::ReservedNumber(context_, RzEdit1, RzDateTimeEdit1,
                                        {inventory::kAssemblyTable, inventory::kAssemblyMarker});
    ui::takeOpenCellFirst(this, breakPage.grid);
    ui::takeOpenCellFirst(this, assemblePage.grid);
    ui::FormRegistry::add(QStringLiteral("TCaiZhuangForm"), this);
}

AssemblyPage& TCaiZhuangForm::activePage() {
    // Anything but the assembling page counts as breaking up, so there is always a page to work
    // with.
    return RzPageControl1->currentWidget() == assemblePage.widget ? assemblePage : breakPage;
}

void TCaiZhuangForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Running FormShow then would reset the date, the page and the warehouse in the
    // middle of an entry.
    if (!event->spontaneous()) FormShow();
}

void TCaiZhuangForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TCaiZhuangForm::FormShow() {
    for (AssemblyPage* page : {&breakPage, &assemblePage}) {
        // The hint about the magnifier is given on the breaking page alone, and not there either
        // when the person has switched hover help off.
        page->grid->setToolTip(context_.NoHoverHelp || page == &assemblePage
                                   ? QString()
                                   : QStringLiteral("提示：点击放大镜会自动导入商品到列表。"));
        inventory::showLineGrid(context_, page->grid, *MemTableEh1, inventory::partsLayoutSection(page->kind),
                                "SPbeizhu", context_.hasRight(3));
    }
    // The date is set before the number is reserved, because the reservation was given the date
    // box to work with.
    RzDateTimeEdit1->setDate(QDate::currentDate());
    RzPageControl1->setCurrentWidget(breakPage.widget);
    number_->reserve();
    ComboBox1->clear();
    ComboBox1->addItems(documents::documentTemplateNames(inventory::kAssemblyTemplateFolder));
    // When the remembered template is not in the folder, findText gives -1 and the box shows no
    // choice.
    ComboBox1->setCurrentIndex(ComboBox1->findText(context_.AssemblyFile));
    ui::setItems(FlatComboBox2, context_.lookups.warehouses);
    FlatComboBox2->setEditText(context_.DefaultWarehouse);
    inventory::fillDropdownBox(FlatComboBox4, context_.ConnStr, QStringLiteral("拆装说明"), true);
    breakPage.code->setFocus();
}

// Undoes what FormShow set up: the number goes back and the grid layouts are kept. The parts table
// is not emptied here; ToolButton2Click does that.
void TCaiZhuangForm::FormClose() {
    breakPage.code->clear();
    assemblePage.code->clear();
    number_->release();
    // The table is shared, but the layout is stored under a section for each page's kind, so
    // column widths on one page do not overwrite the other's.
    for (const AssemblyPage* page : {&breakPage, &assemblePage})
        shell::saveLineGrid(page->grid, *MemTableEh1, inventory::partsLayoutSection(page->kind));
}

void TCaiZhuangForm::ToolButton2Click() {
    breakPage.code->clear();
    assemblePage.code->clear();
    breakPage.hint->setVisible(false);
    assemblePage.hint->setVisible(false);
    // After a save the old number is used up, so clearing has to reserve again before the window
    // can serve for another document.
    number_->reserve();
    MemTableEh1->emptyTable();
}

void TCaiZhuangForm::FlatButton1Click() {
    // Clearing comes first because closing alone would leave the parts in the table. The number it
    // reserves is released again by the FormClose that close() leads to.
    ToolButton2Click();
    close();
}

void TCaiZhuangForm::RzEdit1Exit() { number_->reserveTyped(); }

void TCaiZhuangForm::pickProduct(AssemblyPage& page) {
    const QString kind = page.kind == inventory::AssemblyKind::Break ? QStringLiteral("拆装单拆开商品")
                                                                    : QStringLiteral("拆装单组装成品");
    // The picker gets functions, not values: the warehouse is read from the box when the picker
    // asks, and the chosen product goes into the page it was opened for, even if the other tab is
    // in front by then.
    const products::PickerCaller handed{
        .window = this,
        .warehouse = [this] { return FlatComboBox2->currentText(); },
        .fillSlot = [slot = &page](const QVariantMap& row) { inventory::fillPickedProduct(*slot, row); }};
    if (TSales_SelectPro* p = documents::pickerFor(kind, MemTableEh1, handed)) ui::bringUp(p);
}

// Fills the parts table from the last document of the product typed on this page. The history is
// read first, so a failed read or a product without history leaves the present list untouched.
void TCaiZhuangForm::recallParts(AssemblyPage& page) {
    const QString code = page.code->text().trimmed();
    if (code.isEmpty()) {
        page.hint->setVisible(false);
        return;
    }
    const QString connStr = context_.ConnStr;
    std::vector<inventory::RecalledPart> parts;
    try {
        parts = inventory::lastParts(connStr, code);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取历史拆装记录失败。")), e.message());
        return;
    }
    if (parts.empty()) {
        page.hint->setVisible(true);
        return;
    }
    // The recalled list takes the place of the list: a second Enter lists
    // the parts once, not twice.
    MemTableEh1->disableControls();
    MemTableEh1->emptyTable();
    try {
        for (const inventory::RecalledPart& part : parts) {
            // Two sources feed a row: `stored` reads the old document, `now` below reads the
            // present stock record.
            const auto stored = [&](const char* column) { return db::Field(part.row.value(QString::fromUtf8(column))).asString(); };
            // Names, prices and stock as they are now in this warehouse.
            products::PickerSearch search;
            search.warehouse = FlatComboBox2->currentText();
            // The exact mode, together with colour, size, barcode and batch, is meant to find the
            // very item that was used, not others with a similar code.
            search.mode = products::SearchMode::Exact;
            search.text = stored("商品编号");
            search.colour = stored("颜色");
            search.size = stored("尺码");
            search.barcode = stored("条码");
            search.batch = stored("批次");
            db::Query found;
            products::openPicker(found, connStr, search);
            const auto now = [&](const char* column) {
                // A product no longer found in this warehouse gives empty texts, so its part is
                // still listed with its code and quantity but without name or prices.
                return found.recordCount() > 0 ? found.field(QString::fromUtf8(column)).asString() : QString();
            };
            MemTableEh1->append();
            // Identity and quantity come from history, the rest from today's record. The quantity
            // is that for one product, not for the whole old document; the save multiplies it by
            // the count.
            const std::pair<const char*, QVariant> values[] = {
                {"ID", 0},                       {"商品编号", stored("商品编号")}, {"tiaoma", stored("条码")},
                {"shuliang", part.perUnit},      {"yanse", stored("颜色")},       {"chima", stored("尺码")},
                {"pici", stored("批次")},        {"pinming", now("品名")},        {"guige", now("规格")},
                {"danwei", now("单位")},         {"danjia", now("单价")},         {"jinjia", now("进价")},
                {"pifajia", now("批发价")},      {"huiyuanjia", now("会员价")},   {"zjma", now("助记码")},
                {"leibie", now("商品类别")},     {"pinpai", now("品牌")},         {"SPbeizhu", now("备注")},
                {"fzdanwei", now("辅助单位")},   {"fzxishu", now("单位系数")},    {"kcshuliang", now("库存数")}};
            for (const auto& [field, value] : values) MemTableEh1->setValue(QString::fromUtf8(field), value);
            MemTableEh1->post();
        }
    } catch (const db::DbError& e) {
        // The row being filled may not be posted yet, so it is cancelled before the table is
        // emptied. The person is left with no parts instead of half a list.
        MemTableEh1->cancel();
        MemTableEh1->emptyTable();
        MemTableEh1->enableControls();
        ui::showFailure(e.forPerson(QStringLiteral("读取历史拆装记录失败。")), e.message());
        return;
    }
    MemTableEh1->enableControls();
    page.hint->setVisible(false);
}

void TCaiZhuangForm::ToolButton9Click() {
    inventory::pickParts(FlatComboBox2, QStringLiteral("新建拆装单"), MemTableEh1, this);
}

void TCaiZhuangForm::ToolButton8Click() {
    // With no rows there is no current record to delete.
    if (!MemTableEh1->isEmpty()) MemTableEh1->deleteRecord();
}


void TCaiZhuangForm::SpeedButton1Click() {
    // A cell still being edited has to reach the table first, or the sum and the saved lines would
    // miss it. If the line cannot be posted, nothing is saved.
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    if (FlatComboBox2->currentText().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("仓库不能为空。"));
        return;
    }
    // The page in front supplies kind, count and product; whatever was typed on the other page is
    // ignored.
    AssemblyPage& page = activePage();
    inventory::AssemblyDocument doc{RzEdit1->text().trimmed(), RzDateTimeEdit1->date(), FlatComboBox2->currentText(),
                                    FlatComboBox4->currentText(), context_.CurUserName, page.kind,
                                    page.count->text().trimmed(), inventory::productOf(page)};
    if (const QString problem = inventory::assemblyProblem(doc); !problem.isEmpty()) {
        ui::showMessage(problem);
        return;
    }
    // Quantities are per product, so the total is their sum times the count: parts of 2 and 4 for
    // 3 products give 3 × 6 = 18. It serves the question to the person and is not part of the
    // document.
    const double decrease = text::parseNumber(doc.countText).value_or(0) * MemTableEh1->sum(QStringLiteral("shuliang"));
    if (ui::ask(inventory::assemblyQuestion(doc, decrease)) != ui::Answer::Yes) return;
    inventory::AssemblySave result;
    try {
        result = inventory::saveNewAssembly(context_.ConnStr, doc, *MemTableEh1);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存拆装单失败，单据没有保存。")), e.message());
        return;
    }
    // The entries stay in the window, so after the new number is drawn the person can press save
    // again.
    if (result == inventory::AssemblySave::NumberTaken) {
        number_->redrawTaken();
        return;
    }
    ui::showMessage(page.kind == inventory::AssemblyKind::Break ? QStringLiteral("【拆开】操作完毕!")
                                                                : QStringLiteral("【组装】操作完毕!"));
    // Reached after a completed save alone. The window is cleared before the others are told that
    // stock figures changed, and close() then releases the number just reserved.
    ToolButton2Click();
    context_.figuresChanged();
    close();
}

void TCaiZhuangForm::printDocument(bool preview) {
    // Printing works from what the window shows, saved or not, so the line being edited is posted
    // first to appear on paper. Preview and print differ in the flag alone.
    if (!inventory::postPendingLine(*MemTableEh1)) return;
    const QHash<QString, QString> values =
        inventory::assemblyPrintValues(context_, activePage(), RzEdit1->text(), RzDateTimeEdit1->text(),
                                       FlatComboBox2->currentText(), FlatComboBox4->currentText(), true);
    inventory::printStockDocument(context_, *MemTableEh1, inventory::kAssemblyTemplateFolder, ComboBox1->currentText(),
                                  values, preview, this);
}
