/*
 * Connects the window's controls and carries out its commands. The period, category, mark and
 * reset commands change the filter boxes and then go through RzBitBtn1Click, so they search the
 * same way as the button does. Printing, export, product file, ledger and purchase document work
 * on the result already listed, after checking that a row exists and that the operator has any
 * right the command asks for. Those for a single product take their values from currentRow().
 */
#include "inventory/stock_view_form.h"
#include "documents/line_commands.h"
#include "documents/period.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/product_record_form.h"
#include "products/product_file_form.h"
#include "products/purchase_lines_entry.h"
#include "shell/app_context.h"
#include "shell/balloon.h"
#include "shell/grid_helpers.h"
#include "shell/sql_helpers.h"
#include "shell/stock.h"
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace {

// Shared by the product file and the purchase document; print and export name right 52 in their
// own message.
const QString kNoRight = QStringLiteral("您没有权限!");

}  // namespace

// Called once, at the end of the constructor. A second call would double the connections, and one
// click would then run its search twice.
void TKuCunForm::connectHandlers() {
    connect(RzBitBtn1, &QPushButton::clicked, this, &TKuCunForm::RzBitBtn1Click);
    for (QComboBox* box : {RzComboBox1, RzComboBox3, RzComboBox7, RzComboBox2, RzComboBox6, RzComboBox8,
                           RzComboBox9, RzComboBox10})
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, &TKuCunForm::RzBitBtn1Click);
    connect(RzButtonEdit2, &QLineEdit::returnPressed, this, &TKuCunForm::RzBitBtn1Click);
    // activated and, below, clicked report the operator's own actions only. Filling the boxes from
    // code, as FormShow and setFilter do, therefore starts no search.
    connect(RzComboBox1, &QComboBox::activated, this, &TKuCunForm::RzBitBtn1Click);
    RzComboBox1->lineEdit()->installEventFilter(this);
    for (QCheckBox* box : {ZeroKucunCheck, RzCheckBox1})
        connect(box, &QCheckBox::clicked, this, &TKuCunForm::RzBitBtn1Click);
    connect(CategoryButton, &QPushButton::clicked, this, [this] { TreeView1->setVisible(!TreeView1->isVisible()); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TKuCunForm::TreeView1Click);

    connect(ToolButton1, &QToolButton::clicked, this, [this] { DBGrideh1->selectRow(0); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] {
        // The model counts only the rows read so far; without reading the rest, the jump would
        // stop at the end of the loaded part.
        DBGrideh1->fetchAll();
        DBGrideh1->selectRow(DBGrideh1->model()->rowCount() - 1);
    });
    connect(ToolButton14, &QToolButton::clicked, this, &TKuCunForm::ToolButton14Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TKuCunForm::ToolButton7Click);
    connect(ToolButton16, &QToolButton::clicked, this, &TKuCunForm::ToolButton16Click);
    connect(N14, &QAction::triggered, this, &TKuCunForm::ToolButton16Click);
    connect(ToolButton13, &QToolButton::clicked, this, &TKuCunForm::ToolButton13Click);
    using documents::Period;
    const std::pair<QToolButton*, Period> periods[] = {
        {ToolButton5, Period::ThisMonth}, {ToolButton6, Period::LastMonth}, {ToolButton9, Period::ThisYear}};
    // The period is captured by value because the array is gone when the button is clicked. The
    // date is taken at the click, so a window left open overnight uses the new day.
    for (const auto& [button, period] : periods)
        connect(button, &QToolButton::clicked, this, [this, period] {
            const auto [from, to] = documents::periodRange(period, os::now().date());
            setPeriod(from, to);
        });
    connect(ToolButton10, &QToolButton::clicked, this, [this] {
        // 全部 also drops the low or excess mark, which the other period buttons keep.
        // setMark(nullptr) does not search, so the single query comes from setPeriod.
        setMark(nullptr);
        const auto [from, to] = documents::periodRange(Period::All, os::now().date());
        setPeriod(from, to);
    });
    connect(FlatButton3, &QPushButton::clicked, this, [this] { setMark(RadioButton1); });
    connect(FlatButton1, &QPushButton::clicked, this, [this] { setMark(RadioButton2); });
    connect(FlatButton4, &QPushButton::clicked, this, &TKuCunForm::FlatButton4Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TKuCunForm::FlatButton2Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TKuCunForm::FlatButton5Click);
    connect(N1, &QAction::triggered, this, &TKuCunForm::FlatButton5Click);
    connect(FlatButton6, &QPushButton::clicked, this, &TKuCunForm::FlatButton6Click);
    connect(FlatButton7, &QPushButton::clicked, this, &TKuCunForm::N2Click);
    connect(N2, &QAction::triggered, this, &TKuCunForm::N2Click);
    connect(N8, &QAction::triggered, this, &TKuCunForm::N8Click);
    connect(N5, &QAction::triggered, this, &TKuCunForm::N5Click);
    connect(N7, &QAction::triggered, this, &TKuCunForm::N7Click);
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this, &TKuCunForm::FlatButton2Click);
    // A scroll area reports this position in viewport coordinates, so it is mapped through the
    // viewport and not the grid itself.
    connect(DBGrideh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrideh1->viewport()->mapToGlobal(at)); });
    // Tied to the selection model the grid has now; giving the grid another model would leave this
    // connection on the old one.
    connect(DBGrideh1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TKuCunForm::showStatus);
    // The count follows the rows as the grid reads them after the first screen.
    connect(DBGrideh1->model(), &QAbstractItemModel::rowsInserted, this, &TKuCunForm::showStatus);
    connect(HintTimer, &QTimer::timeout, this, [this] {
        // Set before the tests, so a hint that is held back here is not tried again in this
        // window.
        hintShown_ = true;
        if (context_.NoHoverHelp || ADOQuery1.isOpen() || !isVisible()) return;
        shell::showBalloon(DBGrideh1->horizontalHeader(),
                           QStringLiteral("提示：点击这里可隐藏或显示其他列。\n这个功能在很多地方都会用到"));
    });
}

