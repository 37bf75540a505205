/*
 * Shows one customer's points entries in a grid with their total, and lets a user with right 30
 * add or delete manual changes. A caller hands the customer to openForCustomer, which shows the
 * window; the show event runs FormShow, which resets the entry fields and loads the ledger through
 * openLedger. ADOQuery1 feeds the grid, and the balance line is read from the grid's footer, so
 * the rows must be loaded before the balance is set. After a successful insert or delete the
 * ledger is read again instead of patching the grid.
 */
#include "partners/points_ledger_form.h"
#include "partners/member_logic.h"
#include "partners/partner_balance.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/lookup_lists.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::named;

// buildLayout must run before the connections and the event filter, because it creates the widgets
// they point to. The context is kept by reference and has to outlive the window.
TKehuJF_Form::TKehuJF_Form(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("KehuJF_Form"));
    setWindowTitle(QStringLiteral("客户积分明细账"));
    buildLayout();
    connect(FlatButton6, &QPushButton::clicked, this, &TKehuJF_Form::FlatButton6Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TKehuJF_Form::FlatButton2Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TKehuJF_Form::FlatButton4Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TKehuJF_Form::FlatButton5Click);
    // QLineEdit has no double-click signal, so the field's events pass through eventFilter below.
    RzNumericEdit2->installEventFilter(this);
    ui::FormRegistry::add(QStringLiteral("TKehuJF_Form"), this);
}

void TKehuJF_Form::buildLayout() {
    Panel1 = named(new QLabel(QStringLiteral(" 单位名称")), "Panel1");
    RzNumericEdit2 = named(new QLineEdit, "RzNumericEdit2");
    RzDateTimeEdit1 = named(new QDateEdit, "RzDateTimeEdit1");
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    RzDateTimeEdit1->setCalendarPopup(true);
    ComboBox1 = ui::editableCombo(nullptr, "ComboBox1");
    FlatButton6 = named(new QPushButton(QStringLiteral("确 定")), "FlatButton6");
    FlatButton2 = named(new QPushButton(QStringLiteral("刷 新")), "FlatButton2");
    FlatButton4 = named(new QPushButton(QStringLiteral("删除所选行")), "FlatButton4");
    FlatButton5 = named(new QPushButton(QStringLiteral("积分清零")), "FlatButton5");
    Label3 = named(new QLabel(QStringLiteral("当前积分余额：")), "Label3");
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("操作积分：")));
    entry->addWidget(RzNumericEdit2);
    entry->addWidget(new QLabel(QStringLiteral("操作日期：")));
    entry->addWidget(RzDateTimeEdit1);
    entry->addWidget(new QLabel(QStringLiteral("备    注：")));
    entry->addWidget(ComboBox1);
    for (QWidget* w : std::initializer_list<QWidget*>{FlatButton6, FlatButton2, FlatButton4, FlatButton5, Label3})
        entry->addWidget(w);

    DBGridEh1 = named(new ui::DataGrid, "DBGridEh1");
    // 编号 is not among the shown columns, yet FlatButton4Click reads it from the grid by name, so
    // the ledger query has to keep supplying it.
    DBGridEh1->setColumns({QStringLiteral("操作日期"), QStringLiteral("客户编号"), QStringLiteral("客户名称"),
                           QStringLiteral("单号"), QStringLiteral("操作积分"), QStringLiteral("备注"),
                           QStringLiteral("操作员")});
    DBGridEh1->setFooterText(QStringLiteral("操作日期"), QStringLiteral("合计："));
    // This sum is also the source of the balance line: FlatButton1Click reads the footer of the
    // same column name.
    DBGridEh1->setFooter(QStringLiteral("操作积分"), ui::Footer::Sum);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, hence the mapping through viewport().
    // Dismissing the menu returns null and choosing 取消 returns another action, so neither exports.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        QAction* exportAction = menu.addAction(QStringLiteral("导出EXCEL"));
        menu.addAction(QStringLiteral("取消"));
        if (menu.exec(DBGridEh1->viewport()->mapToGlobal(at)) == exportAction) N1Click();
    });
    StatusPanel0 = named(new QLabel(QStringLiteral("当前积分是根据所有积分明细合计出来的")), "StatusPanel0");

    // The widgets were created without a parent; this layout makes them children of the window,
    // which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addLayout(entry);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(StatusPanel0);
}

// The code and name are stored before the window is brought up, since showing it loads the ledger
// for whatever CustCode holds at that moment.
void TKehuJF_Form::openForCustomer(const QString& code, const QString& name) {
    CustCode = code;
    CustName = name;
    Panel1->setText(name);
    ui::bringUp(this);
}

// Spontaneous show events come from the window system, for instance on restoring a minimised
// window. Skipping them keeps a half-typed entry from being reset.
void TKehuJF_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TKehuJF_Form::closeEvent(QCloseEvent* event) {
    ADOQuery1.close();
    QWidget::closeEvent(event);
}

// Double-clicking the points field proposes the clearing amount, as the 积分清零 button does. The
// event is passed on, not swallowed, so the line edit still handles it.
bool TKehuJF_Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RzNumericEdit2 && event->type() == QEvent::MouseButtonDblClick) FlatButton5Click();
    return QWidget::eventFilter(watched, event);
}

