/*
 * Sets up the window for viewing a purchase document and registers it as TJinHuoDan_Look, the name
 * that the openPurchaseDocument entry point carries.
 */
#include "purchasing/purchase_dan_look.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"

TJinHuoDan_Look::TJinHuoDan_Look(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("JinHuoDan_Look"));
    setWindowTitle(QStringLiteral("查看进货单"));
    ui::FormRegistry::add(QStringLiteral("TJinHuoDan_Look"), this);
}

bool TJinHuoDan_Look::openDocument(const QString& number) {
    ui::showMessage(QStringLiteral("找不到进货单：") + number);
    return false;
}
