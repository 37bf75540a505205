/*
 * Builds the window that shows one saved sales document, and connects its controls to the line
 * rules, printing, hand-over and payment handlers. The lines live in MemTableEh1, which the grid
 * shows through a column model and the rules work on directly; the header lives in the controls
 * themselves. Discount, paid amount and freight are read through amount boxes, while the total is
 * kept in total_ beside its formatted text. Typed amounts must be accepted before the document is
 * printed, copied or returned.
 */
#include "platform/text/number_format.h"
#include "documents/saved_document_layout.h"
#include "platform/text/money.h"
#include "platform/ui/amount_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/model_watch.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/typed_cells.h"
#include "sales/context_print_setup.h"
#include "sales/sales_look_form.h"
#include "sales/sales_form_rules.h"
#include "sales/sales_look_form_print.h"
#include "sales/sales_look_return.h"
#include "shell/app_context.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>

namespace {

using ui::editableCombo;
using ui::named;

// The line columns in their designed order with their titles; the shown
// ones first appear.
struct Column {
    // Must be a field name of MemTableEh1, since the captions, the visibility and the order are
    // all found through fieldIndex().
    const char* field;
    const char* title;
    // A hidden column keeps its place in the order, so it appears there if it is made visible
    // later.
    bool shown;
};
// The order of the entries is the order on screen, whatever the order of the table's fields: the
// first entry goes to position 0, the second to position 1, and so on.
const Column kSalesLookColumns[] = {
    {"Xuhao", "序号", true},          {"商品编号", "商品编号", true},   {"leibie", "商品类别", false},
    {"cangku", "仓库", false},        {"pinming", "品名", true},        {"guige", "规格", true},
    {"danwei", "单位", true},         {"tiaoma", "条码", true},         {"yanse", "颜色", true},
    {"chima", "尺码", true},          {"pici", "批次", true},           {"danjia", "销售原价", true},
    {"shijia", "销售实价", true},     {"shuliang", "数量", true},       {"zhekou", "折扣", false},
    {"pifajia", "批发价", false},     {"tejia", "不积分", false},       {"huiyuanjia", "会员价", false},
    {"SPbeizhu", "商品备注", false},  {"beizhu", "备注行", true},       {"Beizhu2", "备注行二", false},
    {"xiaoji", "小计", true},         {"pinpai", "品牌", false},        {"fzshuliang", "辅助数量", false},
    {"fandian", "返点", false},       {"jinjia", "当时进价", false},    {"lirunxiaoji", "当时利润", false},
    {"junjiajinjia", "均价进价", false}, {"junjialirun", "均价利润小计", false},
    {"yuanxiaoji", "原价小计", false}};

// The columns one may type into while the document is edited.
const char* const kEditableColumns[] = {"shuliang", "shijia", "beizhu", "Beizhu2", "zhekou", "fzshuliang",
                                        "fandian"};

// The titles that sort the lines, by column.
const char* const kSortColumns[] = {"商品编号", "pinming", "guige", "leibie", "shuliang"};

// What is typed is read as an amount box reads it (ui::AmountBox), and
// refused with a message when it is no amount.
QLineEdit* amountBox(QWidget* parent, const char* name) {
    // Starting at 0 keeps an untouched paid or freight box from being refused as blank.
    return named(new QLineEdit(QStringLiteral("0"), parent), name);
}

}  // namespace

