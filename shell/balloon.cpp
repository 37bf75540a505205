/*
 * Shows two hint balloons, one per balloon type, each created at its first showing and reused
 * afterwards. showIn sets the text, places the window from the target's box and shows it. The
 * timer, a click, Esc or closeIt ends the showing through close(), after which hideEvent stops the
 * timer and resets the text.
 */
#include "shell/balloon.h"
#include "platform/ui/form_registry.h"
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace {

constexpr Qt::WindowFlags kFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
const QString kEmptyText = QStringLiteral("← ");
constexpr int kTextMargin = 10;  // from the body's top edge to the text

// Each balloon type gets its own static. The QPointer turns null when the parent window deletes
// the balloon, so showIn then makes a new one instead of using a dangling pointer.
template <class Balloon>
QPointer<Balloon>& theBalloon() {
    static QPointer<Balloon> balloon;
    return balloon;
}

// How far into the box the pointer's tip reaches from the box's left edge.
constexpr int kTipInset = 20;

template <class Balloon>
void showIn(QWidget* target, const QString& text) {
    QPointer<Balloon>& balloon = theBalloon<Balloon>();
    QWidget* window = target->window();
    // It belongs to the window it points into, which keeps it on top of it
    // and takes it along when that window goes.
    if (!balloon) balloon = new Balloon(window);
    else if (balloon->parentWidget() != window) balloon->setParent(window, kFlags);
    // Must follow the reparenting: setParent hides a visible balloon, and hideEvent would wipe a
    // text set earlier.
    balloon->Label1->setText(text);
    // The tip touches the box's edge on the balloon's side of it: the
    // bottom edge for a balloon below the box, the top edge for one above.
    const bool below = balloon->Formshape1.position == ui::BalloonPosition::TopLeft;
    // A box 300 wide puts the tip 20 in from its left edge; one 30 wide puts it at 15, its middle,
    // so the tip stays over a narrow box.
    const QPoint tipInBox(qMin(kTipInset, target->width() / 2), below ? target->height() : 0);
    const QPoint tipInBalloon(balloon->Formshape1.ellips, below ? 0 : balloon->height());
    balloon->move(target->mapToGlobal(tipInBox) - tipInBalloon);
    balloon->show();
    balloon->raise();
}

template <class Balloon>
void closeIt() {
    if (Balloon* balloon = theBalloon<Balloon>()) balloon->close();
}

}  // namespace

namespace shell {

HintBalloon::HintBalloon(QWidget* parent, ui::BalloonPosition pointer, const QString& formName)
    : QWidget(parent, kFlags) {
    // Drops the leading T: "TBalloon" becomes "Balloon", while the registry keeps the full name.
    setObjectName(formName.mid(1));
    setAttribute(Qt::WA_TranslucentBackground);
    Formshape1.position = pointer;
    setFixedSize(265, 95);
    Label1 = new QLabel(kEmptyText, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("新宋体"));
    font.setPixelSize(14);
    font.setBold(true);
    Label1->setFont(font);
    // A pointer on top takes up the first `indent` pixels, so the body starts below it; with the
    // pointer at the bottom the body starts at 0.
    const int bodyTop = pointer == ui::BalloonPosition::TopLeft ? Formshape1.indent : 0;
    Label1->move(13, bodyTop + kTextMargin);
    // The height left is 95 - indent - 10 - 10 for both balloons, since the pointer takes its
    // strip at one end or the other.
    Label1->resize(width() - 26, height() - Formshape1.indent - kTextMargin - 10);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets a click on the text reach the balloon, where mousePressEvent closes it.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(6000);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    ui::FormRegistry::add(formName, this);
}

void HintBalloon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Timer1->start();
}

void HintBalloon::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A timer left running from this showing would cut the next one short.
    Timer1->stop();
    Label1->setText(kEmptyText);
}

void HintBalloon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ui::paintBalloon(painter, size(), Formshape1);
}

void HintBalloon::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Cuts the window to the balloon's outline, so clicks beside the pointer go to whatever lies
    // behind.
    setMask(QRegion(ui::balloonPath(size(), Formshape1).toFillPolygon().toPolygon()));
}

void HintBalloon::mousePressEvent(QMouseEvent*) { close(); }

void HintBalloon::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) close();
    else QWidget::keyReleaseEvent(event);
}

}  // namespace shell

TBalloon::TBalloon(QWidget* parent)
    : HintBalloon(parent, ui::BalloonPosition::TopLeft, QStringLiteral("TBalloon")) {}

TBalloonDown::TBalloonDown(QWidget* parent)
    : HintBalloon(parent, ui::BalloonPosition::BottomLeft, QStringLiteral("TBalloonDown")) {}

namespace shell {

TBalloon* Balloon() { return theBalloon<TBalloon>(); }
TBalloonDown* BalloonDown() { return theBalloon<TBalloonDown>(); }

void showBalloon(QWidget* target, const QString& text) { showIn<TBalloon>(target, text); }
void showBalloonDown(QWidget* target, const QString& text) { showIn<TBalloonDown>(target, text); }

void closeBalloon() { closeIt<TBalloon>(); }
void closeBalloonDown() { closeIt<TBalloonDown>(); }

void showScanHint(QWidget* barcodeBox) {
    showBalloonDown(barcodeBox,
                    QStringLiteral("提示：在这里扫描条码,或输入品名\n,或商品编号,助记码后按回车键\n就会自动调出商品资料。"));
}

}  // namespace shell
