#pragma once
#include "cashier/cashier_window.h"
#include "cashier/kessup_start.h"
#include "cashier/login_form.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/mem_table.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/pty_pair.h"
#include "tests/real_display/screen_script.h"
#include "tests/real_display/x_input.h"
#include <QApplication>
#include <QSettings>
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <thread>

// A till at a counter: a fresh program folder with the data.ini the back
// office writes, the receipt printer on COM1 mapped to a pseudo-terminal the
// test reads, and a small shop: 衬衫 (barcode 6928804011111, 25) and 裤子
// (6902088110011, 12.5), 100 of each at 总仓库, the walk-in customer 0 and
// the member C1 甲. The till is started as its main starts it and logged in
// by typing, as 管理员 with the delivered password 486.
class TillCounter : public ::testing::Test {
protected:
    static inline const QString kShirtCode = QStringLiteral("6928804011111");
    static inline const QString kTrousersCode = QStringLiteral("6902088110011");
    static inline const QString kPassword = QStringLiteral("486");

    void SetUp() override {
        pf.installDefaultTemplates();
        saveCounterDataIni();
        QSettings program(pf.file(QStringLiteral("data/program.ini")), QSettings::IniFormat);
        program.setValue(QStringLiteral("Devices/COM1"), com1.slave());
        program.sync();
        pf.exec(
            QStringLiteral("INSERT INTO 商品表 (商品编号,品名,规格,单位,进价,单价,批发价,会员价) VALUES "
                           "('P1','衬衫','XL','件',10,25,20,22),('P2','裤子','加长款式','条',5,12.5,10,11)"));
        pf.exec(
            QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) VALUES "
                           "('P1','黑','M',:a,'','总仓库',100,10),('P2','蓝','30',:b,'','总仓库',100,5)"),
            {{QStringLiteral("a"), kShirtCode}, {QStringLiteral("b"), kTrousersCode}});
        pf.exec(
            QStringLiteral("INSERT INTO 客户表 (客户编号,客户名称,客户类型,客户密码,期初余额) VALUES "
                           "('0','散客','客户','',0),('C1','甲','会员','',0)"));

        startTill();
    }

    void TearDown() override { stopTill(); }

    // The till started as its main starts it: the login window shown.
    void startTill() {
        auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
        started = cashier::startKessup(app, {QStringLiteral("Kessup")}, {});
        ASSERT_TRUE(started);
        till = started->cashierWindow.get();
        tillClosed = false;
        // The run ends when the till closes; here the test goes on to look.
        QObject::disconnect(till, &cashier::Tform1::closed, &app, nullptr);
        QObject::connect(till, &cashier::Tform1::closed, [this] { tillClosed = true; });
    }

    void stopTill() {
        // Whatever a failed step left open goes without a word.
        while (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
        if (till && !tillClosed) till->closeWithoutAsking();
        started.reset();
        till = nullptr;
        ui::FormRegistry::clear();
    }

    // The login window's password typed over the remembered one, and Enter;
    // the cashier window comes with the focus in the barcode box.
    void logIn() {
        using namespace screen;
        QWidget* login = onGui([this] { return static_cast<QWidget*>(started->loginWindow.get()); });
        require(QStringLiteral("the login window active"), [login] { return QApplication::activeWindow() == login; });
        const QLineEdit* password = onGui([this] { return started->loginWindow->Edit2; });
        screen::click(password);
        require(QStringLiteral("the focus in the password box"), [password] { return password->hasFocus(); });
        xinput::key(QStringLiteral("ctrl+a"));
        xinput::scan(kPassword);
        require(QStringLiteral("the cashier window active"), [this] { return QApplication::activeWindow() == till; });
        EXPECT_TRUE(waitUntil([this] { return till->RzButtonEdit2->hasFocus(); })) << "the barcode box has no focus";
    }

    // Scans `code` and waits until the sale holds `lines` lines.
    void scanInto(const QString& code, int lines) {
        xinput::scan(code);
        screen::require(QStringLiteral("%1 lines after scanning %2").arg(lines).arg(code),
                        [this, lines] { return till->MemTableEh1->recordCount() == lines; });
    }

    // The sale's line values, as the sale list holds them.
    double lineNumber(int row, const char* field) const {
        return screen::onGui([=, this] { return till->MemTableEh1->value(row, QString::fromUtf8(field)).toDouble(); });
    }

    // A count the database gives now.
    qint64 count(const QString& sql) const {
        return screen::onGui([&]() -> qint64 {
            try {
                return db::Query::scalar(pf.connectionString(), sql).asInteger();
            } catch (const db::DbError& e) {
                ADD_FAILURE() << e.message().toStdString();
                return -1;
            }
        });
    }

    // One receipt as the printer on COM1 gets it: every byte up to the
    // blank lines after its foot text; empty when none comes.
    QByteArray nextReceipt() {
        static const QByteArray end = QByteArrayLiteral("============\r\n  \r\n  \r\n  \r\n  \r\n");
        const auto bound = std::chrono::steady_clock::now() + screen::kWait;
        while (!pending.contains(end) && std::chrono::steady_clock::now() < bound) {
            if (com1.hasBytes())
                pending += com1.read(1);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const qsizetype at = pending.indexOf(end);
        if (at < 0) return {};
        const QByteArray receipt = pending.left(at + end.size());
        pending.remove(0, receipt.size());
        return receipt;
    }

    ProgramFolder pf;
    PtyPair com1;
    QByteArray pending;  // what COM1 got past the receipts read
    std::unique_ptr<cashier::KessupStart> started;
    cashier::Tform1* till = nullptr;
    bool tillClosed = false;
};
