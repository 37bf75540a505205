#include "platform/ui/form_registry.h"
#include "platform/os/debug_log.h"
#include <QPointer>
#include <vector>

namespace ui {
namespace {
std::vector<std::pair<QString, QPointer<QWidget>>>& forms() {
    static std::vector<std::pair<QString, QPointer<QWidget>>> list;
    return list;
}

std::function<void(const QString&)>& missingHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}
}  // namespace

void FormRegistry::add(const QString& name, QWidget* form) {
    remove(name);
    forms().emplace_back(name, form);
}

void FormRegistry::remove(const QString& name) {
    std::erase_if(forms(), [&](const auto& entry) { return entry.first == name; });
}

QWidget* FormRegistry::peek(const QString& name) {
    for (const auto& [key, form] : forms())
        if (key == name) return form.data();
    return nullptr;
}

QWidget* FormRegistry::find(const QString& name) {
    if (QWidget* form = peek(name)) return form;
    os::debugLog(QStringLiteral("window %1 is not available").arg(name));
    if (missingHandler()) missingHandler()(name);
    return nullptr;
}

void FormRegistry::setMissingHandler(std::function<void(const QString&)> handler) {
    missingHandler() = std::move(handler);
}

QStringList FormRegistry::names() {
    QStringList out;
    for (const auto& entry : forms()) out << entry.first;
    return out;
}

void FormRegistry::clear() { forms().clear(); }

void bringUp(QWidget* form) {
    // One show request only: a window that acts on every request (a report
    // that runs its statement) must not act twice for a restore.
    if (form->isMinimized()) form->setWindowState(Qt::WindowNoState);
    form->show();
    form->raise();
    form->activateWindow();
}

bool bringUp(const QString& name) {
    QWidget* form = FormRegistry::find(name);
    if (!form) return false;
    bringUp(form);
    return true;
}

}  // namespace ui
