#include "platform/ui/column_fit.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/printers.h"
#include "cashier/customer_add_form.h"
#include "inventory/stock_view_form.h"
#include "products/bulk_product_form.h"
#include "purchasing/purchase_document_form.h"
#include "shell/app_context.h"
#include "tests/real_display/back_office_desk.h"
#include "tests/real_display/till_counter.h"
#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolButton>
#include <QWindow>
#include <chrono>
#include <map>
#include <optional>
#include <thread>

// Every window of the back office and the till, opened from its menu, tile,
// button or key on a 1366×768 screen under a window manager, and the
// messages some of them give: each lies wholly on the screen, its title
// whole in its title bar, and its grids show their texts (dates, times,
// numbers, codes, short names) and their footers whole. The main window's group lists show all
// their tiles, each of which opens its page.
namespace {

using namespace screen;
using xinput::key;

// The busy window is no window a command opens: it goes by itself once the
// work is over (on a server a list's reading may take long enough to show
// it), refuses to be closed, and is deleted as it goes.
bool framedKind(const QWidget* w) {
    return w->isWindow() && !w->windowFlags().testFlag(Qt::FramelessWindowHint) &&
           w->objectName() != QLatin1String("BusyProgress") &&
           (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
}

// The program's windows on the screen, dialogs and messages included.
QWidgetList shownWindows() {
    return onGui([] {
        QWidgetList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && framedKind(w)) shown << w;
        return shown;
    });
}

// The window manager has put `window` on the screen in its frame.
bool onScreenInFrame(const QWidget* window) {
    return window->windowHandle() && window->windowHandle()->isExposed() &&
           window->windowHandle()->frameMargins().top() > 0;
}

std::string describe(const QWidget* w) {
    return onGui([w] {
        const QRect f = w->windowHandle() ? w->windowHandle()->frameGeometry() : w->frameGeometry();
        // The smallest width the program set tells whether it made room
        // for the title at all, or the window was framed narrower after.
        return QStringLiteral("%1 \"%2\" at %3,%4 %5×%6 (its smallest width %7)")
            .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle())
            .arg(f.x())
            .arg(f.y())
            .arg(f.width())
            .arg(f.height())
            .arg(w->minimumWidth())
            .toStdString();
    });
}

// What the footer of `grid` shows under `column`; empty without a footer.
QString footerText(const QTableView* grid, int column) {
    if (const auto* edit = qobject_cast<const ui::EditGrid*>(grid)) return edit->footerText(column);
    if (const auto* list = qobject_cast<const ui::GridModel*>(grid->model())) return list->footerText(column);
    return {};
}

// The cells on the first screen of `window`'s grids whose text the column
// is too narrow for (a date, a time, a number, a code, a short name: any
// text up to the width of ui::kWidestUncut digits), and the footers it is
// too narrow for, whatever they say, as "title: text".
QStringList cutCells(const QWidget* window) {
    return onGui([window] {
        QStringList cut;
        for (QTableView* grid : window->findChildren<QTableView*>()) {
            if (!grid->isVisible() || !grid->model()) continue;
            // A table paints its cells in its own font (the till's is
            // larger than the program's).
            QStyleOptionViewItem option;
            option.initFrom(grid->viewport());
            option.font = grid->font();
            option.widget = grid;
            const int widest = grid->fontMetrics().horizontalAdvance(QString(ui::kWidestUncut, u'0'));
            const QAbstractItemModel* model = grid->model();
            for (int r = 0; r < std::min(model->rowCount(), 20); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QModelIndex cell = model->index(r, c);
                    const QString text = cell.data().toString();
                    if (grid->isColumnHidden(c) || grid->fontMetrics().horizontalAdvance(text) > widest) continue;
                    // The cell is painted inside the grid line drawn in its column.
                    const int painted = grid->columnWidth(c) - (grid->showGrid() ? 1 : 0);
                    if (grid->itemDelegateForIndex(cell)->sizeHint(option, cell).width() > painted)
                        cut << model->headerData(c, Qt::Horizontal).toString() + QStringLiteral(": ") + text;
                }
            // The footer writes a cell's text 4 px in from either side of
            // the column.
            const auto* footer = grid->findChild<QWidget*>(QStringLiteral("footer"), Qt::FindDirectChildrenOnly);
            if (!footer || !footer->isVisible()) continue;
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString text = footerText(grid, c);
                if (grid->isColumnHidden(c) || text.isEmpty()) continue;
                if (footer->fontMetrics().horizontalAdvance(text) > grid->columnWidth(c) - 8)
                    cut << model->headerData(c, Qt::Horizontal).toString() + QStringLiteral(" footer: ") + text;
            }
        }
        return cut;
    });
}

