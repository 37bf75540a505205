// The settlement window's controls and their places.
#include "partners/settlement_form.h"
#include "platform/ui/date_box.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/typed_cells.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace partners {

namespace {

using ui::named;

using ui::button;

// The working copy under its captions: the tick is a check box, and only
// the tick, the total and 本次支付 may be edited.
class UnpaidColumns : public ui::LineColumns {
public:
    using ui::LineColumns::LineColumns;
    // Source column drawn as a check box. It is 0 until the working copy first gets its fields,
    // then looked up again at every model reset, because the position depends on the field list.
    int tickColumn = 0;
    // Called by setData with the clicked row and its new state. It may be empty, in which case a
    // click changes nothing.
    std::function<void(int row, bool ticked)> ticked;

    // The tick column answers the check-state role from the stored boolean, so true draws a ticked
    // box, and returns nothing for display so that no text stands beside the box. Its other roles
    // still pass through, so the raw value stays readable.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() == tickColumn) {
            if (role == Qt::CheckStateRole)
                return ui::LineColumns::data(index, Qt::EditRole).toBool() ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole) return {};
        }
        return ui::LineColumns::data(index, role);
    }
    // A tick cell can be checked but opens no text editor, so its value changes only through the
    // check-state branch of setData.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags f = ui::LineColumns::flags(index);
        return index.column() == tickColumn ? (f | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable : f;
    }
    // A click on a tick is not written here: the row goes to the ticked handler, because the
    // payment amount has to change along with the flag. Qt::Checked is 2, so a value of 2 arrives
    // as true, while 0 and the partial state 1 arrive as false.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (index.column() == tickColumn && role == Qt::CheckStateRole) {
            if (ticked) ticked(index.row(), value.toInt() == Qt::Checked);
            return true;
        }
        return ui::LineColumns::setData(index, value, role);
    }
};

}  // namespace

