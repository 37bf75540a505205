/*
 * Builds the controls of the generic record forms from a field list and links their buttons to the
 * value list window. A faulty field list is shown to the person and gives null, while an
 * unreadable value list is just logged and leaves its control without choices.
 */
#include "finance/record_forms.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/dropdown_form.h"
#include "shell/lookup_lists.h"

namespace finance {
namespace {

// The window that edits a value list, opened on the list of the line.
void openValueList(const QString& name) {
    auto* lists = ui::FormRegistry::get<TTypeForm>(QStringLiteral("TTypeForm"));
    if (!lists) return;
    lists->editDropdownList(name);
    ui::bringUp(lists);
}

}  // namespace

std::unique_ptr<RecordControls> buildRecordControls(QWidget* panel, const QString& connStr, const QString& table,
                                                    const QStringList& fieldList, RecordControls::Form form) {
    std::vector<RecordField> fields;
    try {
        fields = parseFieldList(table, fieldList);
    } catch (const FieldListError& e) {
        ui::showFailure(QStringLiteral("窗口的字段设置有误，无法打开。"), QString::fromStdString(e.what()));
        return nullptr;
    }
    const auto values = [&connStr](const QString& list) {
        try {
            return shell::dropdownValues(connStr, list);
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("value list ") + list + QStringLiteral(" not read: ") + e.message());
            return QStringList();
        }
    };
    // `fields` is moved from here, so the loop below reads the list back through
    // controls->fields().
    auto controls = std::make_unique<RecordControls>(panel, std::move(fields), form, values);
    for (int i = 0; i < int(controls->fields().size()); ++i)
        if (QPushButton* button = controls->setButton(i)) {
            const QString name = controls->fields()[i].name;
            // The name is captured by value because a click comes long after this function has
            // returned; with the button as context, the connection ends when the button is
            // destroyed.
            QObject::connect(button, &QPushButton::clicked, button, [name] { openValueList(name); });
        }
    return controls;
}

// With no lines this is 92, the height the view form returns to when it closes.
int recordFormHeight(int lines) { return 92 + RecordControls::kLineHeight * lines; }

}  // namespace finance
