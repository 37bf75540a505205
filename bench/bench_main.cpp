// The main() of the benchmarks: a QApplication (offscreen unless told
// otherwise), so benchmarks can build windows and grids as the programs do.
#include "platform/os/process_setup.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Nobody answers a dialog during a benchmark: the first one stops the run
// with its text instead of waiting for ever.
class NoDialogs final : public ui::Dialogs {
    [[noreturn]] static void stop(const QString& what) {
        std::fprintf(stderr, "benchmark stopped by a dialog: %s\n", qPrintable(what));
        std::exit(2);
    }

public:
    ui::Answer message(const QString& caption, const QString& text, ui::Buttons, ui::Icon) override {
        stop(caption + QStringLiteral(": ") + text);
    }
    QString openFile(const QString& caption, const QString&, const QString&) override { stop(caption); }
    QString saveFile(const QString& caption, const QString&, const QString&, const QString&, int*) override {
        stop(caption);
    }
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString&) override {
        stop(caption + QStringLiteral(": ") + prompt);
    }
};

}  // namespace

int main(int argc, char** argv) {
    os::keepFreedMemory();  // as every program's main does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NoDialogs noDialogs;
    ui::Dialogs::install(&noDialogs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
