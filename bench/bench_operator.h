#pragma once
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "tests/fixtures/main_window_on_context.h"

// The run's context a benchmark hands its forms (a main window, as the
// back office's is): an operator with every right on `shop`, registered for
// the object's life.
// Captions and settings a benchmark needs are set on `form1` afterwards.
struct BenchOperator {
    MainWindowOnContext form1;
    explicit BenchOperator(const QString& shop) {
        form1.ConnStr = shop;
        form1.CurUserName = QStringLiteral("压测");
        form1.CurUserRights = QString(100, u'1');
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
    }
    ~BenchOperator() { ui::FormRegistry::remove(QStringLiteral("TForm1")); }
    BenchOperator(const BenchOperator&) = delete;
    BenchOperator& operator=(const BenchOperator&) = delete;
};
