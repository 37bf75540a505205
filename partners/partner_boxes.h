#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include "partners/partner_list_logic.h"

namespace ui {
class DataGrid;
}

// The boxes the partner windows share: their controls, sized to the columns
// they fill, and the lists they offer.
namespace partners {

// A box under its designed name that takes no more characters than its
// column holds; the combo box may also be typed into.
QLineEdit* partnerEdit(QWidget* parent, const char* name, int width = 255);
QComboBox* partnerCombo(QWidget* parent, const char* name, int width = 255);

// A list box gets new values; its text stays.
void fillKeepingText(QComboBox* box, const QStringList& values);

// Fills a grid from a statement on the connection; false, said with
// `failure`, when it does not run (the grid is emptied then).
bool fillGrid(const QString& connStr, ui::DataGrid* grid, const BoundSql& statement, const QString& failure);

}  // namespace partners
