#pragma once
#include "ostrand/ostrand_forms.h"
#include "platform/ui/form_registry.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "tests/fixtures/program_folder.h"
#include "tests/real_display/screen_script.h"
#include "tests/real_display/x_input.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

// The back office on a fresh program folder with a product 衬衫 (barcode
// 6928804011111, 25; 100 at 总仓库) and the customer C1 Zhang, started as
// its main starts it and logged in by typing, as 管理员 with the delivered
// password 486.
class BackOfficeDesk : public ::testing::Test {
protected:
    static inline const QString kShirtCode = QStringLiteral("6928804011111");
    static inline const QString kPassword = QStringLiteral("486");

    void SetUp() override {
        pf.installDefaultTemplates();
        pf.exec(
            QStringLiteral("INSERT INTO 商品表 (商品编号,品名,规格,单位,进价,单价,批发价,会员价) VALUES "
                           "('P1','衬衫','XL','件',10,25,20,22)"));
        pf.exec(
            QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) VALUES "
                           "('P1','黑','M',:a,'','总仓库',100,10)"),
            {{QStringLiteral("a"), kShirtCode}});
        pf.exec(
            QStringLiteral("INSERT INTO 客户表 (客户编号,客户名称,客户类型,客户密码,期初余额) VALUES "
                           "('C1','Zhang','客户','',0)"));
        startBackOffice();
    }
    void TearDown() override { stopBackOffice(); }

    void startBackOffice() {
        auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
        started = shell::startOstrand(app, ostrand::registerSubsystemForms);
        ASSERT_TRUE(started);
    }
    void stopBackOffice() {
        while (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
        started.reset();
        ui::FormRegistry::clear();
    }

    void logIn() {
        using namespace screen;
        QWidget* login = onGui([this] { return static_cast<QWidget*>(started->loginWindow.get()); });
        require(QStringLiteral("the login window active"), [login] { return QApplication::activeWindow() == login; });
        const QWidget* password = onGui([this] { return static_cast<QWidget*>(started->loginWindow->Edit2); });
        screen::click(password);
        require(QStringLiteral("the focus in the password box"), [password] { return password->hasFocus(); });
        xinput::key(QStringLiteral("ctrl+a"));
        xinput::scan(kPassword);
        QWidget* main = mainWindow();
        require(QStringLiteral("the main window active"), [main] { return QApplication::activeWindow() == main; });
        // The start's tasks (the day's backup among them) run a moment after
        // the main window shows; what the test opens comes after them.
        require(QStringLiteral("the start's tasks begun"), [this] { return !started->mainWindow->Timer1->isActive(); });
        if (!waitWhileBusy()) {
            ADD_FAILURE() << "the start's tasks never ended\n" << whatIsShown().toStdString();
            throw Stop{};
        }
    }

    QWidget* mainWindow() const {
        return screen::onGui([this] { return static_cast<QWidget*>(started->mainWindow.get()); });
    }

    ProgramFolder pf;
    std::unique_ptr<shell::OstrandStart> started;
};
