/*
 * Builds the window for a new purchase document and fills its lines. The constructor makes the
 * line table and its rules first, then the header, the line grid and the supplier search panel,
 * and only then the layout and the signal connections, which need those widgets to exist. Lines
 * live in MemTableEh1; the grid shows them through a LineColumns proxy, and a row change in the
 * grid moves the table's current line. Lines handed over as a batch or built from a product are
 * added by appendLine(), which posts a line or gives it up and reports which.
 */
#include "purchasing/purchase_document_form.h"
#include "platform/text/money.h"
#include "platform/ui/amount_box.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/typed_cells.h"
#include "purchasing/purchase_line_rules.h"
#include "shell/app_context.h"
#include "shell/balloon.h"
#include <QCloseEvent>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using ui::editableCombo;
using ui::named;


// The grid's columns in their designed order; the fields not named here are
// never shown.
const char* const kColumns[] = {"Xuhao",   "商品编号",   "pinming",  "leibie",   "guige",      "danwei",
                                "tiaoma",  "yanse",      "chima",    "pici",     "scjinjia",   "jinjia",
                                "shijia",  "shuliang",   "xiaoji",   "danjia",   "pifajia",    "huiyuanjia",
                                "SPbeizhu", "beizhu",    "Beizhu2",  "pinpai",   "junjia",     "fzshuliang",
                                "fandian", "c1",         "c2",       "c3"};
// Shown when the form opens; the others wait for the column settings.
const char* const kShownAtFirst[] = {"商品编号", "pinming", "guige",  "danwei", "tiaoma",   "yanse",
                                     "scjinjia", "shijia",  "shuliang", "xiaoji", "danjia", "beizhu"};
// The shaded columns a person types into.
const char* const kEditable[] = {"shuliang", "danjia", "shijia",     "beizhu",  "pifajia", "huiyuanjia",
                                 "SPbeizhu", "Beizhu2", "fzshuliang", "fandian", "c1",      "c2",
                                 "c3",       "yanse",   "chima"};

}  // namespace

TJinHuoDan::TJinHuoDan(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("JinHuoDan"));
    setWindowTitle(QStringLiteral("新建进货单"));
    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    Timer2->setInterval(300);
    connect(Timer2, &QTimer::timeout, this, &TJinHuoDan::Timer2Timer);
    MemTableEh1 = new ui::MemTable(this);
    MemTableEh1->setObjectName(QStringLiteral("MemTableEh1"));
    MemTableEh1->setFields(purchasing::purchaseLineFields());
    // The rules get functions instead of values, so they read the settings, the box and the
    // connection string as they are at each call. FlatComboBox3 does not exist yet: buildHeader()
    // creates it below, so the text function must not be called before that.
    purchasing::PurchaseLineRules::Document document{
        [this] { return settings(); }, [this] { return FlatComboBox3->text(); },
        [this] { return context_.ConnStr; }};
    rules_ = new purchasing::PurchaseLineRules(*MemTableEh1, std::move(document), this);
    buildHeader();
    buildLines();
    buildSearchPanel();

    auto* title = named(new QLabel(QStringLiteral("新建进货单"), this), "TitleLabel");
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    auto* toolbar = new QHBoxLayout;
    for (QToolButton* b : {ToolButton6, ToolButton2, ToolButton9, ToolButton8, ToolButton3, ToolButton4,
                           ToolButton7, ToolButton10})
        toolbar->addWidget(b);
    toolbar->addWidget(new QLabel(QStringLiteral("打印格式："), this));
    toolbar->addWidget(ComboBox1);
    toolbar->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(toolbar);
    // buildHeader() keeps no member for the two panels it makes, so they are found again by object
    // name. If a name changes in one place only, findChild() returns null and that panel is left
    // out of the layout.
    layout->addWidget(findChild<QWidget*>(QStringLiteral("HeaderPanel")));
    // Takes no room while hidden. Once shown it pushes the lines down, and the grid, which has the
    // only stretch in this layout, gives up the height.
    layout->addWidget(SearchKehu);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(FooterLabel);
    layout->addWidget(findChild<QWidget*>(QStringLiteral("BottomPanel")));
    resize(1000, 660);
    connectHandlers();
    connectCommands();
    ui::takeOpenCellFirst(this, DBGridEh1);
    ui::FormRegistry::add(QStringLiteral("TJinHuoDan"), this);
}