// The order of the steps matters. The table comes first because the rules and the grid both use
// it; the three build functions must have made their controls before the layout receives them; the
// handlers are connected after that, when each sender exists.
TSales_Dan_Look::TSales_Dan_Look(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Sales_Dan_Look"));
    setWindowTitle(QStringLiteral("查看销售单"));
    MemTableEh1 = new ui::MemTable(this);
    MemTableEh1->setObjectName(QStringLiteral("MemTableEh1"));
    MemTableEh1->setFields(sales::savedSalesLineFields());
    // The rules get functions rather than values, so they read the customer, the price label and
    // the editing state as they are at the moment of asking. JiaLabel and FlatComboBox3 are
    // created only in buildHeader(), so these functions must not be called before it has run.
    sales::SalesLineRules::Document document{[this] { return pricing(); },
                                             [this] { return JiaLabel->text(); },
                                             [this] { return FlatComboBox3->currentText(); },
                                             [this] { return context_.ConnStr; },
                                             [this] { return editing_; },
                                             true};
    // The document is moved into the rules and must not be used afterwards. The window is their
    // parent and so deletes them.
    rules_ = new sales::SalesLineRules(*MemTableEh1, std::move(document), this);
    buildHeader();
    buildLines();
    buildPaymentPanel();

    // The header panel has no member of its own and is found by its object name; if the name given
    // in buildHeader() changes, findChild() returns null here.
    documents::layOutSavedDocument(this, {QString(),
                                      {ToolButton1, ToolButton2, ToolButton8, ToolButton5, ToolButton9, ToolButton3,
                                       ToolButton11, ToolButton10, ToolButton6},
                                      ComboBox1,
                                      findChild<QWidget*>(QStringLiteral("HeaderPanel")),
                                      SearchKehu,
                                      DBGridEh1,
                                      FooterLabel,
                                      HintLabel,
                                      {RzBitBtn1, FlatButton1, FlatButton2, RzBitBtn2}});
    connectHandlers();
    // Runs the handler of the hidden Button1 directly, so it needs no click. It comes after the
    // building steps, when the controls exist.
    Button1Click();
    ui::takeOpenCellFirst(this, DBGridEh1);
    // Registered last, so that other code finding the window by this name gets one that is fully
    // built.
    ui::FormRegistry::add(QStringLiteral("TSales_Dan_Look"), this);
}

