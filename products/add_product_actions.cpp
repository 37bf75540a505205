// The new-product window's SKU rows, picture, label print and save.
#include "products/add_product_form.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "products/price_label.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/dropdown_logic.h"
#include "shell/app_context.h"
#include <QDir>
#include <QPixmap>

// ---- SKU rows ----

std::vector<products::SkuLine> TAdd_product_Form::skuLines() const {
    // Cells are found by column constant here, while appendSkuLine() fills a row by position, so
    // the constants must keep the order of the line's fields. A cell still open in its editor is
    // not in the model yet: postSkuEditing() comes first where that matters.
    std::vector<products::SkuLine> lines;
    for (int r = 0; r < MemTableEh1->rowCount(); ++r) {
        const auto cell = [&](int c) { return MemTableEh1->index(r, c).data().toString(); };
        lines.push_back({cell(Yanse), cell(Chima), cell(Tiaoma), cell(Pici), cell(QCnumber), cell(QCcangku),
                         cell(QCjinjia)});
    }
    return lines;
}

namespace {

// Marks the opening cost cell of a row whose cost is still the 进价 box's.
constexpr int kFollowsCostRole = Qt::UserRole + 1;

}  // namespace

// settling_ is a plain flag, not a counter: settleSkuRow() clears it at its end, so it is called
// only after this method has dropped the flag itself.
void TAdd_product_Form::appendSkuLine(const products::SkuLine& line, bool followsCost) {
    settling_ = true;
    QList<QStandardItem*> row;
    for (const QString& text : {line.yanse, line.chima, line.tiaoma, line.pici, line.qcNumber, line.qcCangku,
                                line.qcJinjia})
        row << new QStandardItem(text);
    // The mark sits on the cost item itself, so it stays with its row when rows above are removed.
    row[QCjinjia]->setData(followsCost, kFollowsCostRole);
    MemTableEh1->appendRow(row);
    settling_ = false;
    settleSkuRow(MemTableEh1->rowCount() - 1);
}

// What a row gets before it is kept: the opening cost rule.
void TAdd_product_Form::settleSkuRow(int row) {
    // The rule works on a copy of the row; only the opening quantity and cost are written back,
    // since these are what it may change here.
    products::SkuLine line = skuLines().at(row);
    products::settleSkuLine(line, RzNumericEdit1->text());
    settling_ = true;
    // Each setText() raises itemChanged, whose handler calls this method again: without settling_
    // the row would also be taken for one the person typed into.
    MemTableEh1->item(row, QCnumber)->setText(line.qcNumber);
    MemTableEh1->item(row, QCjinjia)->setText(line.qcJinjia);
    settling_ = false;
    updateFooter();
}

// The window's own rows take the cost as it is typed: the box keeps the
// previous product's cost after a save, so a row made then would otherwise
// keep that stale cost for the next product. A cost typed into a row stays.
void TAdd_product_Form::followCost() {
    settling_ = true;
    for (int r = 0; r < MemTableEh1->rowCount(); ++r) {
        // Rows whose mark is off are passed over. For the others the new cost goes in both as the
        // row's own and as the box's, so settleSkuLine() applies the same rule as for a new row,
        // with the row's quantity taken into account.
        QStandardItem* cost = MemTableEh1->item(r, QCjinjia);
        if (!cost->data(kFollowsCostRole).toBool()) continue;
        products::SkuLine line;
        line.qcNumber = MemTableEh1->item(r, QCnumber)->text();
        line.qcJinjia = RzNumericEdit1->text();
        products::settleSkuLine(line, RzNumericEdit1->text());
        cost->setText(line.qcJinjia);
    }
    settling_ = false;
}

// Unmarks a row whose cost was typed, so that followCost() leaves it alone: with 10 in the cost
// box and 12 typed into the row, a later 15 in the box does not reach the row. The flag is held
// because changing the mark raises itemChanged too.
void TAdd_product_Form::costTypedInto(QStandardItem* item) {
    if (item->column() != QCjinjia) return;
    settling_ = true;
    item->setData(false, kFollowsCostRole);
    settling_ = false;
}

// The sum is taken afresh from the model. Removing rows raises no itemChanged, so whatever removes
// them must call this itself.
void TAdd_product_Form::updateFooter() { QCnumberFooter->setText(products::columnSum(*MemTableEh1, QCnumber)); }

void TAdd_product_Form::postSkuEditing() {
    // Moving the current cell closes the editor and writes its text back.
    const QModelIndex current = DBGridEh2->currentIndex();
    // The index can be put back afterwards because writing a cell adds and removes no rows.
    DBGridEh2->setCurrentIndex(QModelIndex());
    DBGridEh2->setCurrentIndex(current);
}

