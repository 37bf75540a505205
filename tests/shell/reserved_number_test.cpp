#include "platform/db/query.h"
#include "shell/app_context.h"
#include "shell/reserved_number.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/utf8.h"
#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

using DateLeft = shell::ReservedNumber::DateLeft;

class ReservedNumberTest : public ::testing::Test {
protected:
    ReservedNumberTest() {
        context.ConnStr = pf.connectionString();
        context.CurUserName = u("甲");
        context.CurUserEmpNo = u("01");
        context.DanhaoDigits = u("6");
        context.DanhaoWithDate = true;  // a number shows the date it was drawn for
    }
    // A document window's number and date boxes, the date 2024-03-05.
    void open(DateLeft dateLeft) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        box = new QLineEdit(window.get());
        date = new QDateEdit(QDate(2024, 3, 5), window.get());
        layout->addWidget(box);
        layout->addWidget(date);
        number = new shell::ReservedNumber(context, box, date, {u("采购明细表"), u("运费")}, dateLeft);
    }
    static void leave(QWidget* w) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w, &out);
    }
    QStringList reservations() const {
        return db::Query::firstColumn(pf.connectionString(),
                                      u("select 单号 from 采购明细表 where 运费 is null order by 编号"));
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    shell::AppContext context;
    std::unique_ptr<QWidget> window;
    QLineEdit* box = nullptr;
    QDateEdit* date = nullptr;
    shell::ReservedNumber* number = nullptr;
};

// A number carries its date: where the window follows its date, leaving the
// date box draws for the new one, but only while the window is shown.
TEST_F(ReservedNumberTest, LeavingTheDateBoxDrawsForTheNewDateWhereTheWindowFollowsIt) {
    const struct {
        DateLeft dateLeft;
        bool shown;
        const char* number;
    } cases[] = {
        {DateLeft::Redraws, true, "JH01240306000001"},
        {DateLeft::Redraws, false, "JH01240305000001"},
        {DateLeft::KeepsNumber, true, "JH01240305000001"},
    };
    for (const auto& c : cases) {
        pf.exec(u("delete from 采购明细表"));
        open(c.dateLeft);
        window->setVisible(c.shown);
        number->reserve();
        date->setDate(QDate(2024, 3, 6));
        leave(date);
        EXPECT_EQ(box->text(), u(c.number)) << c.shown;
        EXPECT_EQ(reservations(), QStringList{u(c.number)}) << "one reservation at a time";
    }
}

// Only what the operator typed is reserved when he leaves the box, and a
// refusal is said once.
TEST_F(ReservedNumberTest, ATypedNumberIsReservedWhenTheBoxIsLeft) {
    pf.exec(u("insert into 采购明细表(单号,日期,操作员,运费) values('JH-SAVED','2024-03-01','丙',0)"));
    open(DateLeft::Redraws);
    window->show();
    number->reserve();
    const QString drawn = box->text();

    box->setText(u("JH-SAVED"));  // set by the window, not typed
    leave(box);
    EXPECT_EQ(reservations(), QStringList{drawn});
    EXPECT_TRUE(script.texts().isEmpty());

    box->clear();
    QTest::keyClicks(box, u("JH-MINE"));
    leave(box);
    EXPECT_EQ(reservations(), QStringList{u("JH-MINE")});

    box->clear();
    QTest::keyClicks(box, u("JH-SAVED"));
    leave(box);
    leave(box);
    EXPECT_EQ(script.texts(), QStringList{u("单号“JH-SAVED”已存在，请输入其它单号。")});
    EXPECT_EQ(reservations(), QStringList{u("JH-MINE")}) << "the previous reservation stays";

    number->release();
    EXPECT_TRUE(reservations().isEmpty());
}

}  // namespace
