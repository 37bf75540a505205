#pragma once
#include <QString>

// A saved sales document handed over to the new sales document, to be saved
// there as a new document under its own number: as a return (the new
// document cleared first, every quantity negative) or as a copy (the lines
// added to what the new document holds).
namespace sales {

enum class HandOver { Return, Copy };

// The header boxes of the saved document that go over.
struct HandedHeader {
    QString account, note, summary, freightText, salesperson, warehouse, customerName;
    double paid = 0;
    bool posted = true;
};

}  // namespace sales
