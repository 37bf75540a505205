// The partner record's history tabs: sales, returns and after-sales records.
#include "partners/partner_record_form.h"
#include "partners/partner_history_logic.h"
#include "partners/partner_boxes.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/lookup_lists.h"
#include "shell/report_dialog.h"

namespace {

// Page indexes of RzPageControl1, counted from 0 in the order buildLayout adds the pages: Sales is
// 2, AfterSales is 4. A page inserted or moved there has to be matched here, or tabChanged loads
// the wrong list.
enum RecordTab { Basic, Extra, Sales, Returns, AfterSales };

// Callers keep the result as their open flag, so a failed read leaves the flag down and the next
// visit to the tab tries again.
bool fill(const QString& connStr, ui::DataGrid* grid, const partners::BoundSql& statement) {
    return partners::fillGrid(connStr, grid, statement, QStringLiteral("记录未能读取。"));
}

}  // namespace

// Reads a tab's lists on its first visit; the flags keep later visits from querying again. The
// returns tab holds no list and so has no branch.
void TKehu_EDIT::tabChanged(int tab) {
    if (tab == Sales && !salesListsOpen_) Button1Click();
    if (tab == AfterSales && !afterSalesOpen_) FlatButton36Click();
}

// Flags and rows go together: with a flag still up, tabChanged would load nothing and the emptied
// grids would stay blank.
void TKehu_EDIT::closeLists() {
    for (ui::DataGrid* g : {DBGrideh1, DBGridEh2, DBGridEh3}) g->setRows({}, {});
    salesListsOpen_ = false;
    afterSalesOpen_ = false;
}

void TKehu_EDIT::Button1Click() {
    // The && stops at the first failure: if the favourites can't be read, the last lines aren't
    // asked for, and the flag goes up only when both grids are filled.
    salesListsOpen_ = fill(context_.ConnStr, DBGridEh2, partners::favouriteProductsStatement(OpenedCode)) &&
                      fill(context_.ConnStr, DBGrideh1, partners::lastLinesStatement(OpenedCode));
}

// Ignores the flag and queries at each call, which lets the handlers below use it after a change
// to show what is now stored.
void TKehu_EDIT::FlatButton36Click() {
    afterSalesOpen_ = fill(context_.ConnStr, DBGridEh3, partners::afterSalesStatement(OpenedCode));
}

void TKehu_EDIT::showResult(const QString& title, const QString& sql, const QVariantHash& params) {
    shell::ReportStatement statement{sql, {}};
    for (auto p = params.cbegin(); p != params.cend(); ++p) statement.params.insert(p.key(), p.value());
    shell::showReport(title, statement);
}

void TKehu_EDIT::FlatButton89Click() {
    context_.AddLog(QStringLiteral("查看客户销售明细，客户编号：") + OpenedCode);
    const auto s = partners::salesHistoryStatement(OpenedCode, RzDateTimeEdit2->date(), RzDateTimeEdit3->date(),
                                                   context_.hasRight(35), RzCheckBox3->isChecked());
    showResult(QStringLiteral("客户销售明细查询"), s.sql, s.params);
}

void TKehu_EDIT::FlatButton7Click() {
    context_.AddLog(QStringLiteral("查看客户退货明细，客户编号：") + OpenedCode);
    const auto s = partners::returnsStatement(OpenedCode, RzDateTimeEdit4->date(), RzDateTimeEdit5->date(),
                                              RzCheckBox1->isChecked());
    showResult(QStringLiteral("客户退货明细查询"), s.sql, s.params);
}

void TKehu_EDIT::FlatButton35Click() {
    // Shown before the lists are read, so a failed read still leaves the panel open, with its
    // staff list filled.
    RzPanel4->show();
    FlatComboBox13->clear();
    FlatComboBox13->addItems(context_.lookups.staff);
    // Must follow addItems: Qt selects the first item added to an empty combo box, which would
    // replace the user's own name with the first in the list.
    FlatComboBox13->setEditText(context_.CurUserName);
    try {
        partners::fillKeepingText(FlatComboBox10, shell::dropdownValues(context_.ConnStr, QStringLiteral("服务内容")));
        partners::fillKeepingText(FlatComboBox11, shell::dropdownValues(context_.ConnStr, QStringLiteral("服务结果")));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("下拉列表未能读取。")), e.message());
    }
}

