#include "sales/sales_look_return.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "sales/sales_document_form.h"
#include "sales/sales_look_form.h"
#include "shell/app_context.h"
#include <cmath>

namespace sales {

namespace {

// The fields a handed line keeps as the saved document holds them.
const char* const kCopied[] = {"商品编号", "pinming", "guige",  "tiaoma", "danwei",   "jinjia",    "shijia",
                               "danjia",   "yuanjia", "pifajia", "leibie", "zjma",     "pinpai",    "SPbeizhu",
                               "beizhu",   "beizhu2", "huiyuanjia", "zhekou", "yanse", "chima",     "fzdanwei",
                               "fzxishu",  "pici",    "cangku"};

const char* const kMarkerProperty = "HelpKeyword";

}  // namespace

QVariantList handedLines(const ui::MemTable& saved, HandOver kind) {
    QVariantList handed;
    for (int r = 0; r < saved.recordCount(); ++r) {
        QVariantMap line;
        for (const char* field : kCopied) {
            const QString name = QString::fromUtf8(field);
            if (saved.hasField(name)) line.insert(name, saved.value(r, name));
        }
        line.insert(QStringLiteral("gybianhao"), QString());
        line.insert(QStringLiteral("tejia"), false);
        line.insert(QStringLiteral("bujifen"), saved.value(r, QStringLiteral("tejia")).toBool());
        const double quantity = saved.value(r, QStringLiteral("shuliang")).toDouble();
        line.insert(QStringLiteral("shuliang"), kind == HandOver::Return ? -std::fabs(quantity) : quantity);
        handed << line;
    }
    return handed;
}

bool handOverToNewDocument(const shell::AppContext& context, QWidget* marker, const HandedHeader& header,
                           const ui::MemTable& lines, HandOver kind) {
    // The new document is saved without another look at the right to sell.
    if (!context.hasRight(21)) {
        ui::showMessage(QStringLiteral("您没有21号权限!"));
        return false;
    }
    if (kind == HandOver::Return && !header.posted) {
        ui::showMessage(QStringLiteral("未过账的销售单不能退货！"));
        return false;
    }
    if (lines.isEmpty()) return false;
    auto* dan = qobject_cast<TSales_Dan*>(ui::FormRegistry::find(QStringLiteral("TSales_Dan")));
    if (!dan) return false;
    if (kind == HandOver::Return) dan->ToolButton2Click();
    ui::bringUp(dan);
    dan->FlatComboBox6->setEditText(header.account);
    dan->FlatComboBox4->setEditText(header.note);
    dan->edit1->setEditText(header.summary);
    dan->DBNumberEditEh2->setText(header.freightText);
    dan->FlatComboBox5->setEditText(header.salesperson);
    dan->FlatComboBox2->setEditText(header.warehouse);
    dan->appendHandedLines(handedLines(lines, kind));

    dan->RzButtonEdit1->setText(header.customerName);
    if (marker) marker->setProperty(kMarkerProperty, QStringLiteral("已点击"));
    dan->RzButtonEdit1ButtonClick();
    const bool picked = dan->ADOQuery1.isOpen() && dan->ADOQuery1.recordCount() == 1;
    if (picked) dan->DBGridEh2DblClick();
    if (marker) marker->setProperty(kMarkerProperty, QString());

    if (kind == HandOver::Return) {
        dan->text2->setText(db::Field(-std::fabs(header.paid)).asString());
    } else if (!picked) {
        // The figures shown belong to no customer of this name.
        dan->showBalance(std::nullopt);
        dan->Label1->setText(QStringLiteral("0"));
        ui::showMessage(QStringLiteral("找不到此客户资料，请重新选择购货单位"));
    }
    return true;
}

void handOverLook(const shell::AppContext& context, TSales_Dan_Look& look, HandOver kind) {
    HandedHeader h;
    h.account = look.FlatEdit7->currentText();
    h.note = look.RzComboBox1->currentText();
    h.summary = look.edit1->currentText();
    h.freightText = look.FlatEdit1->text();
    h.salesperson = look.RzComboBox2->currentText();
    h.warehouse = look.FlatComboBox2->currentText();
    h.customerName = look.FlatComboBox3->currentText();
    h.paid = look.paid();
    h.posted = look.RzCheckBox1->isChecked();
    if (handOverToNewDocument(context, look.ToolButton10, h, *look.MemTableEh1, kind)) look.close();
}

}  // namespace sales

void TSales_Dan::appendSalesLines(const QString& warehouse, std::span<const documents::SalesLine> lines) {
    ui::bringUp(this);
    FlatComboBox2->setEditText(warehouse);
    QVariantList handed;
    for (const documents::SalesLine& line : lines) {
        QVariantMap fields = products::lineProductFields(line.product);
        const std::pair<const char*, const std::optional<double>*> numbers[] = {
            {"shuliang", &line.quantity},  {"danjia", &line.price},      {"shijia", &line.price},
            {"yuanjia", &line.price},      {"pifajia", &line.wholesalePrice}, {"huiyuanjia", &line.memberPrice},
            {"zhekou", &line.discount},    {"jinjia", &line.cost}};
        for (const auto& [field, number] : numbers) fields.insert(QString::fromUtf8(field), products::cellOf(*number));
        fields.insert(QStringLiteral("beizhu"), line.note);
        fields.insert(QStringLiteral("Beizhu2"), line.note2);
        fields.insert(QStringLiteral("gybianhao"), QString());
        fields.insert(QStringLiteral("tejia"), false);
        fields.insert(QStringLiteral("bujifen"), false);
        // The stock of the warehouse is not read for these lines: none shows as short.
        fields.insert(QStringLiteral("kcshuliang"), 999999);
        fields.insert(QStringLiteral("cangku"), warehouse);
        handed << fields;
    }
    appendHandedLines(handed);
}

// The rules see handed lines as they were: no change rule rewrites a price
// or discount while the fields are set, and no last price replaces the
// price when they are posted.
void TSales_Dan::appendHandedLines(const QVariantList& lines) {
    rules_->setHandingOver(true);
    try {
        for (const QVariant& line : lines) {
            MemTableEh1->append();
            const QVariantMap fields = line.toMap();
            for (auto it = fields.cbegin(); it != fields.cend(); ++it) MemTableEh1->setValue(it.key(), it.value());
            MemTableEh1->post();
        }
    } catch (const ui::MemTableError& e) {
        MemTableEh1->cancel();
        os::debugLog(QStringLiteral("handed line not taken: ") + QString::fromStdString(e.what()));
        ui::showMessage(QStringLiteral("有商品行无法转入新建销售单。"));
    }
    rules_->setHandingOver(false);
}
