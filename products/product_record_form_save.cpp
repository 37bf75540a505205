// Saving the product window, the cost synchronisation, the picture, the
// price label and the copy into a new product.
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/add_product_form.h"
#include "products/product_record_form.h"
#include "products/price_label.h"
#include "shell/app_context.h"
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

// Both checks run before the database is touched, and the picture files follow only after
// saveProduct has reported Saved. Any refusal or DbError returns early, so the typed values, the
// SKU rows and the staged picture stay as they were and the operator can correct them and save
// again.
void TJiaGe_Edit::SpeedButton1Click() {
    if (!allowed(11, QStringLiteral("您没有11号权限!"))) return;
    DBGridEh2->setCurrentIndex(QModelIndex());  // posts a pending edit
    // The fields go in as typed text. checkProductForm hands back either the checked values or the
    // message to show, so no number is parsed in this method.
    products::ProductForm form;
    form.category = FlatComboBox8->currentText();
    form.code = FlatEdit3->text();
    form.name = FlatEdit1->currentText();
    form.mnemonic = FlatEdit7->text();
    form.guige = FlatComboBox1->currentText();
    form.unit = FlatComboBox4->currentText();
    form.note = FlatComboBox6->currentText();
    form.brand = FlatComboBox10->currentText();
    form.price = DBNumberEditEh1->text();
    form.cost = RzNumericEdit1->text();
    form.wholesale = DBNumberEditEh2->text();
    form.member = DBNumberEditEh3->text();
    form.discount = DBNumberEditEh4->text();
    form.special = RzCheckBox6->isChecked();
    // FlatEdit12 holds the upper stock limit and FlatEdit13 the lower. FlatButton5Click reads the
    // same two boxes as stockTop and stockBottom, so both places must agree.
    form.stockMax = FlatEdit12->text();
    form.stockMin = FlatEdit13->text();
    form.intro = FlatDBMemo1->toPlainText();
    form.auxUnit = FlatEdit4->text();
    form.unitFactor = FlatEdit8->text();
    form.afterSalesDays = FlatEdit6->text();
    QString error;
    const auto values = products::checkProductForm(form, &error);
    if (!values) {
        ui::showMessage(error);
        return;
    }
    // The rows are checked apart from the form. The edit posted at the top matters here, since
    // otherwise the cell still being typed in would be missing from the check and from the save.
    if (const auto refusal = products::checkSkuRows(MemTableEh1)) {
        ui::showMessage(*refusal);
        return;
    }
    try {
        // Declared outside the inner block so that the outcome outlives busy, which is destroyed
        // before any of the messages below opens.
        products::EditSaveResult result;
        {
            // A new code or SKU is carried into every document line of the product.
            ui::BusyProgress busy(QStringLiteral("正在保存商品资料…"), 0, context_.ConnStr);
            // ProductCode still holds the code from before this save, while the typed one travels
            // inside *values. With ProductCode A01 and A02 in the box, the call gets both and can
            // tell a rename from a plain edit.
            result = products::saveProduct(context_.ConnStr, ProductCode, *values, MemTableEh1, os::now());
        }
        switch (result) {
        case products::EditSaveResult::CodeTaken:
            ui::showMessage(QStringLiteral("该商品编号已经存在"));
            return;
        case products::EditSaveResult::CodeInSalesLines:
            ui::showMessage(products::kCodeInSalesLines);
            return;
        case products::EditSaveResult::ProductMissing:
            ui::showMessage(QStringLiteral("此商品已不存在，请刷新商品档案后再修改。"));
            return;
        case products::EditSaveResult::Saved: break;
        }
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存失败，商品资料未修改。")), e.message());
        return;
    }
    // The rows are committed; now the files may follow. A picture the new
    // code has already is kept, and the old one then stays behind.
    const bool pictureMoved = values->code == ProductCode || products::movePicture(ProductCode, values->code);
    // The move must come before this. When A01 becomes A02 with a new picture staged, A01.jpg is
    // first renamed to A02.jpg and then replaced by the chosen file. The other way round, apply
    // would create A02.jpg, movePicture would refuse to overwrite it, and A01.jpg would stay
    // behind.
    const bool pictureSaved = picture_.apply(values->code);
    // Written before ProductCode is reassigned, so after a code change the entry names the old
    // code.
    context_.AddLog(QStringLiteral("修改商品资料，商品编号：") + ProductCode);
    // Its limits and opening stock count in the main window's low stock.
    context_.figuresChanged();
    // The window now shows the saved product, whatever the list does next.
    ProductCode = values->code;
    // The values just saved become the baseline for the next save: the old fields catch up and
    // edit is dropped, so a rename already carried out does not look as if it were still to be
    // done. The barcode is trimmed in both fields, which keeps the two equal.
    for (products::SkuRow& row : MemTableEh1) {
        row.oldYanse = row.yanse;
        row.oldChima = row.chima;
        row.oldTiaoma = row.tiaoma = row.tiaoma.trimmed();
        row.oldPici = row.pici;
        row.edit = false;
    }
    // A picture failure is only reported, because the product rows are committed by now. The two
    // flags are kept apart since the move and the staged change can fail independently.
    if (!pictureMoved)
        ui::showMessage(QStringLiteral("商品图片未能改为新的商品编号，原图片仍在PIC文件夹中。"));
    if (!pictureSaved) ui::showMessage(QStringLiteral("商品图片未能保存。"));
    ui::showMessage(QStringLiteral("修改商品资料成功，修改后的资料需刷新后才能看到，确定后跳到下一个商品。"));
    // Comes last because it leaves this product, while the steps above still need its code and
    // rows.
    FlatButton6Click();
}

