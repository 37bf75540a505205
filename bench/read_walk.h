#pragma once
#include "bench/read_log.h"
#include <QDate>
#include <QString>

class QApplication;

// A walk through every window of the back office and the till of a program
// folder, as a person opens them, with the reads recorded in a ReadLog.
namespace everyread {

// What the walk types: values of the shop that find rows (read before the
// walk, so that their own reads are not among the walk's).
struct WalkValues {
    QString barcode;       // a SKU's barcode of the busiest warehouse
    QString productName;   // a product's name as the staff type it
    QString customerName;  // part of a customer's name
    QString supplierName;  // part of a supplier's name
    QString memberText;    // part of a member's name
    QDate lastDay;         // the shop's last day of sales: the walk's today
};
WalkValues walkValues(const QString& connStr);

// The back office started as its main starts it on `folder`, logged in as
// the delivered administrator; its start-up figures, then every group's
// tiles, quick buttons and quick list, every main-menu command that opens a
// window, and the windows opened from within others; each window's lists
// asked for (a month and a year where it takes a period), its searches
// typed, its documents' entries made (a customer, a scan, the picker).
// Nothing is saved. Messages are answered No or Cancel where they ask.
// `connStr` names the folder's database.
void walkBackOffice(QApplication& app, const QString& folder, const QString& connStr, const WalkValues& values,
                    ReadLog& log);

// The till started on `folder` (its data.ini written as the back office
// writes it), logged in, a barcode scanned, the picker searched, a customer
// searched and chosen, the checkout, the held sales and the other windows
// its keys open. Nothing is committed.
void walkTill(QApplication& app, const QString& folder, const QString& connStr, const WalkValues& values,
              ReadLog& log);

}  // namespace everyread
