/*
 * Maps each kind of printout to its template folder and data.ini field, lists the templates in a
 * folder and loads a chosen one into a report. loadTemplate goes through templatePath, so a typed
 * name reaches the report when it matches a file in the folder's listing.
 */
#include "shell/report_templates.h"
#include "platform/files/folder.h"
#include "platform/os/program_folder.h"
#include "platform/report/report.h"
#include <QDir>
#include <QFileInfo>

namespace shell {

const std::vector<TemplateChoice>& templateChoices() {
    using D = DataIni;
    // The folder does not identify a row: 销售单格式 and 其他格式 each serve two. The field is a member
    // pointer, so a row reads or sets its name in whichever DataIni it is applied to.
    static const std::vector<TemplateChoice> table = {
        {"DBComboBoxEh0", u"销售单文件：", u"销售单格式", &D::SalesDocFile, u"销售单-简单.fr3"},
        {"DBComboBoxEh16", u"Kessup文件：", u"销售单格式", &D::ReceiptFile, u"收银小票-58MM.fr3"},
        {"DBComboBoxEh2", u"进货单文件：", u"进货单格式", &D::PurchaseDocFile, u"进货单-简单.fr3"},
        {"DBComboBoxEh3", u"进货月报表文件：", u"进货月报表格式", &D::PurchaseMonthFile, u"进货月报表.fr3"},
        {"DBComboBoxEh4", u"盘点单文件：", u"盘点单格式", &D::StocktakeFile, u"盘点单.fr3"},
        {"DBComboBoxEh5", u"收支单文件：", u"收支单格式", &D::ShouzhiFile, u"收支单.fr3"},
        {"DBComboBoxEh8", u"销售日报表文件：", u"销售日报表格式", &D::SalesDayFile, u"销售日报表.fr3"},
        {"DBComboBoxEh9", u"客户对账单文件：", u"销售对账单格式", &D::CustStatementFile, u"客户对账单.fr3"},
        {"DBComboBoxEh10", u"供应商对账单文件：", u"进货对账单格式", &D::SupplierTradeFile,
         u"供应商交易表.fr3"},
        {"DBComboBoxEh11", u"调拨单文件：", u"调拨单格式", &D::TransferFile, u"调拨单.fr3"},
        {"DBComboBoxEh15", u"拆装单文件：", u"拆装单格式", &D::AssemblyFile, u"拆装单.fr3"},
        {"DBComboBoxEh1", u"收银结算小票文件：", u"其他格式", &D::SettleReceiptFile,
         u"销售单-收银结算小票.fr3"},
        {"DBComboBoxEh13", u"商品档案标签文件：", u"其他格式", &D::LabelFile, u"商品标签.fr3"},
    };
    return table;
}

QStringList templateFiles(const QString& folder) {
    const QDir dir(os::programPath(QStringLiteral("data/") + folder));
    // QDir matches name filters without regard to case unless told otherwise, so a file ending in
    // .FR3 is listed too.
    return dir.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Unsorted);
}

QString templatePath(const QString& folder, const QString& fileName) {
    // Only a name the folder lists: whatever else the editable box holds
    // ("..", a path, a file elsewhere) names no template.
    for (const QString& path : files::GetAllFile(os::programPath(QStringLiteral("data/") + folder + u'/'),
                                                 QStringLiteral(".fr3")))
        if (QFileInfo(path).fileName() == fileName) return path;
    return {};
}

QString loadTemplate(report::Report& report, const QString& folder, const QString& fileName) {
    // Trimming serves this test alone; a name with a trailing space is looked up with that space.
    if (fileName.trimmed().isEmpty()) return QStringLiteral("请先选择打印格式。");
    const QString path = templatePath(folder, fileName);
    // A missing layout is said, not replaced by whatever was loaded before.
    if (path.isEmpty() || !report.loadFromFile(path))
        return QStringLiteral("打印格式文件不存在：") + fileName + QStringLiteral("，请重新选择打印格式。");
    return {};
}

}  // namespace shell