// The window manager (openbox, its default theme) writes a title in its
// title font, 8-point bold sans, between the window's icon and its
// buttons, and cuts with "…" what does not fit. Measured on this display
// with test windows of Latin, Chinese and mixed titles, plain windows and
// dialogs of a fixed size alike, a title reads whole only in a frame at
// least 110 to 114 px wider than the title in that font: the widest of
// them is the margin.
constexpr int kTitleBarMargin = 114;

bool titleWhole(const QWidget* window) {
    return onGui([window] {
        const QFontMetrics font(QFont(QStringLiteral("Sans"), 8, QFont::Bold));
        return window->windowHandle()->frameGeometry().width() >=
               font.horizontalAdvance(window->windowTitle()) + kTitleBarMargin;
    });
}

// What a window or message that `open` brings to the screen shows: each
// lies wholly on the screen, its title whole on its title bar as the
// window gives it; messages are answered with Enter.
class WindowCheck {
public:
    explicit WindowCheck(QString entry) : entry_(std::move(entry)) {}

    // The windows `open` brought, each checked, the messages answered.
    QWidgetList open(const std::function<void()>& command) {
        const QWidgetList before = shownWindows();
        command();
        QWidgetList opened;
        for (int round = 0; round < 8; ++round) {
            // After a message, what else comes comes at once.
            const bool came = waitUntil([&] {
                opened.clear();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && framedKind(w) && !before.contains(w)) opened << w;
                const QWidget* modal = QApplication::activeModalWidget();
                if (modal && !before.contains(modal)) return onScreenInFrame(modal);
                return !opened.isEmpty() && std::all_of(opened.begin(), opened.end(), onScreenInFrame);
            }, round == 0 ? kWait : kWait / 10);
            if (!came) break;
            auto* message = onGui([&before]() -> QMessageBox* {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && !before.contains(box) ? box : nullptr;
            });
            if (!message) break;
            check(message);
            answer(message);
            ++messages_;
        }
        opened = onGui([&before] {
            QWidgetList still;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && framedKind(w) && !before.contains(w)) still << w;
            return still;
        });
        for (QWidget* w : opened) check(w);
        return opened;
    }

    // The messages `open` answered.
    int messages() const { return messages_; }

    // Checks a window on the screen now.
    void check(QWidget* window) {
        EXPECT_TRUE(waitUntil([window] { return onScreenInFrame(window); })) << at() << describe(window);
        // A window the program moves onto the screen as it appears is given
        // the moment that takes.
        EXPECT_TRUE(waitUntil([window] { return wholeOnScreen(window); }))
            << at() << describe(window) << " lies off the screen";
        const QString title = onGui([window] { return window->windowTitle(); });
        const auto id = onGui([window] { return static_cast<unsigned long>(window->winId()); });
        EXPECT_TRUE(waitUntil([id, &title] { return xinput::windowName(id) == title; }))
            << at() << describe(window) << " is named \"" << xinput::windowName(id).toStdString() << "\"";
        // The window manager applies the width that makes room for the
        // title as it maps the window, a moment after it is shown.
        EXPECT_TRUE(waitUntil([window] { return titleWhole(window); })) << at() << describe(window) << " cuts its title";
        const QStringList cut = cutCells(window);
        EXPECT_TRUE(cut.isEmpty()) << at() << describe(window) << " cuts " << cut.join(QStringLiteral(", ")).toStdString();
    }

    // Closes what `open` brought, as the person would; a question on the way
    // is answered with Escape.
    void close(const QWidgetList& windows) {
        for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
            const QPointer<QWidget> window = *w;
            onGui([window] {
                if (!window || !window->isVisible()) return;
                if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                else
                    QMetaObject::invokeMethod(window.data(), &QWidget::close, Qt::QueuedConnection);
            });
            for (int round = 0; round < 4; ++round) {
                if (waitUntil([window] { return !window || !window->isVisible(); }, kWait / 4)) break;
                if (auto* box = onGui([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); })) {
                    check(box);
                    answer(box, QStringLiteral("Escape"));
                }
            }
            if (onGui([window] { return window && window->isVisible(); })) {
                ADD_FAILURE() << at() << describe(window) << " does not close";
                onGui([window] { window->hide(); });
            }
        }
    }

