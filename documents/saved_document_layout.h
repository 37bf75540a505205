#pragma once
#include <QList>
#include <QString>

class QComboBox;
class QFrame;
class QPushButton;
class QToolButton;
class QWidget;
namespace ui {
class DataGrid;
}

// How the saved sales and purchase documents' windows are laid out alike.
namespace documents {

// The payment panel of a saved document, hidden: the buttons "添加付款",
// "修改金额", "删除所选", "刷  新" and "关闭(&C)" over a grid of the payment
// rows with the sum of their amounts.
struct PaymentPanel {
    QFrame* frame;
    ui::DataGrid* grid;
    QPushButton *add, *change, *remove, *refresh, *close;
};
PaymentPanel buildPaymentPanel(QWidget* parent);

// How a saved document's window is arranged, top to bottom: the caption
// (when there is one), the tool buttons with the print format box, the header
// panel, the payment panel, the line grid, its footer line, and the row of
// buttons at the right with `beside` (when there is one) at its left.
struct SavedDocumentParts {
    QString caption;
    QList<QToolButton*> tools;
    QComboBox* templates;
    QWidget *header, *payments, *lines, *footer, *beside;
    QList<QPushButton*> buttons;
};
void layOutSavedDocument(QWidget* window, const SavedDocumentParts& parts);

}  // namespace documents
