#pragma once
#include "shell/data_ini.h"
#include "shell/lookup_lists.h"
#include "shell/operator_state.h"
#include "shell/settings.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace shell {

// The lists the windows offer in their dropdowns, read from the database at
// login and read again when a window changes what they list.
enum class Lookup {
    Warehouses,
    Accounts,
    Staff,
    Specs,
    Units,
    Brands,
    ProductNames,  // filtered by the first 规格 value: read after Specs
    Remarks,
    PurchaseNotes,
    PurchaseSummaries,
    SalesNotes,
    SalesSummaries,
    Categories,
};

struct LookupLists {
    QStringList warehouses, accounts, staff;
    QStringList specs, units, brands, productNames;
    QStringList remarks, purchaseNotes, purchaseSummaries, salesNotes, salesSummaries;
    std::vector<CategoryNode> categories;  // two levels
};

// What every window of a run shares: the database, the logged-in operator,
// the settings and data/data.ini values read at start, and the lookup lists.
// The program's start makes it and each window is handed it when it is
// built, so no window has to reach another for them.
struct AppContext : SettingsState, DataIni, OperatorState {
    // Set by the start-up (login window's creation) and the account-set switch.
    QString ConnStr;
    QString DataFileName;
    QString OemCompanyName;
    QString OemWebsite;

    // The logged-in operator's password as typed, kept in memory only
    // (never written anywhere); empty after a login by remembered password.
    QString CurUserPassword;

    LookupLists lookups;

    // Whether the operator holds the right at `position` of the rights string.
    bool hasRight(int position) const;
    // One line of the operation log, under the operator's name.
    void AddLog(const QString& action) const;
    // Reads one lookup list again; a list that cannot be read stays as it
    // was (the failure goes to the debug log) and false is returned.
    bool reload(Lookup list);
    void reloadAll();
    // A window saved, posted or deleted something the main window's figures
    // count (its sales panel): it shows them again.
    void figuresChanged() const;
    // A window ends the run (after data was cleared the person starts the
    // program again): the main window closes as its user would close it.
    void endRun() const;

    // What the main window running on this context does for the three
    // above: shows a list read again, shows its figures again, closes. The
    // main window sets them while it lives; with none, only the context is
    // kept up to date.
    std::function<void(Lookup)> showReloadedList;
    std::function<void()> showFigures;
    std::function<void()> closeRun;
};

}  // namespace shell
