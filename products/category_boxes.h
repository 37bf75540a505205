#pragma once
#include "shell/lookup_lists.h"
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

// The names of every node of the category tree, both levels, in tree order:
// what a category column offers.
QStringList categoryTexts(const std::vector<shell::CategoryNode>& categories);

// Shows the category tree in `tree`, expanded; a given `first` (such as
// "所有类别") stands before it as a top-level node of its own.
void fillCategoryTree(QTreeWidget* tree, const std::vector<shell::CategoryNode>& categories,
                      const QString& first = QString());

}  // namespace products
