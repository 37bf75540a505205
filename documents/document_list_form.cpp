/*
 * Runs a list window for saved documents: filters on the left, the list with its totals on the
 * right, and a hidden panel for picking a partner. The setup supplies captions, columns, tables
 * and the function that opens a document. Showing the window runs FormShow, which ends in a query
 * for this month; filter changes lead to SpeedButton1Click, which opens ADOQuery1 from filter(),
 * fills the grid and then computes the totals. The partner panel works on ADOQuery2 and writes its
 * choice back into the partner box before querying again.
 */
#include "documents/document_list_form.h"
#include "documents/document_status.h"
#include "documents/period.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/grid_helpers.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

using ui::named;

namespace documents {

namespace {

// Setup texts and field names are held as UTF-8 char pointers. A null pointer gives an empty
// string here, as QString::fromUtf8 defines it.
QString utf8(const char* s) {
    return QString::fromUtf8(s);
}

QPushButton* pushButton(QWidget* parent, const char* name, const char* caption) {
    return named(new QPushButton(utf8(caption), parent), name);
}

}  // namespace

// The build steps come first because the layouts below place the widgets they create, and
// connectHandlers comes last because it connects widgets from all of them.
DocumentListForm::DocumentListForm(shell::AppContext& context, const DocumentListSetup& setup, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), setup_(setup) {
    setObjectName(utf8(setup.objectName));
    setWindowTitle(utf8(setup.caption));
    buildFilters();
    buildGrid();
    buildTotals();
    buildSearchPanel();

    // addToolButton reads and fills toolbar_, so the layout must exist before the first call.
    toolbar_ = new QHBoxLayout;
    ToolButton1 = addToolButton("ToolButton1", "首条");
    ToolButton2 = addToolButton("ToolButton2", "末条");
    ToolButton14 = addToolButton("ToolButton14", "刷新");
    ToolButton3 = addToolButton("ToolButton3", "新增");
    ToolButton5 = addToolButton("ToolButton5", "删除");
    ToolButton7 = addToolButton("ToolButton7", "打印");
    ToolButton6 = addToolButton("ToolButton6", "查 询");
    ToolButton12 = addToolButton("ToolButton12", "今天");
    ToolButton13 = addToolButton("ToolButton13", "本月");
    ToolButton17 = addToolButton("ToolButton17", "上月");
    ToolButton18 = addToolButton("ToolButton18", "今年");
    ToolButton19 = addToolButton("ToolButton19", "全部");
    toolbar_->addStretch();

    FlatButton1 = pushButton(this, "FlatButton1", setup.openCaption);
    FlatButton2 = pushButton(this, "FlatButton2", "所选改为有效");
    FlatButton10 = pushButton(this, "FlatButton10", setup.settleCaption);
    FlatButton5 = pushButton(this, "FlatButton5", setup.balancesCaption);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {FlatButton1, FlatButton2, FlatButton10, FlatButton5}) commands->addWidget(b);
    commands->addStretch();

    auto* status = new QHBoxLayout;
    StatusPanels[0] = named(new QLabel(utf8(setup.statusNote), this), "StatusPanel0");
    StatusPanels[1] = named(new QLabel(utf8(setup.statusHint), this), "StatusPanel1");
    status->addWidget(StatusPanels[0]);
    status->addWidget(StatusPanels[1], 1);

    auto* right = new QVBoxLayout;
    right->addLayout(commands);
    right->addWidget(SearchKehu);
    right->addWidget(DBGrideh1, 1);
    right->addWidget(RzPanel3);
    auto* body = new QHBoxLayout;
    body->addWidget(Panel3);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar_);
    layout->addLayout(body, 1);
    layout->addLayout(status);
    resize(1000, 640);
    connectHandlers();
}

// Works both during construction and later. While the bar is being built its last item is a
// button, so the new one is appended. Once the stretch is in place it is the last item: with 12
// buttons and the stretch the count is 13, and a further button goes in at index 12, which keeps
// it on the left with the others.
QToolButton* DocumentListForm::addToolButton(const char* name, const char* caption) {
    auto* b = named(new QToolButton(this), name);
    b->setText(utf8(caption));
    // Before the stretch once the toolbar is complete.
    const int stretch = toolbar_->count() > 0 && toolbar_->itemAt(toolbar_->count() - 1)->spacerItem()
                            ? toolbar_->count() - 1
                            : toolbar_->count();
    toolbar_->insertWidget(stretch, b);
    return b;
}