// Creates the header controls under fixed object names and places them in a grid of caption and
// box pairs. ComboBox1 and HintLabel belong to the window instead of the panel, because the layout
// in the constructor places them separately.
void TSales_Dan_Look::buildHeader() {
    auto* panel = named(new QWidget(this), "HeaderPanel");
    FlatPanel2 = named(new QLineEdit(panel), "FlatPanel2");
    FlatPanel2->setReadOnly(true);
    RzDateTimeEdit1 = named(new QDateEdit(QDate::currentDate(), panel), "RzDateTimeEdit1");
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    RzDateTimeEdit1->setCalendarPopup(true);
    FlatComboBox1 = named(new QLineEdit(panel), "FlatComboBox1");
    FlatComboBox1->setEnabled(false);
    FlatComboBox3 = editableCombo(panel, "FlatComboBox3");
    RzEdit1 = named(new QLineEdit(panel), "RzEdit1");
    FlatDBEdit2 = named(new QLineEdit(panel), "FlatDBEdit2");
    RzEdit2 = named(new QLineEdit(panel), "RzEdit2");
    FlatComboBox2 = editableCombo(panel, "FlatComboBox2");
    RzComboBox2 = editableCombo(panel, "RzComboBox2");
    RzNumericEdit4 = amountBox(panel, "RzNumericEdit4");
    DBNumberEditEh2 = amountBox(panel, "DBNumberEditEh2");
    RzNumericEdit3 = amountBox(panel, "RzNumericEdit3");
    FlatEdit1 = amountBox(panel, "FlatEdit1");
    using Blank = ui::AmountBox::Blank;
    // The discount keeps the default treatment of a blank box, while paid amount and freight
    // refuse one and tell the user to enter 0. The total box DBNumberEditEh2 has no AmountBox;
    // setTotal() writes it.
    discountAmount_ = new ui::AmountBox(RzNumericEdit4, QStringLiteral("优惠金额"), money::formatCurrency);
    paid_ = new ui::AmountBox(RzNumericEdit3, QStringLiteral("已付金额"), money::formatCurrency, Blank::Refused,
                              QStringLiteral("已付金额不能为空，请输入为0"));
    freight_ = new ui::AmountBox(FlatEdit1, QStringLiteral("运费"), money::formatCurrency, Blank::Refused,
                                 QStringLiteral("运费不能为空，请输入为0"));
    FlatEdit7 = editableCombo(panel, "FlatEdit7");
    RzComboBox1 = editableCombo(panel, "RzComboBox1");
    edit1 = editableCombo(panel, "edit1");
    RzComboBox4 = editableCombo(panel, "RzComboBox4");
    JiaLabel = named(new QLabel(panel), "JiaLabel");
    JiaLabel->setEnabled(false);
    text2 = named(new QLineEdit(panel), "text2");
    text2->setVisible(false);
    RzComboBox3 = named(new QLabel(panel), "RzComboBox3");
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("有效"), panel), "RzCheckBox1");
    RzCheckBox2 = named(new QCheckBox(QStringLiteral("已清款"), panel), "RzCheckBox2");
    RzCheckBox1->setEnabled(false);
    RzCheckBox2->setEnabled(false);
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(true);
    // Reminds the user that the payment records need changing too. It stays hidden until
    // eventFilter() sees the paid box take the focus.
    HintLabel = named(new QLabel(QStringLiteral(" 提示：还要修改付款记录"), this), "HintLabel");
    HintLabel->setVisible(false);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each logical column takes two grid columns, the caption and then its box: column 3 puts the
    // caption in grid column 6 and the box in 7.
    const auto add = [&](int row, int column, const QString& caption, QWidget* box) {
        grid->addWidget(new QLabel(caption, panel), row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
    };
    // The customer box and the price label share one cell. The stretch of 1 gives spare width to
    // the box, and adding both to this row's layout makes them children of the small widget
    // instead of the panel.
    auto* customer = new QWidget(panel);
    auto* customerRow = new QHBoxLayout(customer);
    customerRow->setContentsMargins(0, 0, 0, 0);
    customerRow->addWidget(FlatComboBox3, 1);
    customerRow->addWidget(JiaLabel);
    add(0, 0, QStringLiteral("单    号："), FlatPanel2);
    add(0, 1, QStringLiteral("日    期："), RzDateTimeEdit1);
    add(0, 2, QStringLiteral("客户编号："), FlatComboBox1);
    add(0, 3, QStringLiteral("购货单位："), customer);
    add(1, 0, QStringLiteral("购货地址："), RzEdit1);
    add(1, 1, QStringLiteral("联系方式："), FlatDBEdit2);
    add(1, 2, QStringLiteral("联 系 人："), RzEdit2);
    add(1, 3, QStringLiteral("发运方式："), RzComboBox4);
    add(2, 0, QStringLiteral("发货仓库："), FlatComboBox2);
    add(2, 1, QStringLiteral("业 务 员："), RzComboBox2);
    add(2, 2, QStringLiteral("付款方式："), FlatEdit7);
    add(2, 3, QStringLiteral("运    费："), FlatEdit1);
    add(3, 0, QStringLiteral("附加说明："), RzComboBox1);
    add(3, 1, QStringLiteral("摘    要："), edit1);
    add(3, 2, QStringLiteral("优惠金额："), RzNumericEdit4);
    add(3, 3, QStringLiteral("本次总额："), DBNumberEditEh2);
    add(4, 0, QStringLiteral("已付金额："), RzNumericEdit3);
    add(4, 1, QStringLiteral("操作员："), RzComboBox3);
    // The check boxes carry their own captions, so they skip add() and use grid columns 4 and 5
    // directly, the caption and box places of logical column 2.
    grid->addWidget(RzCheckBox1, 4, 4);
    grid->addWidget(RzCheckBox2, 4, 5);
}

