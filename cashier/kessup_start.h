#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QApplication;
namespace os {
class SingleInstance;
}
namespace shell {
class PoleDisplays;
}

namespace cashier {

class Tform1;
class TLoginForm;

// What the till's start built, kept while it runs: its lock, the pole
// displays (their trouble told in a message box), the cashier window (hidden
// until the login) and the login window.
struct KessupStart {
    KessupStart();
    ~KessupStart();
    std::unique_ptr<os::SingleInstance> instance;
    std::unique_ptr<shell::PoleDisplays> poleDisplays;
    std::unique_ptr<Tform1> cashierWindow;
    std::unique_ptr<TLoginForm> loginWindow;
};

// The till's start up to its login: one instance per user, the cashier
// window created hidden, the till's other windows registered, the login
// window shown with the database opened; then "doit <name>" in `arguments`
// logs the handed-over operator in with `handedOverPassword`. Null when the
// program ends at once.
std::unique_ptr<KessupStart> startKessup(QApplication& app, const QStringList& arguments,
                                         const QString& handedOverPassword);

// The till's main block; returns the exit code. The password the back office
// hands over is taken from the environment at once.
int runKessup(QApplication& app);

}  // namespace cashier
