#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

class QTreeWidget;

// The three boxes both category dialogs share, laid out with their header
// and status texts.
namespace products {

struct CategoryBoxes {
    QComboBox* name;
    QLineEdit* code;
    QComboBox* parent;
};

// Makes the boxes (objectNames FlatComboBox2, FlatEdit1, FlatComboBox1) and
// lays out `dialog` with them, `header` above, `buttons` and `notes` below.
CategoryBoxes buildCategoryDialog(QWidget* dialog, const QString& header,
                                  const QList<QWidget*>& buttons, const QStringList& notes);

// The names of every node of a category tree, both levels, in tree order:
// what a category column offers.
QStringList categoryTexts(const QTreeWidget* tree);

}  // namespace products