private:
    std::string at() const { return entry_.toStdString() + ": "; }

    void answer(QWidget* box, const QString& key = QStringLiteral("Return")) {
        const QPointer<QWidget> asked = box;
        onGui([box] { box->activateWindow(); });
        waitUntil([box] { return QApplication::activeWindow() == box; });
        xinput::key(key);
        if (!waitUntil([asked] { return asked.isNull() || !asked->isVisible(); }))
            onGui([asked] {
                if (auto* b = qobject_cast<QMessageBox*>(asked.data())) b->reject();
            });
    }

    QString entry_;
    int messages_ = 0;
};

// The back office on a shop with a saved sale, a transfer, a cashier's
// shift record and a cash account, so that the lists and reports opened
// show rows.
class RealDisplayWindows : public BackOfficeDesk {
protected:
    void SetUp() override {
        pf.exec(QStringLiteral(
            "INSERT INTO 销售记录表 (单号,日期,时间,操作员,客户编号,客户名称,仓库,收款账户,价格类型,运费,优惠金额,"
            "已付金额,客户支付,已清款,有效) VALUES "
            "('XS1',date('now','localtime'),datetime('now','localtime'),'管理员','C1','Zhang','总仓库','现金','单价',0,0,0,"
            "0,0,-1)"));
        pf.exec(
            QStringLiteral("INSERT INTO 销售记录明细表 (单号,商品编号,品名,单位,颜色,尺码,条码,批次,发货仓库,数量,单价,"
                           "实价,进价,客户编号,客户名,有效,时间,短日期) VALUES "
                           "('XS1','P1','衬衫','件','黑','M',:a,'','总仓库',1,25,25,10,'C1','Zhang',-1,"
                           "datetime('now','localtime'),date('now','localtime'))"),
            {{QStringLiteral("a"), kShirtCode}});
        pf.exec(QStringLiteral("INSERT INTO 调拨明细表 (单号,商品编号,品名,颜色,尺码,条码,批次,来源仓库,目标仓库,调拨数,"
                               "进价,有效,日期) VALUES ('DB0100000000001','P1','衬衫','黑','M',:a,'','总仓库','分仓',1,"
                               "10,-1,date('now','localtime'))"),
                {{QStringLiteral("a"), kShirtCode}});
        pf.exec(QStringLiteral("INSERT INTO 结算表 (时间,结算员,起时,止时,收费次数,总额) VALUES "
                               "(datetime('now','localtime'),'管理员',datetime('now','localtime','-8 hours'),"
                               "datetime('now','localtime'),1,25)"));
        BackOfficeDesk::SetUp();
    }

    TForm1* main() const { return started->mainWindow.get(); }

    std::optional<ui::NoPrinters> noPrinters;  // set on the program's thread

    template <class W = QWidget>
    W* mainChild(const QString& name) const {
        return onGui([this, name] { return main()->findChild<W*>(name); });
    }

