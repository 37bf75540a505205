#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/line_product.h"
#include "sales/sales_document_form.h"
#include <QScopeGuard>
#include <cmath>

// Lines and documents other windows hand to the new sales document.

// The customer is searched by its exact name and, found once, chosen, so
// that its balance and points come along; the handed lines keep their
// discounts. A return starts from a cleared document.
void TSales_Dan::takeHandedDocument(const sales::HandedHeader& header, const QVariantList& lines,
                                    sales::HandOver kind) {
    if (kind == sales::HandOver::Return) ToolButton2Click();
    ui::bringUp(this);
    FlatComboBox6->setEditText(header.account);
    FlatComboBox4->setEditText(header.note);
    edit1->setEditText(header.summary);
    DBNumberEditEh2->setText(header.freightText);
    FlatComboBox5->setEditText(header.salesperson);
    FlatComboBox2->setEditText(header.warehouse);
    appendHandedLines(lines);

    RzButtonEdit1->setText(header.customerName);
    bool picked = false;
    {
        customerHandedOver_ = true;
        const auto handed = qScopeGuard([this] { customerHandedOver_ = false; });
        RzButtonEdit1ButtonClick();
        picked = ADOQuery1.isOpen() && ADOQuery1.recordCount() == 1;
        if (picked) DBGridEh2DblClick();
    }

    if (kind == sales::HandOver::Return) {
        text2->setText(db::Field(-std::fabs(header.paid)).asString());
    } else if (!picked) {
        // The figures shown belong to no customer of this name.
        showBalance(std::nullopt);
        Label1->setText(QStringLiteral("0"));
        ui::showMessage(QStringLiteral("找不到此客户资料，请重新选择购货单位"));
    }
}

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