// A double click in the warehouse box empties it without searching. The event still goes on to the
// line edit.
bool TKuCunForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == RzComboBox1->lineEdit())
        RzComboBox1->setEditText(QString());
    return QWidget::eventFilter(watched, event);
}

void TKuCunForm::ToolButton7Click() {
    if (!context_.hasRight(52)) return ui::showMessage(QStringLiteral("您没有52权限!"));
    if (noRow()) return ui::showMessage(kNoRow);
    // Reads the remaining rows first; otherwise the paper would end with the part of the list
    // looked at so far.
    DBGrideh1->fetchAll();
    DBGrideh1->printOnDefaultPrinter(shell::listPrintOptions(QString()));
}

void TKuCunForm::ToolButton16Click() {
    if (!context_.hasRight(52)) return ui::showMessage(QStringLiteral("您没有52权限!"));
    if (noRow()) return ui::showMessage(kNoRow);
    // The export needs the whole result for the same reason as the print.
    DBGrideh1->fetchAll();
    shell::ExportDBGrid(DBGrideh1, QStringLiteral("库存信息"));
}

// Clears the category and the product boxes but leaves warehouse, dates, check boxes and marks.
// setEditText is used because QComboBox::clear would remove the lookup items as well.
void TKuCunForm::emptyProductBoxes() {
    RzButtonEdit2->clear();
    for (QComboBox* box : {RzComboBox3, RzComboBox7, RzComboBox2, RzComboBox6, RzComboBox8, RzComboBox9, RzComboBox10})
        box->setEditText(QString());
}

void TKuCunForm::emptyAllBoxes() {
    emptyProductBoxes();
    RzComboBox1->setEditText(QString());
}

// Empties the boxes both on showing and on hiding the panel, so no unseen text stays behind. It
// runs no search: the listed rows remain those of the last one.
void TKuCunForm::ToolButton13Click() {
    Panel6->setVisible(!Panel6->isVisible());
    emptyAllBoxes();
}

// Sets both dates before the one search. Product conditions are dropped, while the warehouse and
// the mark stay in force.
void TKuCunForm::setPeriod(QDate from, QDate to) {
    RzDateTimeEdit1->setDate(from);
    RzDateTimeEdit2->setDate(to);
    emptyProductBoxes();
    RzBitBtn1Click();
}

// Checks the given button and unchecks the other, so filter() sees one mark at most. With nullptr
// both comparisons are false and no search follows; the caller runs it after its own changes.
void TKuCunForm::setMark(QRadioButton* mark) {
    RadioButton1->setChecked(mark == RadioButton1);
    RadioButton2->setChecked(mark == RadioButton2);
    if (mark) RzBitBtn1Click();
}

