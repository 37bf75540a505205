#pragma once
#include <QString>
#include <QVariantHash>

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace documents {

// The customer search of a sales document: by region, all customers, the
// exact name of a hand-over, or a keyword anywhere in name, code, contact,
// phone, search code, address or note (this one also finds suppliers).
struct CustomerSearch {
    QString keyword;   // the customer box, trimmed here
    QString region;    // "全部区域" or empty: every region
    bool exactName = false;  // a hand-over names its customer exactly
};

// Opens `q` on the matching rows of 客户表. Every value is bound and the
// keyword's wildcards are taken literally. Throws db::DbError.
void searchCustomers(db::Query& q, const QString& connStr, const CustomerSearch& search);

// The columns of a grid listing the found customers.
void setCustomerColumns(ui::DataGrid* grid);

}  // namespace documents
