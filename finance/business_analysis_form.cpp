/*
 * Builds a window from a static table of figures, runs the analysis for the chosen dates and
 * warehouse, and passes the result on to labels, print preview, SMS text and drill-down lists.
 * Control goes from a button or the warehouse box to fenxi(), which stores the numbers in figures_
 * and then calls showFigures(). The label lists that showFigures() walks are filled by
 * buildLayout(), so the layout has to exist before figures can appear. A click on a label travels
 * from eventFilter() through figureClicked() to a right check, and from there to a row list or
 * another window.
 */
#include "finance/business_analysis_form.h"
#include "documents/period.h"
#include "partners/sms_form.h"
#include "platform/db/error.h"
#include "platform/os/locale_formats.h"
#include "platform/os/program_folder.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/show_sql_table.h"
#include "shell/text_helpers.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using finance::AnalysisDetail;
using finance::FigureTexts;
using ui::named;

namespace {

// Serves both as the last entry of the warehouse box and as the text range() compares with, so
// both places must keep using this one constant.
const QString kAllWarehouses = QStringLiteral("所有仓库");

// A figure of a group: its caption, the label of its value and where its
// text comes from (one of the two pointers).
struct FigureSpec {
    // The rows in groups() fill these fields by position, so a new field belongs at the end;
    // inserted earlier, it would shift the two member pointers.
    const char* caption;
    const char* valueLabel;
    // This gives the caption an object name and no more. Whether it reacts to a click is decided
    // by kClicks: Label53 is named here but has no entry there, so it stays plain text.
    const char* captionLabel = nullptr;  // a caption a person may click too
    // When this is null, buildLayout() takes documentText instead, so a row needs one of the two;
    // with neither, showFigures() would read through a null member pointer.
    QString FigureTexts::*text = nullptr;
    QString FigureTexts::Documents::*documentText = nullptr;
};

struct GroupSpec {
    const char* title;
    std::vector<FigureSpec> figures;
    const char* note = nullptr;
    bool purchases = false;  // documentText reads the purchases, else the sales
};

using D = FigureTexts::Documents;
using T = FigureTexts;

// The table is built on the first call and lives until the program ends, so callers may hold
// references into it. The order of the groups is their order on screen.
const std::vector<GroupSpec>& groups() {
    static const std::vector<GroupSpec> table = {
        {"本期进货情况",
         {{"进货单数", "Label6", nullptr, nullptr, &D::count},
          {"进货数量", "Label5", nullptr, nullptr, &D::quantity},
          {"进货金额", "Label14", "Label13", nullptr, &D::amount},
          {"优惠金额", "Label16", nullptr, nullptr, &D::discount},
          {"退货数量", "Label33", nullptr, nullptr, &D::returnQuantity},
          {"退货金额", "Label39", nullptr, nullptr, &D::returnAmount},
          {"进货运费", "Label103", "Label102", nullptr, &D::freight},
          {"本期进货支出总额", "Label32", "Label19", nullptr, &D::payments}},
         nullptr,
         true},
        {"本期销售情况",
         {{"销售单数", "Label22", nullptr, nullptr, &D::count},
          {"销售数量", "Label21", nullptr, nullptr, &D::quantity},
          {"销售金额", "Label29", "Label28", nullptr, &D::amount},
          {"优惠金额", "Label12", nullptr, nullptr, &D::discount},
          {"退货数量", "Label35", nullptr, nullptr, &D::returnQuantity},
          {"退货金额", "Label37", "Label36", nullptr, &D::returnAmount},
          {"销售运费", "Label100", "Label101", nullptr, &D::freight},
          {"本期销售收入总额", "Label18", "Label17", nullptr, &D::payments}}},
        {"本期其它收支和调拨",
         {{"调拨单数", "Label42", nullptr, &T::transferCount},
          {"调出数量", "Label44", nullptr, &T::transferredOut},
          {"调入数量", "Label46", nullptr, &T::transferredIn},
          {"其它收入总额", "Label67", nullptr, &T::otherIncome},
          {"其它支出总额", "Label71", nullptr, &T::otherExpense}}},
        {"盘点报损",
         {{"盘点单数", "Label51", nullptr, &T::stocktakeCount},
          {"报损数量", "Label52", nullptr, &T::lossQuantity},
          {"报损金额", "Label50", nullptr, &T::lossAmount},
          {"报溢数量", "Label81", nullptr, &T::gainQuantity},
          {"报溢金额", "Label82", nullptr, &T::gainAmount}}},
        {"固定资产",
         {{"资产总现价", "Label90", nullptr, &T::assetsPresent},
          {"资产总原价", "Label89", nullptr, &T::assetsOriginal},
          {"新进资产现价", "Label85", nullptr, &T::newAssets},
          {"报废资产现价", "Label92", nullptr, &T::scrappedAssets}}},
        {"全部应付应收",
         {{"应付供货商金额", "Label64", "Label63", &T::payables},
          {"未收客户金额", "Label66", "Label65", &T::receivables}}},
        {"现在库存",
         {{"库存总量", "Label54", "Label53", &T::stockQuantity},
          {"库存总进价", "Label56", nullptr, &T::stockCost},
          {"库存总单价", "Label58", nullptr, &T::stockValue}},
         "提示：库存数量为负的计算在内"},
        {"本期财务状况",
         {{"资金银行总额", "Label76", "Label75", &T::funds},
          {"期初资金总额", "Label10", nullptr, &T::openingFunds},
          {"本期钱流总额", "Label78", nullptr, &T::cashFlow}},
         "公式：期初资金+销售收入-进货支出\n-进销运费+其他收支"},
    };
    return table;
}

// What a click on a figure opens, under a right when `right` is not 0: the
// rows behind it, or the cash and bank window under the right of the main
// window's quick button that opens it.
struct ClickSpec {
    // Unused places are null, which is why clickOf() tests the pointer before comparing. Four is
    // the limit here; a longer entry needs a larger array.
    const char* labels[4];
    std::optional<AnalysisDetail> detail;  // none: the cash and bank window
    // The number is passed to hasRight() and also shown in the refusal message; 0 skips the check.
    int right = 0;
};
const ClickSpec kClicks[] = {
    {{"Label17", "Label18"}, AnalysisDetail::SalesPayments},
    {{"Label19", "Label32"}, AnalysisDetail::PurchasePayments},
    {{"Label28", "Label29", "Label36", "Label37"}, AnalysisDetail::SalesAmounts},
    {{"Label13", "Label14", "Label39"}, AnalysisDetail::PurchaseAmounts},
    {{"Label100", "Label101"}, AnalysisDetail::SalesFreight},
    {{"Label102", "Label103"}, AnalysisDetail::PurchaseFreight},
    {{"Label63", "Label64"}, AnalysisDetail::OwedSuppliers, 2},
    {{"Label65", "Label66"}, AnalysisDetail::Debtors},
    {{"Label75", "Label76"}, std::nullopt, 77},
};

// Returns a pointer into the static table, or null for a name without an entry. buildLayout() uses
// it to decide which labels react, figureClicked() to decide what opens, so one new entry in
// kClicks serves both.
const ClickSpec* clickOf(const QString& labelName) {
    for (const ClickSpec& c : kClicks)
        for (const char* label : c.labels)
            if (label && labelName == QLatin1String(label)) return &c;
    return nullptr;
}

using ui::button;

}  // namespace

