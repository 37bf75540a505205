#pragma once
#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

// The single instances of the program's windows, by class name. A window
// that must open one of a higher layer does so by name through here. A name
// may be registered with the means to build its window: the window is then
// built the first time something opens it, so the program starts without
// building windows its person may never open.
class FormRegistry {
public:
    using Factory = std::function<QWidget*()>;
    // A window already built. A name registered before keeps its place.
    static void add(const QString& name, QWidget* form);
    // A window to build on its first find(); it registers itself (add) as it
    // is built, or the window returned is registered.
    static void addFactory(const QString& name, Factory create);
    static void remove(const QString& name);
    // The window to open or hand something over to, built now if it is
    // registered but not built yet. A name nobody registered is a window the
    // program does not have yet: the missing-window handler tells the
    // person, and the result is null.
    static QWidget* find(const QString& name);
    // The window if it is built, without a word when it is not and without
    // building it: for windows that may lawfully be absent (not opened yet,
    // hidden, closed or checked in passing).
    static QWidget* peek(const QString& name);
    template <class T>
    static T* get(const QString& name) { return qobject_cast<T*>(find(name)); }
    // Says that the program lacks the window `name`: the debug log, then the
    // missing-window handler. find() does it for a name nobody registered.
    static void reportMissing(const QString& name);
    // Called with the name whenever find() misses; empty = only the debug log.
    static void setMissingHandler(std::function<void(const QString&)> handler);
    // Every registered name, built or not, in the order it was registered.
    static QStringList names();
    static void clear();
};

// Shows a window without waiting, in front of the program's other windows
// and active, whether it was open already or not; its window state stays.
void showInFront(QWidget* form);
// "Bring up": restore a minimised window, then show it in front.
void bringUp(QWidget* form);
// Brings up the window registered under `name`; false when there is none.
bool bringUp(const QString& name);

}  // namespace ui
