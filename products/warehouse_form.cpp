/*
 * Shows the warehouse list in a window and lets a person rename or delete the selected one. The
 * click handlers ask, have the backup made and report the outcome, while renameWarehouse() and
 * deleteWarehouse() do the database work in their own transactions. Both changing handlers take
 * the warehouse from the grid's current record through selected(), and after a successful change
 * relist() reads the list again. Closing the window reloads the warehouse lookup in the shared
 * AppContext, which is how the changes reach other windows.
 */
#include "products/warehouse_form.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "products/warehouse_logic.h"
#include "shell/backup_progress.h"
#include "shell/app_context.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// A rename or a delete cannot be taken back: the automatic backup comes
// first, and the person is told it is there before the change runs.
bool warehouseBackedUp(const shell::AppContext& context) {
    if (!shell::backupBeforeChange(context)) return false;
    ui::showMessage(QStringLiteral("已备份到自动备份,确定后开始操作。"));
    return true;
}

using ui::button;

}  // namespace

TCangku::TCangku(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Cangku"));
    setWindowTitle(QStringLiteral("仓库设定"));
    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The query in relist() also reads 编号, which is not a grid column. selected("编号") still takes
    // it from the record and the delete depends on it, so it has to stay in the select list.
    DBGridEh1->setColumns({QStringLiteral("序号"), QStringLiteral("仓库"), QStringLiteral("仓库编码")});
    DBGridEh1->setColumnTitle(QStringLiteral("仓库"), QStringLiteral("仓库名称"));
    DBGridEh1->setFooterText(QStringLiteral("序号"), QStringLiteral("合计："));
    DBGridEh1->setFooter(QStringLiteral("仓库"), ui::Footer::Count);
    SpeedButton1 = button("增  加", "SpeedButton1", this);
    FlatButton4 = button("修  改", "FlatButton4", this);
    FlatButton5 = button("删  除", "FlatButton5", this);
    FlatButton1 = button("刷  新", "FlatButton1", this);
    FlatButton6 = button("关  闭", "FlatButton6", this);
    StatusBar1 = new QLabel(QStringLiteral("提示：:默认仓库在[系统设置]->[人员管理]里面修改。"), this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    connect(SpeedButton1, &QPushButton::clicked, this, &TCangku::SpeedButton1Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TCangku::FlatButton4Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TCangku::FlatButton5Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TCangku::FlatButton1Click);
    // Goes through QWidget::close so that closeEvent(), and with it the lookup reload in
    // FormClose(), runs as it does for the window's own close button.
    connect(FlatButton6, &QPushButton::clicked, this, &QWidget::close);

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton1, FlatButton4, FlatButton5, FlatButton1, FlatButton6}) bar->addWidget(b);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh1);
    layout->addWidget(StatusBar1);
    resize(420, 400);
    ui::FormRegistry::add(QStringLiteral("TCangku"), this);
}

void TCangku::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; only a show made by the program rereads the list.
    if (!event->spontaneous()) FormShow();
}

void TCangku::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TCangku::FormShow() { FlatButton1Click(); }

// Windows filled from the main window's warehouse list see the changes.
void TCangku::FormClose() { context_.reload(shell::Lookup::Warehouses); }

void TCangku::FlatButton1Click() { relist(); }

void TCangku::relist() {
    try {
        db::Query q(context_.ConnStr);
        // 序号 is a running number made for display: rows with 编号 1, 4 and 9 show as 1, 2 and 3. It
        // can shift after a delete, so code that means a certain row must use 编号.
        q.setSql(QStringLiteral("select row_number() over (order by 编号) as 序号, 编号, 仓库, 仓库编码 "
                                "from 仓库表 order by 编号"));
        q.open();
        DBGridEh1->setQuery(q);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("仓库列表读取失败。")), e.message());
    }
}

void TCangku::SpeedButton1Click() { ui::bringUp(QStringLiteral("TCangku_Add")); }

// Gives an empty string when no row is current. toLongLong() would turn that into id 0, so a
// caller has to test currentRecord() first, as both handlers do.
QString TCangku::selected(const char* field) const {
    const int record = DBGridEh1->currentRecord();
    return record < 0 ? QString() : DBGridEh1->value(record, QString::fromUtf8(field)).toString();
}

void TCangku::FlatButton4Click() {
    if (DBGridEh1->currentRecord() < 0) return;
    const QString old = selected("仓库");
    if (ui::ask(QStringLiteral("确定要修改所选仓库吗，请慎重，仓库名称：") + old) != ui::Answer::Yes) return;
    const std::optional<QString> typed = ui::Dialogs::current().inputText(
        QStringLiteral("提示"), QStringLiteral("输入修改新的仓库名称，原来的名称：") + old + QString(22, u' '),
        QString());
    if (!typed || typed->trimmed().isEmpty()) return;
    std::optional<QString> refusal;
    try {
        // A refused name must not cost a backup; the rename checks again.
        if ((refusal = products::warehouseRenameRefusal(context_.ConnStr, old, *typed))) {
            ui::showMessage(*refusal);
            return;
        }
        if (!warehouseBackedUp(context_)) return;
        // Years of documents carry the name: the rename can take many seconds.
        ui::BusyProgress busy(QStringLiteral("正在修改仓库名称：") + old, int(products::warehouseColumns().size()),
                              context_.ConnStr);
        // The progress total is the size of warehouseColumns(), and renameWarehouse() calls the
        // lambda after each column, so a column added there is counted by itself. busy ends with
        // the try block, on a throw too, before the message boxes below open.
        refusal = products::renameWarehouse(context_.ConnStr, old, *typed, [&busy] { busy.step(); });
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("修改仓库名称失败，未做任何修改。")), e.message());
        return;
    }
    // Set when the check inside the transaction refused a name that had passed the first check,
    // for example because another workstation took it during the backup.
    if (refusal) {
        ui::showMessage(*refusal);
        return;
    }
    ui::showMessage(QStringLiteral("操作完毕，建议重新打开软件。"));
    context_.AddLog(QStringLiteral("修改仓库名称：") + *typed);
    FlatButton1Click();
}

void TCangku::FlatButton5Click() {
    if (DBGridEh1->currentRecord() < 0) return;
    const QString name = selected("仓库");
    // The warehouse row is deleted by this id but its SKU rows by name, so both are read before a
    // dialog opens.
    const qint64 id = selected("编号").toLongLong();
    if (ui::ask(QStringLiteral("真的要删除所选仓库吗?仓库名称：") + name) != ui::Answer::Yes) return;
    if (!warehouseBackedUp(context_)) return;
    try {
        ui::BusyProgress busy(QStringLiteral("正在删除仓库：") + name, 0, context_.ConnStr);
        products::deleteWarehouse(context_.ConnStr, id, name);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("删除仓库失败，未做任何修改。")), e.message());
        return;
    }
    ui::showMessage(QStringLiteral("操作完毕!"));
    FlatButton1Click();
    context_.AddLog(QStringLiteral("删除仓库名称：") + name);
}
