#include "documents/product_picker.h"
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/mem_table.h"
#include <QWidget>

namespace documents {

namespace {
const QString kPicker = QStringLiteral("TSales_SelectPro");
}

QWidget* pickerFor(const QString& kind, ui::MemTable* lines, QWidget* caller) {
    QWidget* picker = ui::FormRegistry::find(kPicker);
    if (!picker) return nullptr;
    picker->setProperty("CallerKind", kind);
    picker->setProperty("TargetTable", QVariant::fromValue(lines));
    picker->setProperty("CallerForm", QVariant::fromValue(caller));
    return picker;
}

void relistPickerOf(const QWidget* caller) {
    QWidget* picker = ui::FormRegistry::peek(kPicker);
    if (picker && picker->isVisible() && picker->property("CallerForm").value<QWidget*>() == caller)
        QMetaObject::invokeMethod(picker, "FlatButton7Click");
}

products::PickerFilters scanFiltersOf(QWidget* picker, const QString& kind) {
    products::PickerFilters filters;
    QMetaObject::invokeMethod(picker, "hidesZeroStockFor", Q_RETURN_ARG(bool, filters.hideZero),
                              Q_ARG(QString, kind));
    QMetaObject::invokeMethod(picker, "chosenCategory", Q_RETURN_ARG(QString, filters.category));
    return filters;
}

void rememberScanIn(QWidget* picker, const QString& code) {
    QMetaObject::invokeMethod(picker, "rememberScan", Q_ARG(QString, code));
}

void showFoundIn(QWidget* picker, const QString& kind, ui::MemTable* lines, QWidget* caller, db::Query found) {
    QMetaObject::invokeMethod(picker, "showFound", Q_ARG(QString, kind), Q_ARG(ui::MemTable*, lines),
                              Q_ARG(QWidget*, caller), Q_ARG(db::Query*, &found));
}

}  // namespace documents