// The starting values matter for the first query: 清款状态 stands at 全部 and 有效 is ticked, and neither
// FormShow nor setDates changes them.
void DocumentListForm::buildFilters() {
    Panel3 = named(new QFrame(this), "Panel3");
    Panel3->setFrameShape(QFrame::StyledPanel);
    RzDateTimeEdit1 = ui::dateBox(Panel3, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(Panel3, "RzDateTimeEdit2");
    RzComboBox1 = ui::editableCombo(Panel3, "RzComboBox1");
    RzComboBox2 = ui::editableCombo(Panel3, "RzComboBox2");
    RzButtonEdit2 = named(new QLineEdit(Panel3), "RzButtonEdit2");
    RzButtonEdit2->setToolTip(QStringLiteral("提示:输入关键字后请按回车键。"));
    CustomerButton = pushButton(Panel3, "CustomerButton", "...");
    CustomerButton->setFixedWidth(28);
    RzComboBox3 = ui::editableCombo(Panel3, "RzComboBox3");
    RzComboBox4 = ui::editableCombo(Panel3, "RzComboBox4");
    RzComboBox5 = ui::editableCombo(Panel3, "RzComboBox5");
    RzComboBox6 = named(new QComboBox(Panel3), "RzComboBox6");
    RzComboBox6->addItems({QStringLiteral("已清款"), QStringLiteral("未清款"), QStringLiteral("全部")});
    RzComboBox6->setCurrentText(QStringLiteral("全部"));
    YouxiaoCheck = named(new QCheckBox(QStringLiteral("有效"), Panel3), "YouxiaoCheck");
    YouxiaoCheck->setChecked(true);
    SpeedButton1 = pushButton(Panel3, "SpeedButton1", "开始查询");

    auto* grid = new QGridLayout(Panel3);
    grid->addWidget(new QLabel(QStringLiteral("查 询 条 件"), Panel3), 0, 0, 1, 3);
    int row = 1;
    // Each call fills one row and moves the shared counter on. A box without an extra widget spans
    // columns 1 and 2; with one, as the partner box has, it keeps column 1 and the extra takes
    // column 2.
    const auto add = [&](const char* label, QWidget* box, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(utf8(label), Panel3), row, 0);
        grid->addWidget(box, row, 1, 1, extra ? 1 : 2);
        if (extra) grid->addWidget(extra, row, 2);
        ++row;
    };
    add("开始时间：", RzDateTimeEdit1);
    add("结束时间：", RzDateTimeEdit2);
    add(setup_.warehouseLabel, RzComboBox1);
    add(setup_.staffLabel, RzComboBox2);
    add(setup_.partnerLabel, RzButtonEdit2, CustomerButton);
    add("附加说明：", RzComboBox3);
    add("摘    要：", RzComboBox4);
    add("单    号：", RzComboBox5);
    add("清款状态：", RzComboBox6);
    grid->addWidget(YouxiaoCheck, row++, 1);
    grid->addWidget(SpeedButton1, row++, 0, 1, 3);
    // The nine rows added above end at row 9, the check box and button take 10 and 11, and the
    // empty row 12 takes the spare height so the filters stay together at the top.
    grid->setRowStretch(row, 1);
    Panel3->setFixedWidth(230);
}

void DocumentListForm::buildGrid() {
    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    // Without this policy Qt does not emit customContextMenuRequested, and PopupMenu1 would not
    // open from the grid.
    DBGrideh1->setContextMenuPolicy(Qt::CustomContextMenu);
    for (const ListColumn& c : setup_.columns) {
        const QString field = utf8(c.field);
        DBGrideh1->setColumnTitle(field, utf8(c.title));
        // RzBitBtn1Click reads footers back for the period's amount and discount, so 本次总额 and 优惠金额
        // need their sum set in the setup to show a figure there.
        if (c.sum) DBGrideh1->setFooter(field, ui::Footer::Sum);
    }
    DBGrideh1->setFooterText(QStringLiteral("单号"), QStringLiteral("合计："));
    for (const char* flag : {"有效", "已清款", "已对账"}) DBGrideh1->setColumnFormat(utf8(flag), QStringLiteral("是;是;否"));
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
}

