#pragma once
#include "shell/data_ini.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace report {
class Report;
}

// The report templates this computer chooses: each has a folder under the
// program folder's data/ and a file name kept in data.ini.
namespace shell {

struct TemplateChoice {
    const char* box;           // the settings form's box
    const char16_t* caption;
    const char16_t* folder;    // under data/
    QString DataIni::*file;    // the chosen name in memory
    const char16_t* defaultName;
};

// In the order of the settings form's template page.
const std::vector<TemplateChoice>& templateChoices();

// The .fr3 file names (without folder) of data/<folder>/, in the order the
// folder lists them; none when the folder is missing.
QStringList templateFiles(const QString& folder);

// The path of the template `fileName` of data/<folder>/, which must be one
// the folder lists (a bare name: no folder part can lead elsewhere); empty
// when there is no such file.
QString templatePath(const QString& folder, const QString& fileName);

// Loads the template `fileName` of data/<folder>/ into `report`. An empty
// name or a template that is not there is refused and the report is not
// touched: the result is then the text to say to the person, empty when
// the template was loaded.
QString loadTemplate(report::Report& report, const QString& folder, const QString& fileName);

}  // namespace shell
