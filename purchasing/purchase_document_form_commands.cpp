// The commands of the purchase document that add and change lines: the
// barcode box with its second entry for the quantity, the toolbar, printing,
// the text import and the line grid's menu.
#include "platform/db/query.h"
#include "documents/barcode_box.h"
#include "documents/line_commands.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/text/money.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/pasted_cells.h"
#include "platform/ui/pick_list.h"
#include "products/product_rules.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_import.h"
#include "purchasing/purchase_line_rules.h"
#include "purchasing/purchase_pick_logic.h"
#include "purchasing/purchase_print.h"
#include "purchasing/purchase_select_product.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/text_helpers.h"
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScopeGuard>
#include <QShortcut>
#include <algorithm>

namespace {

const QString kShuliang = QStringLiteral("shuliang");

// Gives null when nothing is registered under that name or when the form found has another type,
// since qobject_cast passes null through. RzButtonEdit2ButtonClick and ToolButton9Click both
// return quietly then.
TJinhuo_SelectProduct* picker() {
    return qobject_cast<TJinhuo_SelectProduct*>(ui::FormRegistry::find(QStringLiteral("TJinhuo_SelectProduct")));
}

// The chooser adds through the document's line calls and reads its barcode box.
purchasing::PurchasePickerCaller handedBy(TJinHuoDan& dan) {
    // The lambdas hold the document by reference, so they act on it as it stands when they are
    // called, not when they were built. The document therefore has to outlive the chooser's use of
    // them. Both users of handedBy hand over a new set each time, which points the chooser at this
    // window again.
    return {.window = &dan,
            .barcode = [&dan] { return dan.RzButtonEdit2->text(); },
            .addProductLine = [&dan](const QVariantMap& product, const QVariantMap& sku) {
                return dan.addProductLine(product, sku);
            },
            .addOrCountSku = [&dan](const QVariantMap& product, const QVariantMap& sku) {
                return dan.addOrCountSku(product, sku);
            }};
}

}  // namespace

// Creates the grid's actions and ties the commands to their methods. The grid must already have
// its model: the pick lists are placed by field index, and a model set later would give the view a
// new selection model, leaving the last connection on the old one.
void TJinHuoDan::connectCommands() {
    const auto item = [this](const char* text) {
        auto* action = new QAction(QString::fromUtf8(text), DBGridEh1);
        DBGridEh1->addAction(action);
        return action;
    };
    N1 = item("查看所选商品资料");
    N4 = item("列表商品售价按公式计算");
    N12 = item("所选商品进货历史记录");
    N11 = item("修改进货实价的小计(分摊)");
    N8 = item("复制最后一行数据粘贴到下一行");
    N6 = item("全部数量改为和第一行一样");
    N5 = item("全部批次改为");
    N3 = item("粘贴EXCEL数据");
    EXCEL1 = item("导出到EXCEL");
    // No member keeps this action and nothing is connected to it, so choosing it changes nothing.
    item("取消");
    connect(N1, &QAction::triggered, this, &TJinHuoDan::N1Click);
    connect(N4, &QAction::triggered, this, &TJinHuoDan::N4Click);
    connect(N12, &QAction::triggered, this, &TJinHuoDan::N12Click);
    connect(N11, &QAction::triggered, this, &TJinHuoDan::N11Click);
    connect(N8, &QAction::triggered, this, &TJinHuoDan::N8Click);
    connect(N6, &QAction::triggered, this, &TJinHuoDan::N6Click);
    connect(N5, &QAction::triggered, this, &TJinHuoDan::N5Click);
    connect(N3, &QAction::triggered, this, &TJinHuoDan::N3Click);
    connect(EXCEL1, &QAction::triggered, this, &TJinHuoDan::EXCEL1Click);
    connect(RzButtonEdit2, &QLineEdit::returnPressed, this, &TJinHuoDan::RzButtonEdit2ButtonClick);
    // With WidgetShortcut, Ctrl+Return saves only while the barcode box itself has the focus.
    // Plain Return is a separate path, so a scanner that ends its code with Return looks up a
    // product and does not save.
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Return")), RzButtonEdit2, nullptr, nullptr,
                          Qt::WidgetShortcut),
            &QShortcut::activated, this, &TJinHuoDan::SpeedButton1Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TJinHuoDan::ToolButton6Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TJinHuoDan::ToolButton9Click);
    connect(ToolButton10, &QToolButton::clicked, this, &TJinHuoDan::ToolButton10Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TJinHuoDan::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TJinHuoDan::ToolButton4Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TJinHuoDan::ToolButton7Click);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TJinHuoDan::ToolButton9Click);
    // The colour and size drop-downs list the SKUs of the line being edited.
    ui::offerPickList(DBGridEh1, MemTableEh1->fieldIndex(QStringLiteral("yanse")), &ColourChoices);
    // The pick lists get the address of a member list, so refreshChoices and FormShow change the
    // contents of these same objects instead of offering new ones.
    ui::offerPickList(DBGridEh1, MemTableEh1->fieldIndex(QStringLiteral("chima")), &SizeChoices);
    ui::offerPickList(DBGridEh1, MemTableEh1->fieldIndex(QStringLiteral("beizhu")), &RemarkChoices);
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TJinHuoDan::refreshChoices);
}