    // Opens with `command`, checks, and closes again; the frames of the
    // windows it opened, by class name.
    std::map<QString, QRect> openCheckClose(const QString& entry, const std::function<void()>& command) {
        WindowCheck check(entry);
        const QWidgetList opened = check.open(command);
        EXPECT_TRUE(!opened.isEmpty() || check.messages() > 0)
            << entry.toStdString() << " opened nothing: " << whatIsShown().toStdString();
        std::map<QString, QRect> frames;
        for (QWidget* w : opened)
            frames[QString::fromLatin1(w->metaObject()->className())] = frameOnScreen(w);
        check.close(opened);
        return frames;
    }

    // Opens a window with `command`, then in it and in each window the
    // last step opened the control named next: a button is clicked, a grid's
    // first row double-clicked. Each window on the way is checked; all are
    // closed again at the end.
    void openWithin(const QString& entry, const std::function<void()>& command, const QStringList& controls) {
        std::vector<std::pair<WindowCheck, QWidgetList>> steps;
        steps.emplace_back(WindowCheck(entry), QWidgetList());
        steps.back().second = steps.back().first.open(command);
        for (const QString& name : controls) {
            // A person's next click comes once the click that opened the
            // window no longer counts as the first of a double click, whose
            // second click the program keeps from the new window.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(onGui([] { return QApplication::doubleClickInterval(); })));
            QWidget* control = onGui([&steps, &name]() -> QWidget* {
                for (QWidget* w : steps.back().second)
                    if (QWidget* found = w->findChild<QWidget*>(name); found && found->isVisible()) return found;
                return nullptr;
            });
            if (!control) {
                ADD_FAILURE() << entry.toStdString() << ": no " << name.toStdString() << " in "
                              << whatIsShown().toStdString() << "\nscreen: " << keepScreenshot().toStdString();
                break;
            }
            const QString step = entry + QStringLiteral(" → ") + name;
            steps.emplace_back(WindowCheck(step), QWidgetList());
            steps.back().second = steps.back().first.open([control] {
                if (auto* grid = qobject_cast<QAbstractItemView*>(control))
                    xinput::doubleClick(onGui([grid] {
                        return grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(0, 0)).center());
                    }));
                else
                    screen::click(control);
            });
            if (steps.back().second.isEmpty()) steps.pop_back();  // the step changed the window it is in
        }
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) step->first.close(step->second);
    }

    // Opens a window with `command`, does `work` in it (a line entered) and
    // checks it again as it then stands; closes it at the end.
    void openWorkCheck(const QString& entry, const std::function<void()>& command,
                       const std::function<void(QWidget*)>& work) {
        WindowCheck check(entry);
        const QWidgetList opened = check.open(command);
        if (opened.isEmpty()) {
            ADD_FAILURE() << entry.toStdString() << " opened nothing: " << whatIsShown().toStdString();
            return;
        }
        work(opened.front());
        check.check(opened.front());
        check.close(opened);
    }

    void clickListItem(QListWidget* list, int row) {
        screen::click(onGui([list, row] {
            QListWidgetItem* item = list->item(row);
            list->scrollToItem(item);
            return list->viewport()->mapToGlobal(list->visualItemRect(item).center());
        }));
    }

    // The tiles of the group's list that do not lie whole in the list.
    static QStringList tilesNotShown(const QListWidget* list) {
        return onGui([list] {
            QStringList hidden;
            for (int i = 0; i < list->count(); ++i)
                if (!list->viewport()->rect().contains(list->visualItemRect(list->item(i))))
                    hidden << list->item(i)->text();
            return hidden;
        });
    }

    // The quick buttons of a panel that stand partly outside it or on
    // another one.
    static QStringList misplacedButtons(const QWidget* panel) {
        return onGui([panel] {
            QStringList misplaced;
            const QList<QToolButton*> buttons = panel->findChildren<QToolButton*>();
            for (const QToolButton* b : buttons) {
                if (!panel->rect().contains(b->geometry())) misplaced << b->text() + QStringLiteral(" outside");
                for (const QToolButton* other : buttons)
                    if (b < other && b->geometry().intersects(other->geometry()))
                        misplaced << b->text() + QStringLiteral(" on ") + other->text();
            }
            return misplaced;
        });
    }
};

