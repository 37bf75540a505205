/*
 * Starts the till window, keeps it running and closes it. FormShow runs start, which checks that
 * the till may open, loads the settings, opens the shift, fills the lists and draws the first sale
 * number. After that OnLineTime renews the operator's online stamp and the reserved number, and
 * Timer2 the clock, until closeEvent stops both. The settings go into the window's own base parts
 * first, because the lists, the default customer and the numbering read them from there. A
 * database error during start ends it, while one in the heartbeat or the held-sale count is only
 * logged.
 */
#include "cashier/cashier_window.h"
#include "cashier/held_sales.h"
#include "cashier/till_skins.h"
#include "cashier/sale_commit.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "shell/document_numbers.h"
#include "shell/login_logic.h"
#include "shell/lookup_lists.h"
#include "shell/main_window_logic.h"
#include "shell/programs.h"
#include "shell/report_templates.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace cashier {
namespace {
const QString kSalesTable = QStringLiteral("销售记录表");
const QString kMarker = QStringLiteral("运费");
}  // namespace

// False means the window has already been told to close, so the caller must not go on using it. A
// DbError that start does not handle itself ends here, with Started still false.
bool Tform1::FormShow() {
    try {
        return start();
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("Kessup无法读取数据库，不能启动。")), e.message());
        closeWithoutAsking();
        return false;
    }
}

// The order counts: each early return comes before the timers run and before openShift, so a
// refused start opens no shift.
bool Tform1::start() {
    // Printing the sale is behind right 26 (the discount amount's right 39
    // is the checkout window's to apply).
    if (!shell::hasRight(CurUserRights, 26)) {
        N17->setEnabled(false);
        N7->setEnabled(false);
    }
    if (QFileInfo::exists(shell::programFile(QStringLiteral("Bruskel进销存系统")))) RzLabel53->hide();
    // An empty refusal means the till may start; other text is shown as the reason and ends the
    // start.
    if (const QString refusal = startRefusal(ConnStr, os::programFolder()); !refusal.isEmpty()) {
        ui::showMessage(refusal);
        closeWithoutAsking();
        return false;
    }
    const TillSettingsRead read = readTillSettings(ConnStr, os::programFolder());
    // Assigns only the SettingsState part of the window. The DataIni part and the flags follow in
    // applySettings, once the ini is known to be there.
    static_cast<shell::SettingsState&>(*this) = read.settings;
    if (read.iniMissing) {
        // Without the ports, templates and the till's account nothing can be sold.
        ui::showMessage(QStringLiteral("请先打开进销存系统，有更新调整未完成。"));
        closeWithoutAsking();
        return false;
    }
    RzLabel42->setText(CompanyName);
    RzLabel43->setText(QStringLiteral("地址:") + CompanyAddress + QStringLiteral(" 电话:") + CompanyPhone);
    OnLineTime->start();
    Timer2->start();
    ShiftStart = openShift(ConnStr, CurUserName, os::now());
    applySettings(read);
    for (const QString& warning : read.warnings) ui::showMessage(warning);
    fillLists();
    showDefaultCustomer(readDefaultCustomer(ConnStr));
    arrangeGrid();
    startSale();
    FlatEdit3->setEditText(CurUserName);
    setWindowTitle(tillCaption(DefaultWarehouse, edit1->currentText()));
    if (edit1->currentText().isEmpty()) ui::showMessage(QStringLiteral("Kessup的付款方式，有错误。"));
    // The date must be set before reserveNumber, which draws the number for the date in this
    // field.
    RzDateTimeEdit1->setDate(os::now().date());
    reserveNumber();
    loadGuadanNumber();
    // From here on closeEvent saves the grid layout; a start that broke off earlier leaves the
    // saved layout as it was.
    Started = true;
    focusBarcode();
    return true;
}

void Tform1::applySettings(const TillSettingsRead& read) {
    static_cast<shell::DataIni&>(*this) = read.ini;
    Flags = read.flags;
    // Trimmed before the test, so a port of blanks only counts as no display.
    DisplayPort = DisplayPort.trimmed();
    HasDisplay = !DisplayPort.isEmpty();
}

