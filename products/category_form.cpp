/*
 * Runs the category window: a two-level tree read from the database, with buttons to add, change,
 * delete and refresh. Every refresh goes through one relisting method, which rebuilds the tree,
 * refills the parent boxes of the add and edit dialogs and reloads the shared category list. The
 * dialogs come from the form registry and are prepared here before they are shown, so their boxes
 * depend on the last relisting. Node texts combine name and code, and the handlers extract the
 * name again before using it as a key.
 */
#include "products/category_form.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "products/category_logic.h"
#include "products/category_add_form.h"
#include "products/category_edit_form.h"
#include "shell/app_context.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using ui::button;

// Counts each top-level node plus its direct children: two top nodes with 3 and 0 children give
// (1+3)+(1+0)=5. Deeper levels would not be counted.
int nodeCount(const QTreeWidget* tree) {
    int count = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) count += 1 + tree->topLevelItem(i)->childCount();
    return count;
}

}  // namespace

// Only builds and connects the widgets. The tree stays empty until the window is first shown, when
// the show event lists it.
TLeibie_Form::TLeibie_Form(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Leibie_Form"));
    setWindowTitle(QStringLiteral("商品类别管理"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    FlatButton5 = button(QStringLiteral("刷新"), "FlatButton5", this);
    FlatButton4 = button(QStringLiteral("新增一级类别"), "FlatButton4", this);
    FlatButton1 = button(QStringLiteral("新增二级类别"), "FlatButton1", this);
    SpeedButton1 = button(QStringLiteral("修改"), "SpeedButton1", this);
    FlatButton2 = button(QStringLiteral("删除"), "FlatButton2", this);
    StatusPane1 = new QLabel(QStringLiteral("提示：类别码用于生成商品编号和条码时使用"), this);
    StatusPane2 = new QLabel(QStringLiteral("类别根据拼音字母排序"), this);
    StatusPane2->setObjectName(QStringLiteral("StatusPane2"));

    connect(FlatButton5, &QPushButton::clicked, this, &TLeibie_Form::FlatButton5Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TLeibie_Form::FlatButton4Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TLeibie_Form::FlatButton1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TLeibie_Form::SpeedButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TLeibie_Form::FlatButton2Click);

    auto* buttons = new QVBoxLayout;
    // This order sets the buttons' places on screen, with refresh last, whatever the order in
    // which they were created.
    for (QPushButton* b : {FlatButton4, FlatButton1, SpeedButton1, FlatButton2, FlatButton5})
        buttons->addWidget(b);
    auto* note = new QLabel(QStringLiteral("方括号[]里面的是类别码。\n新增或修改类别后，请重新打开软件。"), this);
    note->setWordWrap(true);
    buttons->addWidget(note);
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(TreeView1, 1);
    body->addLayout(buttons);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusPane1, 1);
    status->addWidget(StatusPane2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(status);
    resize(460, 420);
    // The add dialog looks this window up by this key to relist it after an insert.
    ui::FormRegistry::add(QStringLiteral("TLeibie_Form"), this);
}

Tleibie_add* TLeibie_Form::addDialog() { return ui::FormRegistry::get<Tleibie_add>(QStringLiteral("Tleibie_add")); }
Tleibie_edit* TLeibie_Form::editDialog() { return ui::FormRegistry::get<Tleibie_edit>(QStringLiteral("Tleibie_edit")); }

void TLeibie_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; skipping them avoids a database read and the loss of the selection each time.
    if (!event->spontaneous()) FormShow();
}

void TLeibie_Form::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TLeibie_Form::FormShow() { FlatButton5Click(); }

// Reloads the shared list once more on closing, so other windows get the categories as they stand
// after the work done here.
void TLeibie_Form::FormClose() { context_.reload(shell::Lookup::Categories); }

void TLeibie_Form::FlatButton5Click() { relist(); }

// Reads everything into a local tree before touching a widget, so a failed read leaves the old
// nodes and parent boxes in place. Clearing the tree also drops the selection, so a node must be
// picked again before it can be changed or deleted.
void TLeibie_Form::relist() {
    std::vector<products::CategoryBranch> tree;
    try {
        tree = products::readCategoryBranches(context_.ConnStr);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    TreeView1->clear();
    QStringList tops;
    for (const products::CategoryBranch& branch : tree) {
        auto* top = new QTreeWidgetItem(TreeView1, {products::categoryNodeText(branch.top.name, branch.top.code)});
        for (const products::CategoryEntry& child : branch.children)
            new QTreeWidgetItem(top, {products::categoryNodeText(child.name, child.code)});
        // The parent boxes get the bare name without the code, because the other handlers search
        // them by name.
        tops << branch.top.name;
    }
    TreeView1->expandAll();
    // Either dialog may be unavailable; a null entry is skipped and the other box is still filled.
    for (QComboBox* box : {addDialog() ? addDialog()->FlatComboBox1 : nullptr,
                           editDialog() ? editDialog()->FlatComboBox1 : nullptr}) {
        if (!box) continue;
        box->clear();
        box->addItems(tops);
        // Adding items to an empty combo box selects the first one; resetting to -1 keeps a parent
        // from being chosen by accident.
        box->setCurrentIndex(-1);
    }
    context_.reload(shell::Lookup::Categories);
    StatusPane2->setText(QStringLiteral("类别总数：%1个").arg(nodeCount(TreeView1)));
}

void TLeibie_Form::FlatButton4Click() {
    Tleibie_add* dialog = addDialog();
    if (!dialog) return;
    // With index -1 the box's text is empty, and that is what the add dialog passes on as the
    // parent. Disabling the box keeps it so for a first-level category.
    dialog->FlatComboBox1->setCurrentIndex(-1);
    dialog->FlatComboBox1->setEnabled(false);
    ui::bringUp(dialog);
    dialog->FlatComboBox2->setFocus();
}

// Opens the add dialog for a second-level category and presets the parent from the selected node
// where it can. With no selection the parent is left open for the operator to choose.
void TLeibie_Form::FlatButton1Click() {
    Tleibie_add* dialog = addDialog();
    if (!dialog) return;
    QComboBox* parentBox = dialog->FlatComboBox1;
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) {
        parentBox->setCurrentIndex(-1);
    } else if (node->childCount() == 0) {
        // A second-level node presets its parent, a lone top-level node itself.
        const QTreeWidgetItem* top = node->parent() ? node->parent() : node;
        // If a1 under A is selected, A is preset; if B has no children, B itself is. A name not
        // found gives -1, so nothing is chosen.
        parentBox->setCurrentIndex(parentBox->findText(products::categoryNameOfNode(top->text(0))));
    }
    dialog->FlatComboBox2->setEditText(QString());
    // Needed because the first-level button disables this same box in the same dialog.
    parentBox->setEnabled(true);
    ui::bringUp(dialog);
    dialog->FlatComboBox2->setFocus();
}

// Reads the stored row of the selected category and fills the edit dialog from it, since the node
// shows only a combined text and not the parent's name.
void TLeibie_Form::SpeedButton1Click() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    Tleibie_edit* dialog = editDialog();
    if (!node || !dialog) return;
    const QString name = products::categoryNameOfNode(node->text(0));
    db::Query q(context_.ConnStr);
    try {
        q.setSql(QStringLiteral("select * from 类别表 where 类别名=:n"));
        // Binding the name keeps a quote character in it from being read as part of the statement.
        q.bind(QStringLiteral("n"), name);
        q.open();
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    const QString parent = q.field(QStringLiteral("母类别名")).asString();
    const QString code = q.field(QStringLiteral("类别码")).asString();
    // A row whose parent equals its own name is a top-level category, so the box shows none: A
    // with parent A gives -1, a1 with parent A gives A's place in the list.
    dialog->FlatComboBox1->setCurrentIndex(parent == name ? -1 : dialog->FlatComboBox1->findText(parent));
    dialog->FlatComboBox2->setEditText(name);
    // The edit dialog takes the tooltip as the name to change, so it must be set together with the
    // text each time; otherwise the rename would address the category opened before.
    dialog->FlatComboBox2->setToolTip(name);
    dialog->FlatEdit1->setText(code);
    dialog->FlatEdit1->setToolTip(code);
    ui::bringUp(dialog);
    dialog->FlatComboBox2->setFocus();
}

// Deletes the selected category after two gates: it must have no children in the tree, and the
// operator must confirm.
void TLeibie_Form::FlatButton2Click() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    const QString name = products::categoryNameOfNode(node->text(0));
    if (node->childCount() > 0) return ui::showMessage(QStringLiteral("请先删除子类别！"));
    if (ui::ask(QStringLiteral("真的要删除所选类别吗?类别名称：") + name) != ui::Answer::Yes) return;
    try {
        // The deletion can still be refused; a returned text is the reason, and neither the log
        // entry nor the refresh follows.
        if (const auto refused = products::deleteCategory(context_.ConnStr, name))
            return ui::showMessage(*refused);
    } catch (const db::DbError& e) {
        return ui::showMessage(e.message());
    }
    // Logged only once the deletion has gone through without a refusal or an error.
    context_.AddLog(QStringLiteral("删除商品类别:") + name);
    ui::showMessage(QStringLiteral("操作完毕，请刷新数据。"));
    // Relists at once, so the deleted name also leaves the parent boxes of both dialogs.
    FlatButton5Click();
}
