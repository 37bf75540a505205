#pragma once
#include "shell/document_numbers.h"
#include <QDate>
#include <QString>

// The windows' draws of document numbers and product codes: each says to the
// operator what the draw has to tell, as the draw happens.
namespace shell {

// drawNumber, with its notice shown; the number drawn.
QString Makenewdanhao(const Numbering& n, const QString& table, QDate date, const QString& markerColumn,
                      const QString& dateColumn);

// After a save found its number gone and rolled back: says kNumberTaken and
// draws a fresh number into `number`; the operator saves again.
void redrawTakenNumber(const Numbering& n, const QString& table, QString& number, QDate date,
                       const QString& markerColumn, const QString& dateColumn);

// productCode, saying kNoFreeProductCode when it gave up; the code.
QString GetNewProBianhao(const Numbering& n, const QString& table, const QString& prefix, const QString& keyColumn,
                         const QString& category);

}  // namespace shell
