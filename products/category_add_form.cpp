/*
 * Builds the dialog that adds a category and handles its two buttons. A confirmed entry passes the
 * name and code checks first, then a lookup for the same name, and only then the insert; each stop
 * shows its message and leaves the dialog open. After a successful insert the category lists are
 * refreshed before the dialog closes. The parent box is not filled here: the category window fills
 * it and sets its choice and enabled state before showing the dialog.
 */
#include "products/category_add_form.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/category_boxes.h"
#include "products/category_logic.h"
#include "products/category_form.h"
#include "shell/app_context.h"

Tleibie_add::Tleibie_add(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("leibie_add"));
    setWindowTitle(QStringLiteral("新增商品类别"));
    // The buttons are made before the shared layout call because that call places them; their
    // parent is the dialog, so Qt deletes them with it.
    FlatButton4 = new QPushButton(QStringLiteral("确定添加"), this);
    FlatButton4->setObjectName(QStringLiteral("FlatButton4"));
    SpeedButton1 = new QPushButton(QStringLiteral("清   空"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    const products::CategoryBoxes boxes = products::buildCategoryDialog(
        this, QStringLiteral(" 请输入类别名，类别码可不填"), {FlatButton4, SpeedButton1},
        {QStringLiteral("提示：类别码用于组合新的商品编号,可不填。")});
    FlatComboBox2 = boxes.name;
    FlatEdit1 = boxes.code;
    FlatComboBox1 = boxes.parent;
    connect(FlatButton4, &QPushButton::clicked, this, &Tleibie_add::FlatButton4Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tleibie_add::SpeedButton1Click);
    // The registry key differs from the object name set above; the category window finds this
    // dialog by the key, so the two cannot be swapped.
    ui::FormRegistry::add(QStringLiteral("Tleibie_add"), this);
}

void Tleibie_add::FlatButton4Click() {
    const QString connStr = context_.ConnStr;
    // The trimmed name is used for the check, the lookup and the insert alike, so surrounding
    // spaces cannot make one name look like two.
    const QString name = FlatComboBox2->currentText().trimmed();
    if (const auto refused = products::categoryNameRefusal(name)) return ui::showMessage(*refused);
    if (products::categoryCodeTooLong(FlatEdit1->text()))
        return ui::showMessage(QStringLiteral("类别码过长！"));
    try {
        // An existing name never leads to an insert in the same click. Answering yes only removes
        // the old category, and the operator must confirm again to add the new one; an empty
        // result from the removal means it succeeded, so the default text is shown.
        if (products::categoryExists(connStr, name)) {
            if (ui::ask(QStringLiteral("类别名已存在，不能添加，是否删除同名的类别?")) != ui::Answer::Yes)
                return;
            const auto refused = products::removeCategoryToReplace(connStr, name);
            ui::showMessage(refused.value_or(QStringLiteral("删除操作完毕，请重新添加。")));
            return;
        }
        if (const auto refused =
                products::addCategory(connStr, name, FlatEdit1->text(), FlatComboBox1->currentText()))
            return ui::showMessage(*refused);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("添加失败，类别未保存。")), e.message());
    }
    // The new category is offered at once: in the category window's tree
    // and, through the shared tree, in every window that copies it.
    if (auto* list = qobject_cast<TLeibie_Form*>(ui::FormRegistry::peek(QStringLiteral("TLeibie_Form")));
        list && list->isVisible())
        list->relist();
    else
        context_.reload(shell::Lookup::Categories);
    ui::showMessage(QStringLiteral("添加操作完毕!"));
    close();
}

// Empties the name and the code but leaves the parent choice, so the next entry goes under the
// same parent unless it is changed.
void Tleibie_add::SpeedButton1Click() {
    FlatComboBox2->setEditText(QString());
    FlatEdit1->clear();
}
