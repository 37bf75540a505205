#include "products/add_product_form.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/text_limit.h"
#include "products/text_widths.h"
#include "shell/document_numbers.h"
#include "shell/lookup_lists.h"
#include "shell/main_window.h"
#include <QAction>
#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>
#include <utility>

namespace {

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// Replaces a box's list by a copy of a shared one; the typed text stays.
void copyList(QComboBox* box, const QComboBox* shared) {
    const QString text = box->currentText();
    box->clear();
    box->addItems(itemsOf(shared));
    box->setEditText(text);
}

}  // namespace

TAdd_product_Form::TAdd_product_Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Add_product_Form"));
    setWindowTitle(QStringLiteral("新建一种商品"));
    buildLayout();
    products::limitProductBoxes(this);
    for (QLineEdit* box : {RzNumericEdit1, DBNumberEditEh1, DBNumberEditEh2, DBNumberEditEh3, FlatEdit12,
                           FlatEdit13, DBNumberEditEh4, FlatEdit8, FlatEdit6})
        ui::fitNumberBox(box);

    connect(FlatButton6, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton6Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton5Click);
    connect(FlatComboBox8, &QComboBox::textActivated, this, &TAdd_product_Form::FlatComboBox8Click);
    connect(FlatButton9, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton9Click);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TAdd_product_Form::TreeView1Click);
    connect(TreeView1, &QTreeWidget::itemActivated, this, &TAdd_product_Form::TreeView1Click);
    connect(RzPageControl1, &QTabWidget::tabBarClicked, this, [this](int tab) {
        if (tab == 0) TreeView1->hide();
    });
    connect(FlatEdit3, &QLineEdit::textEdited, this, [this] { CodeTyped = true; });
    connect(FlatEdit3, &QLineEdit::editingFinished, this, &TAdd_product_Form::FlatEdit3Exit);
    connect(FlatEdit1, &QComboBox::textActivated, this, &TAdd_product_Form::FlatEdit1Click);
    connect(FlatEdit1, &QComboBox::editTextChanged, this, &TAdd_product_Form::FlatEdit1Change);
    // The mnemonic follows the name, typed or proposed by a category: a name
    // too short for one has none, never the previous product's.
    connect(FlatEdit1, &QComboBox::editTextChanged, this, [this](const QString& name) {
        FlatEdit7->setText(products::mnemonicWorthUpdating(name) ? products::mnemonicOf(name) : QString());
    });
    // Typed costs only: a cost the window sets itself must not reprice.
    connect(RzNumericEdit1, &QLineEdit::textEdited, this, &TAdd_product_Form::RzNumericEdit1Change);
    connect(FlatButton14, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton14Click);
    connect(FlatButton15, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton15Click);
    connect(FlatButton7, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton7Click);
    connect(FlatButton17, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton17Click);
    connect(FlatComboBox5, &QComboBox::textActivated, this, &TAdd_product_Form::FlatComboBox5Select);
    connect(N2, &QAction::triggered, this, &TAdd_product_Form::N2Click);
    connect(N1, &QAction::triggered, this, &TAdd_product_Form::N1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton2Click);
    connect(FlatButton11, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton11Click);
    connect(MemTableEh1, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!settling_) settleSkuRow(item->row());
    });
    ui::FormRegistry::add(QStringLiteral("TAdd_product_Form"), this);
}

void TAdd_product_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    showing_ = true;
    FormShow();
    showing_ = false;
}

void TAdd_product_Form::closeEvent(QCloseEvent* event) {
    pendingNotices_.clear();
    FormClose();
    QWidget::closeEvent(event);
}

void TAdd_product_Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || pendingNotices_.isEmpty()) return;
    // After the activation has been handled, not inside it.
    QTimer::singleShot(0, this, [this] {
        for (const QString& text : std::exchange(pendingNotices_, {})) ui::showMessage(text);
    });
}

