#include "platform/db/query.h"
#include "platform/ui/mem_table.h"
#include "sales/sales_document_form.h"
#include "tests/real_display/back_office_desk.h"
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <gtest/gtest.h>

// The back office's new sales document on a real display: a product scanned
// into 条码录入, its quantity typed into the grid, a preview and the save.
namespace {

using namespace screen;
using xinput::key;
using xinput::scan;
using xinput::type;

class RealDisplayBackOffice : public BackOfficeDesk {
protected:
    // Answers the message box on screen with `answerKey`; its text.
    QString answer(const QString& answerKey) {
        require(QStringLiteral("a message"),
                [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); });
        auto* box = onGui([] { return QApplication::activeModalWidget(); });
        const QString text = onGui([box] { return static_cast<QMessageBox*>(box)->text(); });
        // A box the program widens for its title or moves onto the screen
        // as it appears is given the moment that takes.
        EXPECT_TRUE(waitUntil([box] { return wholeOnScreen(box); }))
            << text.toStdString() << " at " << placeOf(box);
        EXPECT_TRUE(waitUntil([box] { return seenOnScreen(box); })) << "covered: " << text.toStdString();
        // The key goes to the box once the window manager has given it the
        // keyboard, which a busy machine does a moment after showing it.
        waitUntil([box] { return QApplication::activeWindow() == box; });
        // The next message may take the same place in memory: the box's end
        // is what tells that it was answered.
        const QPointer<QWidget> asked = box;
        key(answerKey);
        require(QStringLiteral("the message answered"), [asked] { return asked.isNull() || !asked->isVisible(); });
        return text;
    }

    QPoint cellCentre(const char* field, int row) {
        return onGui([this, field, row] {
            const QModelIndex cell =
                dan->DBGridEh1->model()->index(row, dan->MemTableEh1->fieldIndex(QString::fromUtf8(field)));
            dan->DBGridEh1->scrollTo(cell);
            return dan->DBGridEh1->viewport()->mapToGlobal(dan->DBGridEh1->visualRect(cell).center());
        });
    }
    void openQuantityCell() {
        screen::click(cellCentre("shuliang", 0));
        key(QStringLiteral("F2"));
        require(QStringLiteral("the quantity cell open"), [this] { return cellOpen(); });
    }
    double quantity() {
        return onGui([this] { return dan->MemTableEh1->value(0, QStringLiteral("shuliang")).toDouble(); });
    }
    bool cellOpen() {
        return onGui([this] {
            const QWidget* focus = QApplication::focusWidget();
            return focus && focus != dan->DBGridEh1 && dan->DBGridEh1->isAncestorOf(focus);
        });
    }

    TSales_Dan* dan = nullptr;
};

TEST_F(RealDisplayBackOffice, SalesDocumentScanQuantitySavePreview) {
    runScript([this] {
        logIn();
        // 销售管理, then its 新建销售单.
        const auto mainButton = [this](const char* name) {
            return onGui([this, name] { return started->mainWindow->findChild<QWidget*>(QString::fromLatin1(name)); });
        };
        screen::click(mainButton("FlatButton3"));
        QWidget* newSale = mainButton("FlatButton14");
        require(QStringLiteral("新建销售单 shown"), [newSale] { return newSale->isVisible(); });
        screen::click(newSale);
        require(QStringLiteral("the sales document active"), [this] {
            dan = qobject_cast<TSales_Dan*>(ui::FormRegistry::peek(QStringLiteral("TSales_Dan")));
            return dan && QApplication::activeWindow() == dan;
        });
        EXPECT_TRUE(wholeOnScreen(dan));
        clickInto(onGui([this] { return static_cast<QWidget*>(dan->RzButtonEdit1); }));
        type(QStringLiteral("Zhang"));
        require(QStringLiteral("Zhang in 购货单位"), [this] { return dan->RzButtonEdit1->text() == u"Zhang"; });

        clickInto(onGui([this] { return static_cast<QWidget*>(dan->RzButtonEdit2); }));
        scan(kShirtCode);
        require(QStringLiteral("the scanned line"), [this] { return dan->MemTableEh1->recordCount() == 1; });

        // A click on the cell and F2 open it (a double click on the lines is
        // 添加: the picker).
        openQuantityCell();
        key(QStringLiteral("ctrl+a"));
        scan(QStringLiteral("3"));
        require(QStringLiteral("the quantity 3"), [this] { return quantity() == 3; });
        EXPECT_TRUE(waitUntil([this] { return dan->FooterLabel->text().contains(QStringLiteral("75")); }))
            << onGui([this] { return dan->FooterLabel->text(); }).toStdString();

        // A barcode typed into the quantity is refused, and the line keeps 3.
        openQuantityCell();
        key(QStringLiteral("ctrl+a"));
        scan(QStringLiteral("6900000000011"));
        EXPECT_TRUE(waitUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }))
            << "a quantity of 6900000000011 taken without a word";
        if (onGui([] { return QApplication::activeModalWidget() != nullptr; })) answer(QStringLiteral("Return"));
        settle();
        if (cellOpen()) key(QStringLiteral("Escape"));
        EXPECT_EQ(quantity(), 3);

        // The print button's arrow opens its menu; D is 打印预览(&D).
        screen::click(onGui([this] {
            return dan->ToolButton3->mapToGlobal(QPoint(dan->ToolButton3->width() - 4, dan->ToolButton3->height() / 2));
        }));
        require(QStringLiteral("the print menu"), [] { return QApplication::activePopupWidget() != nullptr; });
        key(QStringLiteral("d"));
        QWidget* preview = nullptr;
        require(QStringLiteral("the print preview active"), [this, &preview] {
            preview = QApplication::activeWindow();
            return preview && preview != dan && !QApplication::activeModalWidget();
        });
        EXPECT_TRUE(wholeOnScreen(preview));
        onGui([preview] { QMetaObject::invokeMethod(preview, &QWidget::close, Qt::QueuedConnection); });
        require(QStringLiteral("back in the sales document"), [this] { return QApplication::activeWindow() == dan; });

        screen::click(onGui([this] { return static_cast<QWidget*>(dan->SpeedButton1); }));
        EXPECT_TRUE(answer(QStringLiteral("Return")).startsWith(QStringLiteral("购货单位：Zhang")));
        EXPECT_EQ(answer(QStringLiteral("Return")), QStringLiteral("保存完毕!"));
        EXPECT_EQ(onGui([this] {
                      return db::Query::scalar(pf.connectionString(),
                                               QStringLiteral("select count(*) from 销售记录明细表 where 客户编号='C1' "
                                                              "and 有效=-1 and ccur(数量)=3 and ccur(实价)=25"))
                          .asInteger();
                  }),
                  1);
    });
}

}  // namespace
