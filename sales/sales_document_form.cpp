/*
 * Builds the sales document window and routes its focus, keys, scanning and amounts. The
 * constructor sets up the line table and its rules, then the header, the line grid and the
 * customer search panel, and connects handlers once they exist. The lines live in MemTableEh1; the
 * grid shows them through a proxy that decides which columns can be edited, and the grid's current
 * row moves the table's current line. eventFilter turns Enter, focus changes and double clicks in
 * single boxes into actions, while the typed amounts are held by AmountBox objects and the
 * document's total by total_.
 */
#include "sales/sales_document_form.h"
#include "documents/customer_search.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/amount_box.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/pick_list.h"
#include "platform/ui/typed_cells.h"
#include "shell/app_context.h"
#include "shell/balloon.h"
#include "shell/document_grid.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using ui::editableCombo;
using ui::named;

// The line fields the grid shows, in the designed order; the rest are hidden.
const char* const kShownColumns[] = {"商品编号", "pinming", "guige",    "danwei", "yanse",
                                     "tiaoma",   "scdanjia", "shijia",  "shuliang", "beizhu",
                                     "xiaoji"};

using LineColumns = ui::LineColumns;

}  // namespace

// The cast relies on buildLines having given the grid a ui::LineColumns as its model, so this may
// be called only after that and the model must not be exchanged for another type.
void TSales_Dan::setColumnCaptions(const QStringList& fieldCaptionPairs) {
    static_cast<ui::LineColumns*>(DBGridEh1->model())->setCaptions(fieldCaptionPairs);
}

TSales_Dan::TSales_Dan(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Sales_Dan"));
    setWindowTitle(QStringLiteral("新建销售单"));
    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    // Once started, the timer fires a single time after 300 ms, and Timer2Timer then decides
    // whether to show the customer hint.
    Timer2->setInterval(300);
    connect(Timer2, &QTimer::timeout, this, &TSales_Dan::Timer2Timer);
    MemTableEh1 = new ui::MemTable(this);
    MemTableEh1->setObjectName(QStringLiteral("MemTableEh1"));
    MemTableEh1->setFields(sales::salesLineFields());
    // The rules ask for these values when they need them, so a change of customer or price kind
    // needs no notification. JiaLabel and RzButtonEdit1 are created later by buildHeader, so the
    // callbacks must not run before that.
    sales::SalesLineRules::Document document{
        [this] { return pricing(); }, [this] { return JiaLabel->text(); },
        [this] { return RzButtonEdit1->text(); }, [this] { return context_.ConnStr; }};
    rules_ = new sales::SalesLineRules(*MemTableEh1, std::move(document), this);
    // The builders create the widgets that the layout below places: the header and bottom panels
    // and ComboBox1 first, then the tool buttons, the grid and the footer, then the search panel.
    // Moving the layout code above them would use pointers not yet set.
    buildHeader();
    buildLines();
    buildSearchPanel();

    auto* title = named(new QLabel(QStringLiteral("新建销售单"), this), "TitleLabel");
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    auto* toolbar = new QHBoxLayout;
    for (QToolButton* b : {ToolButton2, ToolButton6, ToolButton5, ToolButton3, ToolButton1, ToolButton9,
                           ToolButton8})
        toolbar->addWidget(b);
    toolbar->addWidget(new QLabel(QStringLiteral("打印格式："), this));
    toolbar->addWidget(ComboBox1);
    toolbar->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(toolbar);
    // The panel is a local variable of buildHeader and is found again by its object name, here and
    // in focusMoved; a new name there must be changed in both places.
    layout->addWidget(findChild<QWidget*>(QStringLiteral("HeaderPanel")));
    layout->addWidget(SearchKehu);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(FooterLabel);
    layout->addWidget(findChild<QWidget*>(QStringLiteral("BottomPanel")));
    resize(980, 640);
    connectHandlers();
    // The signal is application-wide, so focusMoved also hears of focus changes in other windows
    // and has to sort them out. The connection is kept for the destructor to cut.
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    ui::takeOpenCellFirst(this, DBGridEh1);
    ui::FormRegistry::add(QStringLiteral("TSales_Dan"), this);
}