// Creates the tool buttons, the footer buttons and the line grid with its menu. MemTableEh1 must
// already have its fields, because captions, editable columns and positions are looked up by field
// name.
void TSales_Dan_Look::buildLines() {
    const auto tool = [this](const QString& text, const char* name) {
        auto* button = named(new QToolButton(this), name);
        button->setText(text);
        return button;
    };
    ToolButton1 = tool(QStringLiteral("上  页"), "ToolButton1");
    ToolButton2 = tool(QStringLiteral("下  页"), "ToolButton2");
    ToolButton8 = tool(QStringLiteral("编  辑"), "ToolButton8");
    ToolButton5 = tool(QStringLiteral("添  加"), "ToolButton5");
    ToolButton9 = tool(QStringLiteral("删  除"), "ToolButton9");
    ToolButton3 = tool(QStringLiteral("打  印"), "ToolButton3");
    ToolButton11 = tool(QStringLiteral("退  货"), "ToolButton11");
    ToolButton11->setToolTip(QStringLiteral("把数据复制到新建销售单来退货。"));
    ToolButton10 = tool(QStringLiteral("转  入"), "ToolButton10");
    ToolButton10->setToolTip(QStringLiteral("复制到新建销售单"));
    ToolButton6 = tool(QStringLiteral("提 示"), "ToolButton6");
    auto* printMenu = new QMenu(this);
    N3 = printMenu->addAction(QStringLiteral("打  印"));
    N4 = printMenu->addAction(QStringLiteral("预  览"));
    printMenu->addAction(QStringLiteral("取消"));
    ToolButton3->setMenu(printMenu);
    // A click on the button itself prints at once; only its arrow opens the menu. The cancel entry
    // has no handler, so choosing it just closes the menu.
    ToolButton3->setPopupMode(QToolButton::MenuButtonPopup);

    RzBitBtn1 = named(new QPushButton(QStringLiteral("查看付款记录"), this), "RzBitBtn1");
    RzBitBtn1->setToolTip(QStringLiteral("只是做个标记"));
    FlatButton1 = named(new QPushButton(QStringLiteral("打印小票(&N)"), this), "FlatButton1");
    FlatButton2 = named(new QPushButton(QStringLiteral("保存修改(&S)"), this), "FlatButton2");
    RzBitBtn2 = named(new QPushButton(QStringLiteral("取  消(&N)"), this), "RzBitBtn2");
    Button1 = named(new QPushButton(QStringLiteral("锁定"), this), "Button1");
    Button1->setVisible(false);

    DBGridEh1 = named(new QTableView(this), "DBGridEh1");
    // Captions and editable columns are keyed by the table's field index, not by the position on
    // screen, so moving columns in the header does not disturb them.
    auto* columns = new ui::LineColumns(DBGridEh1);
    columns->setSourceModel(MemTableEh1);
    for (const Column& c : kSalesLookColumns)
        columns->captions.insert(MemTableEh1->fieldIndex(QString::fromUtf8(c.field)), QString::fromUtf8(c.title));
    for (const char* field : kEditableColumns)
        columns->editable.insert(MemTableEh1->fieldIndex(QString::fromUtf8(field)));
    DBGridEh1->setModel(columns);
    ui::typeCellsAsText(DBGridEh1);
    // Connected after setModel(), because setting a model gives the view a new selection model and
    // a connection to the old one would no longer report anything.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, MemTableEh1,
            [this](const QModelIndex& current) {
                // The table follows the grid only while browsing, so a record being edited or
                // inserted is not left because the selection moved. The grid's row is used as the
                // table's record number, which holds only while the column model neither sorts nor
                // filters rows.
                if (current.isValid() && MemTableEh1->state() == ui::MemTable::State::Browse)
                    MemTableEh1->moveTo(current.row());
            });
    // Everything is hidden first, so a table field without an entry in kSalesLookColumns stays out
    // of sight.
    for (int c = 0; c < MemTableEh1->columnCount(); ++c) DBGridEh1->setColumnHidden(c, true);
    QHeaderView* header = DBGridEh1->horizontalHeader();
    int visual = 0;
    for (const Column& c : kSalesLookColumns) {
        const int index = MemTableEh1->fieldIndex(QString::fromUtf8(c.field));
        DBGridEh1->setColumnHidden(index, !c.shown);
        // moveSection() takes positions on screen, while index is the logical column, and each
        // move shifts other columns. The current position is therefore asked for every time. With
        // fields A, B, C and the wanted order C, A, B, moving C from 2 to 0 pushes A to 1, where
        // the next step finds it already in place.
        header->moveSection(header->visualIndex(index), visual++);
    }
    header->setSectionsClickable(true);
    // With this policy the view builds its context menu from the actions added to it, in the order
    // they are added below.
    DBGridEh1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGridEh1->installEventFilter(this);
    const auto item = [this](const QString& text) {
        auto* action = new QAction(text, DBGridEh1);
        DBGridEh1->addAction(action);
        return action;
    };
    const auto separator = [this] {
        auto* line = new QAction(DBGridEh1);
        line->setSeparator(true);
        DBGridEh1->addAction(line);
    };
    N1 = item(QStringLiteral("导出列表到EXCEL"));
    separator();
    N6 = item(QStringLiteral("列表改为单价"));
    N7 = item(QStringLiteral("列表改为批发价"));
    N8 = item(QStringLiteral("列表改为会员价"));
    separator();
    item(QStringLiteral("取消"));
    FooterLabel = named(new QLabel(this), "FooterLabel");
}

