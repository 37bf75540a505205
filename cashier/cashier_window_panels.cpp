#include "cashier/cashier_window.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/mem_table.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// The keyboard's commands that are no sale's own: the help bar's remaining
// pairs, the right-hand panel of hot products and the print-format panel.
namespace cashier {

void Tform1::connectPanels() {
    // The buttons and menu items of held sales, the shift end and the lock
    // are connected where those are built; the help bar's Alt+X runs the
    // shift end's button.
    onHelpPair(QStringLiteral("F5"), [this] { editLastQuantity(); });
    onHelpPair(QStringLiteral("Alt+A"), [this] { toggleHotProducts(); });
    onHelpPair(QStringLiteral("Alt+X"), [this] { RzBitBtn3->click(); });
    // A hot product is entered as if its code had been scanned, looked up
    // with its name.
    connect(this, &Tform1::hotProductChosen, this, [this](const QString& code, const QString& name) {
        RzButtonEdit2->setText(code);
        enterBarcode(name);
    });
    // The print format is chosen in passing: leaving its box closes the panel.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == FlatComboBox3 && now && now->window() == this) PrintFormatPanel->hide();
    });
}

void Tform1::toggleHotProducts() {
    if (RzPageControl1->isHidden()) {
        RzPageControl1->show();
        try {
            loadHotProducts();
        } catch (const db::DbError& e) {
            ui::showFailure(e.forPerson(QStringLiteral("热销商品没有读出。")), e.message());
        }
    } else {
        RzPageControl1->hide();
    }
    focusBarcode();
}

// The last line's quantity, open for typing; an empty sale has none.
void Tform1::editLastQuantity() {
    if (MemTableEh1->isEmpty()) return;
    const QModelIndex cell =
        DBGridEh1->model()->index(MemTableEh1->recordCount() - 1, MemTableEh1->fieldIndex(QStringLiteral("shuliang")));
    DBGridEh1->setFocus();
    DBGridEh1->setCurrentIndex(cell);
    DBGridEh1->edit(cell);
}

void Tform1::askToClear() {
    if (ui::Dialogs::current().message(QStringLiteral("提示"), QStringLiteral("确认清空此单吗?"), ui::Buttons::OkCancel,
                                       ui::Icon::Question) == ui::Answer::Cancel)
        return;
    FlatButton1Click();
}

}  // namespace cashier
