/*
 * Clicks the print button of ten list windows in turn while no printer is available, and compares
 * the messages. The windows come from the form registry, registered against one main window
 * context on a small shop database, and their messages all land in the one script.
 */
#include "inventory/stock_view_form.h"
#include "ostrand/ostrand_forms.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/printers.h"
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QAbstractButton>
#include <gtest/gtest.h>

namespace {

// 打印 in a list window prints its grid on the default printer; without
// one it says so, as the saved documents do, instead of doing nothing.
TEST(ListPrint, EveryListSaysWhenThereIsNoPrinter) {
    ProgramFolder pf;
    pf.exec(QStringLiteral("INSERT INTO 商品表(商品编号,品名,单位,进价,单价) VALUES ('P1','衬衫','件',10,25)"));
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) VALUES "
                           "('P1','黑','M','6901','','总仓',3,10)"));
    ScriptedDialogs script;
    MainWindowOnContext form1;
    form1.ConnStr = pf.connectionString();
    form1.CurUserName = QStringLiteral("管理员");
    form1.CurUserRights = QString(100, u'1');
    ostrand::registerSubsystemForms(form1);
    // Declared before the loop and alive until the test ends, so each click below runs without a
    // printer.
    const ui::NoPrinters none;
    const char* const lists[] = {"TJinHuoManger", "TSales_Manger",  "TJiaGeForm",     "TKeHuForm",
                                 "TGudingForm",   "TPandianManger", "TDiaoboManger", "TCaiZhuangMange",
                                 "TShouZhiManger", "TKuCunForm"};
    for (const char* name : lists) {
        SCOPED_TRACE(name);
        QWidget* list = ui::FormRegistry::find(QString::fromLatin1(name));
        ASSERT_NE(list, nullptr);
        list->show();
        if (auto* stock = qobject_cast<TKuCunForm*>(list)) stock->showStock({});
        auto* print = list->findChild<QAbstractButton*>(QStringLiteral("ToolButton7"));
        ASSERT_NE(print, nullptr);
        // Emptied for each window because the whole list is compared: a message left from the
        // window before, or a second one from this click, would fail it.
        script.shown.clear();
        print->click();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("没有找到默认打印机，无法打印。")});
        list->close();
    }
    // The forms were registered with form1, so they are dropped while it still exists.
    ui::FormRegistry::clear();
}

}  // namespace
