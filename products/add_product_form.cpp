/*
 * Runs the window in which a new product is entered: its showing, its closing and what its boxes
 * do to one another. Each showing and each completed save go through prepare(), which picks a
 * category, has categoryChoice() propose a code and names, and then starts the SKU grid with one
 * row built from those boxes. Three flags tell the window's own work from the person's: CodeTyped
 * protects a typed code, settling_ silences the grid's change handler, and showing_ makes say()
 * hold messages back until the window is active. Many handlers depend on which Qt signal they hang
 * on, since some fire for typing only and others for text set by code too.
 */
#include "products/add_product_form.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/text_limit.h"
#include "products/category_boxes.h"
#include "products/product_lists.h"
#include "products/text_widths.h"
#include "shell/number_draws.h"
#include "shell/lookup_lists.h"
#include "shell/app_context.h"
#include <QAction>
#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>
#include <utility>

TAdd_product_Form::TAdd_product_Form(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Add_product_Form"));
    setWindowTitle(QStringLiteral("新建一种商品"));
    buildLayout();
    products::limitProductBoxes({.code = FlatEdit3, .category = FlatComboBox8, .name = FlatEdit1,
                                 .mnemonic = FlatEdit7, .guige = FlatComboBox1, .unit = FlatComboBox4,
                                 .brand = FlatComboBox10, .note = FlatComboBox6, .auxUnit = FlatEdit4});
    for (QLineEdit* box : {RzNumericEdit1, DBNumberEditEh1, DBNumberEditEh2, DBNumberEditEh3, FlatEdit12,
                           FlatEdit13, DBNumberEditEh4, FlatEdit8, FlatEdit6})
        ui::fitNumberBox(box);

    connect(FlatButton6, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton6Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton5Click);
    // textActivated comes only from a choice by the person, not from setEditText(), so code that
    // sets the category calls categoryChoice() itself.
    connect(FlatComboBox8, &QComboBox::textActivated, this, &TAdd_product_Form::FlatComboBox8Click);
    connect(FlatButton9, &QPushButton::clicked, this, &TAdd_product_Form::FlatButton9Click);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TAdd_product_Form::TreeView1Click);
    // Activation lets the keyboard pick a category as a click does. Where one click raises both
    // signals, the handler runs twice.
    connect(TreeView1, &QTreeWidget::itemActivated, this, &TAdd_product_Form::TreeView1Click);
    // tabBarClicked also comes for the tab already in front, where currentChanged would stay
    // silent and leave the tree open.
    connect(RzPageControl1, &QTabWidget::tabBarClicked, this, [this](int tab) {
        if (tab == 0) TreeView1->hide();
    });
    // textEdited is not raised by setText(), so a code proposed by categoryChoice() does not count
    // as typed.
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
    // textChanged, unlike the textEdited used for the prices, is raised by setText() as well, so a
    // cost set by copyFrom() or FormClose() still reaches the rows that follow the box.
    connect(RzNumericEdit1, &QLineEdit::textChanged, this, &TAdd_product_Form::followCost);
    connect(MemTableEh1, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // Without this return, the writes made by settleSkuRow() and followCost() would come back
        // here and be taken for typing.
        if (settling_) return;
        skuTyped_ = true;
        // The mark is settled before the row is, so a cost typed by the person already counts as
        // the row's own.
        costTypedInto(item);
        settleSkuRow(item->row());
    });
    ui::FormRegistry::add(QStringLiteral("TAdd_product_Form"), this);
}

void TAdd_product_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored:
    // preparing again would wipe what was typed.
    if (event->spontaneous()) return;
    // Spans the whole of FormShow(), so whatever prepare() says meanwhile is queued by say().
    showing_ = true;
    FormShow();
    showing_ = false;
}

void TAdd_product_Form::closeEvent(QCloseEvent* event) {
    // Notices of a showing that never became active must not turn up at the next one.
    pendingNotices_.clear();
    FormClose();
    QWidget::closeEvent(event);
}