void TJinHuoDan::showCommands() {
    EXCEL1->setEnabled(right(4));
    N3->setEnabled(true);
}

// The second entry after a scan is that line's quantity; any other entry is
// a barcode (cut to 8 characters when the shop's scanners add a check
// digit, a quantity never) or a search text.
void TJinHuoDan::RzButtonEdit2ButtonClick() {
    const QString entry = RzButtonEdit2->text();
    // Return in an empty or blank box opens the chooser without touching the scan state.
    if (entry.trimmed().isEmpty()) {
        ToolButton9Click();
        return;
    }
    documents::BarcodeEntryRules rules;
    rules.cutTo8 = context_.Barcode8;
    rules.cutQuantity = false;
    rules.secondEntryIsQuantity = context_.ScanQtyMode;
    // An empty result means the entry is dealt with and needs no product lookup; otherwise the
    // step carries the code to look up. barcodeEntry carries the state from one Return to the
    // next: it is handed to codeLookedUp at the end together with the line's row, and read here at
    // the next entry.
    const auto step = documents::takeBarcodeEntry(RzButtonEdit2, entry, barcodeEntry, rules, *MemTableEh1, kShuliang);
    if (!step) return;
    const QString& text = step->code;
    // The box must hold the code before the chooser is used, because the chooser reads the barcode
    // through the caller's lambda, which returns this box's text.
    RzButtonEdit2->setText(text);
    TJinhuo_SelectProduct* p = picker();
    if (!p) return;
    p->setTargetTable(MemTableEh1);
    p->setCaller(handedBy(*this));
    documents::ScannedLine scanned;
    try {
        // There are two ways to a product. A known barcode gives a product code, which is searched
        // and added in Barcode mode. Otherwise the text itself is searched, and exactly one hit is
        // added at once in CurrentSku mode. With 3 hits nothing is added and the chooser comes up
        // with the focus in its grid; with none it comes up and its grid is not given the focus.
        const QString code = purchasing::productOfBarcode(context_.ConnStr, text);
        if (!code.isEmpty()) {
            p->findProducts(code, true);
            p->setAddMode(TJinhuo_SelectProduct::AddMode::Barcode);
            scanned = p->add();
        } else if (const int found = p->findProducts(text, false); found == 1) {
            p->setAddMode(TJinhuo_SelectProduct::AddMode::CurrentSku);
            scanned = p->add();
        } else {
            ui::bringUp(p);
            if (found > 0) p->DBGridEh1->setFocus();
        }
    } catch (const db::DbError& e) {
        ui::showFailure(QStringLiteral("查询商品失败。"), e.message());
    }
    // Also runs after a failed query and after the chooser was only brought up. scanned is new for
    // each entry, so the row of an earlier scan is never passed on as the line waiting for its
    // quantity.
    documents::codeLookedUp(RzButtonEdit2, barcodeEntry, scanned.row, context_.ScanQtyMode);
}

void TJinHuoDan::ToolButton6Click() {
    // The warehouse box is filled by fillLists, so a warehouse created meanwhile counts only once
    // the lists have been filled again.
    if (FlatComboBox2->count() == 0) {
        ui::showMessage(QStringLiteral("请先创建一个仓库，目前软件系统没仓库，无法进行下一步操作!"));
        return;
    }
    if (!right(9)) {
        ui::showMessage(QStringLiteral("您没有新建商品权限!"));
        return;
    }
    ui::bringUp(QStringLiteral("TAdd_product_Form"));
}