// Lays out the figures in two rows, the period above and all documents below. The labels stay
// without text until RzBitBtn1Click fills them.
void DocumentListForm::buildTotals() {
    RzPanel3 = named(new QFrame(this), "RzPanel3");
    RzPanel3->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(RzPanel3);
    const auto figure = [&](const char* name, int row, int column) {
        auto* label = named(new QLabel(RzPanel3), name);
        label->setToolTip(QStringLiteral("点击查看明细"));
        grid->addWidget(label, row, column);
        return label;
    };
    PeriodCount = figure("PeriodCount", 0, 0);
    PeriodPaid = figure("PeriodPaid", 0, 1);
    PeriodAmount = figure("PeriodAmount", 0, 2);
    PeriodReturns = figure("PeriodReturns", 0, 3);
    PeriodDiscount = figure("PeriodDiscount", 0, 4);
    AllCount = figure("AllCount", 1, 0);
    AllPaid = figure("AllPaid", 1, 1);
    AllAmount = figure("AllAmount", 1, 2);
    AllReturns = figure("AllReturns", 1, 3);
    AllDiscount = figure("AllDiscount", 1, 4);
    AllOpening = figure("AllOpening", 1, 5);
    // Replaces the general tooltip that figure() has just set, because the sign of this figure
    // needs explaining.
    AllOpening->setToolTip(QStringLiteral("提示：负数表示欠款，正数表示预存。"));
    RzBitBtn1 = pushButton(RzPanel3, "RzBitBtn1", "刷新这里的数据");
    grid->addWidget(RzBitBtn1, 0, 5);
}

// The panel starts hidden, and its visibility is the state that eventFilter and keyPressEvent test
// to know whether a search is open.
void DocumentListForm::buildSearchPanel() {
    SearchKehu = named(new QFrame(this), "SearchKehu");
    SearchKehu->setFrameShape(QFrame::StyledPanel);
    SearchKehu->setVisible(false);
    AddCustomerButton = pushButton(SearchKehu, "AddCustomerButton", setup_.addPartnerCaption);
    SearchRefreshButton = pushButton(SearchKehu, "SearchRefreshButton", "刷 新");
    SearchAllButton = pushButton(SearchKehu, "SearchAllButton", "全 部");
    SearchCloseButton = pushButton(SearchKehu, "SearchCloseButton", "关 闭");
    DBGridEh2 = named(new ui::DataGrid(SearchKehu), "DBGridEh2");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddCustomerButton, SearchRefreshButton, SearchAllButton, SearchCloseButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(SearchKehu);
    layout->addLayout(buttons);
    layout->addWidget(DBGridEh2);
    SearchKehu->setMinimumHeight(220);
}