void TJinHuoDan::buildHeader() {
    auto* panel = named(new QWidget(this), "HeaderPanel");
    RzEdit1 = named(new QLineEdit(panel), "RzEdit1");
    RzDateTimeEdit1 = named(new QDateEdit(QDate::currentDate(), panel), "RzDateTimeEdit1");
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    RzDateTimeEdit1->setCalendarPopup(true);
    FlatComboBox1 = named(new QLineEdit(panel), "FlatComboBox1");
    FlatComboBox1->setToolTip(QStringLiteral("提示：输入关键字后请按回车键，点击放大镜可以新增供应商。"));
    SupplierButton = named(new QPushButton(QStringLiteral("..."), panel), "SupplierButton");
    SupplierButton->setFixedWidth(28);
    // A hidden box that starts at 0. The line rules read its text through the function given in
    // the constructor, so it has to exist although nobody sees it.
    FlatComboBox3 = named(new QLineEdit(QStringLiteral("0"), panel), "FlatComboBox3");
    FlatComboBox3->setVisible(false);
    FlatDBEdit1 = named(new QLineEdit(panel), "FlatDBEdit1");
    FlatDBEdit2 = named(new QLineEdit(panel), "FlatDBEdit2");
    FlatDBEdit3 = named(new QLineEdit(panel), "FlatDBEdit3");
    Label21 = named(new QLabel(QStringLiteral("0"), panel), "Label21");
    FlatComboBox2 = editableCombo(panel, "FlatComboBox2");
    FlatComboBox5 = editableCombo(panel, "FlatComboBox5");
    FlatComboBox6 = editableCombo(panel, "FlatComboBox6");
    FlatComboBox4 = editableCombo(panel, "FlatComboBox4");
    edit1 = editableCombo(panel, "edit1");
    FujiaLabel = named(new QLabel(QStringLiteral("附加说明："), panel), "FujiaLabel");
    DBNumberEditEh2 = named(new QLineEdit(QStringLiteral("0"), panel), "DBNumberEditEh2");
    RzNumericEdit2 = named(new QLineEdit(panel), "RzNumericEdit2");
    DBNumberEditEh1 = named(new QLineEdit(QStringLiteral("0"), panel), "DBNumberEditEh1");
    DBNumberEditEh1->setToolTip(QStringLiteral("付款金额大于本次总额会自动预存"));
    RzNumericEdit1 = named(new QLineEdit(QStringLiteral("0"), panel), "RzNumericEdit1");
    RzNumericEdit1->setReadOnly(true);
    using Blank = ui::AmountBox::Blank;
    // Freight and the paid amount start at 0 and may not be left blank, and their messages tell
    // the person that 0 will do. The discount box starts empty, so it needs a different policy for
    // a blank.
    freight_ = new ui::AmountBox(DBNumberEditEh2, QStringLiteral("运费"), money::formatCurrency, Blank::Refused,
                                 QStringLiteral("运费不能为空，可以填写为0"));
    // A cleared discount keeps its amount.
    discount_ = new ui::AmountBox(RzNumericEdit2, QStringLiteral("优惠金额"), money::formatCurrency, Blank::KeepsAmount);
    paid_ = new ui::AmountBox(DBNumberEditEh1, QStringLiteral("已付金额"), money::formatCurrency, Blank::Refused,
                              QStringLiteral("已付金额不能为空，可以填写为0"));
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("有效"), panel), "RzCheckBox1");
    RzCheckBox1->setChecked(true);
    RzButtonEdit2 = named(new QLineEdit(panel), "RzButtonEdit2");
    RzButtonEdit2->setToolTip(QStringLiteral(
        "请在这里扫描条码，或者这里输入部分品名或者其他信息，输入后按回车键，软件会自动查询。"));
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setMaxVisibleItems(20);
    HintLabel = named(new QLabel(panel), "HintLabel");
    HintLabel->setVisible(false);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each logical column takes two grid columns, caption and box: column 2 puts the caption in
    // grid column 4 and the box in 5.
    const auto add = [&](int row, int column, QWidget* caption, QWidget* box) {
        grid->addWidget(caption, row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
    };
    const auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), panel); };
    auto* supplier = new QWidget(panel);
    auto* supplierRow = new QHBoxLayout(supplier);
    supplierRow->setContentsMargins(0, 0, 0, 0);
    supplierRow->addWidget(FlatComboBox1, 1);
    supplierRow->addWidget(SupplierButton);
    add(0, 0, label("单    号："), RzEdit1);
    add(0, 1, label("日    期："), RzDateTimeEdit1);
    add(0, 2, label("供货单位："), supplier);
    add(0, 3, label("往来余额："), Label21);
    add(1, 0, label("供货地址："), FlatDBEdit1);
    add(1, 1, label("联系方式："), FlatDBEdit2);
    add(1, 2, label("联 系 人："), FlatDBEdit3);
    add(2, 0, label("收货仓库："), FlatComboBox2);
    add(2, 1, label("经 手 人："), FlatComboBox5);
    add(2, 2, label("付款方式："), FlatComboBox6);
    add(3, 0, FujiaLabel, FlatComboBox4);
    add(3, 1, label("摘    要："), edit1);
    add(3, 2, label("条码录入："), RzButtonEdit2);
    // The three pairs of row 3 fill grid columns 0 to 5, so the hint takes the place of a fourth
    // pair, columns 6 and 7.
    grid->addWidget(HintLabel, 3, 6, 1, 2);

    auto* bottom = named(new QWidget(this), "BottomPanel");
    auto* b = new QGridLayout(bottom);
    b->setContentsMargins(0, 0, 0, 0);
    const auto addBottom = [&](int column, const char* caption, QWidget* box) {
        b->addWidget(new QLabel(QString::fromUtf8(caption), bottom), 0, column * 2);
        b->addWidget(box, 0, column * 2 + 1);
    };
    addBottom(0, "运    费：", DBNumberEditEh2);
    addBottom(1, "优惠金额：", RzNumericEdit2);
    addBottom(2, "已付金额：", DBNumberEditEh1);
    addBottom(3, "本次总额：", RzNumericEdit1);
    b->addWidget(RzCheckBox1, 0, 8);
    SpeedButton1 = named(new QPushButton(QStringLiteral("确  定(&S)"), bottom), "SpeedButton1");
    FlatButton1 = named(new QPushButton(QStringLiteral("取  消(&N)"), bottom), "FlatButton1");
    b->addWidget(new QLabel(QStringLiteral("提示:有多种单位的商品，使用最小单位来进货会更方便。"), bottom), 1, 0, 1, 6);
    b->addWidget(SpeedButton1, 1, 6);
    b->addWidget(FlatButton1, 1, 7);
}