void TJinHuoDan::ToolButton9Click() {
    // Only hides the supplier panel; unlike FlatButton2Click it neither closes the query nor moves
    // the focus to the barcode box, as the chooser comes up next.
    SearchKehu->setVisible(false);
    TJinhuo_SelectProduct* p = picker();
    if (!p) return;
    // Caller and target table are set before the chooser is shown, so that whatever is picked in
    // it lands in this document.
    p->setCaller(handedBy(*this));
    p->setTargetTable(MemTableEh1);
    ui::bringUp(p);
}

// Turns the current line into a return of one piece whatever its quantity was: a line of 5 becomes
// -1, not -5. The post runs the line rules, and the content watch then brings the total up to
// date.
void TJinHuoDan::ToolButton10Click() {
    if (MemTableEh1->isEmpty()) return;
    MemTableEh1->edit();
    MemTableEh1->setValue(kShuliang, -1);
    MemTableEh1->post();
    RzButtonEdit2->setFocus();
}

// Collects the header as it stands at the call. The four amounts come from the numbers the window
// keeps and not from the text of the boxes, so text still being typed has to be accepted first, as
// printDocument does.
purchasing::PurchasePrintHeader TJinHuoDan::printHeader() const {
    purchasing::PurchasePrintHeader h;
    h.number = RzEdit1->text();
    h.date = RzDateTimeEdit1->text();
    h.supplierCode = FlatComboBox3->text();
    h.supplierName = FlatComboBox1->text();
    h.address = FlatDBEdit1->text();
    h.phone = FlatDBEdit2->text();
    h.contact = FlatDBEdit3->text();
    h.warehouse = FlatComboBox2->currentText();
    h.account = FlatComboBox6->currentText();
    h.purchaser = FlatComboBox5->currentText();
    h.total = total_;
    h.freight = freight();
    h.paid = paid();
    h.discount = discount();
    h.balanceText = Label21->text();
    h.note = FlatComboBox4->currentText();
    h.summary = edit1->currentText();
    return h;
}

void TJinHuoDan::printDocument(bool preview) {
    // An amount box that refuses its text stops the command before anything is printed, since
    // printHeader would otherwise read an amount that differs from what the box shows.
    if (!acceptTypedAmounts()) return;
    // A quantity still being typed in the grid prints as typed.
    ui::commitPendingEdit(DBGridEh1);
    // printHeader is called only after the pending edit is committed, because that edit can change
    // the line sum and with it total_.
    ui::showMessages(purchasing::printPurchaseDocument(*MemTableEh1, printHeader(),
                                                       purchasing::purchasePrintContext(context_),
                                                       ComboBox1->currentText(), preview, this)
                         .notices);
}

void TJinHuoDan::ToolButton3Click() { printDocument(false); }
void TJinHuoDan::ToolButton4Click() { printDocument(true); }

void TJinHuoDan::ToolButton7Click() {
    const QString path =
        ui::Dialogs::current().openFile(QStringLiteral("请选择文本文件，格式为：条码+TAB键+数量。"),
                                        os::programPath(QStringLiteral("data/")), QStringLiteral("*.txt|*.txt"));
    // An empty path is a cancelled choice; the document stays as it is.
    if (!path.isEmpty()) importTerminalFile(path);
}

void TJinHuoDan::importTerminalFile(const QString& path) {
    // The last costs read ahead hold for this import only.
    const auto forget = qScopeGuard([this] { rules_->forgetLastCosts(); });
    // The import works through three callbacks: clearing the document as 清空 does, appending one
    // line, and reading the last costs for a list of product codes. As the lines go through
    // addProductLine, they meet the same line rules as picked ones. The guard above acts when the
    // method ends, by an exception as well.
    ui::showMessages({purchasing::importTerminalFile(
        path, *MemTableEh1, context_.ConnStr, [this] { ToolButton2Click(); },
        [this](const QVariantMap& product, const QVariantMap& sku) { return addProductLine(product, sku); },
        [this](const QStringList& productCodes) { rules_->readLastCostsAhead(productCodes); })});
}