// Needs both position 11 and position 3. The || stops at the first right that is missing, so the
// operator sees one refusal and not two.
void TJiaGe_Edit::FlatButton8Click() {
    if (!allowed(11, QStringLiteral("您没有11号权限!")) || !allowed(3, QStringLiteral("您没有3号权限!")))
        return;
    if (ui::ask(QStringLiteral("确定要同步修改全部进货单,销售单,盘点单,调拨单明细里面的进价吗？\n"
                               "所有该商品编号的进价都会被改变，会影响所有有关销售单的利润")) !=
        ui::Answer::Yes)
        return;
    // The cost is parsed after the question but before the database call, so text that is no
    // number changes no document line.
    const auto cost = text::parseNumber(RzNumericEdit1->text());
    if (!cost) {
        ui::showMessage(text::numberRefusal(QStringLiteral("进价"), RzNumericEdit1->text()));
        return;
    }
    try {
        products::syncCostPrice(context_.ConnStr, FlatEdit3->text().trimmed(), *cost);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    ui::showMessage(QStringLiteral("操作完毕"));
}

void TJiaGe_Edit::FlatButton1Click() {
    const QString folder = os::programPath(QStringLiteral("PIC"));
    // Created first so that the dialog has a folder to open in, even before the first picture is
    // stored.
    QDir().mkpath(folder);
    const QString file = ui::Dialogs::current().openFile(QStringLiteral("选择商品图片"), folder,
                                                         QStringLiteral("JPG|*.jpg"));
    // When no file is picked, a picture chosen earlier stays staged and on show.
    if (file.isEmpty()) return;
    // Written under the product's code only when the product is saved.
    picture_.choose(file);
    showPicture(file);
    ui::showMessage(QStringLiteral("已选择图片，保存修改后生效。"));
}

void TJiaGe_Edit::FlatButton3Click() {
    if (ui::ask(QStringLiteral("确定清除此商品的图片吗？"), ui::Buttons::YesNo, QStringLiteral("提示"),
                ui::Icon::Warning) != ui::Answer::Yes)
        return;
    // A picture that was chosen but not yet saved is dropped as well, or the next save would put
    // it in place after the operator had asked for none.
    picture_.reset();
    const QString file = products::picturePath(ProductCode);
    if (!file.isEmpty() && QFile::exists(file) && !QFile::remove(file))
        os::debugLog(QStringLiteral("TJiaGe_Edit: could not remove ") + file);
    Image1->clear();
}

void TJiaGe_Edit::Image1DblClick() {
    // The path is built only from a code that is safe as a file name.
    const QString file = products::picturePath(FlatEdit3->text());
    if (file.isEmpty() || !QFile::exists(file)) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// Answers a label field by its name with what the window shows now, unsaved edits included. The
// barcode belongs to the current SKU row, and it is empty when no row is current, because
// currentRow() is then -1. The cost is blank for an operator without the right to see it.
QVariant TJiaGe_Edit::labelValue(const QString& name) const {
    const int row = DBGridEh2->currentRow();
    const QHash<QString, QString> values{
        {QStringLiteral("商品类别"), FlatComboBox8->currentText()},
        {QStringLiteral("商品编号"), FlatEdit3->text()},
        {QStringLiteral("品名"), FlatEdit1->currentText()},
        {QStringLiteral("助记码"), FlatEdit7->text()},
        {QStringLiteral("产地"), QString()},
        {QStringLiteral("规格"), FlatComboBox1->currentText()},
        {QStringLiteral("单位"), FlatComboBox4->currentText()},
        {QStringLiteral("条码"), row >= 0 && row < int(MemTableEh1.size()) ? MemTableEh1[row].tiaoma
                                                                          : QString()},
        {QStringLiteral("单价"), DBNumberEditEh1->text()},
        {QStringLiteral("进价"), seesCost() ? RzNumericEdit1->text() : QString()},
        {QStringLiteral("批发价"), DBNumberEditEh2->text()},
        {QStringLiteral("会员价"), DBNumberEditEh3->text()},
        {QStringLiteral("品牌"), FlatComboBox10->currentText()},
        {QStringLiteral("备注"), FlatComboBox6->currentText()},
        {QStringLiteral("库存数"), FlatEdit5->text()},
    };
    // An unknown name gives an invalid QVariant, while a known field that is blank gives an empty
    // string, so the caller can tell the two apart.
    const auto it = values.find(name);
    return it == values.end() ? QVariant() : QVariant(*it);
}

void TJiaGe_Edit::N6Click() {
    ui::showMessages(
        {products::showPriceLabel(this, context_.LabelFile, [this](const QString& name) { return labelValue(name); })});
}

// Writes nothing to the database: the controls are gathered into a NewProduct and handed to the
// add window. The product code is not among the copied fields.
void TJiaGe_Edit::FlatButton5Click() {
    if (!allowed(1, QStringLiteral("您没有权限!"))) return;
    auto* add = ui::FormRegistry::get<TAdd_product_Form>(QStringLiteral("TAdd_product_Form"));
    if (!add) return;
    products::NewProduct copy;
    copy.category = FlatComboBox8->currentText();
    copy.pinming = FlatEdit1->currentText();
    copy.mnemonic = FlatEdit7->text();
    copy.auxUnit = FlatEdit4->text();
    copy.auxFactor = FlatEdit8->text();
    copy.danwei = FlatComboBox4->currentText();
    copy.guige = FlatComboBox1->currentText();
    copy.pinpai = FlatComboBox10->currentText();
    copy.beizhu = FlatComboBox6->currentText();
    // An operator without the cost right gets no cost to read in the new window.
    copy.jinjia = seesCost() ? RzNumericEdit1->text() : QStringLiteral("0");
    copy.danjia = DBNumberEditEh1->text();
    copy.pifajia = DBNumberEditEh2->text();
    copy.huiyuanjia = DBNumberEditEh3->text();
    copy.special = RzCheckBox6->isChecked();
    copy.stockBottom = FlatEdit13->text();
    copy.stockTop = FlatEdit12->text();
    copy.discount = DBNumberEditEh4->text();
    copy.description = FlatDBMemo1->toPlainText();
    // The SKUs come along without batch and opening cost: the new window
    // settles each row's cost from the cost copied above.
    DBGridEh2->setCurrentIndex(QModelIndex());  // posts a pending edit
    // The entries are filled by position: the first empty string stands for the batch and the last
    // for the opening cost. The opening quantity is turned into text by the same conversion the
    // grid uses.
    for (const products::SkuRow& row : MemTableEh1)
        copy.skus.push_back({row.yanse, row.chima, row.tiaoma, QString(), db::Field(row.qcNumber).asString(),
                             row.qcCangku, QString()});
    ui::bringUp(add);
    add->copyFrom(copy);
}
