/*
 * Carries out line grid commands by finding the registered windows by name and by asking for a
 * subtotal; a window that is not found ends the command without an error here.
 */
#include "documents/line_commands.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/product_file_form.h"
#include "shell/show_sql_table.h"

namespace documents {

void showProductRecord(const QString& connStr, const QString& code) {
    if (auto* file = ui::FormRegistry::get<TJiaGeForm>(QStringLiteral("TJiaGeForm")))
        file->showProductSearched(connStr, code);
}

void showQueryResult(const QString& title, const QString& sql, const QVariantMap& params) {
    // The cast gives null for a missing window and for one of another class alike.
    auto* window = qobject_cast<TShowSQLTable*>(ui::FormRegistry::find(QStringLiteral("TShowSQLTable")));
    if (!window) return;
    window->RzPanel1->setText(title);
    window->setSqlText(sql);
    window->SQLParams = params;
    ui::bringUp(window);
}

void askSpreadSubtotal(const std::function<bool(double subtotal)>& spread) {
    const auto typed =
        ui::Dialogs::current().inputText(QStringLiteral("请输入小计总额"), QStringLiteral("如：100，            "), {});
    if (!typed || typed->trimmed().isEmpty()) return;
    const auto subtotal = text::parseNumber(*typed);
    // The call to `spread` in the condition does the charging itself, so it runs once and only
    // with a parsed number. Cancelling or leaving the text blank has ended the command before
    // this, without a message.
    if (!subtotal) ui::showMessage(QStringLiteral("请输入数字。"));
    else if (!spread(*subtotal)) ui::showMessage(QStringLiteral("数量为0的商品不能分摊小计。"));
}

}  // namespace documents