// A box shown while the window is being shown would belong to the window
// that opened this one, which would then be in front of it once the box is
// closed: what the showing says waits until this window is up and active.
void TAdd_product_Form::say(const QString& text) {
    if (showing_)
        pendingNotices_ << text;
    else
        ui::showMessage(text);
}

void TAdd_product_Form::FormShow() { prepare(); }

void TAdd_product_Form::FormClose() {
    for (QLineEdit* price : {RzNumericEdit1, DBNumberEditEh1, DBNumberEditEh2, DBNumberEditEh3})
        price->setText(QStringLiteral("0"));
    FlatComboBox5->setEditText(QStringLiteral("款式"));
}

void TAdd_product_Form::setCaptions() {
    const TForm1* f = Form1();
    const QString colon = QStringLiteral("：");
    DanjiaLabel->setText(f->DanjiaCaption + colon);
    PifajiaLabel->setText(f->PifajiaCaption + colon);
    HuiyuanjiaLabel->setText(f->HuiyuanjiaCaption + colon);
    PinmingLabel->setText(f->PinmingCaption + colon);
    GuigeLabel->setText(f->GuigeCaption + colon);
    BeizhuLabel->setText(f->BeizhuCaption + colon);
    PinpaiLabel->setText(f->PinpaiCaption + colon);
    MemTableEh1->setHorizontalHeaderLabels({f->YanseCaption, f->ChimaCaption, f->TiaomaCaption, f->PiciCaption,
                                            QStringLiteral("期初数量"), QStringLiteral("期初仓库"),
                                            QStringLiteral("期初进价")});
}

// Every show and every completed save make the window ready for the next product.
void TAdd_product_Form::prepare() {
    TForm1* f = Form1();
    RzPageControl1->setCurrentIndex(0);
    setCaptions();
    Image1->clear();
    Picture.reset();
    FlatEdit6->setText(QStringLiteral("0"));
    WarehouseLabel->setText(QStringLiteral("默认仓库：") + f->DefaultWarehouse);
    if (!FlatComboBox8->currentText().isEmpty()) {
        categoryChoice();
        if (FlatEdit3->text().trimmed().isEmpty())
            say(QStringLiteral("请至少设定一个商品类别才会自动生成商品编号。"));
    }
    FlatEdit12->setText(QString::number(f->StockAlertTop));
    FlatEdit13->setText(QString::number(f->StockAlertBottom));
    FlatDBMemo1->clear();
    copyList(FlatEdit1, f->FlatEdit1);
    copyList(FlatComboBox1, f->FlatComboBox8);
    copyList(FlatComboBox6, f->FlatComboBox9);
    copyList(FlatComboBox10, f->FlatComboBox10);
    copyList(FlatComboBox4, f->FlatComboBox11);
    copyList(FlatEdit4, f->FlatComboBox11);

    TreeView1->clear();
    for (int i = 0; i < f->TreeView1->topLevelItemCount(); ++i)
        TreeView1->addTopLevelItem(f->TreeView1->topLevelItem(i)->clone());
    if (TreeView1->topLevelItemCount() > 0) FlatComboBox8->setEditText(TreeView1->topLevelItem(0)->text(0));
    TreeView1->expandAll();
    if (!FlatComboBox8->currentText().isEmpty()) categoryChoice();
    if (TreeView1->topLevelItemCount() == 0)
        say(QStringLiteral("没有商品类别，无法自动生成商品编号，请先创建商品类别。"));

    DBGridEh2->setColumnHidden(Yanse, f->HideColorSize);
    DBGridEh2->setColumnHidden(Chima, true);
    DBGridEh2->setColumnHidden(Pici, f->HideBatch);
    MemTableEh1->removeRows(0, MemTableEh1->rowCount());
    FlatButton14Click();

    if (!firstShown_) {
        firstShown_ = true;
        PickLists = products::loadSkuPickLists(f->ConnStr, f->FlatComboBox2);
        try {
            const QString style = FlatComboBox5->currentText();
            FlatComboBox5->clear();
            FlatComboBox5->addItems(products::styleNames(f->ConnStr));
            FlatComboBox5->setEditText(style);
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("new product style list not loaded: ") + e.message());
        }
    }
    FlatEdit1->setFocus();
}