void TKehuJF_Form::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    RzNumericEdit2->setEnabled(true);
    RzNumericEdit2->setText(QStringLiteral("0"));
    RzDateTimeEdit1->setDate(os::now().date());
    context_.AddLog(windowTitle());
    try {
        // Read before clear(), which also empties the edit text: a remark typed earlier survives
        // reopening, and a blank one becomes 修改积分.
        const QString note = ComboBox1->currentText();
        ComboBox1->clear();
        ComboBox1->addItems(shell::dropdownValues(context_.ConnStr, QStringLiteral("积分明细备注")));
        ComboBox1->setEditText(note.isEmpty() ? QStringLiteral("修改积分") : note);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("下拉列表未能读取。")), e.message());
    }
    // Outside the try block, so the ledger loads even when the remark list could not be read.
    FlatButton1Click();
}

void TKehuJF_Form::openLedger() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    ADOQuery1.setSql(partners::pointsLedgerSql());
    ADOQuery1.bind(QStringLiteral("code"), CustCode);
    try {
        ADOQuery1.open();
        DBGridEh1->setQuery(ADOQuery1);
    } catch (const db::DbError& e) {
        // The grid is emptied on failure so that rows of a customer opened earlier do not stay
        // under the present name.
        ADOQuery1.close();
        DBGridEh1->setRows({}, {});
        ui::showFailure(e.forPerson(QStringLiteral("积分明细未能读取。")), e.message());
    }
}

void TKehuJF_Form::FlatButton1Click() {
    openLedger();
    Label3->setText(QStringLiteral("当前积分余额：") + DBGridEh1->footerValue(QStringLiteral("操作积分")));
}

void TKehuJF_Form::FlatButton2Click() { openLedger(); }

// Only fills in the change that would bring the total to zero; nothing is stored until
// FlatButton6Click. Rows of 120, -20 and 35.5 add up to 135.5, so the field gets -135.5.
void TKehuJF_Form::FlatButton5Click() {
    double total = 0;
    for (int r = 0; r < DBGridEh1->recordCount(); ++r)
        total += db::Field(DBGridEh1->value(r, QStringLiteral("操作积分"))).asNumber();
    // Negating a zero total gives -0.0, which compares equal to 0 and is replaced by a plain 0.0
    // before it becomes text.
    const double change = -money::currency(total);
    RzNumericEdit2->setText(db::Field(QVariant(change == 0 ? 0.0 : change)).asString());
}

void TKehuJF_Form::FlatButton6Click() {
    if (!context_.hasRight(30)) return ui::showMessage(QStringLiteral("您没有30号权限!"));
    const QString typed = RzNumericEdit2->text().trimmed();
    // A blank field counts as 0 points, while text that does not parse is refused before the
    // confirmation is asked.
    const auto points = typed.isEmpty() ? std::optional<double>(0) : text::parseNumber(typed);
    if (!points) return ui::showMessage(text::numberRefusal(QStringLiteral("操作积分"), typed));
    if (ui::ask(QStringLiteral("本次操作积分为：") + RzNumericEdit2->text() + QStringLiteral("，确认无误吗?")) !=
        ui::Answer::Yes)
        return;
    const partners::MemberEntry entry{CustCode, CustName, *points, {}, ComboBox1->currentText(), context_.CurUserName,
                                      context_.DefaultWarehouse, RzDateTimeEdit1->date()};
    try {
        partners::insertPointsChange(context_.ConnStr, entry,
                                     QStringLiteral("客户积分操作，客户名：") + CustName +
                                         QStringLiteral("，操作积分：") + RzNumericEdit2->text());
    } catch (const db::DbError& e) {
        // Returning here skips the success message and the reload, and leaves the typed entry in
        // place for another try.
        return ui::showFailure(e.forPerson(QStringLiteral("积分未能保存。")), e.message());
    }
    ui::showMessage(QStringLiteral("结帐操作完毕！"));
    FlatButton1Click();
}

void TKehuJF_Form::FlatButton4Click() {
    if (!context_.hasRight(30)) return ui::showMessage(QStringLiteral("您没有30号权限!"));
    const int record = DBGridEh1->currentRecord();
    // With no current row, or a row without a 编号, the number stays empty and the deletion is
    // refused before any question is asked.
    const QString number =
        record < 0 ? QString() : db::Field(DBGridEh1->value(record, QStringLiteral("编号"))).asString().trimmed();
    if (number.isEmpty()) return ui::showMessage(QStringLiteral("这个积分记录不能删除"));
    if (ui::ask(QStringLiteral("确定删除?？"), ui::Buttons::OkCancel) != ui::Answer::Ok) return;
    try {
        db::Query q(context_.ConnStr);
        // Only a manual change of this customer: the number comes from its list.
        q.setSql(QStringLiteral("delete from 积分明细账 where 编号=:id and 客户编号=:code"));
        q.bind(QStringLiteral("id"), number);
        q.bind(QStringLiteral("code"), CustCode);
        q.exec();
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("删除失败，积分记录未删除。")), e.message());
    }
    ui::showMessage(QStringLiteral("操作完毕"));
    openLedger();
}

void TKehuJF_Form::N1Click() { shell::ExportDBGrid(DBGridEh1, windowTitle()); }
