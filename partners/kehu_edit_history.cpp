// The partner record's history tabs: sales, returns and after-sales records.
#include "partners/kehu_edit.h"
#include "partners/kehu_history_logic.h"
#include "partners/partner_boxes.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/grid_helpers.h"
#include "shell/login_logic.h"
#include "shell/lookup_lists.h"
#include "shell/main_window.h"
#include "shell/oplog.h"
#include "shell/show_sql_table.h"

namespace {

// The values are tab positions counted from 0, which tabChanged compares with the index it is
// given: Sales is 2 and AfterSales is 4. A tab moved on the form has to move here as well.
enum Tab { Basic, Extra, Sales, Returns, AfterSales };

void addLog(const QString& action) { shell::AddLog(Form1()->ConnStr, Form1()->CurUserName, action); }

// The result matters to the callers: they keep it as the "list is open" flag, so a failed read
// leaves the flag false.
bool fill(ui::DataGrid* grid, const partners::BoundSql& statement) {
    return partners::fillGrid(grid, statement, QStringLiteral("记录未能读取。"));
}

}  // namespace

// Lists are read on the first visit to their tab, not when the record opens. While a flag stays
// true, coming back to the tab costs no query; after a failed read the next visit tries again.
void TKehu_EDIT::tabChanged(int tab) {
    if (tab == Sales && !salesListsOpen_) Button1Click();
    if (tab == AfterSales && !afterSalesOpen_) FlatButton36Click();
}

// Empties the grids and drops both flags together. If a flag stayed true, tabChanged would skip
// the read and the tab would stay blank for the next partner.
void TKehu_EDIT::closeLists() {
    for (ui::DataGrid* g : {DBGrideh1, DBGridEh2, DBGridEh3}) g->setRows({}, {});
    salesListsOpen_ = false;
    afterSalesOpen_ = false;
}

void TKehu_EDIT::Button1Click() {
    // The && stops at the first failure: when the favourites cannot be read, the last lines are
    // not asked for, and the flag is true only when both grids were filled.
    salesListsOpen_ = fill(DBGridEh2, partners::favouriteProductsStatement(OpenedCode)) &&
                      fill(DBGrideh1, partners::lastLinesStatement(OpenedCode));
}

void TKehu_EDIT::FlatButton36Click() { afterSalesOpen_ = fill(DBGridEh3, partners::afterSalesStatement(OpenedCode)); }

void TKehu_EDIT::showResult(const QString& title, const QString& sql, const QVariantHash& params) {
    auto* window = ui::FormRegistry::get<TShowSQLTable>(QStringLiteral("TShowSQLTable"));
    // With no such window registered the request ends here without a message.
    if (!window) return;
    window->RzPanel1->setText(title);
    window->setSqlText(sql);
    for (auto p = params.cbegin(); p != params.cend(); ++p) window->SQLParams.insert(p.key(), p.value());
    ui::bringUp(window);
}

void TKehu_EDIT::FlatButton89Click() {
    addLog(QStringLiteral("查看客户销售明细，客户编号：") + OpenedCode);
    const auto s = partners::salesHistoryStatement(OpenedCode, RzDateTimeEdit2->date(), RzDateTimeEdit3->date(),
                                                   shell::hasRight(Form1()->CurUserRights, 35),
                                                   RzCheckBox3->isChecked());
    showResult(QStringLiteral("客户销售明细查询"), s.sql, s.params);
}

void TKehu_EDIT::FlatButton7Click() {
    addLog(QStringLiteral("查看客户退货明细，客户编号：") + OpenedCode);
    const auto s = partners::returnsStatement(OpenedCode, RzDateTimeEdit4->date(), RzDateTimeEdit5->date(),
                                              RzCheckBox1->isChecked());
    showResult(QStringLiteral("客户退货明细查询"), s.sql, s.params);
}

