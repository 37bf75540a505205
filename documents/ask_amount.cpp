/*
 * Asks for one number in an input box and hands it back, or nothing.
 */
#include "documents/ask_amount.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"

namespace documents {

std::optional<double> askAmount(const QString& caption, const QString& prompt) {
    const auto typed = ui::Dialogs::current().inputText(caption, prompt, {});
    // Cancel and a blank entry end quietly; text that is no number brings the message below.
    if (!typed || typed->trimmed().isEmpty()) return std::nullopt;
    const auto amount = text::parseNumber(typed->trimmed());
    if (!amount) ui::showMessage(QStringLiteral("请输入数字。"));
    return amount;
}

}  // namespace documents
