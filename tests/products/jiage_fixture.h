#pragma once
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "products/jiage_form.h"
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

// Stands in for the product window: records the rows it is filled from.
class ProductWindowDouble : public QWidget {
    Q_OBJECT
public:
    ProductWindowDouble() { ui::FormRegistry::add(QStringLiteral("TJiaGe_Edit"), this); }
    Q_INVOKABLE void fillFromProductRow(const QVariantMap& row) {
        shownWhenFilled.push_back(isVisible());
        rows.push_back(row);
    }
    std::vector<QVariantMap> rows;
    std::vector<bool> shownWhenFilled;
};

// Stands in for the date-range report dialog and the chart window: keeps
// the properties set on it (as dynamic properties) and counts generations.
class ReportWindowDouble : public QWidget {
    Q_OBJECT
public:
    explicit ReportWindowDouble(const QString& name) {
        auto* title = new QLabel(this);
        title->setObjectName(QStringLiteral("TitleText"));
        ui::FormRegistry::add(name, this);
    }
    Q_INVOKABLE void FlatButton5Click() { ++generated; }
    QString title() const { return findChild<QLabel*>(QStringLiteral("TitleText"))->text(); }
    int generated = 0;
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
