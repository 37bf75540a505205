#pragma once
#include "platform/db/query.h"
#include "platform/ui/grid_model.h"
#include "shell/settings.h"
#include <QString>
#include <vector>

namespace shell {

// How the result window sets up one column of whatever statement it ran.
struct ResultColumn {
    QString field;
    QString title;  // the shop's own name for a standard product field
    bool visible = true;
    ui::Footer footer = ui::Footer::None;
    QString footerText;
};

// The shop's display name for a column titled with a standard product field
// name (单价, 品名, 颜色 …); any other title stays as it is.
QString displayTitle(const QString& title, const SettingsState& s);

// Colour and size columns are hidden when the shop hides them, and so are
// batch columns; the test looks at the title as shown, after renaming.
bool hiddenTitle(const QString& shownTitle, const SettingsState& s);

// A column holds figures when its first non-empty value is a number.
bool numericColumn(const db::Query& result, int field);

// Wide results open maximised with columns at their own widths.
constexpr int kMaxColumnsAtNormalSize = 12;

// The setup of every column of a result: renamed, hidden, summed when it
// holds figures and is not one of `unsummed`; the first column's footer
// reads "合计：" and the columns at the 0-based indexes avgCol1 and avgCol2
// (when above 0) show the average.
std::vector<ResultColumn> resultColumns(const db::Query& result, const SettingsState& s,
                                        int avgCol1, int avgCol2, const QStringList& unsummed = {});

}  // namespace shell