void Tform1::fillLists() {
    FlatEdit3->clear();
    FlatEdit3->addItems(db::Query::firstColumn(ConnStr, QStringLiteral("select 姓名 from 员工资料表 order by ID")));
    FlatEdit3->setEditText(CurUserName);

    FlatButton18->hide();
    // The mere presence of the file turns restaurant mode on; loadFloor reads the table names from
    // the same file.
    RestaurantMode = QFileInfo::exists(os::programPath(QStringLiteral("data/zhuohao.ini")));
    if (RestaurantMode) {
        SummaryLabel->setText(QStringLiteral("桌号:"));
        FlatButton18->show();
    }
    RzPageControl1->setVisible(!Flags.HideHotPanel);
    if (!Flags.HideHotPanel) loadHotProducts();

    FlatComboBox4->clear();
    FlatComboBox4->addItems(shell::dropdownValues(ConnStr, QStringLiteral("销售单附加说明")));
    // Filling an empty combo box selects its first entry, so the text is set after addItems, here
    // back to nothing.
    FlatComboBox4->setEditText(QString());
    // In restaurant mode this box takes the table number picked in the table panel, so it gets no
    // preset text.
    if (!RestaurantMode) {
        FlatComboBox1->clear();
        FlatComboBox1->setEditText(QStringLiteral("Kessup"));
    }
    FlatComboBox2->clear();
    FlatComboBox2->addItems(shell::warehouseNames(ConnStr));
    FlatComboBox2->setEditText(DefaultWarehouse);
    FlatComboBox2->setEnabled(shell::hasRight(CurUserRights, 38));
    SPbeizhuPickList = shell::dropdownValues(ConnStr, QStringLiteral("备注"));
    danweiPickList = shell::dropdownValues(ConnStr, QStringLiteral("单位"));
    beizhuPickList = shell::dropdownValues(ConnStr, QStringLiteral("销售单备注行"));

    edit1->clear();
    edit1->addItems(shell::accountNames(ConnStr));
    // findText gives -1 for an account that is not in the list, which leaves the box empty; start
    // then warns about the payment method.
    edit1->setCurrentIndex(edit1->findText(KessupAccount));

    FlatComboBox3->clear();
    FlatComboBox3->addItems(shell::templateFiles(QStringLiteral("销售单格式")));
    FlatComboBox3->setCurrentText(ReceiptFile);
}

// Keeps the customer in the DefaultCustomer fields and shows the same values in the labels. Points
// and balance start at 0 because DefaultCustomer is not asked for them here.
void Tform1::showDefaultCustomer(const DefaultCustomer& customer) {
    DefaultCustomerCode = customer.code;
    DefaultCustomerName = customer.name;
    DefaultCustomerType = customer.type;
    DefaultCustomerContact = customer.contact;
    DefaultCustomerAddress = customer.address;
    DefaultCustomerPhone = customer.phone;
    DefaultCustomerPriceType = customer.priceType.isEmpty() ? DanjiaCaption : customer.priceType;
    DefaultCustomerPoints = QStringLiteral("0");
    DefaultCustomerBalance = QStringLiteral("0");
    FlatEdit1->setText(DefaultCustomerCode);
    Label12->setText(DefaultCustomerName);
    StatusPanels[2]->setText(QStringLiteral("客户名称：") + DefaultCustomerName);
    Label4->setText(DefaultCustomerPoints);
    Label7->setText(DefaultCustomerBalance);
    Label14->setText(DefaultCustomerContact);
    Label8->setText(DefaultCustomerAddress);
    Label5->setText(DefaultCustomerPhone);
    JiaLabel->setText(DefaultCustomerPriceType);
    JiaLabel->setToolTip(DefaultCustomerPriceType);
    RadioButton1->setText(DanjiaCaption);
    RadioButton2->setText(PifajiaCaption);
    RadioButton3->setText(HuiyuanjiaCaption);
    // A price type that matches neither caption falls through to RadioButton1, as does an empty
    // one, which was replaced by DanjiaCaption above.
    if (DefaultCustomerPriceType == PifajiaCaption)
        RadioButton2->setChecked(true);
    else if (DefaultCustomerPriceType == HuiyuanjiaCaption)
        RadioButton3->setChecked(true);
    else
        RadioButton1->setChecked(true);
    // Wholesale and member prices only where the shop sells at them here.
    RadioButton2->setEnabled(Flags.PriceTiers);
    RadioButton3->setEnabled(Flags.PriceTiers);
    N9->setEnabled(Flags.PriceTiers);
    N10->setEnabled(Flags.PriceTiers);
}

