/*
 * Fills the shared lookup lists from the database and passes a window's requests on to the main
 * window. A reload goes through readList, which picks the query and target list, and readInto,
 * which turns a database error into false; only a list that was really read is announced through
 * showReloadedList. The callbacks may be unset, so each is tested before its call.
 */
#include "shell/app_context.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "shell/login_logic.h"
#include "shell/oplog.h"
#include <functional>

namespace shell {

bool AppContext::hasRight(int position) const { return shell::hasRight(CurUserRights, position); }

void AppContext::AddLog(const QString& action) const { shell::AddLog(ConnStr, CurUserName, action); }

namespace {

// The assignment happens only once read() has returned, so an error thrown inside it cannot leave
// a half-filled list.
template <class T>
bool readInto(T& list, const char* what, const std::function<T()>& read) {
    try {
        list = read();
        return true;
    } catch (const db::DbError& e) {
        // A list that cannot be read stays as it was; the windows go on.
        os::debugLog(QStringLiteral("lookup list %1 not loaded: %2").arg(QString::fromUtf8(what), e.message()));
        return false;
    }
}

bool readList(AppContext& context, Lookup list) {
    const QString& db = context.ConnStr;
    const auto values = [&](QStringList& into, const char* what, const std::function<QStringList()>& read) {
        return readInto<QStringList>(into, what, read);
    };
    const auto dropdown = [&](QStringList& into, const char* name) {
        return values(into, name, [&] { return dropdownValues(db, QString::fromUtf8(name)); });
    };
    LookupLists& l = context.lookups;
    switch (list) {
    case Lookup::Warehouses: return values(l.warehouses, "仓库", [&] { return warehouseNames(db); });
    case Lookup::Accounts: return values(l.accounts, "帐号", [&] { return accountNames(db); });
    case Lookup::Staff: return values(l.staff, "员工", [&] { return staffNames(db); });
    case Lookup::Specs: return dropdown(l.specs, "规格");
    case Lookup::Units: return dropdown(l.units, "单位");
    case Lookup::Brands: return dropdown(l.brands, "品牌");
    case Lookup::ProductNames:
        // value(0) gives an empty text when no specs are loaded, where indexing would be out of
        // range. The filter uses the specs held at this moment, so a change to them reaches the
        // names only when these are read again.
        return values(l.productNames, "品名",
                      [&] { return productNames(db, l.specs.value(0), context.AllPinmingList); });
    case Lookup::Remarks: return dropdown(l.remarks, "备注");
    case Lookup::PurchaseNotes: return dropdown(l.purchaseNotes, "进货单附加说明");
    case Lookup::PurchaseSummaries: return dropdown(l.purchaseSummaries, "进货单摘要");
    case Lookup::SalesNotes: return dropdown(l.salesNotes, "销售单附加说明");
    case Lookup::SalesSummaries: return dropdown(l.salesSummaries, "销售单摘要");
    case Lookup::Categories:
        return readInto<std::vector<CategoryNode>>(l.categories, "类别", [&] { return categoryTree(db); });
    }
    return false;
}

}  // namespace

bool AppContext::reload(Lookup list) {
    if (!readList(*this, list)) return false;
    if (showReloadedList) showReloadedList(list);
    return true;
}

void AppContext::figuresChanged() const {
    if (showFigures) showFigures();
}

void AppContext::endRun() const {
    if (closeRun) closeRun();
}

void AppContext::reloadAll() {
    // Walks the enum by number, which relies on Warehouses staying first, Categories last and
    // Specs before ProductNames. A list that fails does not stop the ones after it.
    for (int list = int(Lookup::Warehouses); list <= int(Lookup::Categories); ++list) reload(Lookup(list));
}

}  // namespace shell
