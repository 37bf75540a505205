#pragma once
#include "platform/ui/balloon_shape.h"
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace shell {

// A hint balloon: a small window pointing at the box a form wants filled
// first. It closes itself after six seconds, on a click or on Esc; closing
// clears its text, so every caller sets its own. The two balloons differ
// only in where their pointer sits.
class HintBalloon : public QWidget {
    Q_OBJECT
public:
    QLabel* Label1;
    QTimer* Timer1;  // 6 s from showing
    ui::BalloonShape Formshape1;

protected:
    // Registers the balloon under `formName`.
    HintBalloon(QWidget* parent, ui::BalloonPosition pointer, const QString& formName);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace shell

// The balloon pointing up-left, at a box below its top-left corner.
class TBalloon : public shell::HintBalloon {
    Q_OBJECT
public:
    explicit TBalloon(QWidget* parent = nullptr);
};

// The balloon pointing down-left, at a box below its bottom-left corner.
class TBalloonDown : public shell::HintBalloon {
    Q_OBJECT
public:
    explicit TBalloonDown(QWidget* parent = nullptr);
};

namespace shell {

// Each balloon while a form has shown it; nullptr before.
TBalloon* Balloon();
TBalloonDown* BalloonDown();
// Shows the balloon with `text` (lines separated by '\n') on top of the
// window of `target`, its pointer's tip on the box `target`: TBalloon from
// below the box, TBalloonDown from above it. The box is found where the
// window lays it out, whatever the window's size.
void showBalloon(QWidget* target, const QString& text);
void showBalloonDown(QWidget* target, const QString& text);
void closeBalloon();
void closeBalloonDown();

// Once a document's partner is chosen, the down balloon points at the
// barcode box of the sales and purchase document windows.
void showScanHint(QWidget* barcodeBox);

}  // namespace shell