// Can be called again: the first tab stays and its list is refilled, while the category tabs are
// thrown away and built anew.
void Tform1::loadHotProducts() {
    const auto fill = [](QListWidget* list, const std::vector<HotProduct>& products) {
        list->clear();
        for (const HotProduct& p : products) {
            // The list given as parent takes the item in and owns it. The code travels in
            // UserRole, where chooseHotProduct reads it.
            auto* item = new QListWidgetItem(p.name, list);
            item->setData(Qt::UserRole, p.code);
        }
    };
    // Always takes index 1, as the later tabs move down: four tabs need three rounds. removeTab
    // only detaches the page, so it is deleted separately.
    while (RzPageControl1->count() > 1) {
        QWidget* tab = RzPageControl1->widget(1);
        RzPageControl1->removeTab(1);
        delete tab;
    }
    for (const QString& category : hotCategories(ConnStr)) {
        auto* list = new QListWidget(RzPageControl1);
        list->setFrameShape(QFrame::NoFrame);
        // Without this a click on a product would take the keyboard focus away from the field
        // being typed in.
        list->setFocusPolicy(Qt::NoFocus);
        connect(list, &QListWidget::itemDoubleClicked, this, &Tform1::chooseHotProduct);
        fill(list, hotProducts(ConnStr, category));
        RzPageControl1->addTab(list, category);
    }
    fill(RzListView1, hotProducts(ConnStr, std::nullopt));
}

void Tform1::chooseHotProduct(const QListWidgetItem* item) {
    emit hotProductChosen(item->data(Qt::UserRole).toString().trimmed(), item->text());
}

void Tform1::chooseSkin(int number) {
    // Applied before it is saved, so when saving fails the new skin still holds for this run.
    applySkin(this, number);
    try {
        saveSkin(ConnStr, number);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("皮肤风格没有保存，下次启动仍用原来的风格。")), e.message());
    }
    focusBarcode();
}

// A held sale read back keeps its own number, as does a sale whose commit is
// in doubt: its number tells whether that commit took.
void Tform1::reserveNumber() {
    // A DbError from the draw goes to the caller: it ends the start, but the heartbeat logs it and
    // RzEdit1 keeps the number it shows.
    if (EditingHeldSale || CommitInDoubt) return;
    // The lambda limits the life of the busy display, which is gone before a notice opens its
    // dialog.
    const shell::DrawnNumber drawn = [this] {
        // The draw writes: behind another program's save, or a silent server,
        // the till says within a second what it waits for instead of freezing
        // after every sale.
        const ui::BusyProgress busy(QStringLiteral("正在取下一单的单号……"), 0, ConnStr);
        return reserveSaleNumber(shell::numberingFor(ConnStr, *this, CurUserName, CurUserEmpNo),
                                 RzDateTimeEdit1->date());
    }();
    if (!drawn.notice.isEmpty()) ui::showMessage(drawn.notice);
    RzEdit1->setText(drawn.number);
}

// The count is only a caption, so a failure keeps the old text and does not stop the start.
void Tform1::loadGuadanNumber() {
    try {
        RzLabel26->setText(heldSaleCaption(heldSaleCount(ConnStr, CurUserName)));
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("held sales not counted: ") + e.message());
    }
}

// The operator stays marked online while the till runs, and the reserved
// number is drawn again, so a number left by a stopped run is not kept.
void Tform1::OnLineTimeTimer() {
    // The inner block ends the first busy display before reserveNumber opens its own. If the stamp
    // fails, the number is not drawn again in this round.
    try {
        {
            const ui::BusyProgress busy(QStringLiteral("正在登记收银员在线……"), 0, ConnStr);
            shell::stampOnline(ConnStr, CurUserName, false);
        }
        reserveNumber();
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("heartbeat: ") + e.message());
    }
}

void Tform1::Timer2Timer() {
    StatusPanels[1]->setText(QLocale().toString(os::now(), QLocale::ShortFormat));
}

void Tform1::closeWithoutAsking() {
    // Set before close(), which runs closeEvent at once. It skips only the question; a locked till
    // still refuses to close.
    CloseWithoutAsking = true;
    close();
}

void Tform1::closeEvent(QCloseEvent* event) {
    // A locked till stays locked: only the end of the desktop session closes it.
    if (Locked && !SessionEnding) {
        event->ignore();
        return;
    }
    if (!CloseWithoutAsking &&
        ui::Dialogs::current().message(QStringLiteral("提示"), QStringLiteral("确定退出Kessup吗?"),
                                       ui::Buttons::OkCancel, ui::Icon::Question) != ui::Answer::Ok) {
        event->ignore();
        return;
    }
    event->accept();
    // Stopped before the last stamp below, so no later heartbeat can mark the operator online
    // again.
    OnLineTime->stop();
    Timer2->stop();
    // Without an operator or a connection there is no stamp to set back and nothing to clear.
    if (!CurUserName.isEmpty() && !ConnStr.isEmpty()) {
        try {
            // A day back: the operator may log in again at once, anywhere.
            shell::stampOnline(ConnStr, CurUserName, true);
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("online stamp not cleared: ") + e.message());
        }
        shell::ClearEmptyDan(ConnStr, CurUserName, kSalesTable, kMarker);
        if (Started) saveGridLayout();
    }
    // Sent only when the close was accepted, and also when the online stamp could not be written.
    emit closed();
}

}  // namespace cashier