void TAdd_product_Form::categoryChoice() {
    TForm1* f = Form1();
    TreeView1->hide();
    const QString category = FlatComboBox8->currentText();
    try {
        if (!CodeTyped) {
            const QString previous = FlatEdit3->text();
            const QString prefix = products::categoryPrefix(f->ConnStr, category);
            FlatComboBox8->setToolTip(prefix);
            const QString code = shell::GetNewProBianhao(
                shell::numberingFor(f->ConnStr, *f, f->CurUserName, f->CurUserEmpNo), QStringLiteral("商品表"),
                prefix, QStringLiteral("商品编号"), category);
            FlatEdit3->setText(code);
            // Barcodes that were the old proposed code follow the new one, so a
            // product is not saved with another product's code as its barcode.
            for (int r = 0; r < MemTableEh1->rowCount(); ++r)
                if (QStandardItem* barcode = MemTableEh1->item(r, Tiaoma); barcode && barcode->text() == previous)
                    barcode->setText(code);
        }
        if (!f->AllPinmingList) {
            const QStringList names = shell::productNames(f->ConnStr, category, false);
            FlatEdit1->clear();
            FlatEdit1->addItems(names);
            FlatEdit1->setEditText(names.value(0));
        }
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
}

void TAdd_product_Form::FlatComboBox8Click() { categoryChoice(); }

void TAdd_product_Form::FlatButton9Click() {
    if (TreeView1->isVisible()) {
        TreeView1->hide();
        return;
    }
    TreeView1->clear();
    for (int i = 0; i < Form1()->TreeView1->topLevelItemCount(); ++i)
        TreeView1->addTopLevelItem(Form1()->TreeView1->topLevelItem(i)->clone());
    TreeView1->expandAll();
    TreeView1->show();
    TreeView1->setFocus();
}

void TAdd_product_Form::TreeView1Click() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    TreeView1->hide();
    FlatComboBox8->setEditText(node->text(0));
    categoryChoice();
}

void TAdd_product_Form::FlatEdit3Exit() {
    const QString code = FlatEdit3->text();
    if (!code.trimmed().isEmpty() && !products::isSafeProductCode(code.trimmed())) {
        ui::showMessage(QStringLiteral("商品编号不能含有特殊符号，请修改。"));
        return;
    }
    const QModelIndex current = DBGridEh2->currentIndex();
    if (MemTableEh1->rowCount() == 0) return;
    const int row = current.isValid() ? current.row() : 0;
    MemTableEh1->item(row, Tiaoma)->setText(code);
}

void TAdd_product_Form::FlatEdit1Click() {
    FlatEdit7->setText(products::mnemonicOf(FlatEdit1->currentText()));
}

void TAdd_product_Form::FlatEdit1Change() {
    const QString name = FlatEdit1->currentText().trimmed();
    if (name.isEmpty()) return;
    try {
        PinmingUsedLabel->setVisible(products::productNameUsed(Form1()->ConnStr, name));
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("product name check failed: ") + e.message());
    }
}

void TAdd_product_Form::RzNumericEdit1Change() {
    const TForm1* f = Form1();
    const products::PriceUpdate update = products::pricesForCost(
        RzNumericEdit1->text(), {f->DanjiaFormula, f->PifajiaFormula, f->HuiyuanjiaFormula, f->DanjiaFormulaNum});
    if (!update.message.isEmpty()) return ui::showMessage(update.message);
    if (update.danjia) DBNumberEditEh1->setText(*update.danjia);
    if (update.pifajia) DBNumberEditEh2->setText(*update.pifajia);
    if (update.huiyuanjia) DBNumberEditEh3->setText(*update.huiyuanjia);
}