// Both lists are emptied first, so an empty table or a failed query never leaves the choices of
// the previous line on offer. This runs whenever the current cell changes, which is why a failure
// goes to the debug log: a message box would interrupt each move through the grid.
void TJinHuoDan::refreshChoices() {
    ColourChoices.clear();
    SizeChoices.clear();
    if (MemTableEh1->isEmpty()) return;
    try {
        const purchasing::SkuChoices choices = purchasing::skuChoices(
            context_.ConnStr, MemTableEh1->text(QStringLiteral("商品编号")), MemTableEh1->text(QStringLiteral("yanse")));
        ColourChoices = choices.colours;
        SizeChoices = choices.sizes;
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("colour and size choices not read: ") + e.message());
    }
}

void TJinHuoDan::N1Click() {
    if (!right(4)) {
        ui::showMessage(QStringLiteral("抱歉，您没有商品档案权限！"));
        return;
    }
    if (MemTableEh1->isEmpty()) return;
    documents::showProductRecord(context_.ConnStr, MemTableEh1->text(QStringLiteral("商品编号")));
}

// The wholesale and member prices from their formulas over the actual
// cost; the retail price follows the line rules.
void TJinHuoDan::N4Click() {
    if (MemTableEh1->isEmpty()) return;
    // A price refused on the way stops the command; the grid shows the
    // lines again however it ends.
    MemTableEh1->disableControls();
    const auto shown = qScopeGuard([this] { MemTableEh1->enableControls(); });
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        MemTableEh1->moveTo(r);
        MemTableEh1->edit();
        // The cost is read once per line, before either price is written, so both formulas start
        // from the same shijia. A formula that yields no price leaves its field as it was, so one
        // price can change without the other.
        const double cost = MemTableEh1->number(QStringLiteral("shijia"));
        for (const auto& [field, formula] : {std::pair{QStringLiteral("pifajia"), context_.PifajiaFormula},
                                             std::pair{QStringLiteral("huiyuanjia"), context_.HuiyuanjiaFormula}})
            if (const auto price = products::applyPriceFormula(formula, cost))
                MemTableEh1->setValue(field, money::formatTwoDecimals(*price));
        MemTableEh1->post();
    }
    // Reached only when the last line is posted. The guard switches the controls on after this
    // move, so the grid reappears on its first line.
    MemTableEh1->first();
}

void TJinHuoDan::N12Click() {
    if (!right(11)) {
        ui::showMessage(QStringLiteral("您没有11权限!"));
        return;
    }
    if (MemTableEh1->isEmpty()) return;
    const QString code = MemTableEh1->text(QStringLiteral("商品编号"));
    // The code is bound as :code and not joined into the text, so a quote in a product code cannot
    // break the statement.
    documents::showQueryResult(QStringLiteral(" 进货单进货历史查询：") + code,
                           QStringLiteral("select 单号,短日期,商名,商品编号,品名,规格,颜色,尺码,批次,条码,单位,数量,"
                                          "实价 as 进价 from 采购明细记录表 where 有效=-1 and 商品编号=:code order by 编号"),
                           {{QStringLiteral("code"), code}});
}

void TJinHuoDan::N11Click() {
    if (MemTableEh1->isEmpty()) return;
    // The callback returns false for a quantity of 0, where no unit cost can be divided out, and
    // true once the line is posted. A subtotal of 100 over 8 pieces writes 12.50 to shijia; a
    // return of -4 pieces with a subtotal of -50 gives 12.50 too.
    documents::askSpreadSubtotal([this](double subtotal) {
        const double quantity = MemTableEh1->number(kShuliang);
        if (quantity == 0) return false;
        MemTableEh1->edit();
        MemTableEh1->setValue(QStringLiteral("shijia"), money::formatTwoDecimals(subtotal / quantity));
        MemTableEh1->post();
        return true;
    });
}

void TJinHuoDan::N8Click() {
    // The cell being typed is committed and an open edit posted before the last row is read, so
    // the copy carries the values as the line rules left them.
    ui::commitPendingEdit(DBGridEh1);
    if (MemTableEh1->state() != ui::MemTable::State::Browse) MemTableEh1->post();
    if (MemTableEh1->isEmpty()) return;
    const int last = MemTableEh1->recordCount() - 1;
    QVariantMap copy;
    // Fields outside this list, such as Xuhao, xiaoji and scjinjia, are not handed to appendLine.
    // A new line field that should be repeated has to be added here.
    for (const char* field : {"商品编号", "pinming", "guige", "shuliang", "tiaoma", "yanse", "chima",
                              "pici", "danjia", "danwei", "jinjia", "shijia", "zjma", "leibie", "pinpai",
                              "beizhu", "fzdanwei", "fzxishu", "fandian", "pifajia", "huiyuanjia"})
        copy.insert(QString::fromUtf8(field), MemTableEh1->value(last, QString::fromUtf8(field)));
    appendLine(copy);
}

