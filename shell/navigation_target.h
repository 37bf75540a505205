#pragma once
#include <QString>

namespace shell {

// A report the date-range dialog runs: its title and the pieces of its
// statement (the caller's own constants).
struct DateRangeReport {
    QString title;
    QString head;
    QString dateField;
    QString tail;
    QString filterField;
};

// A command of its own that an entry of the main window runs on the window it
// opens.
enum class NavCommand {
    NewDocument,  // the window's "新增"
    Summary,      // its summary report
    Details,      // its detail report
    Backup,       // a backup now
};

// What the main window's entries hand the windows they open. The main
// window opens a window by the class name its entry names and, where the
// entry asks for more, calls one of these: each window implements the calls
// its entries make, setting its own controls and running its own handlers,
// so a renamed control never breaks an entry. A call the window does not
// implement answers false.
class NavigationTarget {
public:
    // A document list: the unpaid posted documents of every date, every
    // other filter cleared, listed.
    virtual bool showUnpaidDocuments() { return false; }
    // The partner list: the supplier view (listed at once) or the customer
    // view, its filter boxes cleared.
    virtual bool showPartnerView(bool /*suppliers*/) { return false; }
    // A batch settlement window, with no partner chosen yet.
    virtual bool startBatchSettlement(const QString& /*caption*/, const QString& /*title*/) { return false; }
    // The profit reports window, for one of its reports.
    virtual bool showProfitReport(const QString& /*title*/) { return false; }
    // The date-range dialog, for a report.
    virtual bool showDateRangeReport(const DateRangeReport& /*report*/) { return false; }
    // The result window, for a statement of the program's own.
    virtual bool showStatement(const QString& /*title*/, const QString& /*sql*/) { return false; }
    // The dropdown list editor, for one list (属性设置表.类别).
    virtual bool editDropdownList(const QString& /*list*/) { return false; }
    virtual bool runCommand(NavCommand /*command*/) { return false; }

protected:
    ~NavigationTarget() = default;
};

}  // namespace shell