// Qt::Window keeps this a separate top-level window even when a parent is given. The form
// registers under its class name once its controls exist.
TJYForm::TJYForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("JYForm"));
    setWindowTitle(QStringLiteral("营业分析"));
    buildLayout();
    ui::FormRegistry::add(QStringLiteral("TJYForm"), this);
}

void TJYForm::buildLayout() {
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(this, "RzDateTimeEdit2");
    FlatComboBox6 = named(new QComboBox(this), "FlatComboBox6");
    FlatButton5 = button(this, "FlatButton5", "统计");
    FlatButton1 = button(this, "FlatButton1", "今 天");
    FlatButton2 = button(this, "FlatButton2", "本 月");
    FlatButton6 = button(this, "FlatButton6", "上 月");
    FlatButton4 = button(this, "FlatButton4", "今 年");
    FlatButton8 = button(this, "FlatButton8", "预览");
    FlatButton3 = button(this, "FlatButton3", "发送到手机短信");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("开始"), this));
    top->addWidget(RzDateTimeEdit1);
    top->addWidget(new QLabel(QStringLiteral("结束"), this));
    top->addWidget(RzDateTimeEdit2);
    top->addWidget(new QLabel(QStringLiteral("仓库"), this));
    top->addWidget(FlatComboBox6);
    for (QPushButton* b : {FlatButton5, FlatButton1, FlatButton2, FlatButton6, FlatButton4, FlatButton8, FlatButton3})
        top->addWidget(b);
    top->addStretch();

    Label3 = named(new QLabel(this), "Label3");
    auto* body = new QGridLayout;
    int index = 0;
    for (const GroupSpec& g : groups()) {
        auto* box = new QGroupBox(QString::fromUtf8(g.title), this);
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (const FigureSpec& f : g.figures) {
            auto* caption = new QLabel(QString::fromUtf8(f.caption) + u'：', box);
            // The name has to be set before the loop below, since clickOf() looks labels up by
            // object name; a caption left unnamed matches no entry and gets no event filter.
            if (f.captionLabel) caption->setObjectName(QString::fromLatin1(f.captionLabel));
            auto* value = named(new QLabel(box), f.valueLabel);
            for (QLabel* l : {caption, value}) {
                if (!clickOf(l->objectName())) continue;
                l->setCursor(Qt::PointingHandCursor);
                l->setToolTip(QStringLiteral("点击查看明细"));
                l->installEventFilter(this);
            }
            grid->addWidget(caption, row, 0);
            grid->addWidget(value, row, 1);
            ++row;
            // Pairs the label with a member pointer instead of a text, so each refresh can read
            // the same member from newly made texts. Label6, for example, lands in purchaseShown_
            // with the document count.
            if (f.text) shown_.emplace_back(value, f.text);
            else (g.purchases ? purchaseShown_ : salesShown_).emplace_back(value, f.documentText);
        }
        // After the loop, row is the first free one: the stock group has three figures in rows 0
        // to 2, so its note goes to row 3 across both columns.
        if (g.note) grid->addWidget(new QLabel(QString::fromUtf8(g.note), box), row, 0, 1, 2);
        // Four boxes to a line: the sixth group has index 5 and goes to row 1, column 1.
        body->addWidget(box, index / 4, index % 4);
        ++index;
    }
    StatusPanel0 = named(new QLabel(this), "StatusPanel0");
    PrintGrid = named(new ui::DataGrid(this), "PrintGrid");
    PrintGrid->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Label3);
    layout->addLayout(body, 1);
    layout->addWidget(StatusPanel0);
    // Has to follow the loop that fills the label lists. No run has happened yet, so figures_ is
    // empty and the labels get the placeholders.
    showFigures();

    connect(FlatButton5, &QPushButton::clicked, this, &TJYForm::FlatButton5Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TJYForm::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TJYForm::FlatButton2Click);
    connect(FlatButton6, &QPushButton::clicked, this, &TJYForm::FlatButton6Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TJYForm::FlatButton4Click);
    connect(FlatButton8, &QPushButton::clicked, this, &TJYForm::FlatButton8Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TJYForm::FlatButton3Click);
    // The activated signal comes from a person's choice and not from setCurrentIndex(), so filling
    // the box in FormShow() starts no run.
    connect(FlatComboBox6, &QComboBox::activated, this, &TJYForm::FlatButton5Click);
}