// Makes its changes first and searches once at the end. Making the first node current does not
// emit itemClicked, so TreeView1Click adds no second search. The dates and check boxes are kept.
void TKuCunForm::FlatButton4Click() {
    setMark(nullptr);
    emptyAllBoxes();
    if (TreeView1->topLevelItemCount() > 0) TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    RzBitBtn1Click();
}

void TKuCunForm::TreeView1Click() {
    setMark(nullptr);
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    TreeView1->hide();
    // A child node filters by its own name alone, without its parent's; the top node gives an
    // empty category.
    RzButtonEdit2->setText(node->text(0) == QStringLiteral("所有类别") ? QString() : node->text(0));
    RzBitBtn1Click();
}

void TKuCunForm::FlatButton2Click() {
    if (noRow()) return ui::showMessage(kNoRow);
    if (!context_.hasRight(10)) return ui::showMessage(kNoRight);
    auto* file = ui::FormRegistry::get<TJiaGeForm>(QStringLiteral("TJiaGeForm"));
    if (!file) return;
    file->viewProductByCode(db::Field(currentRow().value(QStringLiteral("商品编号"))).asString());
    // One product was loaded: there is no list to step through.
    if (auto* edit = qobject_cast<TJiaGe_Edit*>(ui::FormRegistry::peek(QStringLiteral("TJiaGe_Edit"))))
        edit->setStepping(false);
}

// Opens the stock movements of the current row's SKU. A merged row stands for a product and not
// for one SKU, so it is refused.
void TKuCunForm::FlatButton5Click() {
    if (noRow()) return ui::showMessage(kNoRow);
    if (RzCheckBox1->isChecked()) return ui::showMessage(QStringLiteral("重叠状态下不能查看商品明细账。"));
    const QVariantMap row = currentRow();
    // Costs are told apart only where the operator may see them.
    std::optional<double> cost;
    // The cost stays an empty optional unless both conditions hold. That differs from a cost of 0,
    // which is passed on as a value.
    if (context_.CostByBatch && context_.hasRight(3)) {
        const QVariant value = row.value(QStringLiteral("进价"));
        if (value.isNull()) {
            ui::showMessage(QStringLiteral("进价为空，可能是销售明细数据的进价有空白的数据，按确定软件将自动删除错误的数据记录。"));
            // Touches every sales line with a null 进价, not just those of this product. The listed
            // row still holds the null, so the method ends here without opening the ledger.
            shell::updatesql(context_.ConnStr, QStringLiteral("UPDATE 销售记录明细表 set 进价=0 WHERE (进价 IS NULL)"));
            context_.AddLog(QStringLiteral("销售明细的空白进价改为0"));
            ui::showMessage(QStringLiteral(" 修复完毕，该空白进价记录已被改为0。 "));
            return;
        }
        cost = db::Field(value).asNumber();
    }
    const auto key = [&row](const char* field) { return row.value(QString::fromUtf8(field)); };
    // The six key values go by position and share one type, so a swapped pair would compile and
    // query the wrong SKU.
    const shell::StockStatement s = shell::stockMovementLines(
        {key("商品编号"), key("仓库"), key("颜色"), key("尺码"), key("条码"), key("批次")}, cost);
    context_.AddLog(QStringLiteral("查看所选商品的进销存明细"));
    QVariantMap params;
    for (auto it = s.params.begin(); it != s.params.end(); ++it) params.insert(it.key(), it.value());
    documents::showQueryResult(QStringLiteral("所选商品的进销存明细"), s.sql, params);
}

void TKuCunForm::N2Click() { addToPurchaseDocument(); }

// Also called directly when the window is driven unseen, so the checks are made here and not in
// the menu or button handlers.
void TKuCunForm::addToPurchaseDocument() {
    if (RzCheckBox1->isChecked()) return ui::showMessage(QStringLiteral("重叠状态下不能添加到进货单。"));
    if (!context_.hasRight(1)) return ui::showMessage(kNoRight);
    if (noRow()) return ui::showMessage(kNoRow);
    const QVariantMap row = currentRow();
    const products::PurchaseLine line = inventory::purchaseLine(row);
    // Passes a span over the single local line, which lives until the call returns. The result is
    // a count of refused lines: 1 brings the message, while 0 or no value shows nothing here.
    const std::optional<int> refused = products::appendPurchaseLines(
        db::Field(row.value(QStringLiteral("仓库"))).asString(), std::span(&line, 1));
    if (refused.value_or(0) > 0) ui::showMessage(QStringLiteral("所选商品没有添加到进货单。"));
}