// An open cell is written back before the row is added, as the current cell then moves to the new
// row. prepare() uses this too, for the first row of each product, so the code and cost boxes must
// be filled by then.
void TAdd_product_Form::FlatButton14Click() {
    postSkuEditing();
    appendSkuLine(products::defaultSkuLine(FlatEdit3->text(), RzNumericEdit1->text(), context_.DefaultWarehouse),
                  true);
    DBGridEh2->setCurrentIndex(MemTableEh1->index(MemTableEh1->rowCount() - 1, Tiaoma));
    DBGridEh2->setFocus();
}

void TAdd_product_Form::FlatButton15Click() {
    const QModelIndex current = DBGridEh2->currentIndex();
    // With no current cell there is no row to remove.
    if (!current.isValid()) return;
    MemTableEh1->removeRow(current.row());
    updateFooter();
}

// Leaves the grid with no row at all; FlatButton14Click() adds one again.
void TAdd_product_Form::FlatButton7Click() {
    MemTableEh1->removeRows(0, MemTableEh1->rowCount());
    updateFooter();
}

void TAdd_product_Form::FlatButton17Click() {
    postSkuEditing();
    DBGridEh2->viewport()->update();
}

void TAdd_product_Form::FlatComboBox5Select() {
    std::vector<products::SkuLine> lines;
    try {
        // All lines are fetched before the first is appended, so a database error leaves the grid
        // as it was. The lines go below the rows already there.
        lines = products::styleSkuLines(context_.ConnStr, FlatComboBox5->currentText(), FlatEdit3->text(),
                                        N3->isChecked(), context_.DefaultWarehouse);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    for (const products::SkuLine& line : lines) appendSkuLine(line);
}

void TAdd_product_Form::N2Click() {
    if (!ui::bringUp(QStringLiteral("TKuanshiForm"))) os::debugLog(QStringLiteral("TKuanshiForm is not available"));
}

void TAdd_product_Form::FlatButton5Click() {
    // Closing runs FormClose(), so the prices are back at 0 before the other window is brought up.
    close();
    if (!ui::bringUp(QStringLiteral("TAdd_product3"))) os::debugLog(QStringLiteral("TAdd_product3 is not available"));
}

// ---- Label print ----

QVariant TAdd_product_Form::LabelValue(const QString& name) const {
    // The names are matched exactly against what the label asks for, so changing one here leaves
    // labels that use the old name without that value.
    const std::pair<const char*, QString> values[] = {
        {"商品类别", FlatComboBox8->currentText()}, {"商品编号", FlatEdit3->text()},
        {"品名", FlatEdit1->currentText()},       {"助记码", FlatEdit7->text()},
        {"规格", FlatComboBox1->currentText()},   {"单位", FlatComboBox4->currentText()},
        {"进价", RzNumericEdit1->text()},         {"批发价", DBNumberEditEh2->text()},
        {"单价", DBNumberEditEh1->text()},        {"品牌", FlatComboBox10->currentText()},
        {"备注", FlatComboBox6->currentText()},
    };
    for (const auto& [variable, value] : values)
        if (name == QString::fromUtf8(variable)) return value;
    // An unknown name gives an invalid QVariant, which differs from the empty text of a box left
    // blank.
    return {};
}

void TAdd_product_Form::N1Click() {
    // The label takes its values from the boxes as they stand, saved or not. It reads no grid
    // cell, so no open editor has to be closed first.
    ui::showMessages(
        {products::showPriceLabel(this, context_.LabelFile, [this](const QString& name) { return LabelValue(name); })});
}

// ---- Picture ----

void TAdd_product_Form::FlatButton2Click() {
    QDir().mkpath(os::programPath(QStringLiteral("PIC")));
    const QString file = ui::Dialogs::current().openFile(QStringLiteral("选择商品图片"),
                                                         os::programPath(QStringLiteral("PIC")),
                                                         QStringLiteral("JPG|*.jpg"));
    // With no file chosen, the earlier picture and its preview stay.
    if (file.isEmpty()) return;
    // The file is copied when the product is saved, under the code it is saved with.
    Picture.choose(file);
    Image1->setPixmap(QPixmap(file));
    ui::showMessage(QStringLiteral("更换图片成功"));
}

void TAdd_product_Form::FlatButton11Click() {
    Image1->clear();
    Picture.clear();
}

// ---- Save ----

products::NewProduct TAdd_product_Form::typedProduct() const {
    // The texts are taken as they stand, neither trimmed nor turned into numbers:
    // checkNewProduct() judges them, and later users of the code trim it themselves.
    products::NewProduct p;
    p.category = FlatComboBox8->currentText();
    p.code = FlatEdit3->text();
    p.pinming = FlatEdit1->currentText();
    p.mnemonic = FlatEdit7->text();
    p.guige = FlatComboBox1->currentText();
    p.danwei = FlatComboBox4->currentText();
    p.beizhu = FlatComboBox6->currentText();
    p.pinpai = FlatComboBox10->currentText();
    p.jinjia = RzNumericEdit1->text();
    p.danjia = DBNumberEditEh1->text();
    p.pifajia = DBNumberEditEh2->text();
    p.huiyuanjia = DBNumberEditEh3->text();
    p.discount = DBNumberEditEh4->text();
    p.special = RzCheckBox6->isChecked();
    p.stockTop = FlatEdit12->text();
    p.stockBottom = FlatEdit13->text();
    p.description = FlatDBMemo1->toPlainText();
    p.auxUnit = FlatEdit4->currentText();
    p.auxFactor = FlatEdit8->text();
    p.afterSalesDays = FlatEdit6->text();
    p.skus = skuLines();
    return p;
}

void TAdd_product_Form::FlatButton6Click() {
    // Both blanks become 0 before typedProduct() reads the boxes, so the check and the save see
    // the same value as the person.
    if (FlatEdit4->currentText().trimmed().isEmpty()) FlatEdit4->setEditText(QStringLiteral("0"));
    if (FlatEdit6->text().trimmed().isEmpty()) FlatEdit6->setText(QStringLiteral("0"));
    postSkuEditing();
    // One copy serves the check, the save and the purchase document. It is taken after
    // postSkuEditing(), or the cell being edited would be left out.
    const products::NewProduct product = typedProduct();
    if (const auto failed = products::checkNewProduct(product)) return ui::showMessage(*failed);

    const QString code = product.code.trimmed();
    products::NewProductSaveResult saved;
    try {
        saved = products::saveNewProduct(context_.ConnStr, product, os::now());
    } catch (const db::DbError& e) {
        // Leaving here or at the refusal below skips prepare(), so the typed values stay for
        // another try.
        return ui::showFailure(e.forPerson(QStringLiteral("保存失败，商品资料未保存。")), e.message());
    }
    if (!saved.refusal.isEmpty()) {
        ui::showMessage(saved.refusal);
        FlatEdit3->setFocus();
        return;
    }
    // Comes before prepare(), which fills the boxes and the category tree from context_.lookups.
    reloadSharedLists(saved.added);
    // The product is already saved by now, so a picture that fails is only logged and does not
    // stop the rest.
    if (!Picture.apply(code)) os::debugLog(QStringLiteral("picture of product %1 not stored").arg(code));
    // Lets categoryChoice(), run by prepare(), propose a new code; left true, the code just saved
    // would stay in the box.
    CodeTyped = false;
    // What the boxes still hold is saved, or the next product's proposal.
    ui::forgetTyping(this);
    context_.AddLog(QStringLiteral("新建商品,商品编号") + code);
    // Its opening stock and its limits count in the main window's low stock.
    context_.figuresChanged();
    if (ui::ask(QStringLiteral("已保存成功,是否同时添加到新建进货单。")) == ui::Answer::Yes)
        handOverToPurchase(product);
    // Last, because it empties the SKU rows and proposes the next code; the hand-over above works
    // from the copy.
    prepare();
}

void TAdd_product_Form::reloadSharedLists(const products::AddedValues& added) {
    using L = shell::Lookup;
    // Only lists that gained a value are loaded again. A note may show in several lists, so each
    // of those is reloaded.
    if (added.category) context_.reload(L::Categories);
    if (added.pinming) context_.reload(L::ProductNames);
    if (added.guige) context_.reload(L::Specs);
    if (added.danwei) context_.reload(L::Units);
    if (added.pinpai) context_.reload(L::Brands);
    if (added.beizhu)
        for (const L list : products::lookupsShowing(QStringLiteral("备注"))) context_.reload(list);
}

void TAdd_product_Form::handOverToPurchase(const products::NewProduct& product) {
    const std::optional<int> refused = products::appendPurchaseLines(std::nullopt, products::purchaseLines(product));
    // No value and a count of 0 both pass quietly; only a positive count is logged. The product
    // stays saved either way.
    if (refused.value_or(0) > 0)
        os::debugLog(QStringLiteral("the purchase document took not every line of product ") + product.code.trimmed());
}
