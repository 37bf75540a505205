/*
 * Builds the window that shows one saved purchase document and lets it be edited: header boxes,
 * line grid, payment panel and buttons. The lines live in a MemTable; PurchaseLineRules works on
 * that table, and the grid sees it through a LineColumns model that decides which cells can be
 * edited. The constructor creates the table and rules first, then the widgets, then the layout,
 * and connects the handlers last, because each step uses what the earlier ones made. Amounts are
 * read through AmountBox objects, and the colour and size drop-downs follow the current cell.
 */
#include "purchasing/purchase_look_form.h"
#include "documents/saved_document_layout.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/amount_box.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/model_watch.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/pick_list.h"
#include "platform/ui/typed_cells.h"
#include "purchasing/purchase_line_rules.h"
#include "purchasing/purchase_look_logic.h"
#include "shell/app_context.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QShowEvent>

namespace {

using ui::editableCombo;
using ui::named;

// The line columns in their designed order, and whether each shows.
struct Column {
    const char* field;
    bool shown;
};
// The order here is the order on screen, whatever order the table keeps its fields in. Each name
// must be a field of the line table, as buildLines looks up its index; a table field missing from
// this list stays hidden.
const Column kPurchaseLookColumns[] = {
    {"Xuhao", true},       {"商品编号", true},  {"leibie", false},    {"pinming", true},    {"guige", true},
    {"danwei", true},      {"tiaoma", true},    {"yanse", false},     {"chima", false},     {"pici", false},
    {"scjinjia", true},    {"jinjia", false},   {"shijia", true},     {"shuliang", true},   {"xiaoji", true},
    {"danjia", false},     {"pifajia", false},  {"huiyuanjia", false}, {"SPbeizhu", false}, {"beizhu", true},
    {"Beizhu2", false},    {"pinpai", false},   {"junjia", false},    {"kcshuliang", false}, {"fzshuliang", false},
    {"fandian", false},    {"c1", false},       {"c2", false},        {"c3", false},        {"cangku", false}};

// The columns one may type into while the document is edited.
const char* const kEditableColumns[] = {"shijia", "shuliang", "tiaoma", "yanse",   "chima", "pici", "SPbeizhu",
                                        "beizhu", "Beizhu2",  "fzshuliang", "fandian", "c1",  "c2",   "c3"};

// A plain box: its ui::AmountBox reads what is typed. A validator would
// rewrite the typing first ("1,5" to 15) into an amount nobody typed.
QLineEdit* amountBox(QWidget* parent, const char* name) {
    // Starts with 0 rather than blank, since a blank is refused for the freight and the total.
    return named(new QLineEdit(QStringLiteral("0"), parent), name);
}

}  // namespace

// The order of the build calls matters: the layout needs every widget to exist, and
// connectHandlers needs the buttons, the grid and the amount boxes.
TJinHuoDan_Look::TJinHuoDan_Look(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("JinHuoDan_Look"));
    setWindowTitle(QStringLiteral("查看进货单"));
    MemTableEh1 = new ui::MemTable(this);
    MemTableEh1->setObjectName(QStringLiteral("MemTableEh1"));
    MemTableEh1->setFields(purchasing::savedPurchaseLineFields());
    // A saved document's lines keep their prices: no sale-price formulas
    // and no last-cost lookup, only the defaults, the auxiliary quantity and
    // the subtotal.
    purchasing::PurchaseLineRules::Document document{
        [this] { return purchasing::PurchaseSettings{false, context_.Decimals4, false, {}, {}, {}}; },
        [this] { return FlatComboBox1->text(); }, [this] { return context_.ConnStr; }};
    // The supplier box read by the second function is only created in buildHeader. The functions
    // look at the form when they are called, so no line may be posted before the header is built.
    rules_ = new purchasing::PurchaseLineRules(*MemTableEh1, std::move(document), this);
    buildHeader();
    buildLines();
    buildPaymentPanel();

    documents::layOutSavedDocument(this, {QStringLiteral("查看进货单"),
                                      {ToolButton1, ToolButton2, ToolButton8, ToolButton5, ToolButton10, ToolButton3,
                                       ToolButton9, ToolButton11, ToolButton6, ToolButton12},
                                      ComboBox1,
                                      findChild<QWidget*>(QStringLiteral("HeaderPanel")),
                                      SearchKehu,
                                      DBGridEh1,
                                      FooterLabel,
                                      nullptr,
                                      {RzBitBtn1, FlatButton2, FlatButton1}});
    connectHandlers();
    // Runs the handler of the hidden 锁定 button once, now that all the widgets it could touch
    // exist.
    Button1Click();
    ui::takeOpenCellFirst(this, DBGridEh1);
    ui::FormRegistry::add(QStringLiteral("TJinHuoDan_Look"), this);
}

