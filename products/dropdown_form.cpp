/*
 * Shows one dropdown list in a grid and writes each change to the table as it is made, so there is
 * no save step. reload fills Rows from the database for the list in Leibie; showing or activating
 * the window leads there, as does a successful add. An item carries its row's id and stored value
 * beside its text, and writeRow uses them to update the right row and to undo an edit that was not
 * stored. On closing, FormClose has the context read the lookups that show this list again.
 */
#include "products/dropdown_form.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "products/dropdown_logic.h"
#include "shell/app_context.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kRowIdRole = Qt::UserRole + 1;
constexpr int kStoredRole = Qt::UserRole + 2;  // the value as the table holds it

}  // namespace

TTypeForm::TTypeForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("TypeForm"));
    setWindowTitle(QStringLiteral("下拉选项设定"));
    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Rows = new QStandardItemModel(0, 1, this);
    Rows->setHorizontalHeaderLabels({QStringLiteral("下拉值")});
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(Rows);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->setToolTip(QStringLiteral("可双击下拉值直接编辑"));
    FlatEdit6 = new QLineEdit(this);
    FlatEdit6->setObjectName(QStringLiteral("FlatEdit6"));
    FlatButton7 = new QPushButton(QStringLiteral("添  加"), this);
    FlatButton7->setObjectName(QStringLiteral("FlatButton7"));
    FlatButton1 = new QPushButton(QStringLiteral("删  除"), this);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));

    connect(FlatButton7, &QPushButton::clicked, this, &TTypeForm::FlatButton7Click);
    connect(FlatEdit6, &QLineEdit::returnPressed, this, &TTypeForm::FlatButton7Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TTypeForm::FlatButton1Click);
    // itemChanged fires for a change to any role, not just the text, and for changes made from
    // code as well as by the user; loading_ holds the code's own changes back from writeRow.
    connect(Rows, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!loading_) writeRow(item->row());
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("添加:"), this));
    bar->addWidget(FlatEdit6);
    bar->addWidget(FlatButton7);
    bar->addWidget(FlatButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel2);
    layout->addWidget(DBGridEh1);
    layout->addLayout(bar);
    resize(360, 420);
    ui::FormRegistry::add(QStringLiteral("TTypeForm"), this);
}

bool TTypeForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(event);
}

void TTypeForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // only a show made by the program counts here.
    if (!event->spontaneous()) FormShow();
}

void TTypeForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TTypeForm::keyReleaseEvent(QKeyEvent* event) {
    // close() passes through closeEvent, so leaving by Escape runs FormClose too.
    if (event->key() == Qt::Key_Escape) close();
    QWidget::keyReleaseEvent(event);
}

QString TTypeForm::header() const { return u'[' + Leibie + QStringLiteral("]下拉选项设定"); }

// Edits made elsewhere (the paste window, a new product) show whenever the
// window is shown or comes to the front; an opener naming another list
// switches it.
void TTypeForm::FormShow() { reload(); }
void TTypeForm::FormActivate() { reload(); }

void TTypeForm::reload() {
    // Comes before the rows are replaced, as removing them would discard an edit still open in a
    // cell.
    ui::commitPendingEdit(DBGridEh1);
    Panel2->setText(header());
    std::vector<products::DropdownRow> rows;
    try {
        // Read into a local list first: when the query throws, the return below leaves the grid's
        // rows in place.
        rows = products::readDropdownRows(context_.ConnStr, Leibie);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("下拉选项读取失败。")), e.message());
        return;
    }
    loading_ = true;
    Rows->removeRows(0, Rows->rowCount());
    for (const products::DropdownRow& r : rows) {
        auto* item = new QStandardItem(r.value);
        item->setData(r.rowId, kRowIdRole);
        item->setData(r.value, kStoredRole);
        Rows->appendRow(item);
    }
    loading_ = false;
}

void TTypeForm::log(const char* action, const QString& value) {
    // With Leibie 品牌, log("添加", "红") records 添加[品牌]下拉选项设定，下拉值：红.
    context_.AddLog(QString::fromUtf8(action) + header() + QStringLiteral("，下拉值：") + value);
}

void TTypeForm::FlatButton7Click() {
    const QString value = FlatEdit6->text();
    try {
        if (auto refusal = products::addDropdownValue(context_.ConnStr, Leibie, value)) {
            ui::showMessage(*refusal);
            return;
        }
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("添加失败，下拉值未保存。")), e.message());
        return;
    }
    log("添加", value);
    // Read again rather than appended here: a grid row needs its rowid for later edits and
    // deletion, and addDropdownValue does not return it.
    reload();
}

void TTypeForm::FlatButton1Click() {
    const QModelIndex current = DBGridEh1->currentIndex();
    if (!current.isValid()) return;
    QStandardItem* item = Rows->item(current.row());
    const QString value = item->text();
    try {
        // The table's row goes before the grid's, so an error leaves the grid row standing.
        products::deleteDropdownValue(context_.ConnStr, item->data(kRowIdRole).toLongLong());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("删除失败，下拉值未删除。")), e.message());
        return;
    }
    log("删除", value);
    Rows->removeRow(current.row());
}

// Stores an edited cell under its rowid. A refusal and a database error end alike, with the text
// put back from kStoredRole; a success moves kStoredRole on to the new text. With 红 stored and 蓝
// typed, a failure shows 红 again, while a success makes 蓝 the value a later failure returns to.
void TTypeForm::writeRow(int row) {
    QStandardItem* item = Rows->item(row);
    std::optional<QString> refusal;
    try {
        refusal = products::updateDropdownValue(context_.ConnStr, item->data(kRowIdRole).toLongLong(), Leibie,
                                                item->text());
    } catch (const db::DbError& e) {
        refusal = e.forPerson(QStringLiteral("保存失败，下拉值未修改。"));
        os::debugLog(e.message());
    }
    // Both setText and setData below can fire itemChanged, which without the flag would call
    // writeRow again for the same row.
    loading_ = true;
    if (refusal)
        item->setText(item->data(kStoredRole).toString());
    else
        item->setData(item->text(), kStoredRole);
    loading_ = false;
    // Shown last, with the cell settled and the flag down. `item` must not be used after this,
    // since activating the window reloads Rows and deletes its items.
    if (refusal) ui::showMessage(*refusal);
}

void TTypeForm::FormClose() {
    // Committed before the lookups are read, so that they pick up the last edit.
    ui::commitPendingEdit(DBGridEh1);
    for (const shell::Lookup list : products::lookupsShowing(Leibie)) context_.reload(list);
}