void DocumentListForm::connectHandlers() {
    connect(SpeedButton1, &QPushButton::clicked, this, &DocumentListForm::SpeedButton1Click);
    // activated fires when the person picks an entry, not when code sets the text. setDates and
    // showUnpaidDocuments can therefore change several boxes and still run a single query.
    connect(RzComboBox6, &QComboBox::activated, this, &DocumentListForm::SpeedButton1Click);
    for (QComboBox* box : {RzComboBox1, RzComboBox2, RzComboBox3, RzComboBox4}) {
        connect(box, &QComboBox::activated, this, &DocumentListForm::SpeedButton1Click);
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, &DocumentListForm::SpeedButton1Click);
    }
    // The number box queries on Enter; picking from its list is not connected.
    connect(RzComboBox5->lineEdit(), &QLineEdit::returnPressed, this, &DocumentListForm::SpeedButton1Click);
    // Double-clicks in an editable combo box go to its inner line edit, so the filter has to sit
    // there and not on the box.
    for (QComboBox* box : {RzComboBox1, RzComboBox5}) box->lineEdit()->installEventFilter(this);
    connect(FlatButton1, &QPushButton::clicked, this, &DocumentListForm::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, [this] { FlatButton2Click(); });
    connect(FlatButton10, &QPushButton::clicked, this, [this] { FlatButton10Click(); });
    connect(FlatButton5, &QPushButton::clicked, this, [this] { FlatButton5Click(); });
    connect(ToolButton1, &QToolButton::clicked, this, [this] { DBGrideh1->selectRow(0); });
    connect(ToolButton2, &QToolButton::clicked, this,
            [this] { DBGrideh1->selectRow(DBGrideh1->model()->rowCount() - 1); });
    connect(ToolButton14, &QToolButton::clicked, this, &DocumentListForm::ToolButton14Click);
    connect(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { ToolButton5Click(); });
    connect(ToolButton7, &QToolButton::clicked, this, &DocumentListForm::ToolButton7Click);
    connect(ToolButton6, &QToolButton::clicked, this, [this] { Panel3->setVisible(!Panel3->isVisible()); });
    using documents::Period;
    const std::pair<QToolButton*, Period> periods[] = {{ToolButton12, Period::Today},
                                                       {ToolButton13, Period::ThisMonth},
                                                       {ToolButton17, Period::LastMonth},
                                                       {ToolButton18, Period::ThisYear}};
    for (const auto& [button, period] : periods)
        connect(button, &QToolButton::clicked, this, [this, period] {
            // The range is worked out at the click, not when the window is built, so a window left
            // open past midnight still gets the right day.
            const auto [from, to] = documents::periodRange(period, os::now().date());
            setDates(from, to);
        });
    // Both branches open the dates wide and leave the warehouse and 有效 alone. With allKeepsFilters
    // the partner and the settlement state are kept as well; otherwise 清款状态 goes back to 全部 and
    // setDates clears the partner.
    connect(ToolButton19, &QToolButton::clicked, this, [this] {
        if (setup_.allKeepsFilters) {
            RzDateTimeEdit1->setDate(QDate(2001, 1, 1));
            RzDateTimeEdit2->setDate(QDate(2079, 1, 1));
            for (QComboBox* box : {RzComboBox2, RzComboBox3, RzComboBox4, RzComboBox5}) box->setEditText(QString());
            return SpeedButton1Click();
        }
        RzComboBox6->setCurrentText(QStringLiteral("全部"));
        setDates(QDate(2001, 1, 1), QDate(2079, 1, 1));
    });
    connect(RzBitBtn1, &QPushButton::clicked, this, &DocumentListForm::RzBitBtn1Click);
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this, &DocumentListForm::FlatButton1Click);
    connect(DBGrideh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrideh1->viewport()->mapToGlobal(at)); });
    DBGrideh1->installEventFilter(this);

    connect(CustomerButton, &QPushButton::clicked, this, &DocumentListForm::RzButtonEdit2ButtonClick);
    connect(RzButtonEdit2, &QLineEdit::returnPressed, this, &DocumentListForm::RzButtonEdit2ButtonClick);
    connect(SearchRefreshButton, &QPushButton::clicked, this, &DocumentListForm::RzButtonEdit2ButtonClick);
    connect(SearchAllButton, &QPushButton::clicked, this, [this] {
        // Clearing first matters, since the search takes its keyword from this box.
        RzButtonEdit2->clear();
        RzButtonEdit2ButtonClick();
    });
    connect(SearchCloseButton, &QPushButton::clicked, this, &DocumentListForm::closeSearch);
    connect(AddCustomerButton, &QPushButton::clicked, this, [this] {
        // The right is tested at each click. When no form is registered under the name, the click
        // does nothing.
        if (!right(29)) return ui::showMessage(QStringLiteral("您没有权限!"));
        if (QWidget* form = ui::FormRegistry::find(QStringLiteral("TKehu_ADD"))) ui::bringUp(form);
    });
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &DocumentListForm::DBGridEh2DblClick);
    DBGridEh2->installEventFilter(this);
}

// Handles events of the two grids and of the line edits in the warehouse and number boxes.
// Returning true for Enter and Delete keeps the grid from acting on the key a second time; the
// double-click and focus cases go on to normal handling.
bool DocumentListForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click empties the warehouse or the number box.
        for (QComboBox* box : {RzComboBox1, RzComboBox5})
            if (watched == box->lineEdit()) box->setEditText(QString());
    }
    // Going back to the list counts as leaving the partner search, so its panel and query are
    // closed.
    if (event->type() == QEvent::FocusIn && watched == DBGrideh1 && SearchKehu->isVisible()) closeSearch();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad; both must work.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == DBGrideh1 && enter) {
            FlatButton1Click();
            return true;
        }
        if (watched == DBGrideh1 && key == Qt::Key_Delete) {
            ToolButton5Click();
            return true;
        }
        if (watched == DBGridEh2 && enter) {
            DBGridEh2DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentListForm::keyPressEvent(QKeyEvent* event) {
    // Escape is taken just while the search panel is open; otherwise it goes on to QWidget like
    // other keys.
    if (event->key() == Qt::Key_Escape && SearchKehu->isVisible()) return closeSearch();
    QWidget::keyPressEvent(event);
}

void DocumentListForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow then would log again and throw away the person's filters.
    if (!event->spontaneous()) FormShow();
}

void DocumentListForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

bool DocumentListForm::right(int position) const { return context_.hasRight(position); }

QStringList DocumentListForm::listFields() const {
    QStringList fields;
    for (const ListColumn& c : setup_.columns) fields << utf8(c.field);
    return fields;
}

// Order matters here: the connection strings come before any query, and the columns before their
// visibility and saved layout. The layout is restored after the setup's own visibility so that
// what it restores is applied last. prepareShow runs with the lookups in place and before the
// first query.
void DocumentListForm::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    ADOQuery2.setConnectionString(context_.ConnStr);
    DBGrideh1->setColumns(listFields());
    for (const ListColumn& c : setup_.columns) DBGrideh1->setColumnVisible(utf8(c.field), c.shown);
    DBGrideh1->restoreLayout(utf8(setup_.layoutSection));
    context_.AddLog(utf8(setup_.showLog));
    ui::setItems(RzComboBox1, context_.lookups.warehouses);
    ui::setItems(RzComboBox2, context_.lookups.staff);
    prepareShow();
    // Runs the first query through the 本月 button. setDates clears the staff, partner, note,
    // summary and number boxes on the way, so values prepareShow puts in those do not last.
    ToolButton13->click();
}

void DocumentListForm::FormClose() {
    closeSearch();
    ADOQuery1.close();
    // Uses the same section name FormShow restores from; the two must stay equal.
    DBGrideh1->saveLayout(utf8(setup_.layoutSection));
}

// Takes the boxes as they stand, with no trimming or checking, so 全部 and empty texts reach
// openList unchanged. exactNumber_ is the one value that does not come from a control.
documents::DocumentListFilter DocumentListForm::filter() const {
    documents::DocumentListFilter f;
    f.from = RzDateTimeEdit1->date();
    f.to = RzDateTimeEdit2->date();
    f.warehouse = RzComboBox1->currentText();
    f.staff = RzComboBox2->currentText();
    f.partner = RzButtonEdit2->text();
    f.note = RzComboBox3->currentText();
    f.summary = RzComboBox4->currentText();
    f.number = RzComboBox5->currentText();
    f.cleared = RzComboBox6->currentText();
    f.posted = YouxiaoCheck->isChecked();
    f.exactNumber = exactNumber_;
    return f;
}

void DocumentListForm::SpeedButton1Click() {
    try {
        openList(ADOQuery1, filter());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("查询") + utf8(setup_.noun) + QStringLiteral("单失败。")), e.message());
        // Leaving here skips both setQuery and the totals, so no new figures appear beside a list
        // that failed to load.
        return;
    }
    DBGrideh1->setQuery(ADOQuery1);
    // Must follow setQuery, because part of the totals is read from the grid and not from the
    // database.
    RzBitBtn1Click();
}

// Runs the last query again by closing and reopening it, so filter boxes edited since then are not
// read. Before any query there is no SQL to repeat, and the full search runs instead. The totals
// panel is left as it is.
void DocumentListForm::ToolButton14Click() {
    if (ADOQuery1.sql().isEmpty()) return SpeedButton1Click();
    try {
        ADOQuery1.close();
        ADOQuery1.open();
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("刷新") + utf8(setup_.noun) + QStringLiteral("单列表失败。")),
                        e.message());
        return;
    }
    DBGrideh1->setQuery(ADOQuery1);
}