void TJinHuoDan::buildLines() {
    const auto tool = [this](const char* text, const char* name) {
        auto* button = named(new QToolButton(this), name);
        button->setText(QString::fromUtf8(text));
        return button;
    };
    ToolButton6 = tool("新建商品", "ToolButton6");
    ToolButton2 = tool("清空(&C)", "ToolButton2");
    ToolButton9 = tool("添加(&A)", "ToolButton9");
    ToolButton8 = tool("删除(&D)", "ToolButton8");
    ToolButton8->setToolTip(QStringLiteral("删除所选行"));
    ToolButton3 = tool("打印(&P)", "ToolButton3");
    ToolButton4 = tool("预览(&V)", "ToolButton4");
    ToolButton7 = tool("导入文本", "ToolButton7");
    ToolButton10 = tool("所选退货", "ToolButton10");

    DBGridEh1 = named(new QTableView(this), "DBGridEh1");
    auto* columns = new ui::LineColumns(DBGridEh1);
    columns->setSourceModel(MemTableEh1);
    // Holds the table's field indexes, which serve as column numbers in the grid as well. Editing
    // is independent of visibility: pifajia, for one, is hidden at first but is already marked
    // editable for when its column is shown.
    for (const char* field : kEditable) columns->editable.insert(MemTableEh1->fieldIndex(QString::fromUtf8(field)));
    DBGridEh1->setModel(columns);
    ui::typeCellsAsText(DBGridEh1);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The grid's current row is the table's current line.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, MemTableEh1,
            [this](const QModelIndex& current) {
                // Follows the grid only in Browse state, so the current line does not move away
                // while a line is being appended or edited. The grid row goes to moveTo()
                // unchanged, which holds as long as the proxy neither sorts nor filters.
                if (current.isValid() && MemTableEh1->state() == ui::MemTable::State::Browse)
                    MemTableEh1->moveTo(current.row());
            });
    DBGridEh1->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto& fields = MemTableEh1->fields();
    for (int c = 0; c < int(fields.size()); ++c) {
        const QByteArray name = fields[c].name.toUtf8();
        const bool shown = std::any_of(std::begin(kShownAtFirst), std::end(kShownAtFirst),
                                       [&](const char* f) { return name == f; });
        DBGridEh1->setColumnHidden(c, !shown);
    }
    QHeaderView* header = DBGridEh1->horizontalHeader();
    // Puts the columns in the order of kColumns from the left. Each move fills the next place and
    // leaves the earlier ones alone: Xuhao goes to 0, then 商品编号 to 1. Only the visual position
    // changes, so the field indexes used for hiding and editing stay valid, and fields not listed
    // end up behind the last one.
    int visual = 0;
    for (const char* field : kColumns)
        header->moveSection(header->visualIndex(MemTableEh1->fieldIndex(QString::fromUtf8(field))), visual++);
    FooterLabel = named(new QLabel(this), "FooterLabel");
}

