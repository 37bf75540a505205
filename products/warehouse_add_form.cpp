/*
 * Builds the window that adds a warehouse and handles its confirm button. The click passes the
 * name, the code and the operator's default warehouse to addWarehouse, which can end in an
 * exception, a refusal or success. The first two leave the window open with its texts for another
 * try; only success refreshes the warehouse lists and closes it.
 */
#include "products/warehouse_add_form.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/warehouse_form.h"
#include "products/warehouse_logic.h"
#include "shell/app_context.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TCangku_Add::TCangku_Add(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Cangku_Add"));
    setWindowTitle(QStringLiteral("增加仓库"));
    FlatEdit1 = new QLineEdit(this);
    FlatEdit1->setObjectName(QStringLiteral("FlatEdit1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Editable, so a code other than the offered letters can be typed; the click handler reads
    // currentText, which covers both.
    ComboBox1->setEditable(true);
    for (char letter = 'A'; letter <= 'Z'; ++letter) ComboBox1->addItem(QString(QChar::fromLatin1(letter)));
    ComboBox1->setEditText(QStringLiteral("A"));
    FlatButton4 = new QPushButton(QStringLiteral("确定添加"), this);
    FlatButton4->setObjectName(QStringLiteral("FlatButton4"));
    FlatButton1 = new QPushButton(QStringLiteral("取  消"), this);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    StatusBar1 = new QLabel(QStringLiteral("提示：仓库编码用于组合销售单号，以区别不同的仓库。"), this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    connect(FlatButton4, &QPushButton::clicked, this, &TCangku_Add::FlatButton4Click);
    connect(FlatButton1, &QPushButton::clicked, this, &QWidget::close);

    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("仓库名称："), FlatEdit1);
    boxes->addRow(QStringLiteral("仓库编码："), ComboBox1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(FlatButton4);
    bar->addWidget(FlatButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(bar);
    layout->addWidget(StatusBar1);
    ui::FormRegistry::add(QStringLiteral("TCangku_Add"), this);
}

void TCangku_Add::FlatButton4Click() {
    // Stays empty when the warehouse was added; otherwise it holds the message and names the box
    // to correct.
    std::optional<products::WarehouseRefusal> refusal;
    try {
        refusal = products::addWarehouse(context_.ConnStr, FlatEdit1->text(), ComboBox1->currentText(),
                                         context_.DefaultWarehouse);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("添加仓库失败，未做任何修改。")), e.message());
        return;
    }
    if (refusal) {
        ui::showMessage(refusal->message);
        // The two boxes have different pointer types, so one is cast to QWidget* to give the
        // conditional a common type.
        QWidget* box = refusal->box == products::WarehouseRefusal::Box::Name ? static_cast<QWidget*>(FlatEdit1)
                                                                             : ComboBox1;
        box->setFocus();
        return;
    }
    // The new warehouse is offered at once: in the warehouse list and in
    // every window that copies the shared list.
    context_.reload(shell::Lookup::Warehouses);
    // qobject_cast gives null when the registry has no such window or one of another type, so an
    // unopened list is skipped, as is a hidden one.
    if (auto* list = qobject_cast<TCangku*>(ui::FormRegistry::peek(QStringLiteral("TCangku")));
        list && list->isVisible())
        list->relist();
    ui::showMessage(QStringLiteral("添加仓库完毕!"));
    close();
}