// The focus moves while the widgets go: the window no longer watches it.
TSales_Dan::~TSales_Dan() { disconnect(focusWatch_); }

// Creates the boxes of both the header panel and the bottom panel, then arranges each panel in its
// own grid.
void TSales_Dan::buildHeader() {
    auto* panel = named(new QWidget(this), "HeaderPanel");
    RzEdit1 = named(new QLineEdit(panel), "RzEdit1");
    RzDateTimeEdit1 = named(new QDateEdit(QDate::currentDate(), panel), "RzDateTimeEdit1");
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    RzDateTimeEdit1->setCalendarPopup(true);
    RzButtonEdit1 = named(new QLineEdit(panel), "RzButtonEdit1");
    RzButtonEdit1->setToolTip(QStringLiteral("提示:输入关键字后请按回车键。"));
    CustomerButton = named(new QPushButton(QStringLiteral("..."), panel), "CustomerButton");
    CustomerButton->setFixedWidth(28);
    Label9 = named(new QLabel(panel), "Label9");
    Label9->setVisible(false);
    FlatEdit1 = named(new QLineEdit(panel), "FlatEdit1");
    FlatEdit2 = named(new QLineEdit(panel), "FlatEdit2");
    FlatDBEdit3 = named(new QLineEdit(panel), "FlatDBEdit3");
    JiaLabel = named(new QLabel(panel), "JiaLabel");
    // The label's text is data as well as display: the line rules read it through a callback, so
    // it must not be reworded for looks.
    JiaLabel->setEnabled(false);
    Label6 = named(new QLabel(QStringLiteral("0"), panel), "Label6");
    Label1 = named(new QLabel(QStringLiteral("0"), panel), "Label1");
    FlatComboBox2 = editableCombo(panel, "FlatComboBox2");
    FlatComboBox5 = editableCombo(panel, "FlatComboBox5");
    FlatComboBox4 = editableCombo(panel, "FlatComboBox4");
    edit1 = editableCombo(panel, "edit1");
    FlatComboBox6 = editableCombo(panel, "FlatComboBox6");
    RzComboBox1 = editableCombo(panel, "RzComboBox1");
    DBNumberEditEh2 = named(new QLineEdit(QStringLiteral("0"), panel), "DBNumberEditEh2");
    FlatEdit4 = named(new QLineEdit(QStringLiteral("1"), panel), "FlatEdit4");
    RzNumericEdit2 = named(new QLineEdit(QStringLiteral("0"), panel), "RzNumericEdit2");
    text2 = named(new QLineEdit(QStringLiteral("0"), panel), "text2");
    text2->setToolTip(QStringLiteral("付款金额大于本次总额会自动预存"));
    using Blank = ui::AmountBox::Blank;
    // The three AmountBox objects stand between the boxes and the code, which reads and sets
    // discount and payment through them, not through the text. Freight and payment refuse an
    // emptied box with the message given here, so zero has to be typed as 0.
    freight_ = new ui::AmountBox(DBNumberEditEh2, QStringLiteral("运费"), money::formatCurrency, Blank::Refused,
                                 QStringLiteral("运费不能为空，可以填写为0"));
    discountAmount_ = new ui::AmountBox(RzNumericEdit2, QStringLiteral("优惠金额"), money::formatCurrency);
    paid_ = new ui::AmountBox(text2, QStringLiteral("已付金额"), money::formatCurrency, Blank::Refused,
                              QStringLiteral("已付金额不能为空，可以填写为0"));
    RzNumericEdit1 = named(new QLineEdit(QStringLiteral("￥0"), panel), "RzNumericEdit1");
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("有效"), panel), "RzCheckBox1");
    RzCheckBox1->setChecked(true);
    RzButtonEdit2 = named(new QLineEdit(panel), "RzButtonEdit2");
    RzButtonEdit2->setToolTip(
        QStringLiteral("请输入商品编号后回车，或者直接用条码枪扫描商品条码，相同条码或助记码的会弹出提示。"));
    // Belongs to the window and not to the panel, because the constructor places it in the
    // toolbar.
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setMaxVisibleItems(20);
    HintLabel = named(new QLabel(panel), "HintLabel");
    HintLabel->setVisible(false);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each position takes two grid columns, the caption and then its box: position 2 of a row uses
    // columns 4 and 5.
    const auto add = [&](int row, int column, const QString& caption, QWidget* box) {
        grid->addWidget(new QLabel(caption, panel), row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
    };
    // Groups the name box, the search button and the label so that they fill a single position of
    // the grid.
    auto* customer = new QWidget(panel);
    auto* customerRow = new QHBoxLayout(customer);
    customerRow->setContentsMargins(0, 0, 0, 0);
    customerRow->addWidget(RzButtonEdit1, 1);
    customerRow->addWidget(CustomerButton);
    customerRow->addWidget(JiaLabel);
    add(0, 0, QStringLiteral("单    号："), RzEdit1);
    add(0, 1, QStringLiteral("日    期："), RzDateTimeEdit1);
    add(0, 2, QStringLiteral("购货单位："), customer);
    add(0, 3, QStringLiteral("往来余额："), Label6);
    add(1, 0, QStringLiteral("购货地址："), FlatEdit1);
    add(1, 1, QStringLiteral("联系方式："), FlatEdit2);
    add(1, 2, QStringLiteral("联 系 人："), FlatDBEdit3);
    add(1, 3, QStringLiteral("积分："), Label1);
    add(2, 0, QStringLiteral("发货仓库："), FlatComboBox2);
    add(2, 1, QStringLiteral("业 务 员："), FlatComboBox5);
    add(2, 2, QStringLiteral("付款方式："), FlatComboBox6);
    add(2, 3, QStringLiteral("发运方式："), RzComboBox1);
    add(3, 0, QStringLiteral("附加说明："), FlatComboBox4);
    add(3, 1, QStringLiteral("摘    要："), edit1);
    add(3, 2, QStringLiteral("条码录入："), RzButtonEdit2);
    // Row 3 has only three captioned boxes, so the hint can take both columns of the fourth
    // position, 6 and 7.
    grid->addWidget(HintLabel, 3, 6, 1, 2);

    auto* bottom = named(new QWidget(this), "BottomPanel");
    auto* b = new QGridLayout(bottom);
    b->setContentsMargins(0, 0, 0, 0);
    // The boxes placed here were created as children of the header panel; adding them to this
    // layout makes them children of the bottom panel. focusMoved depends on that, since it counts
    // whatever lies inside the header panel as part of the scanning.
    const auto addBottom = [&](int column, const QString& caption, QWidget* box) {
        b->addWidget(new QLabel(caption, bottom), 0, column * 2);
        b->addWidget(box, 0, column * 2 + 1);
    };
    addBottom(0, QStringLiteral("运费："), DBNumberEditEh2);
    addBottom(1, QStringLiteral("总折："), FlatEdit4);
    addBottom(2, QStringLiteral("优惠金额："), RzNumericEdit2);
    addBottom(3, QStringLiteral("已付金额："), text2);
    addBottom(4, QStringLiteral("本次总额："), RzNumericEdit1);
    // The five captioned boxes fill columns 0 to 9, so the check box goes to column 10.
    b->addWidget(RzCheckBox1, 0, 10);
    SpeedButton1 = named(new QPushButton(QStringLiteral("确  定(&S)"), bottom), "SpeedButton1");
    FlatButton1 = named(new QPushButton(QStringLiteral("取  消(&N)"), bottom), "FlatButton1");
    FlatButton3 = named(new QPushButton(QStringLiteral("使用单价(F2)"), bottom), "FlatButton3");
    FlatButton4 = named(new QPushButton(QStringLiteral("使用批发价(F3)"), bottom), "FlatButton4");
    FlatButton5 = named(new QPushButton(QStringLiteral("使用会员价(F4)"), bottom), "FlatButton5");
    FlatButton8 = named(new QPushButton(QStringLiteral("使用上次单价(F5)"), bottom), "FlatButton8");
    // Each button spans a caption column and a box column, so the six start at columns 0, 2, 4, 6,
    // 8 and 10.
    int column = 0;
    for (QPushButton* button : {FlatButton3, FlatButton4, FlatButton5, FlatButton8, SpeedButton1, FlatButton1})
        b->addWidget(button, 1, column++ * 2, 1, 2);
}