// The search goes down through the group boxes, where the value labels live; an unknown name gives
// null.
QLabel* TJYForm::figure(const char* name) const {
    return findChild<QLabel*>(QString::fromLatin1(name));
}

// Spontaneous events come from the window system, for example when a minimised window is restored.
// Skipping them keeps the dates and warehouse a person has picked; a show made by the program
// resets them.
void TJYForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// The type test must stay first, because the cast is valid for mouse events alone. The event is
// then passed to the base class, so the click is not swallowed here.
bool TJYForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        figureClicked(watched->objectName());
    return QWidget::eventFilter(watched, event);
}

// Resets the inputs to the first of this month up to today and to the entry for every warehouse,
// for instance 1 May to 17 May when opened on 17 May. figures_ and the labels are left alone.
void TJYForm::FormShow() {
    const QDate today = os::now().date();
    RzDateTimeEdit1->setDate(QDate(today.year(), today.month(), 1));
    RzDateTimeEdit2->setDate(today);
    // Without clearing, another show would append the warehouses a second time.
    FlatComboBox6->clear();
    FlatComboBox6->addItems(context_.lookups.warehouses);
    FlatComboBox6->addItem(kAllWarehouses);
    FlatComboBox6->setCurrentIndex(FlatComboBox6->count() - 1);
}

finance::AnalysisRange TJYForm::range() const {
    const QString warehouse = FlatComboBox6->currentText();
    // An empty warehouse is how AnalysisRange says every warehouse, so the display text must not
    // get through as a name.
    return {RzDateTimeEdit1->date(), RzDateTimeEdit2->date(), warehouse == kAllWarehouses ? QString() : warehouse};
}

