#include "finance/fixed_assets.h"
#include "finance/opening_assets_form.h"
#include "platform/db/query.h"
#include "tests/real_display/back_office_desk.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

// The back office's input through the window system: the mouse wheel over
// the settings, Ctrl+V into the opening-asset grid.
namespace {

using namespace screen;
using xinput::key;
using xinput::type;

class RealDisplayBackOfficeInput : public BackOfficeDesk {
protected:
    // The window registered as `name`, brought up as its menu entry does,
    // once it is the active window.
    QWidget* bringUp(const char* name) {
        QWidget* window = onGui([name] {
            QWidget* found = ui::FormRegistry::find(QString::fromLatin1(name));
            ui::bringUp(found);
            return found;
        });
        require(QStringLiteral("%1 active").arg(QString::fromLatin1(name)),
                [window] { return QApplication::activeWindow() == window; });
        return window;
    }
    qint64 assets(const char* where = "1=1") {
        return onGui([this, where] {
            return db::Query::scalar(pf.connectionString(),
                                     QStringLiteral("select count(*) from 固定资产表 where ") + QString::fromUtf8(where))
                .asInteger();
        });
    }
};

// Turned over a setting's list box that the person is not working in, the
// wheel changes nothing; once the box has the focus it takes the wheel.
TEST_F(RealDisplayBackOfficeInput, TheWheelChangesAListBoxOnlyWithTheFocus) {
    runScript([this] {
        logIn();
        QWidget* settings = bringUp("TSysSetForm");
        auto* formula = onGui([settings] { return settings->findChild<QComboBox*>(QStringLiteral("FlatComboBox19")); });
        ASSERT_NE(formula, nullptr);
        // The tab of its page, clicked.
        screen::click(onGui([settings, formula] {
            auto* pages = settings->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            int page = 0;
            while (!pages->widget(page)->isAncestorOf(formula)) ++page;
            return pages->tabBar()->mapToGlobal(pages->tabBar()->tabRect(page).center());
        }));
        require(QStringLiteral("批发价公式 shown"), [formula] { return seenOnScreen(formula); });
        const QString before = onGui([formula] { return formula->currentText(); });

        xinput::wheel(centreOf(formula), 3);
        settle();
        EXPECT_EQ(onGui([formula] { return formula->currentText(); }), before);
        EXPECT_FALSE(onGui([formula] { return formula->hasFocus(); })) << "the wheel gave it the focus";

        clickInto(onGui([formula] { return static_cast<QWidget*>(formula->lineEdit()); }));
        xinput::wheel(centreOf(formula), 1);
        EXPECT_TRUE(waitUntil([formula, before] { return formula->currentText() != before; }))
            << "the focused list box took no wheel";
        keepScreenshot();
    });
}

// Ctrl+V pastes spreadsheet rows as 粘贴数据 does, on a selected cell and in
// an open cell editor alike; the blank row 新增 added before is no asset.
TEST_F(RealDisplayBackOfficeInput, CtrlVPastesRowsIntoTheOpeningAssetGrid) {
    runScript([this] {
        logIn();
        auto* opening = static_cast<TQCGuDing*>(bringUp("TQCGuDing"));
        screen::click(onGui([opening] { return static_cast<QWidget*>(opening->FlatButton4); }));
        require(QStringLiteral("a new row, the grid focused"), [opening] {
            const QWidget* focus = QApplication::focusWidget();
            return opening->Rows->rowCount() == 1 && focus &&
                   (focus == opening->DBGrideh1 || opening->DBGrideh1->isAncestorOf(focus));
        });
        onGui([] { QGuiApplication::clipboard()->setText(QStringLiteral("P1\t电脑\r\nP2\t打印机\r\n")); });
        key(QStringLiteral("ctrl+v"));
        // Each paste first backs the database up; on a server that is a dump.
        waitWhileBusy();
        require(QStringLiteral("two assets pasted"), [this] { return assets() == 2; });
        EXPECT_EQ(assets("资产名称 is null or 资产名称=''"), 0);
        EXPECT_EQ(onGui([opening] { return opening->Rows->rowCount(); }), 2);

        // In the open editor of P2's 资产规格: what was typed is kept, the
        // rows are pasted after the last.
        screen::click(onGui([opening] {
            const QModelIndex modelCell =
                opening->Rows->index(1, int(finance::assetPasteLayout().indexOf(QStringLiteral("资产规格"))));
            opening->DBGrideh1->scrollTo(modelCell);
            return opening->DBGrideh1->viewport()->mapToGlobal(opening->DBGrideh1->visualRect(modelCell).center());
        }));
        key(QStringLiteral("F2"));
        require(QStringLiteral("the cell open"), [opening] {
            const QWidget* focus = QApplication::focusWidget();
            return focus && focus != opening->DBGrideh1 && opening->DBGrideh1->isAncestorOf(focus);
        });
        type(QStringLiteral("old"));
        onGui([] { QGuiApplication::clipboard()->setText(QStringLiteral("P3\t扫描枪\r\n")); });
        key(QStringLiteral("ctrl+v"));
        waitWhileBusy();
        require(QStringLiteral("the third asset pasted"), [this] { return assets() == 3; });
        EXPECT_EQ(assets("资产编号='P2' and 资产规格='old'"), 1);
        EXPECT_EQ(assets("资产编号='P3' and 资产名称='扫描枪'"), 1);
        keepScreenshot();
    });
}

}  // namespace