void TSales_Dan::buildLines() {
    const auto tool = [this](const QString& text, const char* name) {
        auto* button = named(new QToolButton(this), name);
        button->setText(text);
        return button;
    };
    ToolButton2 = tool(QStringLiteral("清空(&C)"), "ToolButton2");
    ToolButton6 = tool(QStringLiteral("添加(&A)"), "ToolButton6");
    ToolButton5 = tool(QStringLiteral("删除(&D)"), "ToolButton5");
    ToolButton3 = tool(QStringLiteral("打印(&P)"), "ToolButton3");
    ToolButton1 = tool(QStringLiteral("转进货单"), "ToolButton1");
    ToolButton9 = tool(QStringLiteral("销售提示"), "ToolButton9");
    ToolButton8 = tool(QStringLiteral("退货换货"), "ToolButton8");
    auto* printMenu = new QMenu(this);
    N3 = printMenu->addAction(QStringLiteral("打印此单(&P)"));
    N4 = printMenu->addAction(QStringLiteral("打印预览(&D)"));
    N18 = printMenu->addAction(QStringLiteral("导入文本"));
    N21 = printMenu->addAction(QStringLiteral("导入文本(逗号间隔)"));
    printMenu->addAction(QStringLiteral("取消"));
    ToolButton3->setMenu(printMenu);
    // The button keeps its own click, and only its arrow opens the menu.
    ToolButton3->setPopupMode(QToolButton::MenuButtonPopup);

    DBGridEh1 = named(new QTableView(this), "DBGridEh1");
    // The code below uses the table's field indexes and row numbers directly as those of the grid,
    // so the proxy must keep rows and columns one to one with the table.
    auto* columns = new ui::LineColumns(DBGridEh1);
    columns->setSourceModel(MemTableEh1);
    // Setting the model gives the view a new selection model, so the connection to
    // currentRowChanged further down must come after this line.
    DBGridEh1->setModel(columns);
    ui::typeCellsAsText(DBGridEh1);
    setEditableColumns(false);
    offerLineChoices();
    // The grid's current row is the table's current line.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, MemTableEh1,
            [this](const QModelIndex& current) {
                // An invalid index means that no row is current, as in an empty grid. In any state
                // but Browse the table stays on its line, so a click elsewhere does not move it in
                // the middle of a change.
                if (current.isValid() && MemTableEh1->state() == ui::MemTable::State::Browse)
                    MemTableEh1->moveTo(current.row());
            });
    DBGridEh1->setToolTip(QStringLiteral("蓝色列 表示 可以更改"));
    DBGridEh1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Lets eventFilter see the focus entering the grid, which closes an open customer search
    // panel.
    DBGridEh1->installEventFilter(this);
    const auto& fields = MemTableEh1->fields();
    for (int c = 0; c < int(fields.size()); ++c) {
        const QByteArray name = fields[c].name.toUtf8();
        // A field missing from kShownColumns stays in the table and keeps its index; only its
        // column is hidden. So zhekou can be in the editable set and still not be seen.
        const bool shown = std::any_of(std::begin(kShownColumns), std::end(kShownColumns),
                                       [&](const char* f) { return name == f; });
        DBGridEh1->setColumnHidden(c, !shown);
    }
    // The shown columns in their designed order.
    QHeaderView* header = DBGridEh1->horizontalHeader();
    // Each move shifts the sections after it, so the visual index is asked for again at every
    // step. 商品编号 goes to place 0, pinming to 1, guige to 2 and so on, while the logical indexes
    // stay as they are.
    int visual = 0;
    for (const char* field : kShownColumns)
        header->moveSection(header->visualIndex(MemTableEh1->fieldIndex(QString::fromUtf8(field))), visual++);
    // Under ActionsContextMenu the grid's own actions form its context menu, so the order of the
    // calls below is the order of the entries.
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
    N5 = item(QStringLiteral("查看所选商品资料"));
    N7 = item(QStringLiteral("商品售价查询"));
    N8 = item(QStringLiteral("所选客户商品售价查询"));
    separator();
    N10 = item(QStringLiteral("修改销售实价的小计(分摊)"));
    N11 = item(QStringLiteral("数量全部改为第一行的值"));
    separator();
    N12 = item(QStringLiteral("打印预览"));
    separator();
    N9 = item(QStringLiteral("删除所选行(&D)"));
    N1 = item(QStringLiteral("导出列表到EXCEL"));
    separator();
    N13 = item(QStringLiteral("列表商品使用上次单价"));
    N14 = item(QStringLiteral("列表商品实价取整数"));
    N15 = item(QStringLiteral("列表商品原价改为会员价"));
    N16 = item(QStringLiteral("列表商品原价改为批发价"));
    N17 = item(QStringLiteral("所选商品使用原价"));
    separator();
    item(QStringLiteral("取消"));
    FooterLabel = named(new QLabel(this), "FooterLabel");
}

