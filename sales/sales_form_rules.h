#pragma once
#include "platform/ui/mem_table.h"
#include "sales/sales_line_rules.h"
#include "shell/settings.h"

// What the sales document windows share beyond their lines' rules.
namespace sales {

// The pricing settings of the shop and the operator's cost right.
PricingSettings pricingOf(const shell::SettingsState& f, bool costRight);

// "提 示": the lines' cost at their recorded cost price and the profit of
// the document total over it.
QString referenceProfitMessage(const ui::MemTable& lines, double total);

}  // namespace sales