// The panel's widgets are created by the documents code; the members only keep the pointers, which
// the layout and connectHandlers() need afterwards.
void TSales_Dan_Look::buildPaymentPanel() {
    const documents::PaymentPanel panel = documents::buildPaymentPanel(this);
    SearchKehu = panel.frame;
    DBGridEh2 = panel.grid;
    FlatButton4 = panel.add;
    FlatButton6 = panel.change;
    FlatButton7 = panel.remove;
    FlatButton3 = panel.refresh;
    FlatButton5 = panel.close;
}

// Needs rules_ and all three build functions done, since it connects the controls they create. It
// must run once per window: a second run would make each handler fire twice.
void TSales_Dan_Look::connectHandlers() {
    connect(ToolButton1, &QToolButton::clicked, this, &TSales_Dan_Look::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TSales_Dan_Look::ToolButton2Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TSales_Dan_Look::ToolButton8Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TSales_Dan_Look::ToolButton5Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TSales_Dan_Look::ToolButton9Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TSales_Dan_Look::ToolButton6Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TSales_Dan_Look::FlatButton2Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TSales_Dan_Look::RzBitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, &TSales_Dan_Look::Button1Click);
    connect(N1, &QAction::triggered, this, &TSales_Dan_Look::N1Click);
    connect(N6, &QAction::triggered, this, [this] { rules_->useTier(sales::Tier::Retail); });
    connect(N7, &QAction::triggered, this, [this] { rules_->useTier(sales::Tier::Wholesale); });
    connect(N8, &QAction::triggered, this, [this] { rules_->useTier(sales::Tier::Member); });
    // Printing, the receipt, return and copy live in their own files.
    connect(ToolButton11, &QToolButton::clicked, this, [this] {
        // Accepting first reads what was typed but not yet taken over. A refused amount stops the
        // hand-over, so the new document is not filled from it.
        if (acceptTypedAmounts()) sales::handOverLook(context_, *this, sales::HandOver::Return);
    });
    connect(ToolButton10, &QToolButton::clicked, this, [this] {
        if (acceptTypedAmounts()) sales::handOverLook(context_, *this, sales::HandOver::Copy);
    });
    // Shared by the button and both menu entries, which differ only in the preview flag. Each
    // connection keeps its own copy of the function, because this local one is gone once
    // connectHandlers() returns.
    const auto print = [this](bool preview) {
        if (!acceptTypedAmounts()) return;
        ui::showMessages(sales::printSavedDocument(*MemTableEh1, sales::savedDocumentPrint(*this),
                                                   ComboBox1->currentText(), preview, sales::printSetupOf(context_),
                                                   this)
                             .notices);
    };
    connect(ToolButton3, &QToolButton::clicked, this, [print] { print(false); });
    connect(N3, &QAction::triggered, this, [print] { print(false); });
    connect(N4, &QAction::triggered, this, [print] { print(true); });
    connect(FlatButton1, &QPushButton::clicked, this, [this] {
        if (!acceptTypedAmounts()) return;
        // One setup serves both the receipt and the cash drawer, so the two agree. The drawer
        // comes after printing, and its message is shown after the receipt's notices.
        const sales::PrintSetup setup = sales::printSetupOf(context_);
        ui::showMessages(sales::printSavedReceipt(*MemTableEh1, sales::savedDocumentPrint(*this), setup).notices);
        ui::showMessages({sales::openDrawerAfterReceipt(setup)});
    });

    connect(RzBitBtn1, &QPushButton::clicked, this, &TSales_Dan_Look::RzBitBtn1Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TSales_Dan_Look::FlatButton4Click);
    connect(FlatButton6, &QPushButton::clicked, this, &TSales_Dan_Look::FlatButton6Click);
    connect(FlatButton7, &QPushButton::clicked, this, &TSales_Dan_Look::FlatButton7Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TSales_Dan_Look::FlatButton3Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TSales_Dan_Look::FlatButton5Click);

    // The signal carries the logical column, which equals the table's field index, so sorting
    // still hits the right field after the columns were moved. A click on a title outside
    // kSortColumns does nothing.
    connect(DBGridEh1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        for (const char* field : kSortColumns)
            if (MemTableEh1->fieldIndex(QString::fromUtf8(field)) == column) sortLines(QString::fromUtf8(field));
    });
    connect(rules_, &sales::SalesLineRules::refused, this, [](const QString& message) { ui::showMessage(message); });
    discountAmount_->onChange = [this] { RzNumericEdit4Change(); };
    // textEdited fires only for the user's typing, not for setText(), so a total written by the
    // program does not start this handler.
    connect(DBNumberEditEh2, &QLineEdit::textEdited, this, &TSales_Dan_Look::RzNumericEdit4Change);
    ui::onContentChanged(MemTableEh1, this, [this] { MemTableEh1AfterPost(); });
    for (QWidget* box : std::initializer_list<QWidget*>{RzNumericEdit3, FlatComboBox3})
        box->installEventFilter(this);
}