void TJinHuoDan::buildSearchPanel() {
    SearchKehu = named(new QFrame(this), "SearchKehu");
    SearchKehu->setFrameShape(QFrame::StyledPanel);
    SearchKehu->setVisible(false);
    FlatButton6 = named(new QPushButton(QStringLiteral("新增供应商"), SearchKehu), "FlatButton6");
    FlatButton7 = named(new QPushButton(QStringLiteral("刷 新"), SearchKehu), "FlatButton7");
    FlatButton9 = named(new QPushButton(QStringLiteral("全 部"), SearchKehu), "FlatButton9");
    FlatButton2 = named(new QPushButton(QStringLiteral("关闭(&C)"), SearchKehu), "FlatButton2");
    DBGridEh2 = named(new ui::DataGrid(SearchKehu), "DBGridEh2");
    DBGridEh2->setColumns({QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("客户地址"),
                           QStringLiteral("联系人"), QStringLiteral("联系方式"), QStringLiteral("客户备注")});
    DBGridEh2->setColumnTitle(QStringLiteral("客户编号"), QStringLiteral("单位编号"));
    DBGridEh2->setColumnTitle(QStringLiteral("客户名称"), QStringLiteral("单位名称"));
    DBGridEh2->setColumnTitle(QStringLiteral("客户地址"), QStringLiteral("单位地址"));
    DBGridEh2->installEventFilter(this);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {FlatButton6, FlatButton7, FlatButton9, FlatButton2}) bar->addWidget(b);
    bar->addStretch();
    auto* layout = new QVBoxLayout(SearchKehu);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh2);
    SearchKehu->setMinimumHeight(200);
}

void TJinHuoDan::setColumnCaptions(const QStringList& fieldCaptionPairs) {
    // The cast is unchecked and right only while the LineColumns set in buildLines() is the grid's
    // model.
    static_cast<ui::LineColumns*>(DBGridEh1->model())->setCaptions(fieldCaptionPairs);
}

// Adds one line as a whole. The fields go in by key order, since QVariantMap is sorted, whatever
// order the caller filled it in. A MemTableError from a step leads to cancel(), which gives up the
// begun line; the caller learns of it only by false, and the reason goes to the debug log.
bool TJinHuoDan::appendLine(const QVariantMap& fields) {
    try {
        MemTableEh1->append();
        for (auto it = fields.begin(); it != fields.end(); ++it) MemTableEh1->setValue(it.key(), it.value());
        MemTableEh1->post();
        return true;
    } catch (const ui::MemTableError& e) {
        MemTableEh1->cancel();
        os::debugLog(QStringLiteral("purchase line not taken: ") + QString::fromStdString(e.what()));
        return false;
    }
}

// Adds to the lines already there. Without a warehouse the box stays as it is, while an empty
// string would clear it. One refused line does not stop the rest: of five lines with two refused,
// three are added and 2 is returned.
int TJinHuoDan::appendHandedLines(const std::optional<QString>& warehouse,
                                  std::span<const products::PurchaseLine> lines) {
    ui::bringUp(this);
    if (warehouse) FlatComboBox2->setEditText(*warehouse);
    int refused = 0;
    for (const products::PurchaseLine& line : lines)
        if (!appendLine(purchasing::handedLineFields(line))) ++refused;
    return refused;
}