// Creates every control, then arranges them. The widget pointers in the header have no initial
// value, so this must run before anything uses them, and after texts_ is filled, since the ledger
// chooses captions and object names. It can run only once per window, as a widget accepts a single
// top-level layout.
void SettlementForm::buildLayout() {
    const SettlementLedger& l = *texts_.ledger;
    const bool customer = l.ledgerTable == customerLedger().ledgerTable;
    Panel1 = named(new QLabel(this), "Panel1");
    QFont big = Panel1->font();
    big.setPointSize(big.pointSize() + 4);
    Panel1->setFont(big);

    Label12 = named(new QLineEdit(this), "Label12");
    Label12->setToolTip(QStringLiteral("提示:输入关键字后请按回车键。"));
    Label12Button = button(this, "Label12Button", "...");
    Label15 = named(new QLabel(QStringLiteral("0"), this), "Label15");
    Label7 = named(new QLabel(this), "Label7");
    RzNumericEdit2 = named(new QLineEdit(this), "RzNumericEdit2");
    Label9 = named(new QLabel(QStringLiteral("提示：修改付款金额后按回车键会自动分摊"), this), "Label9");
    Label9->hide();
    FlatComboBox6 = ui::editableCombo(this, "FlatComboBox6");
    FlatDBEdit1 = ui::editableCombo(this, "FlatDBEdit1");
    RzDateTimeEdit3 = ui::dateBox(this, "RzDateTimeEdit3");
    RzEdit1 = named(new QLineEdit(this), "RzEdit1");
    RzEdit1->setReadOnly(true);
    cxDateEdit1 = ui::dateBox(this, "cxDateEdit1");
    cxDateEdit2 = ui::dateBox(this, "cxDateEdit2");

    FlatButton1 = button(this, "FlatButton1", "查询未清款");
    // Object names differ by ledger and overlap: RzBitBtn1 is the cancel button for customers but
    // the commit button for suppliers, and RzBitBtn2 is allocate for one and cancel for the other.
    // A lookup by object name must know the ledger.
    AllocateButton = button(this, customer ? "RzBitBtn2" : "RzBitBtn3", "自动分摊(&A)");
    AllocateButton->setToolTip(QStringLiteral("把 付款金额 分摊到 本次支付 里面"));
    CommitButton = button(this, customer ? "FlatButton6" : "RzBitBtn1", "确  定(&S)");
    CancelButton = button(this, customer ? "RzBitBtn1" : "RzBitBtn2", "取  消(&N)");
    FlatButton2 = button(this, "FlatButton2", "查看付款记录");
    FlatButton5 = button(this, "FlatButton5", "预览对账单");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");

    auto* head = new QGridLayout;
    // Each caption and control pair takes two grid columns: pair 0 uses columns 0 and 1, pair 2
    // uses 4 and 5.
    const auto place = [head](int row, int col, const char* caption, QWidget* w) {
        head->addWidget(new QLabel(QString::fromUtf8(caption)), row, col * 2);
        head->addWidget(w, row, col * 2 + 1);
    };
    // place takes one widget per cell, so the name box and its search button share a wrapper,
    // without margins to stay in line with the other fields.
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label12, 1);
    nameRow->addWidget(Label12Button);
    auto* nameBox = new QWidget;
    nameBox->setLayout(nameRow);
    nameRow->setContentsMargins(0, 0, 0, 0);
    place(0, 0, customer ? "客户名称：" : "单位名称：", nameBox);
    place(0, 1, customer ? "客户编号：" : "单位编号：", Label15);
    place(0, 2, "往来余额：", Label7);
    place(1, 0, customer ? "付款总额：" : "付款金额：", RzNumericEdit2);
    place(1, 1, "付款方式：", FlatComboBox6);
    place(1, 2, "备    注：", FlatDBEdit1);
    place(2, 0, "付款日期：", RzDateTimeEdit3);
    place(2, 1, customer ? "单    号：" : "付款单号：", RzEdit1);
    // Takes both columns of the third pair in the last row, which has no control of its own.
    head->addWidget(Label9, 2, 4, 1, 2);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("从")));
    bar->addWidget(cxDateEdit1);
    bar->addWidget(named(new QLabel(QStringLiteral("到")), "Label16"));
    bar->addWidget(cxDateEdit2);
    for (QPushButton* b : {FlatButton1, AllocateButton, FlatButton2, FlatButton5}) bar->addWidget(b);
    bar->addWidget(new QLabel(QStringLiteral("打印格式：")));
    bar->addWidget(ComboBox1);
    bar->addStretch(1);
    bar->addWidget(CommitButton);
    bar->addWidget(CancelButton);

    MemTable1 = new ui::MemTable(this);
    auto* columns = new UnpaidColumns(this);
    columns->setSourceModel(MemTable1);
    DBGridEh5 = named(new QTableView(this), "DBGridEh5");
    DBGridEh5->setModel(columns);
    ui::typeCellsAsText(DBGridEh5);
    DBGridEh5->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh5->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh5->setContextMenuPolicy(Qt::CustomContextMenu);
    // The search grid is filtered by this window too, so eventFilter must tell them apart by the
    // watched object. Mouse events on cells go to the view's viewport, not to the view itself.
    DBGridEh5->installEventFilter(this);
    // The working copy gets its fields at the first query; the captions
    // follow them then.
    connect(MemTable1, &QAbstractItemModel::modelReset, this, [this, columns, customer] {
        const SettlementLedger& ledger = *texts_.ledger;
        // Resets can happen repeatedly, and the editable set holds column numbers, so entries from
        // an earlier field list are dropped first.
        columns->captions.clear();
        columns->editable.clear();
        columns->tickColumn = MemTable1->fieldIndex(QStringLiteral("已清款"));
        // The list alternates field and caption: 已清款 is headed 选择, and the ledger's pay field
        // 本次支付.
        columns->setCaptions({QStringLiteral("已清款"), QStringLiteral("选择"), ledger.nameField,
                              customer ? QStringLiteral("购货单位") : QStringLiteral("供货单位"), ledger.payField,
                              QStringLiteral("本次支付")});
        columns->editable.insert(MemTable1->fieldIndex(customer ? QStringLiteral("本次总额") : QStringLiteral("已付金额")));
        columns->editable.insert(MemTable1->fieldIndex(ledger.payField));
        // Not every field need be present; an index below 0 is skipped. The index comes from the
        // working copy but is used on the view, so both must keep the same column order.
        for (const char* hidden : {"运费", "有效", "摘要", "时间", "采购员", "操作员"}) {
            const int c = MemTable1->fieldIndex(QString::fromUtf8(hidden));
            if (c >= 0) DBGridEh5->setColumnHidden(c, true);
        }
        if (customer) DBGridEh5->setColumnHidden(MemTable1->fieldIndex(QStringLiteral("附加说明")), true);
    });
    // setValue works on the current row, so the table first moves to the clicked one, which need
    // not be current. The flag and whatever followTick changes fall between one edit and post, and
    // the payment total is re-summed only after the row is posted.
    columns->ticked = [this](int row, bool on) {
        MemTable1->moveTo(row);
        MemTable1->edit();
        MemTable1->setValue(QStringLiteral("已清款"), on);
        followTick(*MemTable1, texts_.ledger->payField);
        MemTable1->post();
        scheduleResum();
    };
    PayFooter = named(new QLabel(QStringLiteral("本次支付：0"), this), "PayFooter");

    ListMenu = new QMenu(this);
    ViewDocumentAction = ListMenu->addAction(customer ? QStringLiteral("查看所选销售单") : QStringLiteral("查看所选进货单"));
    PayAllAction = ListMenu->addAction(QStringLiteral("列表全部清款"));
    ListMenu->addSeparator();
    DiscountAction = ListMenu->addAction(customer ? QStringLiteral("更改所选销售单的优惠金额")
                                                  : QStringLiteral("更改所选进货单的优惠金额"));
    ListMenu->addSeparator();
    ExportListAction = ListMenu->addAction(customer ? QStringLiteral("列表导出EXCEL") : QStringLiteral("导出EXCEL"));
    ListMenu->addSeparator();
    // No pointer is kept and nothing is connected here; choosing it just closes the menu.
    ListMenu->addAction(QStringLiteral("取消"));

    SearchKehu = named(new QFrame(this), "SearchKehu");
    SearchKehu->setFrameShape(QFrame::StyledPanel);
    SearchGrid = named(new ui::DataGrid(SearchKehu), "DBGridEh6");
    SearchGrid->setColumns({QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("客户地址"),
                            QStringLiteral("联系人"), QStringLiteral("联系方式"), QStringLiteral("客户备注")});
    // Only the shown titles change. The columns are still addressed by their 客户 field names, as
    // the footer call below does.
    SearchGrid->setColumnTitle(QStringLiteral("客户编号"), QStringLiteral("单位编号"));
    SearchGrid->setColumnTitle(QStringLiteral("客户名称"), QStringLiteral("单位名称"));
    SearchGrid->setColumnTitle(QStringLiteral("客户地址"), QStringLiteral("单位地址"));
    SearchGrid->setFooterText(QStringLiteral("客户编号"), QStringLiteral("合计："));
    SearchGrid->installEventFilter(this);
    auto* searchBar = new QHBoxLayout;
    auto* refresh = button(SearchKehu, "SearchRefresh", "刷 新");
    auto* all = button(SearchKehu, "SearchAll", "全 部");
    auto* close = button(SearchKehu, "SearchClose", "关闭(&C)");
    for (QPushButton* b : {refresh, all, close}) searchBar->addWidget(b);
    searchBar->addStretch(1);
    auto* searchLayout = new QVBoxLayout(SearchKehu);
    searchLayout->addLayout(searchBar);
    searchLayout->addWidget(SearchGrid);
    SearchKehu->hide();
    // Runs the last search again and hands the result to the grid. If the database refuses, the
    // search is started afresh from the name box.
    connect(refresh, &QPushButton::clicked, this, [this] {
        try {
            search_.open();
            SearchGrid->setQuery(search_);
        } catch (const db::DbError&) {
            searchPartner();
        }
    });
    // The name box doubles as the keyword, so it is emptied before the search reads it.
    connect(all, &QPushButton::clicked, this, [this] {
        Label12->clear();
        searchPartner();
    });
    connect(close, &QPushButton::clicked, SearchKehu, &QWidget::hide);

    Views = named(new QStackedWidget(this), "Views");
    auto* listPage = new QWidget;
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(DBGridEh5, 1);
    listLayout->addWidget(PayFooter);
    // The list must be added first: accountRecordsShown takes any page index other than 0 for the
    // account records. The footer sits on this page, so it disappears with the list.
    Views->addWidget(listPage);

    StatusLabel = named(new QLabel(this), "StatusBar1");
    // Installing the layout on the window also gives a parent to the labels and wrappers created
    // without one. Views alone has a stretch factor, so it takes the spare height, and the search
    // panel uses no room while hidden.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addLayout(head);
    layout->addLayout(bar);
    layout->addWidget(SearchKehu);
    layout->addWidget(Views, 1);
    layout->addWidget(StatusLabel);
    resize(960, 600);
}

}  // namespace partners
