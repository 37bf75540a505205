#pragma once
#include "platform/ui/balloon_shape.h"
#include <QLabel>
#include <QTimer>
#include <QWidget>

// The hint balloon: a small window pointing up-left at the box a form wants
// filled first. It closes itself after six seconds, on a click or on Esc;
// closing clears its text, so every caller sets its own.
class TBalloon : public QWidget {
    Q_OBJECT
public:
    explicit TBalloon(QWidget* parent = nullptr);

    QLabel* Label1;
    QTimer* Timer1;  // 6 s from showing
    ui::BalloonShape Formshape1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

namespace shell {

// The program's one balloon, while a form has shown it; nullptr before.
TBalloon* Balloon();
// Shows the balloon with `text` (lines separated by '\n') at the owner
// window's top-left corner moved by `offset`, on top of the owner.
void showBalloon(QWidget* owner, const QString& text, QPoint offset);
void closeBalloon();

}  // namespace shell
