/*
 * Builds the dialog that changes one category and passes the change on when confirmed. The
 * category window fills the boxes and puts the old name in the name box's tooltip before showing
 * it; that tooltip, not the editable text, tells the rename which category to change. A refusal or
 * a database error leaves the dialog open with the typed values, and success closes it.
 */
#include "products/category_edit_form.h"
#include "platform/db/error.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/category_boxes.h"
#include "products/category_logic.h"
#include "shell/app_context.h"

Tleibie_edit::Tleibie_edit(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("leibie_edit"));
    setWindowTitle(QStringLiteral("修改商品类别"));
    FlatButton4 = new QPushButton(QStringLiteral("确定修改"), this);
    FlatButton4->setObjectName(QStringLiteral("FlatButton4"));
    FlatButton1 = new QPushButton(QStringLiteral("关    闭"), this);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    const products::CategoryBoxes boxes = products::buildCategoryDialog(
        this, QStringLiteral(" 请输入新的类别名或类别码"), {FlatButton4, FlatButton1},
        {QStringLiteral("提示：修改类别名会自动同步所有数据。"),
         QStringLiteral("提示：类别码用于组合新的商品编号,可不填。")});
    FlatComboBox2 = boxes.name;
    FlatEdit1 = boxes.code;
    FlatComboBox1 = boxes.parent;
    connect(FlatButton4, &QPushButton::clicked, this, &Tleibie_edit::FlatButton4Click);
    connect(FlatButton1, &QPushButton::clicked, this, &QWidget::close);
    ui::FormRegistry::add(QStringLiteral("Tleibie_edit"), this);
}

void Tleibie_edit::FlatButton4Click() {
    const QString connStr = context_.ConnStr;
    // Declared outside the try block so that the result outlives the progress display, which is
    // destroyed at the end of that block, before any message appears.
    std::optional<QString> refused;
    try {
        // The new name goes into every document line of the category.
        ui::BusyProgress busy(QStringLiteral("正在修改商品类别：") + FlatComboBox2->toolTip(),
                              int(products::categoryColumns().size()), connStr);
        // The old name comes from the tooltip because the operator may have overwritten the text.
        // The callback advances the progress display by one step, out of a total equal to the
        // number of category columns.
        refused = products::renameCategory(connStr, FlatComboBox2->toolTip(), FlatComboBox2->currentText(),
                                           FlatEdit1->text(), FlatComboBox1->currentText(),
                                           [&busy] { busy.step(); });
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("修改失败，类别未修改。")), e.message());
    }
    if (refused) return ui::showMessage(*refused);
    // Closing does not relist the category window's tree, which is why the message asks for a
    // refresh.
    close();
    ui::showMessage(QStringLiteral("操作完毕，请[刷新]后查看新的类别名"));
}
