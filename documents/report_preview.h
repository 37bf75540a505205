#pragma once
#include "platform/report/report.h"
#include "shell/report_statement.h"
#include <QString>

class QWidget;

namespace documents {

// The company block a list report prints, as the program keeps it.
struct CompanyTexts {
    QString name, address, phone;
};

// Previews a list report: the rows of `rows`, read from the database of
// `connStr`, are the data set SalesMainDB of the template `templateName` of
// data/<folder>/. The company block (公司名称, 公司地址, 公司电话, 公司备注)
// is answered here from `company`, every other variable by
// `values`. The preview proposes the form's caption as the export's name.
// Empty when the preview showed; for a statement that does not run or a
// template that is not there nothing shows and what the operator is to be
// told comes back.
[[nodiscard]] QString previewListReport(QWidget* form, const QString& connStr, const CompanyTexts& company,
                                        const QString& folder, const QString& templateName,
                                        const shell::ReportStatement& rows, const report::ValueCallback& values);

}  // namespace documents