void DocumentListForm::RzBitBtn1Click() {
    // isVisibleTo(this) asks whether the panel itself is hidden, whether or not the window is on
    // screen yet; isVisible() would also be false in an unshown window. A hidden panel saves the
    // totals query.
    if (!RzPanel3->isVisibleTo(this)) return;
    documents::ListTotals t;
    try {
        // listTotals gets the two dates but none of the other filters. The period's paid and
        // returns figures therefore cover the whole date range, while the count, amount and
        // discount taken from the grid follow every filter in use.
        t = documents::listTotals(context_.ConnStr, setup_.tables, utf8(setup_.openingCondition), RzDateTimeEdit1->date(),
                       RzDateTimeEdit2->date());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("统计") + utf8(setup_.noun) + QStringLiteral("数据失败。")), e.message());
        return;
    }
    const QString noun = utf8(setup_.noun), paid = utf8(setup_.paidNoun), discountNoun = utf8(setup_.discountNoun);
    const auto show = [](QLabel* label, const QString& caption, const QString& value) {
        label->setText(caption + u'：' + value);
    };
    const QString discount = DBGrideh1->footerValue(QStringLiteral("优惠金额"));
    show(PeriodCount, QStringLiteral("本期") + noun + QStringLiteral("单数"), QString::number(DBGrideh1->recordCount()));
    show(PeriodPaid, QStringLiteral("本期") + paid + QStringLiteral("总额"), documents::totalsText(t.periodPaid));
    show(PeriodAmount, QStringLiteral("本期") + noun + QStringLiteral("总额"),
         DBGrideh1->footerValue(QStringLiteral("本次总额")));
    show(PeriodReturns, QStringLiteral("本期退货总额"), documents::totalsText(t.periodReturns));
    show(PeriodDiscount, QStringLiteral("本期") + discountNoun, discount);
    PeriodDiscount->setToolTip(discount);
    show(AllCount, QStringLiteral("全部") + noun + QStringLiteral("单数"), QString::number(t.allCount));
    show(AllPaid, QStringLiteral("全部") + paid + QStringLiteral("总额"), documents::totalsText(t.allPaid));
    show(AllAmount, QStringLiteral("全部") + noun + QStringLiteral("总额"), documents::totalsText(t.allAmount));
    show(AllReturns, QStringLiteral("全部退货总额"), documents::totalsText(t.allReturns));
    show(AllDiscount, QStringLiteral("全部") + discountNoun, documents::totalsText(t.allDiscount));
    AllDiscount->setToolTip(documents::totalsText(t.allDiscount));
    show(AllOpening, QStringLiteral("全部期初余额"), documents::totalsText(t.allOpening));
    // A largeCount of 0 turns the hint off. With 5000, the hint appears from document 5001 on and
    // replaces the text of the second status panel, which updateListed also uses for its progress.
    if (setup_.largeCount > 0 && t.allCount > setup_.largeCount)
        StatusPanels[1]->setText(QStringLiteral("数据量过多，建议升级到网络版数据库或进行年结。"));
}

// Sets a period and drops the narrower filters, then queries once. The warehouse, 清款状态 and 有效 keep
// their values, so switching from today to this month stays within the same warehouse.
void DocumentListForm::setDates(QDate from, QDate to) {
    RzDateTimeEdit1->setDate(from);
    RzDateTimeEdit2->setDate(to);
    RzComboBox2->setEditText(QString());
    RzButtonEdit2->clear();
    RzComboBox3->setEditText(QString());
    RzComboBox4->setEditText(QString());
    RzComboBox5->setEditText(QString());
    SpeedButton1Click();
}

// Unlike setDates this clears the warehouse too, so the list spans all of them; 有效 stays as it
// was. The result is always true.
bool DocumentListForm::showUnpaidDocuments() {
    RzDateTimeEdit1->setDate(QDate(2001, 1, 1));
    RzDateTimeEdit2->setDate(QDate(2079, 1, 1));
    for (QComboBox* box : {RzComboBox1, RzComboBox2, RzComboBox3, RzComboBox4, RzComboBox5})
        box->setEditText(QString());
    RzButtonEdit2->clear();
    // The text must match an entry added in buildFilters, where 未清款 has index 1. An unmatched text
    // would give -1 and leave the box with no selection.
    RzComboBox6->setCurrentIndex(RzComboBox6->findText(QStringLiteral("未清款")));
    SpeedButton1->click();
    return true;
}

// Gives -1 just for an empty list. With rows but none current, the grid's negative index is raised
// to 0, so commands act on the first row.
int DocumentListForm::currentRecord() const {
    if (DBGrideh1->recordCount() == 0) return -1;
    return std::max(0, DBGrideh1->currentRecord());
}