void TJinHuoDan_Look::buildHeader() {
    auto* panel = named(new QWidget(this), "HeaderPanel");
    FlatPanel2 = named(new QLineEdit(panel), "FlatPanel2");
    FlatPanel2->setReadOnly(true);
    RzDateTimeEdit1 = named(new QDateEdit(QDate::currentDate(), panel), "RzDateTimeEdit1");
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    RzDateTimeEdit1->setCalendarPopup(true);
    // Never shown: this box carries the supplier code that the line rules ask for, while
    // FlatComboBox3 shows the supplier to the user.
    FlatComboBox1 = named(new QLineEdit(panel), "FlatComboBox1");
    FlatComboBox1->setEnabled(false);
    FlatComboBox1->setVisible(false);
    FlatComboBox3 = editableCombo(panel, "FlatComboBox3");
    FlatComboBox3->lineEdit()->setPlaceholderText(QStringLiteral("双击选择供应商"));
    RzComboBox1 = named(new QLineEdit(panel), "RzComboBox1");
    FlatDBEdit2 = named(new QLineEdit(panel), "FlatDBEdit2");
    RzEdit1 = named(new QLineEdit(panel), "RzEdit1");
    FlatComboBox2 = editableCombo(panel, "FlatComboBox2");
    FlatComboBox5 = editableCombo(panel, "FlatComboBox5");
    FlatEdit7 = editableCombo(panel, "FlatEdit7");
    Label8 = editableCombo(panel, "Label8");
    edit1 = editableCombo(panel, "edit1");
    FlatEdit1 = amountBox(panel, "FlatEdit1");
    RzNumericEdit1 = amountBox(panel, "RzNumericEdit1");
    DBNumberEditEh2 = amountBox(panel, "DBNumberEditEh2");
    RzNumericEdit3 = amountBox(panel, "RzNumericEdit3");
    using Blank = ui::AmountBox::Blank;
    // Freight and total refuse a blank with a message of their own. Discount and paid amount are
    // made without that setting, so they follow AmountBox's default for a blank.
    freight_ = new ui::AmountBox(FlatEdit1, QStringLiteral("运费"), money::formatCurrency, Blank::Refused,
                                 QStringLiteral("运费不能为空!"));
    discount_ = new ui::AmountBox(RzNumericEdit1, QStringLiteral("优惠金额"), money::formatCurrency);
    total_ = new ui::AmountBox(DBNumberEditEh2, QStringLiteral("实收总额"), money::formatCurrency, Blank::Refused,
                               QStringLiteral("实收总额不能为空!"));
    paid_ = new ui::AmountBox(RzNumericEdit3, QStringLiteral("已付金额"), money::formatCurrency);
    // A label in spite of its name: the operator is shown and cannot be typed over.
    RzComboBox2 = named(new QLabel(panel), "RzComboBox2");
    // Disabled, so it reports whether the document is posted but cannot be used to post it.
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("有效"), panel), "RzCheckBox1");
    RzCheckBox1->setEnabled(false);
    // A child of the window and not of the header panel, because the layout call places it
    // separately.
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    FujiaLabel = named(new QLabel(QStringLiteral("附加说明："), panel), "FujiaLabel");

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // A field takes two grid columns, caption and box: field column 2 puts the caption in grid
    // column 4 and the box in 5.
    const auto add = [&](int row, int column, QLabel* caption, QWidget* box) {
        grid->addWidget(caption, row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
    };
    const auto label = [panel](const char* text) { return new QLabel(QString::fromUtf8(text), panel); };
    add(0, 0, label("单    号："), FlatPanel2);
    add(0, 1, label("日    期："), RzDateTimeEdit1);
    add(0, 2, label("供货单位："), FlatComboBox3);
    add(0, 3, label("供货地址："), RzComboBox1);
    add(1, 0, label("联系方式："), FlatDBEdit2);
    add(1, 1, label("联 系 人："), RzEdit1);
    add(1, 2, label("收货仓库："), FlatComboBox2);
    add(1, 3, label("经 手 人："), FlatComboBox5);
    add(2, 0, label("付款方式："), FlatEdit7);
    add(2, 1, FujiaLabel, Label8);
    add(2, 2, label("摘    要："), edit1);
    add(2, 3, label("运    费："), FlatEdit1);
    add(3, 0, label("优惠金额："), RzNumericEdit1);
    add(3, 1, label("本次总额："), DBNumberEditEh2);
    add(3, 2, label("已付金额："), RzNumericEdit3);
    add(3, 3, label("操 作 员："), RzComboBox2);
    // Row 4, grid column 1 is the box column of the first field, so the check mark lines up under
    // the boxes above it.
    grid->addWidget(RzCheckBox1, 4, 1);
}

