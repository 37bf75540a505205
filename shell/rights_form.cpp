/*
 * Shows the operators as a tree and lets one operator's rights be ticked and saved. Showing the
 * window reloads the operators; a click reads that operator's rights text afresh and turns it into
 * ticks, and saving turns the ticks back into text for the current node. leaves_ serves both
 * directions: its index is a right's position less one. Database failures are caught in the
 * handlers and told to the person.
 */
#include "shell/rights_form.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include "shell/login_logic.h"
#include "shell/oplog.h"
#include "shell/staff_logic.h"
#include "platform/ui/named_controls.h"
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using ui::named;

}  // namespace

TQuanXianForm::TQuanXianForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("QuanXianForm"));
    setWindowTitle(QStringLiteral("用户权限设定"));
    RzPanel1 = named(new QLabel(QStringLiteral("用户列表"), this), "RzPanel1");
    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    RzCheckTree1 = named(new QTreeWidget(this), "RzCheckTree1");
    RzCheckTree1->setHeaderHidden(true);
    // All leaves start unticked; the window keeps what it showed last.
    for (const shell::RightsGroup& g : shell::rightsGroups()) {
        auto* group = new QTreeWidgetItem(RzCheckTree1, {QString::fromUtf8(g.caption)});
        // The tristate flag ties the group to its leaves both ways: ticking it sets all of them,
        // and a mixed set shows it as partly ticked.
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        for (int p = g.first; p <= g.last; ++p) {
            auto* item = new QTreeWidgetItem(group, {shell::rightsLeafCaption(p)});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            // leaf() finds a right by this order, so rightsGroups() has to list its ranges
            // ascending from 1 without gaps.
            leaves_.push_back(item);
        }
    }
    RzCheckTree1->expandAll();
    Label1 = named(new QLabel(QStringLiteral("权限明细 有进货管理权限的才能看到进价和利润。"), this), "Label1");
    Label2 = named(new QLabel(QStringLiteral(" 请选择一个员工名字，然后在相应选项打上勾即赋予权限。"), this), "Label2");
    FlatButton6 = named(new QPushButton(QStringLiteral("保 存"), this), "FlatButton6");
    FlatButton2 = named(new QPushButton(QStringLiteral("关 闭"), this), "FlatButton2");
    FlatButton3 = named(new QPushButton(QStringLiteral("人员管理"), this), "FlatButton3");

    auto* left = new QVBoxLayout;
    left->addWidget(RzPanel1);
    left->addWidget(TreeView1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label1);
    right->addWidget(RzCheckTree1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label2, 1);
    for (QPushButton* b : {FlatButton3, FlatButton6, FlatButton2}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    resize(640, 520);

    connect(TreeView1, &QTreeWidget::itemClicked, this, &TQuanXianForm::TreeView1Click);
    connect(FlatButton6, &QPushButton::clicked, this, &TQuanXianForm::FlatButton6Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TQuanXianForm::FlatButton2Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TQuanXianForm::FlatButton3Click);
    ui::FormRegistry::add(QStringLiteral("TQuanXianForm"), this);
}

// Positions count from 1, so position 98 is leaves_[97]; at() throws std::out_of_range for a
// position outside the list.
QTreeWidgetItem* TQuanXianForm::leaf(int position) const { return leaves_.at(position - 1); }

void TQuanXianForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // skipping them keeps the list and the selection as they were.
    if (!event->spontaneous()) FormShow();
}

void TQuanXianForm::FormShow() {
    std::vector<shell::OperatorEntry> operators;
    try {
        operators = shell::operatorsForRights(context_.ConnStr);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取员工资料出错。")), e.message());
    }
    // After a failed read operators is empty, so the tree is left with the company node alone and
    // not with an outdated list.
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, {context_.CompanyName});
    for (const shell::OperatorEntry& op : operators) {
        auto* item = new QTreeWidgetItem(root, {op.name});
        // Clicks and saves find the operator by this ID, not by the shown name.
        item->setData(0, Qt::UserRole, op.id);
    }
    TreeView1->expandAll();
}

void TQuanXianForm::TreeView1Click() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    // Stays empty for the company node, and for an operator whose row is gone by the time of the
    // click.
    QString rights;
    if (node->parent()) {
        // Read afresh: another window may have changed the row since.
        try {
            for (const shell::OperatorEntry& op : shell::operatorsForRights(context_.ConnStr))
                if (op.id == node->data(0, Qt::UserRole).toLongLong()) rights = op.rights;
        } catch (const db::DbError& e) {
            ui::showFailure(e.forPerson(QStringLiteral("读取权限出错。")), e.message());
            return;
        }
    }
    loadquanxian(rights);
    TreeView1->expandAll();
}

void TQuanXianForm::loadquanxian(const QString& rights) {
    const std::vector<bool> ticks = shell::rightsTicks(rights);
    for (int p = 1; p <= shell::kRightsPositions; ++p)
        leaf(p)->setCheckState(0, ticks[p - 1] ? Qt::Checked : Qt::Unchecked);
}

void TQuanXianForm::FlatButton6Click() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    const QTreeWidgetItem* parent = node->parent();
    // The check goes by place in the tree, not by ID. The company is the sole top-level item, so
    // its index is 0 and it is refused as well; below this point the node is an operator that
    // carries an ID.
    const bool first = parent ? parent->indexOfChild(node) == 0 : TreeView1->indexOfTopLevelItem(node) == 0;
    if (first) {
        ui::showMessage(QStringLiteral("抱歉，第一个是系统保留用户，权限不能被修改。"));
        return;
    }
    std::vector<bool> ticks;
    // Built in position order, so ticks[0] is position 1, as loadquanxian reads it.
    for (int p = 1; p <= shell::kRightsPositions; ++p) ticks.push_back(leaf(p)->checkState(0) == Qt::Checked);
    try {
        shell::saveRights(context_.ConnStr, node->data(0, Qt::UserRole).toLongLong(), shell::rightsString(ticks));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("权限没有保存。")), e.message());
        // Returning here keeps the log entry for changes that were stored.
        return;
    }
    context_.AddLog(QStringLiteral("修改用户权限"));
    ui::showMessage(QStringLiteral("操作完毕!"));
}

void TQuanXianForm::FlatButton2Click() { close(); }

void TQuanXianForm::FlatButton3Click() {
    if (!context_.hasRight(98)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    ui::bringUp(QStringLiteral("THumanManger"));
}
