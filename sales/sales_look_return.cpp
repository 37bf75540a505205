/*
 * Hands a saved document over to the window for a new one, either as a return or with its
 * quantities unchanged. handOverLook gathers the header from the boxes, handOverToNewDocument runs
 * the checks and finds the target window, and handedLines turns the saved rows into detached maps
 * for it. The saved window closes only after a successful hand-over.
 */
#include "sales/sales_look_return.h"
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

}  // namespace

QVariantList handedLines(const ui::MemTable& saved, HandOver kind) {
    QVariantList handed;
    for (int r = 0; r < saved.recordCount(); ++r) {
        QVariantMap line;
        for (const char* field : kCopied) {
            const QString name = QString::fromUtf8(field);
            // A field the table lacks is left out of the map rather than entered as empty.
            if (saved.hasField(name)) line.insert(name, saved.value(r, name));
        }
        line.insert(QStringLiteral("gybianhao"), QString());
        line.insert(QStringLiteral("tejia"), false);
        // tejia is cleared just above, so the flag is read from the saved row and not from `line`.
        line.insert(QStringLiteral("bujifen"), saved.value(r, QStringLiteral("tejia")).toBool());
        const double quantity = saved.value(r, QStringLiteral("shuliang")).toDouble();
        // A return makes 3 into −3 and leaves −3 as it is; otherwise the quantity keeps its sign.
        line.insert(QStringLiteral("shuliang"), kind == HandOver::Return ? -std::fabs(quantity) : quantity);
        handed << line;
    }
    return handed;
}

bool handOverToNewDocument(const shell::AppContext& context, const HandedHeader& header, const ui::MemTable& lines,
                           HandOver kind) {
    // The new document is saved without another look at the right to sell.
    if (!context.hasRight(21)) {
        ui::showMessage(QStringLiteral("您没有21号权限!"));
        return false;
    }
    if (kind == HandOver::Return && !header.posted) {
        ui::showMessage(QStringLiteral("未过账的销售单不能退货！"));
        return false;
    }
    // From here on a refusal is silent: there are no lines, or no window for a new document is
    // found.
    if (lines.isEmpty()) return false;
    auto* dan = qobject_cast<TSales_Dan*>(ui::FormRegistry::find(QStringLiteral("TSales_Dan")));
    if (!dan) return false;
    dan->takeHandedDocument(header, handedLines(lines, kind), kind);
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
    // The lines have been copied into maps before this window closes, so what was handed over does
    // not depend on its table.
    if (handOverToNewDocument(context, h, *look.MemTableEh1, kind)) look.close();
}

}  // namespace sales