void TJinHuoDan::N6Click() {
    if (MemTableEh1->isEmpty()) return;
    // Taken as a copy before the loop, so no post can alter what the later lines get. Quantities
    // of 3, 5 and 1 become 3, 3 and 3; the first line is posted again with its own value.
    const QVariant first = MemTableEh1->value(0, kShuliang);
    MemTableEh1->disableControls();
    const auto shown = qScopeGuard([this] { MemTableEh1->enableControls(); });
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        MemTableEh1->moveTo(r);
        MemTableEh1->edit();
        MemTableEh1->setValue(kShuliang, first);
        MemTableEh1->post();
    }
}

void TJinHuoDan::N5Click() {
    const auto batch = ui::Dialogs::current().inputText(
        QStringLiteral("请输入批次号"), QStringLiteral("如：20130101则列表商品的批次全部都是这个，           "), {});
    // A cancelled box, a blank text and an empty table all end here, before the controls are
    // switched off. Trimming serves this test only; the batch is written as typed.
    if (!batch || batch->trimmed().isEmpty() || MemTableEh1->isEmpty()) return;
    MemTableEh1->disableControls();
    try {
        for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
            MemTableEh1->moveTo(r);
            MemTableEh1->edit();
            MemTableEh1->setValue(QStringLiteral("pici"), *batch);
            MemTableEh1->post();
        }
    } catch (const ui::MemTableError& e) {
        // Drops the edit of the refused line so that the table can move again. Lines posted before
        // it keep the new batch, but a text too long for the field already fails on the first
        // line.
        MemTableEh1->cancel();
        os::debugLog(QStringLiteral("batch not set: ") + QString::fromStdString(e.what()));
        ui::showMessage(QStringLiteral("批次号太长，请重新输入。"));
    }
    MemTableEh1->first();
    MemTableEh1->enableControls();
}

// Spreadsheet rows become new lines: their cells go into the grid's shown
// columns in the order shown, from the column of the current cell on. A
// row with a cell its column cannot hold is left out and reported.
void TJinHuoDan::N3Click() {
    std::vector<int> columns;
    const QHeaderView* header = DBGridEh1->horizontalHeader();
    // The start is a position in visual order, because columns can be shown in another order than
    // the table's fields. Without a current cell the paste starts at the first column; visualIndex
    // can return -1, which the loop raises to 0.
    const int from = DBGridEh1->currentIndex().isValid() ? header->visualIndex(DBGridEh1->currentIndex().column()) : 0;
    // Hidden columns are passed over, so the cells fall where the user sees them: with the second
    // of three columns hidden, two cells pasted at the first fill the first and the third.
    for (int v = std::max(from, 0); v < header->count(); ++v)
        if (!header->isSectionHidden(header->logicalIndex(v))) columns.push_back(header->logicalIndex(v));
    QStringList refused;
    int number = 0;
    // Paste mode covers all the rows and ends before the message comes up. FormClose switches it
    // off as well.
    rules_->setPasting(true);
    for (const QStringList& cells : ui::pastedRows(QApplication::clipboard()->text())) {
        ++number;
        QVariantMap line;
        // Ends at the shorter of the two: surplus cells are dropped, and columns without a cell
        // are not handed to appendLine. The logical column index is also the index into fields(),
        // so the grid's model must keep the columns in field order.
        for (int c = 0; c < cells.size() && c < int(columns.size()); ++c)
            line.insert(MemTableEh1->fields()[columns[c]].name, cells[c]);
        // Rows are numbered from 1 as pasted, and a refusal does not stop the rest: with the
        // second of three refused, the first and third are appended and the message names 2.
        if (!appendLine(line)) refused << QString::number(number);
    }
    rules_->setPasting(false);
    if (!refused.isEmpty())
        ui::showMessage(QStringLiteral("第 %1 行的数据与列不符，未粘贴。").arg(refused.join(QStringLiteral("、"))));
}

void TJinHuoDan::EXCEL1Click() {
    shell::ExportDBGrid(DBGridEh1, QStringLiteral("进货单") + RzEdit1->text());
}
