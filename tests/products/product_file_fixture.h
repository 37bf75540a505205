#pragma once
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "products/product_file_form.h"
#include "shell/main_window.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QCoreApplication>
#include <QLabel>
#include <QVariantMap>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include "tests/fixtures/main_window_on_context.h"

// Stands in for a window the product file only brings up.
class WindowDouble : public QWidget {
public:
    explicit WindowDouble(const QString& name) { ui::FormRegistry::add(name, this); }
};

// A program folder with the main window logged in as an operator with every
// right, and a fresh product file.
class JiaGeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserRights = QString(100, u'1');
        form = std::make_unique<TJiaGeForm>(form1);
    }

    QString conn() const { return pf.connectionString(); }
    // Shows the product file and lets it fill itself, as it does at once
    // after it appears.
    void showFile() {
        form->show();
        QCoreApplication::processEvents();
    }

    void product(const QString& code, const QString& name = {}, double price = 0,
                 const QString& category = {}) {
        pf.exec(QStringLiteral("insert into 商品表(商品编号,品名,单价,进价,商品类别) "
                               "values (:c,:n,:p,:cost,:k)"),
                {{QStringLiteral("c"), code},
                 {QStringLiteral("n"), name},
                 {QStringLiteral("p"), price},
                 {QStringLiteral("cost"), price / 2},
                 {QStringLiteral("k"), category}});
    }
    void sku(const QString& code, const QString& barcode) {
        pf.exec(QStringLiteral("insert into 颜色尺码表(商品编号,条码) values (:c,:b)"),
                {{QStringLiteral("c"), code}, {QStringLiteral("b"), barcode}});
    }
    void refuse(int position) { form1.CurUserRights[position - 1] = u'0'; }

    QString scalar(const QString& sql) const { return db::Query::scalar(conn(), sql).asString(); }
    QStringList column(const QString& sql) const {
        db::Query q(conn());
        q.setSql(sql);
        q.open();
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r) out << q.row(r).at(0).toString();
        return out;
    }
    QStringList listed() const { return form->listedProductCodes(); }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TJiaGeForm> form;
};
