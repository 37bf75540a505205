#include "platform/ui/date_box.h"
#include "platform/ui/date_click.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The point of the box's text just before its character `index`.
QPoint beforeCharacter(QLineEdit* line, int index) {
    const int middle = line->height() / 2;
    for (int x = 0; x < line->width(); ++x)
        if (line->cursorPositionAt(QPoint(x, middle)) == index) return {x + 1, middle};
    return {};
}

// A click in a date box takes the part of the date it lands on, as the
// shop's date pickers do: what is typed next replaces that part. Left to
// itself the box put a cursor there, and a year typed in the middle of the
// year was refused digit by digit without a word.
TEST(DateClick, TypingAfterAClickReplacesThePartClickedOn) {
    ui::datePartsTakenByAClick(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    struct Case {
        int character;  // where the click lands, in "2026-01-15"
        const char* typed;
        QDate date;
    };
    const Case cases[] = {
        {2, "2024", QDate(2024, 1, 15)}, {0, "2023", QDate(2023, 1, 15)}, {6, "03", QDate(2026, 3, 15)},
        {9, "20", QDate(2026, 1, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        QWidget window;
        auto* other = new QLineEdit(&window);
        QDateEdit* box = ui::dateBox(&window, "box", QDate(2026, 1, 15));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(box);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        auto* line = box->findChild<QLineEdit*>();
        const QPoint at = beforeCharacter(line, c.character);
        ASSERT_FALSE(at.isNull());
        QTest::mouseClick(line, Qt::LeftButton, {}, at);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->date().toString(Qt::ISODate), c.date.toString(Qt::ISODate));
    }
}

}  // namespace