// Rebuilds the whole set, so a call with false also takes back product columns that an earlier
// call had opened. The set holds field indexes, not names.
void TSales_Dan::setEditableColumns(bool productColumns) {
    auto* columns = static_cast<LineColumns*>(DBGridEh1->model());
    columns->editable.clear();
    for (const char* field : {"shijia", "shuliang", "zhekou", "beizhu", "fzshuliang", "fandian", "yanse", "chima"})
        columns->editable.insert(MemTableEh1->fieldIndex(QString::fromUtf8(field)));
    if (productColumns)
        for (const char* field : {"danwei", "pinming", "leibie", "guige"})
            columns->editable.insert(MemTableEh1->fieldIndex(QString::fromUtf8(field)));
}

// The colour and size cells list the SKUs of their line's product when
// their drop-down opens; the remark and product cells offer the lists read
// at showing.
void TSales_Dan::offerLineChoices() {
    const auto column = [this](const char* field) { return MemTableEh1->fieldIndex(QString::fromUtf8(field)); };
    const auto lineText = [this](const QModelIndex& cell, const char* field) {
        return MemTableEh1->value(cell.row(), QString::fromUtf8(field)).toString();
    };
    // Turns a database error into a log line and an empty list. The lists are read while a
    // drop-down opens, and an exception must not travel through Qt's event handling.
    const auto skuList = [](const std::function<QStringList()>& read) {
        try {
            return read();
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("SKU list not read: ") + e.message());
            return QStringList();
        }
    };
    // The callback outlives this function, so it copies the helper lambdas. The inner lambda may
    // capture by reference because skuList runs it before returning.
    ui::offerCellChoices(DBGridEh1, column("yanse"), [=, this](const QModelIndex& cell) {
        return skuList([&] { return shell::skuColours(context_.ConnStr, lineText(cell, "商品编号")); });
    });
    // Sizes depend on the line's colour as well as its product; both are read when the list is
    // asked for, so a colour changed just before counts.
    ui::offerCellChoices(DBGridEh1, column("chima"), [=, this](const QModelIndex& cell) {
        return skuList([&] {
            return shell::skuSizes(context_.ConnStr, lineText(cell, "商品编号"), lineText(cell, "yanse"));
        });
    });
    // The lists are passed by address, so refilling a member changes what its cells offer without
    // another call here.
    ui::offerPickList(DBGridEh1, column("beizhu"), &remarkChoices_);
    ui::offerPickList(DBGridEh1, column("danwei"), &unitChoices_);
    ui::offerPickList(DBGridEh1, column("pinming"), &nameChoices_);
    ui::offerPickList(DBGridEh1, column("leibie"), &categoryChoices_);
}

