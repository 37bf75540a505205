// Time from the back office's start to its login window on the delivered
// database: the main window and the login window created, the database
// opened and probed, the operators listed and the login-time settings read.
#include "platform/db/connection.h"
#include "platform/os/program_folder.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void StartToLoginWindow(benchmark::State& state) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
    schema.open(QIODevice::ReadOnly);
    db::Connection::createFromScript(dir.filePath(QStringLiteral("data/data.mdb")),
                                     QString::fromUtf8(schema.readAll()));
    os::setProgramFolder(dir.path(), dir.filePath(QStringLiteral("Ostrand")));
    for (auto _ : state) {
        db::Connection::closeAll();  // every start opens the file anew
        TForm1 form1;
        TLoginForm login(&form1);
        if (!login.FormCreate()) state.SkipWithError("start-up refused");
        login.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(login.ComboBox1->count());
    }
    db::Connection::closeAll();
}
BENCHMARK(StartToLoginWindow)->Unit(benchmark::kMillisecond);
