#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QWidget>
#include <gtest/gtest.h>

TEST(Dialogs, FiltersTranslateToQtForm) {
    EXPECT_EQ(ui::qtFilter(QStringLiteral("*.mdb|*.mdb")), QStringLiteral("*.mdb (*.mdb)"));
    EXPECT_EQ(ui::qtFilter(QStringLiteral("Excel表格(*.xlsx)|*.XLSX|文本文件|*.txt;*.csv")),
              QStringLiteral("Excel表格(*.xlsx) (*.XLSX);;文本文件 (*.txt *.csv)"));
}

TEST(Dialogs, PlainMessagesCarryTheApplicationTitle) {
    ScriptedDialogs script;
    ui::setApplicationTitle(QStringLiteral("进销存系统"));
    ui::showMessage(QStringLiteral("保存完毕!"));
    script.answers.push_back(ui::Answer::No);
    EXPECT_EQ(ui::ask(QStringLiteral("确定吗？")), ui::Answer::No);
    ASSERT_EQ(script.shown.size(), 2u);
    EXPECT_EQ(script.shown[0].caption, QStringLiteral("进销存系统"));
    EXPECT_EQ(script.shown[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(script.shown[1].caption, QStringLiteral("提示"));
}

TEST(FormRegistry, BringUpRestoresAMinimisedWindowAndForgetsDeletedOnes) {
    auto* form = new QWidget;
    ui::FormRegistry::add(QStringLiteral("TTestForm"), form);
    form->showMinimized();
    ASSERT_TRUE(ui::bringUp(QStringLiteral("TTestForm")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    delete form;
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TTestForm")), nullptr);
    EXPECT_FALSE(ui::bringUp(QStringLiteral("TTestForm")));
    ui::FormRegistry::remove(QStringLiteral("TTestForm"));
}

TEST(FormRegistry, AMissingWindowIsReportedWhenOpenedButNotWhenPeekedAt) {
    QStringList missing;
    ui::FormRegistry::setMissingHandler([&](const QString& name) { missing << name; });
    QWidget form;
    ui::FormRegistry::add(QStringLiteral("TThere"), &form);
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TThere")), &form);
    EXPECT_EQ(ui::FormRegistry::peek(QStringLiteral("TAbsent")), nullptr);
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TAbsent")), nullptr);
    EXPECT_FALSE(ui::bringUp(QStringLiteral("TElsewhere")));
    EXPECT_EQ(missing, QStringList({QStringLiteral("TAbsent"), QStringLiteral("TElsewhere")}));
    ui::FormRegistry::setMissingHandler({});
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TAbsent")), nullptr);
    EXPECT_EQ(missing.size(), 2);
    ui::FormRegistry::remove(QStringLiteral("TThere"));
}

namespace {
// Counts show requests, as a window that acts on each one sees them.
class CountingForm : public QWidget {
public:
    int requests = 0;
    void setVisible(bool visible) override {
        requests += visible;
        QWidget::setVisible(visible);
    }
};
}  // namespace

TEST(FormRegistry, BringingUpAMinimisedWindowAsksToShowItOnce) {
    CountingForm form;
    form.showMinimized();
    form.requests = 0;
    ui::bringUp(&form);
    EXPECT_EQ(form.requests, 1);
    EXPECT_FALSE(form.isMinimized());
}