void TKehu_EDIT::FlatButton35Click() {
    const TForm1* f = Form1();
    // The entry panel opens before the lists are read, so a database failure below still leaves it
    // on screen for typing.
    RzPanel4->show();
    FlatComboBox13->clear();
    FlatComboBox13->addItems(partners::staffList());
    // This has to follow addItems: filling an empty combo box makes its first item current, which
    // would replace the operator's name.
    FlatComboBox13->setEditText(f->CurUserName);
    try {
        partners::fillKeepingText(FlatComboBox10, shell::dropdownValues(f->ConnStr, QStringLiteral("服务内容")));
        partners::fillKeepingText(FlatComboBox11, shell::dropdownValues(f->ConnStr, QStringLiteral("服务结果")));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("下拉列表未能读取。")), e.message());
    }
}

void TKehu_EDIT::FlatButton13Click() {
    // A blank box becomes "0" before the entry is built, so the check and the insert both get "0"
    // and the operator sees it too.
    if (FlatEdit15->text().trimmed().isEmpty()) FlatEdit15->setText(QStringLiteral("0"));
    // The values are matched to the fields by position, so this order must follow the order of the
    // struct's members.
    const partners::AfterSalesEntry entry{cxDateEdit1->date(),         FlatComboBox10->currentText(),
                                          FlatComboBox11->currentText(), FlatEdit17->text(),
                                          FlatComboBox13->currentText(), FlatEdit15->text()};
    if (const auto refused = partners::afterSalesRefusal(entry)) return ui::showMessage(*refused);
    try {
        partners::addAfterSales(Form1()->ConnStr, entry, Form1()->CurUserName, FlatEdit6->text(), OpenedCode);
    } catch (const db::DbError& e) {
        // Returning here keeps the panel open with what was typed, so the operator can try again.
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

// Returns 0 for "no record": no row is selected, or the cell does not convert to a number. Callers
// test for 0 before they use the id.
qint64 TKehu_EDIT::currentAfterSalesId() const {
    const int record = DBGridEh3->currentRecord();
    return record < 0 ? 0 : DBGridEh3->value(record, QStringLiteral("编号")).toLongLong();
}

void TKehu_EDIT::FlatButton12Click() {
    if (!shell::hasRight(Form1()->CurUserRights, 30)) return ui::showMessage(QStringLiteral("您没有30权限!"));
    const qint64 id = currentAfterSalesId();
    if (id == 0) return ui::showMessage(QStringLiteral("没有可删除的售后记录。"));
    const QString content = DBGridEh3->value(DBGridEh3->currentRecord(), QStringLiteral("服务内容")).toString();
    if (ui::ask(QStringLiteral("真的要删除这条记录?服务内容：") + content) != ui::Answer::Yes) return;
    // Logged before the delete runs, so the entry stands for the confirmed attempt, even when the
    // database then refuses it.
    addLog(QStringLiteral("删除售后记录，客户名称：") + FlatEdit6->text());
    try {
        partners::deleteAfterSales(Form1()->ConnStr, id);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("售后记录未能删除。")), e.message());
    }
    ui::showMessage(QStringLiteral("删除完毕。"));
    FlatButton36Click();
}

void TKehu_EDIT::FlatButton15Click() {
    // Works on OpenedCode as a whole, not on the selected row, so no record id is needed and the
    // question is the one barrier.
    if (ui::ask(QStringLiteral("确定要把所选客户的全部提醒改为不提醒吗?")) != ui::Answer::Yes) return;
    try {
        partners::silenceAllAfterSales(Form1()->ConnStr, OpenedCode);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("提醒未能取消。")), e.message());
    }
    ui::showMessage(QStringLiteral("操作完毕。"));
    FlatButton36Click();
}

void TKehu_EDIT::FlatButton16Click() {
    // Unlike FlatButton15Click, this touches one record, so a selected row is required first.
    const qint64 id = currentAfterSalesId();
    if (id == 0) return ui::showMessage(QStringLiteral("没有选中的售后记录。"));
    if (ui::ask(QStringLiteral("取消所选提醒?")) != ui::Answer::Yes) return;
    try {
        partners::silenceAfterSales(Form1()->ConnStr, id);
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("提醒未能取消。")), e.message());
    }
    ui::showMessage(QStringLiteral("所选操作完毕。"));
    FlatButton36Click();
}

void TKehu_EDIT::FlatButton34Click() { shell::ExportDBGrid(DBGridEh3, QStringLiteral("售后记录明细")); }
