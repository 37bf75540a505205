#pragma once
#include <QString>
#include <QWidget>

namespace ui {

// The single instances of the program's windows, by class name. A window
// that must open one of a higher layer does so by name through here.
class FormRegistry {
public:
    static void add(const QString& name, QWidget* form);
    static void remove(const QString& name);
    static QWidget* find(const QString& name);
    template <class T>
    static T* get(const QString& name) { return qobject_cast<T*>(find(name)); }
    // Every registered name, in the order the forms were created.
    static QStringList names();
    static void clear();
};

// "Bring up": restore a minimised window, then show it without waiting.
void bringUp(QWidget* form);
// Brings up the window registered under `name`; false when there is none.
bool bringUp(const QString& name);

}  // namespace ui
