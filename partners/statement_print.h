#pragma once
#include "partners/partner_list_logic.h"
#include "platform/report/report.h"

namespace ui {
class GridModel;
}

// A partner's statement through a report template of data/<folder>/: the
// rows of a statement as the data set SalesMainDB.
namespace partners {

// Reads the rows into `rows` (which must outlive the report's use) and
// loads the template. Empty when done; for a template that is not there or
// a statement that does not run, what the person is to be told.
[[nodiscard]] QString prepareStatement(report::Report& report, ui::GridModel& rows, const QString& connStr,
                                       const BoundSql& lines, const QString& folder, const QString& templateName,
                                       report::ValueCallback values);

}  // namespace partners