void TSales_Dan::buildSearchPanel() {
    SearchKehu = named(new QFrame(this), "SearchKehu");
    SearchKehu->setFrameShape(QFrame::StyledPanel);
    // The panel sits in the layout between header and lines, and takes no room there while hidden.
    SearchKehu->setVisible(false);
    RzComboBox5 = named(new QComboBox(SearchKehu), "RzComboBox5");
    RzComboBox5->addItem(QStringLiteral("全部区域"));
    FlatButton6 = named(new QPushButton(QStringLiteral("新增客户"), SearchKehu), "FlatButton6");
    FlatButton7 = named(new QPushButton(QStringLiteral("刷 新"), SearchKehu), "FlatButton7");
    FlatButton9 = named(new QPushButton(QStringLiteral("全 部"), SearchKehu), "FlatButton9");
    FlatButton2 = named(new QPushButton(QStringLiteral("关闭(&C)"), SearchKehu), "FlatButton2");
    DBGridEh2 = named(new ui::DataGrid(SearchKehu), "DBGridEh2");
    documents::setCustomerColumns(DBGridEh2);
    // Enter in the customer list then goes through eventFilter and does the same as a double click
    // on it.
    DBGridEh2->installEventFilter(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(RzComboBox5);
    for (QPushButton* b : {FlatButton6, FlatButton7, FlatButton9, FlatButton2}) bar->addWidget(b);
    bar->addStretch();
    auto* layout = new QVBoxLayout(SearchKehu);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh2);
    SearchKehu->setMinimumHeight(200);
}

