/*
 * Holds the widget code the category windows share: the layout with name, code and parent boxes,
 * and two walks over the two-level category tree. One walk flattens the tree into a list of names,
 * the other shows it in a tree widget. Nothing here reads the database or connects signals;
 * callers pass the data in and wire up the boxes they get back.
 */
#include "products/category_boxes.h"
#include "platform/ui/text_limit.h"
#include "products/text_widths.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace products {

CategoryBoxes buildCategoryDialog(QWidget* dialog, const QString& header,
                                  const QList<QWidget*>& buttons, const QStringList& notes) {
    // The struct only carries pointers. Each box has the dialog as its parent and lives as long as
    // it does.
    CategoryBoxes boxes;
    boxes.name = new QComboBox(dialog);
    boxes.name->setObjectName(QStringLiteral("FlatComboBox2"));
    boxes.name->setEditable(true);
    // Without this, pressing Enter in the editable box would add the typed text to its list.
    boxes.name->setInsertPolicy(QComboBox::NoInsert);
    boxes.code = new QLineEdit(dialog);
    boxes.code->setObjectName(QStringLiteral("FlatEdit1"));
    ui::limitText(boxes.name, width::kCategory);
    // The code is limited in GBK bytes, not characters: two Latin letters take 2 bytes, and so
    // does a single Chinese character.
    ui::limitText(boxes.code, width::kCategoryCode, ui::TextUnit::GbkBytes);
    // Only a top-level category can be a parent, so the box offers nothing else.
    boxes.parent = new QComboBox(dialog);
    boxes.parent->setObjectName(QStringLiteral("FlatComboBox1"));

    auto* form = new QFormLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(boxes.name, 1);
    nameRow->addWidget(new QLabel(QStringLiteral("必填"), dialog));
    form->addRow(QStringLiteral("类别名："), nameRow);
    form->addRow(QStringLiteral("类别码："), boxes.code);
    form->addRow(QStringLiteral("所属类别："), boxes.parent);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QWidget* b : buttons) buttonRow->addWidget(b);
    // Constructing the layout with the dialog installs it there, so the dialog must not have a
    // layout yet.
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(header, dialog));
    layout->addLayout(form);
    layout->addLayout(buttonRow);
    for (const QString& note : notes) layout->addWidget(new QLabel(note, dialog));
    return boxes;
}

QStringList categoryTexts(const std::vector<shell::CategoryNode>& categories) {
    QStringList texts;
    // The first append adds one name, the second a whole list: A with children a1 and a2, followed
    // by B, gives A, a1, a2, B.
    for (const shell::CategoryNode& node : categories) texts << node.name << node.children;
    return texts;
}

void fillCategoryTree(QTreeWidget* tree, const std::vector<shell::CategoryNode>& categories, const QString& first) {
    // Clearing deletes the old items, so item pointers taken before this call must not be used
    // after it.
    tree->clear();
    // When this node is present it takes top-level index 0 and the categories start at 1;
    // otherwise they start at 0.
    if (!first.isEmpty()) new QTreeWidgetItem(tree, {first});
    for (const shell::CategoryNode& node : categories) {
        auto* top = new QTreeWidgetItem(tree, {node.name});
        for (const QString& child : node.children) new QTreeWidgetItem(top, {child});
    }
    // Expanding comes last because it affects only the items already in the tree.
    tree->expandAll();
}

}  // namespace products
