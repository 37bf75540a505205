#pragma once
#include "platform/ui/entry_point.h"
#include <QString>

// The ways from the partner windows into windows of the subsystems above
// partners (sales, purchasing), which the partner windows may not include.
// Each is offered by the subsystem that owns the window when it registers
// its windows; the partner windows hand over the partner as values.
namespace partners {

// A partner just saved by the new-partner dialog, as a sales document takes
// it for its customer; it has no balance or points yet.
struct NewCustomer {
    QString code;
    QString name;
    QString address;
    QString phone;
    QString contact;
    QString priceType;  // the caption of its price (零售价, 批发价, 会员价 …)
    QString discount;   // 会员折扣, as typed
};

// Offered by sales: the open sales document takes the new partner as its
// customer and runs its discount rule over its lines. False when no sales
// document is open, which leaves the dialog open for the next partner.
inline ui::EntryPoint<bool(const NewCustomer&)> takeNewCustomer{"TSales_Dan"};

// The partner a settlement window opens on; an empty title keeps the
// window's own.
struct SettlementPartner {
    QString title;
    QString code;
    QString name;
};

// Offered by purchasing: the supplier settlement on one supplier.
inline ui::EntryPoint<void(const SettlementPartner&)> openSupplierSettlement{"TGongyingJZ"};

// Offered by sales: the daily sales report of one customer.
inline ui::EntryPoint<void(const QString& code)> openCustomerSalesReport{"TSalesDayReport"};

}  // namespace partners