// The main menu's commands that end the program, start another one, open
// something outside it or change the database wholesale: not opened here.
// (The update checker is no program of this system: its command only
// says so.)
const QStringList kNotOpened = {QStringLiteral("N237"), QStringLiteral("N70"),  QStringLiteral("MoveToServer"),
                                QStringLiteral("N36"),  QStringLiteral("N254"),
                                QStringLiteral("N242"), QStringLiteral("N248"), QStringLiteral("N41"),
                                QStringLiteral("N247"), QStringLiteral("N255"), QStringLiteral("N26"),
                                QStringLiteral("N184")};

QList<QAction*> menuCommands(const QMenuBar* bar) {
    QList<QAction*> commands;
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator() && !kNotOpened.contains(a->objectName()))
                commands << a;
        }
    };
    for (QAction* top : bar->actions())
        if (top->menu()) walk(top->menu());
    return commands;
}

TEST_F(RealDisplayWindows, EveryBackOfficeWindowOpensWhollyOnTheScreen) {
    runScript([this] {
        logIn();
        EXPECT_TRUE(wholeOnScreen(mainWindow())) << describe(mainWindow());
        std::map<QString, QRect> partnerFrames;

        // Each group: its tiles all shown, each opening its page; its quick
        // buttons apart; then the quick list's entries.
        const char* const groupButtons[] = {"FlatButton1", "FlatButton3", "FlatButton2", "FlatButton5", "FlatButton4"};
        const char* const lists[] = {"JinhuoList1", "SalesList1", "KucunList1", "CaiwuList1", "Qitalist1"};
        const char* const quickPanels[] = {"JinHuoPanel1", "SalesPanel1", "KucunPanel1", "CaiwuPanel1", "SysPanel1"};
        for (int g = 0; g < 5; ++g) {
            screen::click(mainChild(QString::fromLatin1(groupButtons[g])));
            auto* list = mainChild<QListWidget>(QString::fromLatin1(lists[g]));
            require(QStringLiteral("the group %1 shown").arg(g), [list] { return list->isVisible(); });
            settle();
            EXPECT_EQ(tilesNotShown(list), QStringList()) << groupButtons[g];
            QWidget* panel = mainChild(QString::fromLatin1(quickPanels[g]));
            EXPECT_EQ(misplacedButtons(panel), QStringList()) << quickPanels[g];
            const int tiles = onGui([list] { return list->count(); });
            for (int t = 0; t < tiles; ++t) {
                const QString tile = onGui([list, t] { return list->item(t)->text(); });
                const auto frames = openCheckClose(tile, [&] { clickListItem(list, t); });
                if (frames.count(QStringLiteral("TKeHuForm"))) partnerFrames[tile] = frames.at(QStringLiteral("TKeHuForm"));
            }
            const QList<QToolButton*> buttons = onGui([panel] { return panel->findChildren<QToolButton*>(); });
            for (QToolButton* button : buttons) {
                const QString caption = onGui([button] { return button->text(); });
                if (caption == QStringLiteral("前台收银")) continue;  // ends the back office
                const auto frames = openCheckClose(caption, [button] { screen::click(button); });
                if (frames.count(QStringLiteral("TKeHuForm")))
                    partnerFrames[caption] = frames.at(QStringLiteral("TKeHuForm"));
            }
            auto* quickList = mainChild<QListWidget>(QStringLiteral("ListView1"));
            const int entries = onGui([quickList] { return quickList->count(); });
            for (int e = 0; e < entries; ++e) {
                const QString entry = onGui([quickList, e] { return quickList->item(e)->text(); });
                if (entry == QStringLiteral("在线帮助")) continue;
                openCheckClose(entry, [&] { clickListItem(quickList, e); });
            }
        }

        // The main menu's commands.
        const QList<QAction*> commands = onGui([this] { return menuCommands(main()->menuBar()); });
        for (QAction* command : commands) {
            const QString caption = onGui([command] { return command->text(); });
            const auto frames = openCheckClose(caption, [command] {
                onGui([command] { QMetaObject::invokeMethod(command, &QAction::trigger, Qt::QueuedConnection); });
            });
            if (frames.count(QStringLiteral("TKeHuForm"))) partnerFrames[caption] = frames.at(QStringLiteral("TKeHuForm"));
        }

        // Windows opened from within others: the shift records and a cash
        // account's ledger with their dates and times, and the picker of a
        // saved sale being edited, placed where a remembered position
        // would put its title bar above the screen.
        openWithin(QStringLiteral("下班结算记录"),
                   [this] { onGui([this] { main()->findChild<QAction*>(QStringLiteral("N35"))->trigger(); }); },
                   {QStringLiteral("FlatButton89")});
        screen::click(mainChild(QStringLiteral("FlatButton5")));
        openWithin(QStringLiteral("资金银行"), [this] { screen::click(mainChild(QStringLiteral("FlatButton20"))); },
                   {QStringLiteral("FlatButton3")});
        onGui([this] {
            started->context->PickerLeft = 300;
            started->context->PickerTop = -40;
        });
        screen::click(mainChild(QStringLiteral("FlatButton3")));
        openWithin(
            QStringLiteral("销售明细"),
            [this] {
                auto* list = mainChild<QListWidget>(QStringLiteral("SalesList1"));
                clickListItem(list, 0);
            },
            {QStringLiteral("DBGrideh1"), QStringLiteral("ToolButton8"), QStringLiteral("ToolButton5")});
        // The saved sale's print and receipt on a computer without a
        // printer: each says so in a message of its own.
        onGui([this] { noPrinters.emplace(); });
        openWithin(
            QStringLiteral("销售明细 打印"),
            [this] {
                auto* list = mainChild<QListWidget>(QStringLiteral("SalesList1"));
                clickListItem(list, 0);
            },
            {QStringLiteral("DBGrideh1"), QStringLiteral("ToolButton3"), QStringLiteral("FlatButton1")});
        onGui([this] { noPrinters.reset(); });

        // A profit report's result after one wide enough to fill the
        // screen: each on the screen, the second at its own size.
        for (const char* report : {"N31", "N42"})
            openWithin(QString::fromLatin1(report),
                       [this, report] {
                           onGui([this, report] {
                               QMetaObject::invokeMethod(main()->findChild<QAction*>(QString::fromLatin1(report)),
                                                         &QAction::trigger, Qt::QueuedConnection);
                           });
                       },
                       {QStringLiteral("FlatButton89")});

        // Windows with a 13-digit barcode in their lines: a purchase
        // document with the shirt scanned in, a new product in bulk with a
        // barcode typed in, and the listed stock and the shirt's ledger
        // with its transfer's number.
        screen::click(mainChild(QStringLiteral("FlatButton1")));
        openWorkCheck(
            QStringLiteral("新建进货单 ") + kShirtCode,
            [this] { screen::click(mainChild(QStringLiteral("FlatButton6"))); },
            [this](QWidget* window) {
                auto* document = qobject_cast<TJinHuoDan*>(window);
                ASSERT_NE(document, nullptr) << whatIsShown().toStdString();
                screen::clickInto(onGui([document] { return static_cast<QWidget*>(document->RzButtonEdit2); }));
                xinput::scan(kShirtCode);
                require(QStringLiteral("the shirt's line"),
                        [document] { return document->MemTableEh1->recordCount() == 1; });
            });
        openWorkCheck(
            QStringLiteral("批量新建商品 新增"),
            [this] {
                onGui([this] {
                    QMetaObject::invokeMethod(main()->findChild<QAction*>(QStringLiteral("N244")), &QAction::trigger,
                                              Qt::QueuedConnection);
                });
            },
            [](QWidget* window) {
                auto* bulk = qobject_cast<TAdd_product3*>(window);
                ASSERT_NE(bulk, nullptr) << whatIsShown().toStdString();
                screen::click(onGui([bulk] { return static_cast<QWidget*>(bulk->FlatButton4); }));
                require(QStringLiteral("a new row"), [bulk] { return bulk->MemTableEh1.recordCount() >= 1; });
                const QPoint cell = onGui([bulk] {
                    QTableView* grid = bulk->DBGrideh1;
                    const QAbstractItemModel* model = grid->model();
                    int column = 0;
                    for (int c = 0; c < model->columnCount(); ++c)
                        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("条码")) column = c;
                    const QModelIndex index = model->index(0, column);
                    grid->scrollTo(index);
                    return grid->viewport()->mapToGlobal(grid->visualRect(index).center());
                });
                screen::click(cell);
                xinput::type(QStringLiteral("6920000000001"));
                key(QStringLiteral("Return"));
                require(QStringLiteral("the barcode typed"), [bulk] {
                    return bulk->MemTableEh1.value(0, QStringLiteral("tiaoma")).toString() == QStringLiteral("6920000000001");
                });
            });
        screen::click(mainChild(QStringLiteral("FlatButton2")));
        WindowCheck stock(QStringLiteral("库存信息"));
        const QWidgetList stockWindows = stock.open([this] { screen::click(mainChild(QStringLiteral("FlatButton11"))); });
        auto* stockView = onGui([&stockWindows]() -> TKuCunForm* {
            for (QWidget* w : stockWindows)
                if (auto* view = qobject_cast<TKuCunForm*>(w)) return view;
            return nullptr;
        });
        if (stockView) {
            screen::click(onGui([stockView] { return static_cast<QWidget*>(stockView->RzBitBtn1); }));
            require(QStringLiteral("the stock listed"), [stockView] { return stockView->DBGrideh1->recordCount() > 0; });
            stock.check(stockView);
            QWidget* ledgerButton = onGui([stockView] { return static_cast<QWidget*>(stockView->FlatButton5); });
            WindowCheck ledger(QStringLiteral("库存信息 → 商品明细账"));
            const QWidgetList ledgerWindows = ledger.open([ledgerButton] { screen::click(ledgerButton); });
            EXPECT_FALSE(ledgerWindows.isEmpty()) << "no stock ledger: " << whatIsShown().toStdString();
            ledger.close(ledgerWindows);
        } else {
            ADD_FAILURE() << "no stock view: " << whatIsShown().toStdString();
        }
        stock.close(stockWindows);

        // The partner list keeps its size from one opening to the next,
        // for suppliers and customers alike.
        ASSERT_GE(partnerFrames.size(), 2u);
        for (const auto& [entry, frame] : partnerFrames)
            EXPECT_EQ(frame.size(), partnerFrames.begin()->second.size()) << entry.toStdString();
    });
}