void TKehu_EDIT::FlatButton13Click() {
    // Blank becomes 0 before the entry is built, so both the box and afterSalesRefusal see a
    // number.
    if (FlatEdit15->text().trimmed().isEmpty()) FlatEdit15->setText(QStringLiteral("0"));
    const partners::AfterSalesEntry entry{cxDateEdit1->date(),         FlatComboBox10->currentText(),
                                          FlatComboBox11->currentText(), FlatEdit17->text(),
                                          FlatComboBox13->currentText(), FlatEdit15->text()};
    if (const auto refused = partners::afterSalesRefusal(entry)) return ui::showMessage(*refused);
    try {
        partners::addAfterSales(context_.ConnStr, entry, context_.CurUserName, FlatEdit6->text(), OpenedCode);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("售后记录未能保存。")), e.message());
    }
    ui::showMessage(QStringLiteral("添加保存完毕。"));
    RzPanel4->hide();
    FlatButton36Click();
}

void TKehu_EDIT::FlatButton14Click() {
    RzPanel4->hide();
    FlatButton36Click();
}

qint64 TKehu_EDIT::currentAfterSalesId() const {
    const int record = DBGridEh3->currentRecord();
    // 0 stands for no record: it covers a missing current row and text that toLongLong can't read.
    // Callers stop on it before touching the database.
    return record < 0 ? 0 : DBGridEh3->value(record, QStringLiteral("编号")).toLongLong();
}

void TKehu_EDIT::FlatButton12Click() {
    if (!context_.hasRight(30)) return ui::showMessage(QStringLiteral("您没有30权限!"));
    const qint64 id = currentAfterSalesId();
    if (id == 0) return ui::showMessage(QStringLiteral("没有可删除的售后记录。"));
    const QString content = DBGridEh3->value(DBGridEh3->currentRecord(), QStringLiteral("服务内容")).toString();
    if (ui::ask(QStringLiteral("真的要删除这条记录?服务内容：") + content) != ui::Answer::Yes) return;
    // Logged after the Yes but before the delete, so an attempt that then fails is in the log as
    // well.
    context_.AddLog(QStringLiteral("删除售后记录，客户名称：") + FlatEdit6->text());
    try {
        partners::deleteAfterSales(context_.ConnStr, id);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("售后记录未能删除。")), e.message());
    }
    ui::showMessage(QStringLiteral("删除完毕。"));
    FlatButton36Click();
}

void TKehu_EDIT::FlatButton15Click() {
    if (ui::ask(QStringLiteral("确定要把所选客户的全部提醒改为不提醒吗?")) != ui::Answer::Yes) return;
    try {
        // Goes by the partner's code, not by the selected row, so it needs no current record,
        // unlike FlatButton16Click.
        partners::silenceAllAfterSales(context_.ConnStr, OpenedCode);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("提醒未能取消。")), e.message());
    }
    ui::showMessage(QStringLiteral("操作完毕。"));
    FlatButton36Click();
}

void TKehu_EDIT::FlatButton16Click() {
    const qint64 id = currentAfterSalesId();
    if (id == 0) return ui::showMessage(QStringLiteral("没有选中的售后记录。"));
    if (ui::ask(QStringLiteral("取消所选提醒?")) != ui::Answer::Yes) return;
    try {
        partners::silenceAfterSales(context_.ConnStr, id);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("提醒未能取消。")), e.message());
    }
    ui::showMessage(QStringLiteral("所选操作完毕。"));
    FlatButton36Click();
}

void TKehu_EDIT::FlatButton34Click() { shell::ExportDBGrid(DBGridEh3, QStringLiteral("售后记录明细")); }