void TAdd_product_Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange comes both when the window gains and when it loses activation; only the
    // gain may open the notices.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || pendingNotices_.isEmpty()) return;
    // After the activation has been handled, not inside it.
    QTimer::singleShot(0, this, [this] {
        // The list is emptied before the first box opens: closing a box activates this window
        // again, and a list still full would be shown a second time.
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
    // setText() raises no textEdited, so the zero cost does not run the price formulas.
    for (QLineEdit* price : {RzNumericEdit1, DBNumberEditEh1, DBNumberEditEh2, DBNumberEditEh3})
        price->setText(QStringLiteral("0"));
    FlatComboBox5->setEditText(QStringLiteral("款式"));
}

void TAdd_product_Form::setCaptions() {
    const QString colon = QStringLiteral("：");
    DanjiaLabel->setText(context_.DanjiaCaption + colon);
    PifajiaLabel->setText(context_.PifajiaCaption + colon);
    HuiyuanjiaLabel->setText(context_.HuiyuanjiaCaption + colon);
    PinmingLabel->setText(context_.PinmingCaption + colon);
    GuigeLabel->setText(context_.GuigeCaption + colon);
    BeizhuLabel->setText(context_.BeizhuCaption + colon);
    PinpaiLabel->setText(context_.PinpaiCaption + colon);
    // The titles are given by position and must keep the column order in which appendSkuLine()
    // fills a row.
    MemTableEh1->setHorizontalHeaderLabels({context_.YanseCaption, context_.ChimaCaption, context_.TiaomaCaption,
                                            context_.PiciCaption,
                                            QStringLiteral("期初数量"), QStringLiteral("期初仓库"),
                                            QStringLiteral("期初进价")});
}

// Every show and every completed save make the window ready for the next product.
void TAdd_product_Form::prepare() {
    RzPageControl1->setCurrentIndex(0);
    setCaptions();
    Image1->clear();
    Picture.reset();
    FlatEdit6->setText(QStringLiteral("0"));
    WarehouseLabel->setText(QStringLiteral("默认仓库：") + context_.DefaultWarehouse);
    if (!FlatComboBox8->currentText().isEmpty()) {
        categoryChoice();
        if (FlatEdit3->text().trimmed().isEmpty())
            say(QStringLiteral("请至少设定一个商品类别才会自动生成商品编号。"));
    }
    FlatEdit12->setText(QString::number(context_.StockAlertTop));
    FlatEdit13->setText(QString::number(context_.StockAlertBottom));
    FlatDBMemo1->clear();
    products::offerProductLists({FlatEdit1, FlatComboBox1, FlatComboBox6, FlatComboBox10, FlatComboBox4},
                                context_.lookups);
    ui::setItems(FlatEdit4, context_.lookups.units);

    products::fillCategoryTree(TreeView1, context_.lookups.categories);
    // Each preparation returns to the first category of the tree; without any, the box keeps its
    // text. Setting the text does not run categoryChoice(), hence the call that follows.
    if (TreeView1->topLevelItemCount() > 0) FlatComboBox8->setEditText(TreeView1->topLevelItem(0)->text(0));
    if (!FlatComboBox8->currentText().isEmpty()) categoryChoice();
    if (TreeView1->topLevelItemCount() == 0)
        say(QStringLiteral("没有商品类别，无法自动生成商品编号，请先创建商品类别。"));

    // A hidden column stays in the model, so skuLines() still reads its cells and they are saved
    // with the row.
    DBGridEh2->setColumnHidden(Yanse, context_.HideColorSize);
    DBGridEh2->setColumnHidden(Chima, true);
    DBGridEh2->setColumnHidden(Pici, context_.HideBatch);
    // Done after the code has been proposed, because the new first row is built from the code and
    // cost boxes. That row is added under settling_, so skuTyped_ remains false until something
    // changes a cell.
    MemTableEh1->removeRows(0, MemTableEh1->rowCount());
    skuTyped_ = false;
    FlatButton14Click();

    if (!firstShown_) {
        // Set before the loading, so a style list that failed to load is not tried again at the
        // next showing.
        firstShown_ = true;
        PickLists = products::loadSkuPickLists(context_.ConnStr, context_.lookups.warehouses);
        try {
            // Clearing and refilling an editable box replaces its text, at the end with the first
            // item, so the text is kept and put back.
            const QString style = FlatComboBox5->currentText();
            FlatComboBox5->clear();
            FlatComboBox5->addItems(products::styleNames(context_.ConnStr));
            FlatComboBox5->setEditText(style);
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("new product style list not loaded: ") + e.message());
        }
    }
    FlatEdit1->setFocus();
}

// Fills the window from another product. The window must be shown first, since showing it runs
// prepare(), which empties the grid and resets several of these boxes. The product's code is not
// taken over: the code box keeps its own, and setting the category proposes no new one.
void TAdd_product_Form::copyFrom(const products::NewProduct& product) {
    FlatComboBox8->setEditText(product.category);
    FlatEdit1->setEditText(product.pinming);
    FlatEdit7->setText(product.mnemonic);  // after the name, which proposes one
    FlatEdit4->setEditText(product.auxUnit);
    FlatEdit8->setText(product.auxFactor);
    FlatComboBox4->setEditText(product.danwei);
    FlatComboBox1->setEditText(product.guige);
    FlatComboBox10->setEditText(product.pinpai);
    FlatComboBox6->setEditText(product.beizhu);
    // Set by code, the cost runs no formula, so the prices copied next are the product's own.
    RzNumericEdit1->setText(product.jinjia);
    DBNumberEditEh1->setText(product.danjia);
    DBNumberEditEh2->setText(product.pifajia);
    DBNumberEditEh3->setText(product.huiyuanjia);
    RzCheckBox6->setChecked(product.special);
    FlatEdit13->setText(product.stockBottom);
    FlatEdit12->setText(product.stockTop);
    DBNumberEditEh4->setText(product.discount);
    FlatDBMemo1->setPlainText(product.description);
    // The lines go below the rows already in the grid, such as the one prepare() adds.
    for (const products::SkuLine& line : product.skus) appendSkuLine(line);
}

