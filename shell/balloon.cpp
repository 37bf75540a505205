#include "shell/balloon.h"
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace {

constexpr Qt::WindowFlags kFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
const QString kEmptyText = QStringLiteral("← ");

QPointer<TBalloon>& theBalloon() {
    static QPointer<TBalloon> balloon;
    return balloon;
}

}  // namespace

TBalloon::TBalloon(QWidget* parent) : QWidget(parent, kFlags) {
    setObjectName(QStringLiteral("Balloon"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(265, 95);
    Label1 = new QLabel(kEmptyText, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("新宋体"));
    font.setPixelSize(14);
    font.setBold(true);
    Label1->setFont(font);
    Label1->move(13, 25);
    Label1->resize(width() - 26, height() - 35);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(6000);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
}

void TBalloon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Timer1->start();
}

void TBalloon::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Timer1->stop();
    Label1->setText(kEmptyText);
}

void TBalloon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ui::paintBalloon(painter, size(), Formshape1);
}

void TBalloon::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setMask(QRegion(ui::balloonPath(size(), Formshape1).toFillPolygon().toPolygon()));
}

void TBalloon::mousePressEvent(QMouseEvent*) { close(); }

void TBalloon::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) close();
    else QWidget::keyReleaseEvent(event);
}

namespace shell {

TBalloon* Balloon() { return theBalloon(); }

void showBalloon(QWidget* owner, const QString& text, QPoint offset) {
    QPointer<TBalloon>& balloon = theBalloon();
    QWidget* window = owner->window();
    // It belongs to the window it points into, which keeps it on top of it
    // and takes it along when that window goes.
    if (!balloon) balloon = new TBalloon(window);
    else if (balloon->parentWidget() != window) balloon->setParent(window, kFlags);
    balloon->show();
    balloon->Label1->setText(text);
    balloon->move(window->frameGeometry().topLeft() + offset);
    balloon->raise();
}

void closeBalloon() {
    if (TBalloon* balloon = theBalloon()) balloon->close();
}

}  // namespace shell