void TSales_Dan::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; FormShow is kept for showings made by the program, so that restoring does not run
    // it in the middle of a document.
    if (!event->spontaneous()) FormShow();
}

// The event is accepted whatever FormClose does, so FormClose has no way to keep the window open.
void TSales_Dan::closeEvent(QCloseEvent* event) {
    FormClose();
    shell::closeBalloonDown();
    shell::closeBalloon();
    event->accept();
}

// Coming to the front, the form waits for a scan.
void TSales_Dan::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange arrives both on gaining and on losing activation, and isActiveWindow keeps
    // only the gain. Coming back from a dialog counts too, so the focus then moves to the barcode
    // box from wherever it was.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    shell::closeBalloonDown();
    shell::closeBalloon();
    RzButtonEdit2->setFocus();
}

void TSales_Dan::Timer2Timer() {
    Timer2->stop();
    // Checked when the timer fires, not when it starts, so a customer filled in meanwhile
    // suppresses the hint.
    if (context_.NoHoverHelp || !RzButtonEdit1->text().trimmed().isEmpty()) return;
    shell::showBalloon(RzButtonEdit1,
                       QStringLiteral("提示：点击这里可选择一个客户。\n还可在这里输入客户姓名\n或手机号后按回车键自动查询。"));
}

// F2 … F5 anywhere on the form run the four price buttons.
void TSales_Dan::keyReleaseEvent(QKeyEvent* event) {
    // A key release that the focused child does not accept is passed up to its parent, which is
    // how keys released in the boxes arrive here.
    switch (event->key()) {
    case Qt::Key_F2: FlatButton3Click(); break;
    case Qt::Key_F3: FlatButton4Click(); break;
    case Qt::Key_F4: FlatButton5Click(); break;
    case Qt::Key_F5: FlatButton8Click(); break;
    default: QWidget::keyReleaseEvent(event);
    }
}