void TAdd_product_Form::categoryChoice() {
    TreeView1->hide();
    const QString category = FlatComboBox8->currentText();
    try {
        // A typed code is kept whatever category is chosen; the names below are still narrowed to
        // the category.
        if (!CodeTyped) {
            // Kept to find the barcodes to change: when the code goes from A01 to A02, a cell
            // holding A01 becomes A02, while one holding 690 stays.
            const QString previous = FlatEdit3->text();
            const QString prefix = products::categoryPrefix(context_.ConnStr, category);
            FlatComboBox8->setToolTip(prefix);
            const QString code = shell::GetNewProBianhao(
                shell::numberingFor(context_.ConnStr, context_, context_.CurUserName, context_.CurUserEmpNo),
                QStringLiteral("商品表"), prefix, QStringLiteral("商品编号"), category);
            FlatEdit3->setText(code);
            // Barcodes that were the old proposed code follow the new one, so a
            // product is not saved with another product's code as its barcode.
            for (int r = 0; r < MemTableEh1->rowCount(); ++r)
                if (QStandardItem* barcode = MemTableEh1->item(r, Tiaoma); barcode && barcode->text() == previous)
                    barcode->setText(code);
        }
        // When names are listed by category, the first one is proposed and replaces the name in
        // the box; value(0) gives an empty text if there are none. The change of text also renews
        // the mnemonic.
        if (!context_.AllPinmingList) {
            const QStringList names = shell::productNames(context_.ConnStr, category, false);
            FlatEdit1->clear();
            FlatEdit1->addItems(names);
            FlatEdit1->setEditText(names.value(0));
        }
    } catch (const db::DbError& e) {
        // One handler covers both parts: if finding the code fails, the box keeps the old code and
        // the names are not loaded; if only the names fail, the new code stays.
        ui::showMessage(e.message());
    }
}

void TAdd_product_Form::FlatComboBox8Click() { categoryChoice(); }

void TAdd_product_Form::FlatButton9Click() {
    if (TreeView1->isVisible()) {
        TreeView1->hide();
        return;
    }
    // Filled at each opening, so the tree shows the categories as the lookups hold them now.
    products::fillCategoryTree(TreeView1, context_.lookups.categories);
    TreeView1->show();
    TreeView1->setFocus();
}

void TAdd_product_Form::TreeView1Click() {
    // Both tree signals lead here without their item, so the current one is used; there may be
    // none.
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    TreeView1->hide();
    FlatComboBox8->setEditText(node->text(0));
    categoryChoice();
}

void TAdd_product_Form::FlatEdit3Exit() {
    const QString code = FlatEdit3->text();
    // An empty code passes here; a code with forbidden characters is refused before it can reach a
    // barcode cell.
    if (!code.trimmed().isEmpty() && !products::isSafeProductCode(code.trimmed())) {
        ui::showMessage(QStringLiteral("商品编号不能含有特殊符号，请修改。"));
        return;
    }
    const QModelIndex current = DBGridEh2->currentIndex();
    // Without a row, item() below would give null.
    if (MemTableEh1->rowCount() == 0) return;
    // The code becomes the barcode of the current row, or of the first when no cell is current.
    // The cell is written outside settling_, so the change handler settles that row as if it had
    // been typed into.
    const int row = current.isValid() ? current.row() : 0;
    MemTableEh1->item(row, Tiaoma)->setText(code);
}

void TAdd_product_Form::FlatEdit1Click() {
    // A name picked from the list gets its mnemonic without the mnemonicWorthUpdating() test that
    // every change of the text goes through.
    FlatEdit7->setText(products::mnemonicOf(FlatEdit1->currentText()));
}

void TAdd_product_Form::FlatEdit1Change() {
    const QString name = FlatEdit1->currentText().trimmed();
    if (name.isEmpty()) return;
    try {
        // Only a hint beside the box: a used name is not refused here. It runs at every change of
        // the name, so a failed check is logged instead of interrupting the typing.
        PinmingUsedLabel->setVisible(products::productNameUsed(context_.ConnStr, name));
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("product name check failed: ") + e.message());
    }
}

void TAdd_product_Form::RzNumericEdit1Change() {
    const products::PriceUpdate update = products::pricesForCost(
        RzNumericEdit1->text(),
        {context_.DanjiaFormula, context_.PifajiaFormula, context_.HuiyuanjiaFormula, context_.DanjiaFormulaNum});
    // A message ends the update before any price box is touched, so the prices are not left half
    // changed.
    if (!update.message.isEmpty()) return ui::showMessage(update.message);
    // A price without a value leaves its box as it is, including what the person typed there.
    if (update.danjia) DBNumberEditEh1->setText(*update.danjia);
    if (update.pifajia) DBNumberEditEh2->setText(*update.pifajia);
    if (update.huiyuanjia) DBNumberEditEh3->setText(*update.huiyuanjia);
}
