/*
 * Edits the product-name table in a grid that stores its own changes: a changed cell raises
 * itemChanged, which leads to writeRow, and that saves the row and puts the returned ID on its
 * name cell. Showing the window reads the table afresh, and closing it reloads the shared
 * product-name lookup. The loading_ flag ties the two sides together: it is up while the form
 * itself changes the model, so that such changes are not written back as the operator's.
 */
#include "products/product_names_form.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/pick_list.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "products/category_boxes.h"
#include "products/category_logic.h"
#include "shell/app_context.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A cell without a value under this role reads as 0, and an ID of 0 marks a row that is not in the
// table yet.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kNameColumn = 0;
constexpr int kCategoryColumn = 1;

using ui::button;

}  // namespace

TPinMing_Form::TPinMing_Form(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("PinMing_Form"));
    setWindowTitle(QStringLiteral("品名下拉选项设定"));
    Rows = new QStandardItemModel(0, 2, this);
    Rows->setHorizontalHeaderLabels({QStringLiteral("品名"), QStringLiteral("类别名")});
    DBGrideh1 = new QTableView(this);
    DBGrideh1->setObjectName(QStringLiteral("DBGrideh1"));
    DBGrideh1->setModel(Rows);
    DBGrideh1->setSortingEnabled(true);
    DBGrideh1->horizontalHeader()->setStretchLastSection(true);
    // The 类别名 column offers every category; a name may also have none.
    ui::offerPickList(DBGrideh1, kCategoryColumn, &CategoryPickList, true);
    FlatButton4 = button(QStringLiteral("新增"), "FlatButton4", this);
    SpeedButton1 = button(QStringLiteral("保存"), "SpeedButton1", this);
    FlatButton2 = button(QStringLiteral("删除"), "FlatButton2", this);
    FlatButton5 = button(QStringLiteral("刷新"), "FlatButton5", this);
    FlatButton3 = button(QStringLiteral("关闭"), "FlatButton3", this);

    connect(FlatButton4, &QPushButton::clicked, this, &TPinMing_Form::FlatButton4Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TPinMing_Form::SpeedButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TPinMing_Form::FlatButton2Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TPinMing_Form::FlatButton5Click);
    connect(FlatButton3, &QPushButton::clicked, this, &QWidget::close);
    // Storing a new ID on a cell raises itemChanged just as typing does; without the flag a new
    // row would be written twice.
    connect(Rows, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!loading_) writeRow(item->row());
    });

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {FlatButton4, SpeedButton1, FlatButton2, FlatButton5, FlatButton3}) bar->addWidget(b);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrideh1);
    layout->addWidget(new QLabel(QStringLiteral("提示：类别名(商品类别)用于新建商品时按照商品类别来缩小选择范围。"), this));
    resize(420, 480);
    ui::FormRegistry::add(QStringLiteral("TPinMing_Form"), this);
}

void TPinMing_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show event comes from the window system, such as a restore after minimising,
    // and must not reload the grid.
    if (!event->spontaneous()) FormShow();
}

void TPinMing_Form::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TPinMing_Form::FormShow() {
    FlatButton5Click();
    // The constructor gave the grid the address of this member while it was still empty, so the
    // list is refilled in place.
    CategoryPickList = products::categoryTexts(context_.lookups.categories);
}

void TPinMing_Form::FormClose() { context_.reload(shell::Lookup::ProductNames); }

void TPinMing_Form::FlatButton5Click() {
    // Reading into a local vector first means a failed read leaves the rows on screen as they
    // were.
    std::vector<products::PinmingRow> rows;
    try {
        rows = products::readPinmingRows(context_.ConnStr);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    loading_ = true;
    Rows->removeRows(0, Rows->rowCount());
    for (const products::PinmingRow& r : rows) {
        auto* name = new QStandardItem(r.name);
        name->setData(r.id, kIdRole);
        Rows->appendRow({name, new QStandardItem(r.category)});
    }
    loading_ = false;
}

void TPinMing_Form::writeRow(int row) {
    QStandardItem* name = Rows->item(row, kNameColumn);
    products::PinmingRow r{name->data(kIdRole).toLongLong(), name->text(),
                           Rows->item(row, kCategoryColumn)->text()};
    // A new row is stored once it holds a name; until then it is only on screen.
    if (r.id == 0 && r.name.trimmed().isEmpty()) return;
    // The refused text is already in the model, so the table is read again to bring the stored
    // values back.
    if (const auto refused = products::pinmingRowTooLong(r)) {
        ui::showMessage(*refused);
        FlatButton5Click();
        return;
    }
    try {
        const qint64 id = products::savePinmingRow(context_.ConnStr, r);
        loading_ = true;
        // The row went in with ID 0; with the returned ID on the cell, the next edit passes that
        // ID instead of 0.
        name->setData(id, kIdRole);
        loading_ = false;
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存失败，品名未保存。")), e.message());
        FlatButton5Click();
    }
}

void TPinMing_Form::FlatButton4Click() {
    // Both cells get an item because writeRow dereferences both of them.
    Rows->appendRow({new QStandardItem, new QStandardItem});
    const QModelIndex cell = Rows->index(Rows->rowCount() - 1, kNameColumn);
    DBGrideh1->setCurrentIndex(cell);
    DBGrideh1->edit(cell);
}

// Nothing is written here directly: once the pending edit reaches the model, itemChanged leads to
// writeRow.
void TPinMing_Form::SpeedButton1Click() { ui::commitPendingEdit(DBGrideh1); }

void TPinMing_Form::FlatButton2Click() {
    const QModelIndex current = DBGrideh1->currentIndex();
    if (!current.isValid()) return;
    const qint64 id = Rows->item(current.row(), kNameColumn)->data(kIdRole).toLongLong();
    try {
        // A row with ID 0 exists on screen alone, so it needs no delete in the database. After a
        // failed delete the method returns early and the row stays in the grid.
        if (id != 0) products::deletePinmingRow(context_.ConnStr, id);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    Rows->removeRow(current.row());
}