void TJYForm::fenxi() {
    StatusPanel0->setText(QStringLiteral("现在时间：") + os::formatDateTime(os::now()) + QStringLiteral("  ") +
                          shell::GetWeek());
    Label3->setText(finance::periodLine(RzDateTimeEdit1->date(), RzDateTimeEdit2->date()));
    context_.AddLog(QStringLiteral("查看经营分析：") + Label3->text());
    try {
        // The progress display lives inside the try block, so it is already destroyed when the
        // catch block shows its failure message.
        ui::BusyProgress busy(QStringLiteral("正在统计营业数据"), 0, context_.ConnStr);
        // Assigned after the analysis has returned; if it throws, the numbers of the previous run
        // stay in figures_ and the labels keep showing them.
        figures_ = finance::analyseBusiness(context_.ConnStr, range());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("营业分析失败。")), e.message());
        return;
    }
    showFigures();
}

void TJYForm::showFigures() {
    const FigureTexts texts = finance::figureTexts(figures_);
    for (const auto& [label, text] : shown_) label->setText(texts.*text);
    for (const auto& [label, text] : purchaseShown_) label->setText(texts.purchases.*text);
    for (const auto& [label, text] : salesShown_) label->setText(texts.sales.*text);
}

void TJYForm::FlatButton5Click() { fenxi(); }

namespace {

// Changes the two dates and leaves the warehouse as chosen. It starts no run, so the button
// handlers call fenxi() after it.
void setPeriod(TJYForm* form, documents::Period period) {
    const auto [from, to] = documents::periodRange(period, os::now().date());
    form->RzDateTimeEdit1->setDate(from);
    form->RzDateTimeEdit2->setDate(to);
}

}  // namespace

void TJYForm::FlatButton1Click() {
    setPeriod(this, documents::Period::Today);
    fenxi();
}

void TJYForm::FlatButton2Click() {
    setPeriod(this, documents::Period::ThisMonth);
    fenxi();
}

void TJYForm::FlatButton6Click() {
    setPeriod(this, documents::Period::LastMonth);
    fenxi();
}

void TJYForm::FlatButton4Click() {
    setPeriod(this, documents::Period::ThisYear);
    fenxi();
}

void TJYForm::FlatButton8Click() {
    // The texts are made afresh from figures_, by the same function that fills the labels, so
    // paper and screen agree; before a first run the placeholders are printed.
    PrintGrid->printPreview(finance::printoutOptions(Label3->text(), finance::figureTexts(figures_)));
}

void TJYForm::FlatButton3Click() {
    auto* sms = ui::FormRegistry::get<TSMSForm>(QStringLiteral("TSMSForm"));
    if (!sms) return;
    ui::bringUp(sms);
    // Whatever the memo held is dropped, so a second press replaces the summary instead of adding
    // to it.
    sms->FlatMemo1->clear();
    for (const QString& line :
         finance::smsLines(RzDateTimeEdit1->date(), RzDateTimeEdit2->date(), finance::figureTexts(figures_)))
        sms->FlatMemo1->appendPlainText(line);
}

// The right is checked before choosing between list and window, so it covers both. Label63 needs
// right 2 and then lists the suppliers owed; Label75 needs right 77 and, having no detail, opens
// the cash and bank window.
void TJYForm::figureClicked(const QString& labelName) {
    const ClickSpec* click = clickOf(labelName);
    if (!click) return;
    if (click->right != 0 && !context_.hasRight(click->right)) {
        ui::showMessage(QStringLiteral("您没有%1权限!").arg(click->right));
        return;
    }
    if (!click->detail) {
        ui::bringUp(QStringLiteral("TMoneyATMForm"));
        return;
    }
    showDetail(*click->detail);
}

void TJYForm::showDetail(AnalysisDetail detail) {
    auto* window = ui::FormRegistry::get<TShowSQLTable>(QStringLiteral("TShowSQLTable"));
    if (!window) return;
    // Title, statement and bound values come from one DetailList and must be handed over together,
    // since the values belong to that statement.
    const finance::DetailList list = finance::detailList(context_.ConnStr, detail, range());
    window->RzPanel1->setText(list.title);
    window->setSqlText(list.sql);
    window->SQLParams = list.params;
    ui::bringUp(window);
}
