#include "shell/balloon.h"
#include "platform/ui/form_registry.h"
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ui::BalloonPosition;

struct ShapeCase {
    BalloonPosition position;
    QPointF inPointer;   // near the tip, inside the pointer
    QPointF besideTip;   // in the pointer's band, beside the pointer
};

}  // namespace

// A 265 × 95 balloon with 20-pixel corners and a 15-pixel pointer.
TEST(BalloonShape, PointerSitsWhereItsPositionSays) {
    const QSize size(265, 95);
    const ShapeCase cases[] = {
        {BalloonPosition::TopLeft, {21, 3}, {60, 3}},
        {BalloonPosition::LeftTop, {3, 21}, {3, 60}},
        {BalloonPosition::TopRight, {244, 3}, {200, 3}},
        {BalloonPosition::RightTop, {262, 21}, {262, 70}},
        {BalloonPosition::BottomLeft, {21, 92}, {60, 92}},
        {BalloonPosition::LeftBottom, {3, 74}, {3, 30}},
        {BalloonPosition::BottomRight, {244, 92}, {200, 92}},
        {BalloonPosition::RightBottom, {262, 74}, {262, 30}},
    };
    for (const ShapeCase& c : cases) {
        ui::BalloonShape shape;
        shape.position = c.position;
        const QPainterPath path = ui::balloonPath(size, shape);
        EXPECT_TRUE(path.contains(c.inPointer)) << int(c.position);
        EXPECT_FALSE(path.contains(c.besideTip)) << int(c.position);
        EXPECT_TRUE(path.contains(QPointF(132, 47))) << int(c.position);
    }
    // Without a pointer: a plain rounded rectangle over the whole size.
    ui::BalloonShape plain;
    plain.position = BalloonPosition::None;
    const QPainterPath path = ui::balloonPath(size, plain);
    EXPECT_TRUE(path.contains(QPointF(132, 2)));
    EXPECT_TRUE(path.contains(QPointF(2, 47)));
    EXPECT_FALSE(path.contains(QPointF(0.5, 0.5)));  // the rounded corner
}

// Both balloons, each registered by its name, live the same life: six
// seconds at the box they point at, a click or Esc closes them, and closing
// forgets the text. The pointer's tip touches the box wherever the window
// lays it out: from below (TBalloon) or from above (TBalloonDown).
TEST(Balloon, PointsAtTheBoxForSixSecondsAndClosesOnClickOrEsc) {
    const struct {
        const char* name;
        void (*show)(QWidget*, const QString&);
        shell::HintBalloon* (*balloon)();
        BalloonPosition pointer;
        QPoint inPointer;
        QPoint tip;  // in the balloon
        bool boxBottom;  // the tip touches the box's bottom edge, else its top
    } kinds[] = {
        {"TBalloon", shell::showBalloon, []() -> shell::HintBalloon* { return shell::Balloon(); },
         BalloonPosition::TopLeft, {21, 3}, {20, 0}, true},
        {"TBalloonDown", shell::showBalloonDown, []() -> shell::HintBalloon* { return shell::BalloonDown(); },
         BalloonPosition::BottomLeft, {21, 92}, {20, 95}, false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QWidget owner;
        owner.setGeometry(100, 100, 600, 400);
        QLineEdit box(&owner);
        box.setGeometry(350, 60, 200, 24);
        owner.show();
        kind.show(&box, QStringLiteral("第一行\n第二行"));
        shell::HintBalloon* balloon = kind.balloon();
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(ui::FormRegistry::peek(QString::fromUtf8(kind.name)), balloon);
        EXPECT_EQ(balloon->Formshape1.position, kind.pointer);
        EXPECT_EQ(balloon->Formshape1.indent, 15);
        EXPECT_TRUE(balloon->mask().contains(kind.inPointer));
        EXPECT_TRUE(balloon->isVisible());
        EXPECT_EQ(balloon->Label1->text(), QStringLiteral("第一行\n第二行"));
        EXPECT_EQ(balloon->pos() + kind.tip, box.mapToGlobal(QPoint(20, kind.boxBottom ? 24 : 0)));
        EXPECT_TRUE(balloon->Timer1->isActive());
        EXPECT_EQ(balloon->Timer1->interval(), 6000);

        // Six seconds on, it closes and forgets its text.
        QMetaObject::invokeMethod(balloon->Timer1, "timeout");
        EXPECT_FALSE(balloon->isVisible());
        EXPECT_EQ(balloon->Label1->text(), QStringLiteral("← "));

        // Shown again, by another window: only the new text, six more seconds.
        QWidget other;
        other.setGeometry(300, 200, 400, 300);
        QLineEdit narrow(&other);
        narrow.setGeometry(10, 100, 30, 20);  // the tip stays within a narrow box
        other.show();
        kind.show(&narrow, QStringLiteral("提示"));
        EXPECT_EQ(kind.balloon(), balloon);
        EXPECT_TRUE(balloon->isVisible());
        EXPECT_EQ(balloon->Label1->text(), QStringLiteral("提示"));
        EXPECT_EQ(balloon->pos() + kind.tip, narrow.mapToGlobal(QPoint(15, kind.boxBottom ? 20 : 0)));
        EXPECT_TRUE(balloon->Timer1->isActive());
        QTest::mouseClick(balloon, Qt::LeftButton, {}, QPoint(130, 50));
        EXPECT_FALSE(balloon->isVisible());

        kind.show(&narrow, QStringLiteral("提示"));
        QTest::keyRelease(balloon, Qt::Key_Escape);
        EXPECT_FALSE(balloon->isVisible());
        EXPECT_FALSE(balloon->Timer1->isActive());
    }
}

// Each balloon closes alone: a form closing one leaves the other.
TEST(Balloon, TheTwoBalloonsCloseApart) {
    QWidget owner;
    owner.show();
    shell::showBalloon(&owner, QStringLiteral("上"));
    shell::showBalloonDown(&owner, QStringLiteral("下"));
    shell::closeBalloon();
    EXPECT_FALSE(shell::Balloon()->isVisible());
    EXPECT_TRUE(shell::BalloonDown()->isVisible());
    EXPECT_EQ(shell::BalloonDown()->Label1->text(), QStringLiteral("下"));
    shell::closeBalloonDown();
    EXPECT_FALSE(shell::BalloonDown()->isVisible());
}
