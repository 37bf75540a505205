/*
 * Lists the operator's held sales and lets one be picked or deleted, or all of them cleared. It
 * does not load a sale itself: a pick only sends out the number, and a delete sends out the
 * numbers concerned, for whoever is connected to act on. The list is read again on each show by
 * the program and each return to the window, so the connection and the operator must be set before
 * it is first shown.
 */
#include "cashier/held_sales_form.h"
#include "cashier/held_sales.h"
#include "platform/db/error.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/named_controls.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace cashier {
namespace {

using ui::named;

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
bool isEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

}  // namespace

TReadGuaDan::TReadGuaDan(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ReadGuaDan"));
    setWindowTitle(QStringLiteral("请选择历史挂单"));
    DBGridEh1 = named(new ui::DataGrid(this), "DBGridEh1");
    DBGridEh1->setColumns({"日期", "单号", "客户名称", "客户编号", "件数", "仓库", "本次总额", "附加说明"});
    DBGridEh1->setColumnVisible(QStringLiteral("仓库"), false);
    DBGridEh1->setColumnVisible(QStringLiteral("附加说明"), false);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->installEventFilter(this);
    SpeedButton1 = named(new QPushButton(QStringLiteral("读取所选挂单(&A)"), this), "SpeedButton1");
    FlatButton2 = named(new QPushButton(QStringLiteral("清空全部挂单(&S)"), this), "FlatButton2");
    RzBitBtn1 = named(new QPushButton(QStringLiteral("删除所选挂单&D)"), this), "RzBitBtn1");
    FlatButton1 = named(new QPushButton(QStringLiteral("关闭(&C)"), this), "FlatButton1");
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton1, FlatButton2, RzBitBtn1, FlatButton1}) bar->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(bar);
    layout->addWidget(new QLabel(
        QStringLiteral("提示：可以使用上下键选择挂单，按回车键确定，按ESC键关闭本窗口。"), this));
    resize(680, 400);

    connect(SpeedButton1, &QPushButton::clicked, this, &TReadGuaDan::SpeedButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TReadGuaDan::FlatButton2Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TReadGuaDan::RzBitBtn1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TReadGuaDan::SpeedButton1Click);
}

void TReadGuaDan::setSetup(const QString& connStr, const QString& operatorName) {
    connStr_ = connStr;
    operatorName_ = operatorName;
}

void TReadGuaDan::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A restore by the window system is spontaneous and does not take the focus back to the grid.
    if (!event->spontaneous()) FormShow();
}

// Coming back to the window shows the held sales as they are now.
void TReadGuaDan::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Losing activation raises the same event, and the list need not be read then.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) relist();
}

void TReadGuaDan::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) close();
    else if (isEnter(event)) SpeedButton1Click();
    else QWidget::keyPressEvent(event);
}

bool TReadGuaDan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        SpeedButton1Click();
        // The key ends here. Passed on, it could reach keyPressEvent() as well and choose the sale
        // a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TReadGuaDan::FormShow() {
    relist();
    // With the focus in the grid, the arrow keys and Enter work at once.
    DBGridEh1->setFocus();
}

void TReadGuaDan::relist() {
    try {
        listHeldSales(ADOQuery1, connStr_, operatorName_);
    } catch (const db::DbError& e) {
        // The closed query still goes to the grid below, so a failed read does not leave old holds
        // to choose from.
        ADOQuery1.close();
        ui::showFailure(e.forPerson(QStringLiteral("挂单未能读取。")), e.message());
    }
    DBGridEh1->setQuery(ADOQuery1);
    // The list is sorted newest first, so Enter straight after opening takes the latest hold.
    if (ADOQuery1.recordCount() > 0) DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(0, 0));
}

QString TReadGuaDan::currentNumber() const {
    const int record = DBGridEh1->currentRecord();
    // No valid row gives an empty number, which the buttons take as nothing chosen.
    if (record < 0 || record >= DBGridEh1->recordCount()) return {};
    return DBGridEh1->value(record, QStringLiteral("单号")).toString();
}

void TReadGuaDan::SpeedButton1Click() {
    const QString number = currentNumber();
    if (number.isEmpty()) return;
    // Sent before the window closes, unlike the signal for deleted sales, which goes out after
    // closing.
    emit heldSaleChosen(number);
    close();
}

void TReadGuaDan::RzBitBtn1Click() {
    const QString number = currentNumber();
    if (number.isEmpty()) return;
    try {
        // Lives only inside the try block, so the progress display has ended before a failure or
        // success message opens.
        const ui::BusyProgress busy(QStringLiteral("正在删除挂单……"), 0, connStr_);
        deleteHeldSale(connStr_, operatorName_, number);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("挂单没有删除。")), e.message());
        // After a failure the window stays open, and no signal reports a deletion.
        return;
    }
    ui::showMessage(QStringLiteral("所选挂单已删除，请刷新。"));
    // Closed after the message, because returning from the message box can activate this window
    // and make changeEvent() open the query again.
    ADOQuery1.close();
    close();
    emit heldSalesDeleted({number});
}

void TReadGuaDan::FlatButton2Click() {
    // Any answer but Yes leaves everything as it is.
    if (ui::ask(QStringLiteral("确认清空列表中全部的挂单记录吗？")) != ui::Answer::Yes) return;
    QStringList numbers;
    try {
        const ui::BusyProgress busy(QStringLiteral("正在删除挂单……"), 0, connStr_);
        // The numbers come from the delete itself and not from the grid, so a hold made after the
        // list was read is cleared and reported too.
        numbers = clearHeldSales(connStr_, operatorName_);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("挂单没有清空。")), e.message());
        return;
    }
    ui::showMessage(QStringLiteral("清空操作已完成！"));
    ADOQuery1.close();
    close();
    // The list is empty when there was nothing to clear; the signal is sent all the same.
    emit heldSalesDeleted(numbers);
}

}  // namespace cashier
