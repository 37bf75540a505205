#pragma once
#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

// The single instances of the program's windows, by class name. A window
// that must open one of a higher layer does so by name through here.
class FormRegistry {
public:
    static void add(const QString& name, QWidget* form);
    static void remove(const QString& name);
    // The window to open or hand something over to. A name nobody registered
    // is a window the program does not have yet: the missing-window handler
    // tells the person, and the result is null.
    static QWidget* find(const QString& name);
    // The window if it is there, without a word when it is not: for windows
    // that may lawfully be absent (hidden, closed or checked in passing).
    static QWidget* peek(const QString& name);
    template <class T>
    static T* get(const QString& name) { return qobject_cast<T*>(find(name)); }
    // Called with the name whenever find() misses; empty = only the debug log.
    static void setMissingHandler(std::function<void(const QString&)> handler);
    // Every registered name, in the order the forms were created.
    static QStringList names();
    static void clear();
};

// "Bring up": restore a minimised window, then show it without waiting.
void bringUp(QWidget* form);
// Brings up the window registered under `name`; false when there is none.
bool bringUp(const QString& name);

}  // namespace ui