QString DocumentListForm::currentValue(const char* field) const {
    const int record = currentRecord();
    // An empty list gives an empty string, which a caller cannot tell from an empty field; use
    // currentRecord() where the difference matters.
    if (record < 0) return {};
    return db::Field(DBGrideh1->value(record, utf8(field))).asString();
}

void DocumentListForm::FlatButton1Click() {
    const int record = currentRecord();
    if (record < 0) return;
    // Brings the query to the row the grid stands on before the document is opened.
    ADOQuery1.moveTo(record);
    // The saved-document window walks this list with its previous and next buttons.
    (*setup_.openDocument)(currentValue("单号"), listedNumbers());
}

// Entry r belongs to grid record r. updateListed relies on this match when it passes the index on
// as the record, so no row may be skipped here.
QStringList DocumentListForm::listedNumbers() const {
    QStringList numbers;
    for (int r = 0; r < DBGrideh1->recordCount(); ++r)
        numbers << db::Field(DBGrideh1->value(r, QStringLiteral("单号"))).asString();
    return numbers;
}

// The text promises that nothing was changed, so call this just for changes that are made as a
// whole or not at all.
void DocumentListForm::changeFailed(const QString& what, const QString& detail) {
    ui::showFailure(what + QStringLiteral("失败，数据没有改变。"), detail);
}

// Applies one statement to every listed document, not just the selected one. The values for all
// rows are gathered before the first update, so the grid is not read while the updates run. True
// means all went through; the list is not reloaded here.
bool DocumentListForm::updateListed(const QString& sql, const QString& what, const QString& rowLog,
                                    const std::function<void(QVariantHash& values, int record)>& values) {
    const QStringList numbers = listedNumbers();
    QList<QVariantHash> rows;
    for (int r = 0; r < numbers.size(); ++r) {
        // The document number is bound under the name n, so the statement must use that name, and
        // the values callback must not reuse it for something else.
        QVariantHash v{{QStringLiteral("n"), numbers[r]}};
        // The callback is optional; without it each row carries its number alone.
        if (values) values(v, r);
        rows << v;
    }
    try {
        updateEach(context_.ConnStr, sql, rows, [this](int done, int total) {
            StatusPanels[1]->setText(QStringLiteral("操作进度：%1/%2").arg(done).arg(total));
            // Paint only: a click meanwhile must not start another change.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const db::DbError& e) {
        changeFailed(what, e.message());
        return false;
    }
    // Rows are logged after the whole update has succeeded, one entry per document, so a failed
    // change leaves no such entries. An empty rowLog turns them off.
    if (!rowLog.isEmpty())
        for (const QString& n : numbers) context_.AddLog(rowLog + n);
    return true;
}

void DocumentListForm::ToolButton7Click() {
    DBGrideh1->printOnDefaultPrinter(shell::listPrintOptions(utf8(setup_.printTitle)));
}

void DocumentListForm::RzButtonEdit2ButtonClick() {
    SearchKehu->setVisible(true);
    try {
        searchPartners(ADOQuery2, RzButtonEdit2->text());
    } catch (const db::DbError& e) {
        // Closing the failed query lets the setQuery below hand the grid a closed query instead of
        // leaving the previous search on show.
        ADOQuery2.close();
        ui::showFailure(e.forPerson(QStringLiteral("查询往来单位失败。")), e.message());
    }
    DBGridEh2->setQuery(ADOQuery2);
    // Focus moves to the results when there are any, so Enter can pick one at once through
    // eventFilter. With none it stays put, and the keyword can be typed again.
    if (ADOQuery2.recordCount() > 0) DBGridEh2->setFocus();
}

void DocumentListForm::DBGridEh2DblClick() {
    // Enter can arrive here with no results or after a failed search, when there is no name to
    // take.
    if (!ADOQuery2.isOpen() || ADOQuery2.recordCount() == 0) return;
    const int record = std::max(0, DBGridEh2->currentRecord());
    // The name has to be read before closeSearch, which closes the query behind this grid.
    RzButtonEdit2->setText(db::Field(DBGridEh2->value(record, QStringLiteral("客户名称"))).asString());
    closeSearch();
    SpeedButton1Click();
}

// Hides the panel and closes its query together. FormClose calls it whether or not the panel is
// open, so it must also work when there is nothing to hide.
void DocumentListForm::closeSearch() {
    SearchKehu->setVisible(false);
    ADOQuery2.close();
}

}  // namespace documents