void TJinHuoDan_Look::buildLines() {
    const auto tool = [this](const char* text, const char* name) {
        auto* button = named(new QToolButton(this), name);
        button->setText(QString::fromUtf8(text));
        return button;
    };
    ToolButton1 = tool("上  页", "ToolButton1");
    ToolButton2 = tool("下  页", "ToolButton2");
    ToolButton8 = tool("编  辑", "ToolButton8");
    ToolButton5 = tool("添  加", "ToolButton5");
    ToolButton10 = tool("删  除", "ToolButton10");
    ToolButton3 = tool("打  印", "ToolButton3");
    ToolButton9 = tool("预  览", "ToolButton9");
    ToolButton11 = tool("退  货", "ToolButton11");
    ToolButton11->setToolTip(QStringLiteral("把数据复制到新建进货单来退货。"));
    ToolButton6 = tool("转进货", "ToolButton6");
    ToolButton6->setToolTip(QStringLiteral("复制到新建进货单"));
    ToolButton12 = tool("转销售", "ToolButton12");

    RzBitBtn1 = named(new QPushButton(QStringLiteral("查看付款记录"), this), "RzBitBtn1");
    RzBitBtn1->setToolTip(QStringLiteral("只是做个标记"));
    FlatButton2 = named(new QPushButton(QStringLiteral("保存修改(&S)"), this), "FlatButton2");
    FlatButton1 = named(new QPushButton(QStringLiteral("取  消(&N)"), this), "FlatButton1");
    // Hidden from the user; it exists for its handler, which the constructor also calls directly.
    Button1 = named(new QPushButton(QStringLiteral("锁定"), this), "Button1");
    Button1->setVisible(false);

    DBGridEh1 = named(new QTableView(this), "DBGridEh1");
    // The code below uses the table's own row and column numbers on the grid without mapping them,
    // so this model has to keep both the same as in the table.
    auto* columns = new ui::LineColumns(DBGridEh1);
    columns->setSourceModel(MemTableEh1);
    for (const char* field : kEditableColumns)
        columns->editable.insert(MemTableEh1->fieldIndex(QString::fromUtf8(field)));
    DBGridEh1->setModel(columns);
    ui::typeCellsAsText(DBGridEh1);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one. The table follows the grid only while it is browsing,
    // so a move in the grid does not pull it away from a line still being edited.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, MemTableEh1,
            [this](const QModelIndex& current) {
                if (current.isValid() && MemTableEh1->state() == ui::MemTable::State::Browse)
                    MemTableEh1->moveTo(current.row());
            });
    // Hides everything first; the loop below then shows only the columns marked as shown.
    for (int c = 0; c < MemTableEh1->columnCount(); ++c) DBGridEh1->setColumnHidden(c, true);
    QHeaderView* header = DBGridEh1->horizontalHeader();
    int visual = 0;
    for (const Column& c : kPurchaseLookColumns) {
        const int index = MemTableEh1->fieldIndex(QString::fromUtf8(c.field));
        DBGridEh1->setColumnHidden(index, !c.shown);
        // Positions to the left are already settled, so the wanted section always lies at the
        // target or to its right. Moving 商品编号 from position 7 to 1, say, shifts 1 to 6 along and
        // leaves 0 alone. This holds as long as no field is listed twice. Only the visual order
        // changes: field indexes still address the same columns.
        header->moveSection(header->visualIndex(index), visual++);
    }
    // The lists are given by address, so refreshChoices changes what is offered by refilling them,
    // without setting up the cells again.
    ui::offerPickList(DBGridEh1, MemTableEh1->fieldIndex(QStringLiteral("yanse")), &colourChoices_);
    ui::offerPickList(DBGridEh1, MemTableEh1->fieldIndex(QStringLiteral("chima")), &sizeChoices_);
    // currentChanged also reports a move within a row, which currentRowChanged would not; stepping
    // from the colour cell to the size cell must refresh the sizes.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TJinHuoDan_Look::refreshChoices);
    // With this policy the grid's own actions form the context menu, in the order in which they
    // are added below.
    DBGridEh1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGridEh1->installEventFilter(this);
    EXCEL1 = new QAction(QStringLiteral("导出到EXCEL"), DBGridEh1);
    DBGridEh1->addAction(EXCEL1);
    auto* line = new QAction(DBGridEh1);
    line->setSeparator(true);
    DBGridEh1->addAction(line);
    // Has no handler; choosing it just closes the menu.
    DBGridEh1->addAction(new QAction(QStringLiteral("取消."), DBGridEh1));
    FooterLabel = named(new QLabel(this), "FooterLabel");
}

