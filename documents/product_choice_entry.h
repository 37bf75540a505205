#pragma once
#include "platform/ui/entry_point.h"
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// The plain product picker (inventory's TSelectProForm) for the windows of
// other subsystems: the sales summary chooses the product it reports on
// through it. Inventory offers it when it registers its windows; it is
// declared here, below both, so that neither includes the other.
namespace documents {

// The chosen product as the caller's box takes it: the code with the 品名 as
// its hint, or by name the 品名 with the code as its hint.
struct ChosenProduct {
    QString text;
    QString hint;
};

struct ProductChoice {
    bool byName = false;
    // The window choosing: brought up again once a product is chosen, and
    // handed nothing once it is gone.
    QPointer<QWidget> caller{};
    std::function<void(const ChosenProduct&)> chosen{};
};

// Shows the picker for `choice`.
inline ui::EntryPoint<void(const ProductChoice&)> chooseProduct{"TSelectProForm"};

}  // namespace documents