// The till's windows, each opened by its key as the cashier opens it: the
// product picker, a new customer, the receipt's preview, the customer
// search and the checkout, and a message of the till's own. The shirt's
// 规格 is "316不锈钢".
class RealDisplayTillWindows : public TillCounter {
protected:
    void SetUp() override {
        TillCounter::SetUp();
        pf.exec(QStringLiteral("UPDATE 商品表 SET 规格='316不锈钢' WHERE 商品编号='P1'"));
    }
};

TEST_F(RealDisplayTillWindows, EveryTillWindowOpensWhollyOnTheScreen) {
    runScript([this] {
        logIn();
        EXPECT_TRUE(wholeOnScreen(till)) << describe(till);
        scanInto(kShirtCode, 1);
        const std::pair<const char*, QStringList> entries[] = {
            {"F1 商品选择", {QStringLiteral("F1")}},
            {"Alt+B 新增客户", {QStringLiteral("alt+b")}},
            {"Alt+P 打印预览", {QStringLiteral("alt+p")}},
            {"F12 结帐", {QStringLiteral("F12")}},
            {"End 清空", {QStringLiteral("End")}},
        };
        for (const auto& [entry, keys] : entries) {
            WindowCheck check(QString::fromUtf8(entry));
            const QWidgetList opened = check.open([&keys] { xinput::keys(keys); });
            EXPECT_TRUE(!opened.isEmpty() || check.messages() > 0)
                << entry << " opened nothing: " << whatIsShown().toStdString();
            check.close(opened);
            require(QStringLiteral("back at the till after ") + QString::fromUtf8(entry),
                    [this] { return QApplication::activeWindow() == till; });
            if (!onGui([this] { return till->RzButtonEdit2->hasFocus(); }))
                screen::clickInto(onGui([this] { return static_cast<QWidget*>(till->RzButtonEdit2); }));
        }
        // A new customer saved: its message stands over the window it was
        // saved in, whole on the screen.
        WindowCheck adding(QStringLiteral("Alt+B 新增客户 确定保存"));
        const QWidgetList added = adding.open([] { xinput::key(QStringLiteral("alt+b")); });
        auto* form = onGui([&added]() -> cashier::TKessup_KehuADD* {
            for (QWidget* w : added)
                if (auto* f = qobject_cast<cashier::TKessup_KehuADD*>(w)) return f;
            return nullptr;
        });
        if (form) {
            screen::clickInto(onGui([form] { return static_cast<QWidget*>(form->nameEdit); }));
            xinput::type(QStringLiteral("Li"));
            screen::click(onGui([form] { return static_cast<QWidget*>(form->FlatButton1); }));
            require(QStringLiteral("the message of the save"), [] {
                const QWidget* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && onScreenInFrame(box);
            });
            const QPointer<QMessageBox> saved =
                onGui([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); });
            adding.check(saved);
            EXPECT_TRUE(waitUntil([saved, form] {
                return frameOnScreen(form).contains(frameOnScreen(saved).center());
            })) << describe(saved) << " stands apart from " << describe(form);
            onGui([saved] { saved->activateWindow(); });
            waitUntil([saved] { return QApplication::activeWindow() == saved; });
            key(QStringLiteral("Return"));
            require(QStringLiteral("the message answered"), [saved] { return saved.isNull() || !saved->isVisible(); });
        } else {
            ADD_FAILURE() << "no new customer window: " << whatIsShown().toStdString();
        }
        adding.close(added);
        require(QStringLiteral("back at the till after the new customer"),
                [this] { return QApplication::activeWindow() == till; });
        if (!onGui([this] { return till->RzButtonEdit2->hasFocus(); }))
            screen::clickInto(onGui([this] { return static_cast<QWidget*>(till->RzButtonEdit2); }));

        // The sale's grid shows the largest quantity a line takes, its
        // subtotal, the shirt's 规格 and the footers' sums whole (End
        // emptied the sale).
        scanInto(kShirtCode, 1);
        key(QStringLiteral("F5"));
        require(QStringLiteral("the quantity cell open"), [this] {
            const QWidget* focus = QApplication::focusWidget();
            return focus && focus != till->DBGridEh1 && till->DBGridEh1->isAncestorOf(focus);
        });
        xinput::type(QStringLiteral("99999999"));
        key(QStringLiteral("Return"));
        require(QStringLiteral("the quantity 99999999"), [this] {
            return till->MemTableEh1->value(0, QStringLiteral("shuliang")).toDouble() == 99999999;
        });
        WindowCheck(QStringLiteral("数量 99999999")).check(till);
        if (!onGui([this] { return till->RzButtonEdit2->hasFocus(); }))
            screen::clickInto(onGui([this] { return static_cast<QWidget*>(till->RzButtonEdit2); }));
        // F2 and a customer's code: the search lists it.
        key(QStringLiteral("F2"));
        require(QStringLiteral("the focus in the customer box"), [this] { return till->FlatEdit1->hasFocus(); });
        WindowCheck search(QStringLiteral("F2 C1"));
        search.close(search.open([] { xinput::scan(QStringLiteral("C1")); }));
    });
}

}  // namespace