// The shared builder makes the panel, and its parts are kept under this form's names so that
// connectHandlers can treat them like the other buttons. It must run before the layout, which
// places SearchKehu.
void TJinHuoDan_Look::buildPaymentPanel() {
    const documents::PaymentPanel panel = documents::buildPaymentPanel(this);
    SearchKehu = panel.frame;
    DBGridEh2 = panel.grid;
    FlatButton4 = panel.add;
    FlatButton6 = panel.change;
    FlatButton7 = panel.remove;
    FlatButton3 = panel.refresh;
    FlatButton5 = panel.close;
}

void TJinHuoDan_Look::connectHandlers() {
    // Takes handlers without arguments; Qt drops the checked flag that clicked would pass.
    const auto click = [this](QAbstractButton* button, void (TJinHuoDan_Look::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    click(ToolButton1, &TJinHuoDan_Look::ToolButton1Click);
    click(ToolButton2, &TJinHuoDan_Look::ToolButton2Click);
    click(ToolButton8, &TJinHuoDan_Look::ToolButton8Click);
    click(ToolButton5, &TJinHuoDan_Look::ToolButton5Click);
    click(ToolButton10, &TJinHuoDan_Look::ToolButton10Click);
    click(ToolButton3, &TJinHuoDan_Look::ToolButton3Click);
    click(ToolButton9, &TJinHuoDan_Look::ToolButton9Click);
    click(ToolButton11, &TJinHuoDan_Look::ToolButton11Click);
    click(ToolButton6, &TJinHuoDan_Look::ToolButton6Click);
    click(ToolButton12, &TJinHuoDan_Look::ToolButton12Click);
    click(FlatButton2, &TJinHuoDan_Look::FlatButton2Click);
    click(FlatButton1, &TJinHuoDan_Look::FlatButton1Click);
    click(Button1, &TJinHuoDan_Look::Button1Click);
    click(RzBitBtn1, &TJinHuoDan_Look::RzBitBtn1Click);
    click(FlatButton4, &TJinHuoDan_Look::FlatButton4Click);
    click(FlatButton6, &TJinHuoDan_Look::FlatButton6Click);
    click(FlatButton7, &TJinHuoDan_Look::FlatButton7Click);
    click(FlatButton3, &TJinHuoDan_Look::FlatButton3Click);
    click(FlatButton5, &TJinHuoDan_Look::FlatButton5Click);
    connect(EXCEL1, &QAction::triggered, this, &TJinHuoDan_Look::EXCEL1Click);
    // A single callback and not a signal: assigning another function here replaces this one. Of
    // the four amounts only the discount gets one.
    discount_->onChange = [this] { RzNumericEdit1Change(); };
    ui::onContentChanged(MemTableEh1, this, [this] { MemTableEh1AfterPost(); });
    // A line without a warehouse of its own is received into the document's.
    connect(MemTableEh1, &ui::MemTable::beforePost, this, [this] {
        // A warehouse of blanks counts as none. The value is set before the post, so it is stored
        // with the line itself, and a line that names its own warehouse keeps it.
        if (MemTableEh1->text(QStringLiteral("cangku")).trimmed().isEmpty())
            MemTableEh1->setValue(QStringLiteral("cangku"), FlatComboBox2->currentText());
    });
    // Remembers that a cost, wholesale price or member price was written; a change of quantity or
    // notes does not raise the flag.
    connect(MemTableEh1, &ui::MemTable::fieldChanged, this, [this](const QString& field) {
        if (field == u"shijia" || field == u"pifajia" || field == u"huiyuanjia") pricesChanged_ = true;
    });
    for (QWidget* box : std::initializer_list<QWidget*>{RzNumericEdit3, FlatComboBox3}) box->installEventFilter(this);
}

void TJinHuoDan_Look::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Running FormShow then would start the form over in the middle of the user's work.
    if (!event->spontaneous()) FormShow();
}

// FormClose runs while the widgets still hold their contents. The event is accepted in any case,
// so FormClose cannot keep the window open.
void TJinHuoDan_Look::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// A double click on the paid amount fills in the whole total: with a total of 480 the box becomes
// 480. The enabled check keeps a locked box unchanged. Leaving the supplier box counts only during
// editing. Both cases still go on to the base class, so the boxes also handle the event
// themselves.
bool TJinHuoDan_Look::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RzNumericEdit3 && event->type() == QEvent::MouseButtonDblClick && RzNumericEdit3->isEnabled())
        paid_->setValue(total_->value());
    if (watched == FlatComboBox3 && event->type() == QEvent::FocusOut && editing_) FlatComboBox3Exit();
    return QWidget::eventFilter(watched, event);
}

