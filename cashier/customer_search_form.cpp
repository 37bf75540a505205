/*
 * Finds a customer for the till and hands the chosen one to the sale. A typed search or a clicked
 * customer type fills one shared query, which the grid shows; Enter in the grid, a double-click or
 * the select button then turns the grid's current row into the sale's customer. The last search or
 * type is remembered, so a refresh or a return to the window repeats the same list. The connection
 * must be set before the window is shown, because showing it already reads the database. Until a
 * sale is set, choosing a row does nothing.
 */
#include "cashier/customer_search_form.h"
#include "cashier/customer_logic.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/picker_scan.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/type_over.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace cashier {
namespace {

using ui::named;

// Shared by every read of this window, so the cashier gets the same sentence and the error's own
// message goes along as detail.
void showReadFailure(const db::DbError& e) {
    ui::showFailure(e.forPerson(QStringLiteral("客户资料未能读取。")), e.message());
}

}  // namespace

TSelectKeHuForm::TSelectKeHuForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SelectKeHuForm"));
    setWindowTitle(QStringLiteral("请选择一个客户"));
    FlatComboBox4 = named(new QComboBox(this), "FlatComboBox4");
    FlatComboBox4->setEditable(true);
    FlatComboBox4->setInsertPolicy(QComboBox::NoInsert);
    FlatComboBox4->setMinimumWidth(180);
    FlatButton7 = named(new QPushButton(QStringLiteral("查询"), this), "FlatButton7");
    FlatButton1 = named(new QPushButton(QStringLiteral("选择(&A)"), this), "FlatButton1");
    FlatButton6 = named(new QPushButton(QStringLiteral("新增客户(&N)"), this), "FlatButton6");
    FlatButton3 = named(new QPushButton(QStringLiteral("刷新(&S)"), this), "FlatButton3");
    FlatButton2 = named(new QPushButton(QStringLiteral("关闭(&C)"), this), "FlatButton2");
    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    DBGridEh1 = named(new ui::DataGrid(this), "DBGridEh1");
    DBGridEh1->setColumns({"客户编号", "客户区域", "客户名称", "客户地址", "联系人", "联系方式", "客户备注"});
    DBGridEh1->setColumnTitle(QStringLiteral("客户备注"), QStringLiteral("备注"));
    DBGridEh1->setFooterText(QStringLiteral("客户编号"), QStringLiteral("合计："));
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The filter sees Enter before the grid does, so the key chooses the row instead of being
    // handled as a grid key.
    DBGridEh1->installEventFilter(this);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(TreeView1);
    splitter->addWidget(DBGridEh1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({120, 600});

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("模糊查询："), this));
    bar->addWidget(FlatComboBox4);
    bar->addWidget(FlatButton7);
    bar->addStretch();
    for (QPushButton* b : {FlatButton1, FlatButton6, FlatButton3, FlatButton2}) bar->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);
    layout->addWidget(new QLabel(QStringLiteral("提示：选中记录后按回车键，或者鼠标双击来选择客户。"), this));
    resize(760, 460);

    connect(FlatButton7, &QPushButton::clicked, this, &TSelectKeHuForm::FlatButton7Click);
    connect(FlatComboBox4->lineEdit(), &QLineEdit::returnPressed, this, &TSelectKeHuForm::FlatButton7Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TSelectKeHuForm::FlatButton1Click);
    connect(FlatButton6, &QPushButton::clicked, this, &TSelectKeHuForm::FlatButton6Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TSelectKeHuForm::FlatButton3Click);
    connect(FlatButton2, &QPushButton::clicked, this, &QWidget::close);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TSelectKeHuForm::TreeView1Click);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TSelectKeHuForm::FlatButton1Click);
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+F")), this), &QShortcut::activated, FlatComboBox4,
            [this] { ui::focusToTypeOver(FlatComboBox4); });
}

void TSelectKeHuForm::setSetup(const QString& connStr, double pointsRate) {
    connStr_ = connStr;
    pointsRate_ = pointsRate;
}

void TSelectKeHuForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing.
    // Only a show made by the program resets the tree and the search.
    if (!event->spontaneous()) FormShow();
}

// Coming back to the window shows the list as the database holds it now.
void TSelectKeHuForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event also comes when the window loses activation; the second test keeps the query from
    // running then.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) relist();
}

void TSelectKeHuForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(event);
}

bool TSelectKeHuForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FlatButton1Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSelectKeHuForm::FormShow() {
    TreeView1->clear();
    // This node does not come from the database, so it is there even when reading the types fails.
    // Its text is the one customersOfType() takes as all customers.
    new QTreeWidgetItem(TreeView1, QStringList{kAllCustomers});
    try {
        for (const QString& type : tillCustomerTypes(connStr_)) new QTreeWidgetItem(TreeView1, QStringList{type});
    } catch (const db::DbError& e) {
        // There is no return here: without the types the customers can still be listed and
        // searched.
        showReadFailure(e);
    }
    FlatComboBox4->setEditText(QString());
    // With both the search text and the type empty, relist() lists every customer.
    listedType_.clear();
    relist();
}

void TSelectKeHuForm::searchFor(const QString& text) {
    // The window comes up first: a show runs FormShow(), which empties the search box, so a text
    // set before it would be lost.
    ui::bringUp(this);
    FlatComboBox4->setEditText(text);
    FlatButton7Click();
}

void TSelectKeHuForm::FlatButton7Click() {
    // A search covers every type: after a click on a type, searching "138" also finds matching
    // customers of the other types.
    listedType_.clear();
    relist();
    DBGridEh1->setFocus();
}

void TSelectKeHuForm::TreeView1Click() {
    if (const QTreeWidgetItem* node = TreeView1->currentItem()) {
        // The search text stays in its box but has no effect while a type is set.
        listedType_ = node->text(0);
        relist();
    }
}

void TSelectKeHuForm::FlatButton3Click() {
    relist();
}

void TSelectKeHuForm::relist() {
    try {
        if (listedType_.isEmpty()) searchTillCustomers(ADOQuery1, connStr_, FlatComboBox4->currentText());
        else customersOfType(ADOQuery1, connStr_, listedType_);
    } catch (const db::DbError& e) {
        // Closed before showResult() hands it to the grid again, so that a failed read does not
        // leave the earlier list looking current.
        ADOQuery1.close();
        showReadFailure(e);
    }
    showResult();
}

void TSelectKeHuForm::showResult() {
    DBGridEh1->setQuery(ADOQuery1);
    // The first row becomes current, so Enter can choose it at once.
    if (ADOQuery1.recordCount() > 0) DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(0, 0));
}

void TSelectKeHuForm::FlatButton1Click() {
    const int record = DBGridEh1->currentRecord();
    // The sale is held by a QPointer, which turns null when the sale is destroyed. With 5 records,
    // rows 0 to 4 pass, while -1 and 5 are turned away.
    if (!sale_ || record < 0 || record >= ADOQuery1.recordCount()) return;
    // The row is read from the query and not from the grid, so the query must stand on the grid's
    // record first.
    ADOQuery1.moveTo(record);
    SaleCustomer customer;
    try {
        customer = customerOfRow(connStr_, products::currentPickedRow(ADOQuery1), pointsRate_);
    } catch (const db::DbError& e) {
        showReadFailure(e);
        // The sale has not been touched yet: it keeps its customer, and the window stays open for
        // another try.
        return;
    }
    sale_->chooseCustomer(customer);
    // A balance of 50 brings the hint; 0 or -20 does not.
    if (customer.balance > 0) ui::showMessage(kPrepaidBalanceHint);
    if (caller_) caller_->show();
    close();
}

void TSelectKeHuForm::FlatButton6Click() {
    // The list needs no call from here: changeEvent() reads it again when this window becomes
    // active.
    ui::bringUp(QStringLiteral("TKessup_KehuADD"));
}

}  // namespace cashier
