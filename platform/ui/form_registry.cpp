#include "platform/ui/form_registry.h"
#include "platform/os/debug_log.h"
#include <QPointer>
#include <vector>

namespace ui {
namespace {
struct Entry {
    QString name;
    QPointer<QWidget> form;
    FormRegistry::Factory create;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

Entry* entry(const QString& name) {
    for (Entry& e : entries())
        if (e.name == name) return &e;
    return nullptr;
}

std::function<void(const QString&)>& missingHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}
}  // namespace

void FormRegistry::add(const QString& name, QWidget* form) {
    if (Entry* e = entry(name))
        e->form = form;
    else
        entries().push_back({name, form, {}});
}

void FormRegistry::addFactory(const QString& name, Factory create) {
    if (Entry* e = entry(name))
        e->create = std::move(create);
    else
        entries().push_back({name, nullptr, std::move(create)});
}

void FormRegistry::remove(const QString& name) {
    std::erase_if(entries(), [&](const Entry& e) { return e.name == name; });
}

QWidget* FormRegistry::peek(const QString& name) {
    const Entry* e = entry(name);
    return e ? e->form.data() : nullptr;
}

QWidget* FormRegistry::find(const QString& name) {
    if (QWidget* form = peek(name)) return form;
    if (const Entry* e = entry(name); e && e->create) {
        // A copy: the window's constructor registers it, which may move the list.
        const Factory create = e->create;
        QWidget* built = create();
        if (built && !peek(name)) add(name, built);
        if (QWidget* form = peek(name)) return form;
    }
    reportMissing(name);
    return nullptr;
}

void FormRegistry::reportMissing(const QString& name) {
    os::debugLog(QStringLiteral("window %1 is not available").arg(name));
    if (missingHandler()) missingHandler()(name);
}

void FormRegistry::setMissingHandler(std::function<void(const QString&)> handler) {
    missingHandler() = std::move(handler);
}

QStringList FormRegistry::names() {
    QStringList out;
    for (const Entry& e : entries()) out << e.name;
    return out;
}

void FormRegistry::clear() { entries().clear(); }

void showInFront(QWidget* form) {
    // A window already open is not shown again by show(): opening it a second
    // time must still put it before the others.
    form->show();
    form->raise();
    form->activateWindow();
}

void bringUp(QWidget* form) {
    // One show request only: a window that acts on every request (a report
    // that runs its statement) must not act twice for a restore.
    if (form->isMinimized()) form->setWindowState(Qt::WindowNoState);
    showInFront(form);
}

bool bringUp(const QString& name) {
    QWidget* form = FormRegistry::find(name);
    if (!form) return false;
    bringUp(form);
    return true;
}

}  // namespace ui
