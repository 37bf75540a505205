// Opening the settings window: made and shown for the first time (the boxes
// filled from memory, the template folders and the backup folder listed,
// the view logged), as the operator's first click on "基础设置" does.
#include "platform/db/connection.h"
#include "platform/os/program_folder.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/settings_form.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// A program folder with the delivered database, the shipped templates and a
// year of daily backups in the backup folder.
QString programFolder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (made) return dir.path();
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
    schema.open(QIODevice::ReadOnly);
    db::Connection::createFromScript(dir.filePath(QStringLiteral("data/data.mdb")),
                                     QString::fromUtf8(schema.readAll()));
    const QDir templates(QStringLiteral(SHOP_TEMPLATES));
    for (const QString& folder : templates.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir(dir.path()).mkpath(QStringLiteral("data/") + folder);
        for (const QString& file : QDir(templates.filePath(folder)).entryList(QDir::Files))
            QFile::copy(templates.filePath(folder + '/' + file),
                        dir.filePath(QStringLiteral("data/%1/%2").arg(folder, file)));
    }
    for (int day = 0; day < 365; ++day) {
        QFile copy(dir.filePath(QStringLiteral("data/%1.mdb")
                                    .arg(QDate(2024, 1, 1).addDays(day).toString(Qt::ISODate))));
        copy.open(QIODevice::WriteOnly);
    }
    os::setProgramFolder(dir.path());
    made = true;
    return dir.path();
}

void SettingsFormFirstShow(benchmark::State& state) {
    const QString folder = programFolder();
    MainWindowOnContext form1;
    form1.ConnStr = QStringLiteral("Data Source=") + folder + QStringLiteral("/data/data.mdb");
    form1.TEMPADO.setConnectionString(form1.ConnStr);
    form1.CurUserName = QStringLiteral("管理员");
    form1.BackupPath = folder + QStringLiteral("/data/");
    shell::loadLoginSettings(form1.ConnStr, form1);
    shell::loadMainSettings(form1.ConnStr, form1);
    for (auto _ : state) {
        TSysSetForm form(form1);
        form.FormShow();
        benchmark::DoNotOptimize(form.ListView1->topLevelItemCount());
    }
}
BENCHMARK(SettingsFormFirstShow)->Unit(benchmark::kMillisecond);

}  // namespace