// Sees the events of objects on which this window is installed as a filter. Only Enter in the
// customer list and in the barcode box is swallowed by returning true; the other events still
// reach their widget after the extra work done here.
bool TSales_Dan::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports the main key as Key_Return and the one on the number pad as Key_Enter, so
        // both are accepted.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == DBGridEh2 && enter) {
            DBGridEh2DblClick();
            return true;
        }
        if (watched == RzButtonEdit2 && enter) {
            // Ctrl+Enter in the barcode box does what the 确定 button does; plain Enter looks up the
            // typed or scanned code.
            if (key->modifiers() & Qt::ControlModifier) SpeedButton1Click();
            else RzButtonEdit2ButtonClick();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        const std::pair<QObject*, QString> hints[] = {
            {RzNumericEdit2, QStringLiteral("提示：表示优惠给客户的总额")},
            {FlatEdit4, QStringLiteral("更改后按回车键")},
            {RzComboBox1, QStringLiteral(" 提示：即发货方式或运输方式")}};
        for (const auto& [box, hint] : hints)
            if (watched == box) {
                HintLabel->setText(hint);
                HintLabel->setVisible(true);
            }
        // A negative total, say -50, is money going back to the customer, so the hint explains
        // what entering 0 means. With a total of zero or more no hint is shown.
        if (watched == text2 && total_ < 0) {
            HintLabel->setText(QStringLiteral("提示：0表示不退款给客户"));
            HintLabel->setVisible(true);
        }
        // Going back to the lines closes the search panel through its own close button's handler.
        if (watched == DBGridEh1 && SearchKehu->isVisible()) FlatButton2Click();
    }
    if (event->type() == QEvent::FocusOut) {
        if (watched == RzNumericEdit2 || watched == FlatEdit4 || watched == RzComboBox1 || watched == text2)
            HintLabel->setVisible(false);
        // Qt also sends FocusOut when another window or a popup takes the focus, so paidExit can
        // run several times for the same amount and must bear that.
        if (watched == text2) paidExit();
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == FlatEdit4) dozhekou();
        // Fills in full payment: with a total of 86.5 the paid amount becomes 86.5, and a negative
        // total is taken over with its sign.
        if (watched == text2) setPaid(total_);
    }
    return QWidget::eventFilter(watched, event);
}

// A pending quantity belongs to the scanning: it ends when the focus goes to
// this window outside the header, the lines and the barcode box (a message
// box of its own, in another window, keeps it).
void TSales_Dan::focusMoved(QWidget* now) {
    // Null means that no widget of the application has the focus; like a move to another window,
    // this keeps the pending quantity.
    if (!now || now->window() != this) return;
    // The barcode box lies inside the header panel and needs no entry of its own. The area itself
    // is compared too, since isAncestorOf is false for the widget itself; the grid, for one, can
    // take the focus directly.
    for (const QWidget* area : {findChild<QWidget*>(QStringLiteral("HeaderPanel")),
                                static_cast<QWidget*>(DBGridEh1), static_cast<QWidget*>(SearchKehu)})
        if (area == now || area->isAncestorOf(now)) return;
    barcodeEntry_.reset();
}

// The total shows as a currency amount of up to four decimals.
void TSales_Dan::setTotal(double total) {
    // Keeps the total unrounded for comparisons and for full payment; only the text in the box is
    // shortened, so 12.5 shows as ￥12.5.
    total_ = total;
    // Blocks the box's signals for the rest of the function, so that showing a total is not taken
    // for the operator typing one.
    const QSignalBlocker shownOnly(RzNumericEdit1);
    RzNumericEdit1->setText(text::formatFloat(QStringLiteral("￥0.####"), total));
}

void TSales_Dan::setDiscountAmount(double amount) { discountAmount_->setValueQuietly(amount); }

void TSales_Dan::setPaid(double amount) { paid_->setValueQuietly(amount); }

double TSales_Dan::discountAmount() const { return discountAmount_->value(); }

double TSales_Dan::paid() const { return paid_->value(); }

// Stops at the first box that refuses its text: with a bad freight, discount and payment are not
// looked at until it is put right. A caller has to give up its action when this returns false.
bool TSales_Dan::acceptTypedAmounts() { return freight_->accept() && discountAmount_->accept() && paid_->accept(); }