// Starts with the handler of the 清空 button, where appendHandedLines() keeps what is there. Showing
// the window can run FormShow(), so bringUp() comes before the fields are filled. Refused lines
// are skipped and leave only a debug log entry.
void TJinHuoDan::takeHandedDocument(const purchasing::HandedPurchase& handed) {
    ToolButton2Click();
    ui::bringUp(this);
    setPaid(handed.paid);
    FlatComboBox6->setEditText(handed.account);
    FlatComboBox5->setEditText(handed.purchaser);
    FlatComboBox4->setEditText(handed.note);
    edit1->setEditText(handed.summary);
    setFreight(handed.freight);
    FlatComboBox2->setEditText(handed.warehouse);
    for (const QVariant& line : handed.lines) appendLine(line.toMap());
    // The supplier is taken the way a person does it: the name in the box, then the search
    // button's handler, then a double click on the result grid. The three steps must keep this
    // order.
    FlatComboBox1->setText(handed.supplierName);
    FlatComboBox1ButtonClick();
    DBGridEh2DblClick();
}

int TJinHuoDan::addProductLine(const QVariantMap& product, const QVariantMap& sku) {
    // An added line is the last record, so with three lines before it the result is 3; -1 means
    // the line was refused.
    return appendLine(purchasing::lineFromProduct(product, sku)) ? MemTableEh1->recordCount() - 1 : -1;
}

// Counts a repeated SKU up instead of adding a second line. Stored and new values are compared as
// text, so a missing value matches an empty one. All of kSkuFields must agree, and the first such
// line is taken: if row 2 has quantity 4, it becomes 5 and 2 is returned. A refused count returns
// -1 and does not add a line instead.
int TJinHuoDan::addOrCountSku(const QVariantMap& product, const QVariantMap& sku) {
    const QVariantMap line = purchasing::lineFromProduct(product, sku);
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        const bool same = std::all_of(std::begin(purchasing::kSkuFields), std::end(purchasing::kSkuFields),
                                      [&](const char* field) {
                                          const QString f = QString::fromUtf8(field);
                                          return MemTableEh1->value(r, f).toString() == line.value(f).toString();
                                      });
        if (!same) continue;
        try {
            MemTableEh1->moveTo(r);
            MemTableEh1->setValue(QStringLiteral("shuliang"), MemTableEh1->number(QStringLiteral("shuliang")) + 1);
            MemTableEh1->post();
            return r;
        } catch (const ui::MemTableError& e) {
            MemTableEh1->cancel();
            os::debugLog(QStringLiteral("purchase line not counted: ") + QString::fromStdString(e.what()));
            return -1;
        }
    }
    return addProductLine(product, sku);
}

void TJinHuoDan::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window sends a spontaneous show event, and FormShow() must not run
    // again over a document being entered.
    if (!event->spontaneous()) FormShow();
}

void TJinHuoDan::closeEvent(QCloseEvent* event) {
    // FormClose() has no say in whether the window closes, as the event is accepted afterwards
    // whatever it did.
    FormClose();
    shell::closeBalloonDown();
    shell::closeBalloon();
    event->accept();
}

// Coming to the front, the form waits for a scan.
void TJinHuoDan::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange comes both when the window gains and when it loses activation. Without the
    // isActiveWindow() test, leaving the window would also close the balloons and move the focus.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    shell::closeBalloonDown();
    shell::closeBalloon();
    RzButtonEdit2->setFocus();
}

void TJinHuoDan::Timer2Timer() {
    Timer2->stop();
    // A supplier may have been entered by the time the timer fires, and then the hint is no longer
    // needed; spaces alone count as empty. NoHoverHelp switches the hint off altogether.
    if (context_.NoHoverHelp || !FlatComboBox1->text().trimmed().isEmpty()) return;
    shell::showBalloon(FlatComboBox1,
                       QStringLiteral("提示：点击这里可选择一个供货商。\n还可在这里输入部分供应商名称\n或手机号后按回车键自动查询。"));
}