bool TJinHuoDan_Look::right(int position) const { return context_.hasRight(position); }

// What is still typed in an amount box counts, or is refused and said.
bool TJinHuoDan_Look::acceptTypedAmounts() {
    // Stops at the first box that refuses, so the user deals with one amount at a time; if the
    // total is refused, freight, discount and paid are not looked at yet.
    return total_->accept() && freight_->accept() && discount_->accept() && paid_->accept();
}

// The choices follow the grid's current cell: a new colour chosen on the
// line gives its sizes when the size cell is entered.
void TJinHuoDan_Look::refreshChoices() {
    // Emptied first, so that without a valid row, or after a failed read, the cells offer nothing
    // instead of the choices of the previous line.
    colourChoices_.clear();
    sizeChoices_.clear();
    const int row = DBGridEh1->currentIndex().row();
    if (row < 0 || row >= MemTableEh1->recordCount()) return;
    // Reads the grid's row and not the table's current record, which stays behind while a line is
    // being edited.
    const auto text = [&](const char* field) {
        return db::Field(MemTableEh1->value(row, QString::fromUtf8(field))).asString();
    };
    try {
        const purchasing::SkuChoices choices = purchasing::skuChoices(context_.ConnStr, text("商品编号"), text("yanse"));
        colourChoices_ = choices.colours;
        sizeChoices_ = choices.sizes;
    } catch (const db::DbError& e) {
        // Only logged: this runs on every cell change, and a message box at each step would block
        // the grid when all that is missing is a list of suggestions.
        os::debugLog(QStringLiteral("colour and size choices not read: ") + e.message());
    }
}

// Gives the names in the table's field order, hidden columns included, not in the order seen on
// screen.
QStringList TJinHuoDan_Look::fieldNames() const {
    QStringList names;
    for (const ui::MemField& field : MemTableEh1->fields()) names << field.name;
    return names;
}