void TSales_Dan_Look::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Skipping it keeps FormShow() from running again on a document that is already
    // open.
    if (!event->spontaneous()) FormShow();
}

// The event is accepted whatever FormClose() does, so that function cannot keep the window open.
void TSales_Dan_Look::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// Watches the paid box and the customer box without swallowing their events: the result is the
// base class's, so both boxes still handle focus and clicks as usual.
bool TSales_Dan_Look::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RzNumericEdit3) {
        if (event->type() == QEvent::FocusIn) HintLabel->setVisible(true);
        if (event->type() == QEvent::FocusOut) HintLabel->setVisible(false);
        // A double click fills in full payment: with total_ at 250 the paid amount becomes 250. A
        // disabled box is left alone.
        if (event->type() == QEvent::MouseButtonDblClick && RzNumericEdit3->isEnabled())
            setPaid(total_);
    }
    // Leaving the customer box counts only while the document is edited; when it is merely viewed,
    // the customer's handling is not run.
    if (watched == FlatComboBox3 && event->type() == QEvent::FocusOut && editing_) FlatComboBox3Exit();
    return QWidget::eventFilter(watched, event);
}

bool TSales_Dan_Look::right(int position) const {
    return context_.hasRight(position);
}

// Keeps the unformatted number in total_ for later use and shows its currency text. The box's
// signals are blocked meanwhile, so showing a total is not taken for a change of it.
void TSales_Dan_Look::setTotal(double total) {
    total_ = total;
    const QSignalBlocker shownOnly(DBNumberEditEh2);
    DBNumberEditEh2->setText(money::formatCurrency(total));
}

void TSales_Dan_Look::setDiscountAmount(double amount) { discountAmount_->setValueQuietly(amount); }

void TSales_Dan_Look::setPaid(double amount) { paid_->setValueQuietly(amount); }

double TSales_Dan_Look::discountAmount() const { return discountAmount_->value(); }

double TSales_Dan_Look::paid() const { return paid_->value(); }

double TSales_Dan_Look::freight() const { return freight_->value(); }

// Checks freight, discount and paid amount in that order and stops at the first refusal, so the
// later boxes are not looked at until the earlier one is put right. Callers must give up when this
// returns false.
bool TSales_Dan_Look::acceptTypedAmounts() {
    return freight_->accept() && discountAmount_->accept() && paid_->accept();
}

// Put together anew at each call, with right 3 as it stands then. The line rules reach it through
// the function given in the constructor, so they need not keep a copy of the settings.
sales::PricingSettings TSales_Dan_Look::pricing() const {
    return sales::pricingOf(context_, right(3));
}
