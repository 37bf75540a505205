// The SKU table of the product window: the grid, its buttons and the bulk
// operations that rewrite the SKU rows of many products.
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/product_record_form.h"
#include "products/product_file_form.h"
#include "products/product_cascade.h"
#include "shell/backup_progress.h"
#include "shell/app_context.h"

namespace {

const QString kNoRight = QStringLiteral("您没有权限!");

// The operations over every product or the whole list: position 11 and the
// reserved administrator only, since they rewrite many products' SKU rows
// and opening stock at once.
bool mayChangeAllProducts(const shell::AppContext& context) {
    // The right is tested first, so the database is asked about the administrator only for an
    // operator who holds position 11. A DbError is shown and counts as a refusal.
    try {
        if (context.hasRight(11) && products::isReservedAdministrator(context.ConnStr, context.CurUserName))
            return true;
        ui::showMessage(kNoRight);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
    return false;
}

// Rewriting every product's SKU rows cannot be undone: the copy
// "自动备份" comes first, and without it nothing changes.
bool backedUp(const shell::AppContext& context) {
    if (!shell::backupBeforeChange(context)) return false;
    // This only informs. It offers no way back, since the callers go on with the change as soon as
    // it returns.
    ui::showMessage(QStringLiteral("已备份到自动备份,确定后开始操作。"));
    return true;
}

// Gives the text of one grid cell. The default case is the opening cost, and skuItemChanged falls
// back to the same field, so a new column needs its own case in both places.
QString cellText(const products::SkuRow& row, int column) {
    switch (column) {
    case TJiaGe_Edit::ColYanse: return row.yanse;
    case TJiaGe_Edit::ColChima: return row.chima;
    case TJiaGe_Edit::ColTiaoma: return row.tiaoma;
    case TJiaGe_Edit::ColPici: return row.pici;
    case TJiaGe_Edit::ColQCnumber: return db::Field(row.qcNumber).asString();
    case TJiaGe_Edit::ColQCcangku: return row.qcCangku;
    default: return db::Field(row.qcJinjia).asString();
    }
}

}  // namespace

// Rebuilds the whole grid so that grid row r shows MemTableEh1[r]. skuItemChanged and
// FlatButton11Click use a grid row as an index into the table, so this must run after rows are
// added or removed.
void TJiaGe_Edit::showSkuRows() {
    // While filling_ is set, skuItemChanged ignores the items put in below. Otherwise rows loaded
    // from the database would be marked as edited just by being shown. The former value is
    // restored at the end, so a caller that is itself filling stays protected.
    const bool wasFilling = filling_;
    filling_ = true;
    DBGridEh2->setRowCount(0);
    DBGridEh2->setRowCount(int(MemTableEh1.size()));
    for (int r = 0; r < int(MemTableEh1.size()); ++r)
        for (int c = 0; c < DBGridEh2->columnCount(); ++c)
            DBGridEh2->setItem(r, c, new QTableWidgetItem(cellText(MemTableEh1[r], c)));
    filling_ = wasFilling;
    // Summed here because skuItemChanged returned early for each item set above and left the
    // footer alone.
    QCnumberFooter->setText(products::columnSum(*DBGridEh2->model(), ColQCnumber));
}

// A cell the operator changed is written into the SKU table at once. An
// empty opening quantity or cost becomes 0; text that is no number is
// refused and the cell shows the value it had.
void TJiaGe_Edit::skuItemChanged(QTableWidgetItem* item) {
    if (filling_ || item->row() >= int(MemTableEh1.size())) return;
    products::SkuRow& row = MemTableEh1[item->row()];
    const QString value = item->text();
    switch (item->column()) {
    case ColYanse: row.yanse = value; break;
    case ColChima: row.chima = value; break;
    case ColTiaoma: row.tiaoma = value; break;
    case ColPici: row.pici = value; break;
    case ColQCcangku: row.qcCangku = value; break;
    default: {
        // The reference picks the quantity or the cost, so one path serves both. With 5 stored,
        // typing "abc" leaves number at 5 and the cell goes back to 5; emptying the cell stores 0.
        double& number = item->column() == ColQCnumber ? row.qcNumber : row.qcJinjia;
        const auto parsed = value.trimmed().isEmpty() ? std::optional<double>(0)
                                                      : text::parseNumber(value);
        if (parsed) number = *parsed;
        // setText raises the item signal again, and without the flag the handler would call itself
        // for its own correction.
        filling_ = true;
        item->setText(db::Field(number).asString());
        filling_ = false;
        QCnumberFooter->setText(products::columnSum(*DBGridEh2->model(), ColQCnumber));
    }
    }
    // Only a row loaded from the database has a SKU that documents may carry.
    if (!row.id.isEmpty()) row.edit = true;
}

void TJiaGe_Edit::appendSkuRow(const products::SkuRow& row) {
    MemTableEh1.push_back(row);
    showSkuRows();
    // Must follow showSkuRows, which discards the old grid rows. With four rows in the table the
    // new one is row 3.
    DBGridEh2->setCurrentCell(int(MemTableEh1.size()) - 1, ColYanse);
}

void TJiaGe_Edit::FlatButton12Click() {
    DBGridEh2->setCurrentIndex(QModelIndex());  // posts a pending edit
    products::SkuRow row;
    // The new row starts with the product code as its barcode and the default warehouse. Its id
    // stays empty, which marks it as not yet in the database.
    row.tiaoma = FlatEdit3->text();
    row.qcCangku = context_.DefaultWarehouse;
    appendSkuRow(row);
    DBGridEh2->setFocus();
}

// Adds the rows of the chosen style behind those already in the table and replaces none, so
// choosing the same style twice adds its rows twice.
void TJiaGe_Edit::FlatComboBox5Select() {
    try {
        db::Query q(context_.ConnStr);
        q.setSql(QStringLiteral("select * from 款式表 where 款式=:k order by 编号"));
        q.bind(QStringLiteral("k"), FlatComboBox5->currentText());
        q.open();
        for (; !q.eof(); q.next()) {
            products::SkuRow row;
            row.yanse = q.field(QStringLiteral("颜色")).asString();
            row.chima = q.field(QStringLiteral("尺码")).asString();
            row.tiaoma = q.field(QStringLiteral("条码")).asString();
            row.pici = q.field(QStringLiteral("批次")).asString();
            row.qcCangku = context_.DefaultWarehouse;
            MemTableEh1.push_back(row);
        }
        showSkuRows();
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
}

// Shows the refusal itself, so a caller only has to return.
bool TJiaGe_Edit::allowed(int position, const QString& refusal) {
    if (context_.hasRight(position)) return true;
    ui::showMessage(refusal);
    return false;
}

void TJiaGe_Edit::FlatButton11Click() {
    // Read before the current index is cleared, because currentRow() is -1 afterwards.
    const int r = DBGridEh2->currentRow();
    DBGridEh2->setCurrentIndex(QModelIndex());
    if (r < 0 || r >= int(MemTableEh1.size()) || !allowed(11, kNoRight)) return;
    if (ui::ask(QStringLiteral("真的要删除这种颜色尺码批次记录吗,如该商品有过进货销售记录，"
                               "会导致库存数量不准确！")) != ui::Answer::Yes)
        return;
    const QString code = FlatEdit3->text();
    const QString id = MemTableEh1[r].id;
    // A row without an id exists only in this window and is simply dropped. For a stored row the
    // database comes first, so after a DbError the row is still in the table and on view.
    if (!id.isEmpty()) {
        try {
            context_.AddLog(QStringLiteral("删除颜色尺码记录,商品编号:") + code);
            products::deleteSkus(context_.ConnStr, code, id.toLongLong());
        } catch (const db::DbError& e) {
            ui::showMessage(e.message());
            return;
        }
    }
    // The rows behind r move up by one: with three rows and r at 1, the former row 2 becomes row
    // 1. The redraw brings the grid back in line.
    MemTableEh1.erase(MemTableEh1.begin() + r);
    showSkuRows();
    ui::showMessage(QStringLiteral("已删除颜色尺码。无需保存。"));
}

// Posts the pending edit and redraws from MemTableEh1. The database is not read again, so unsaved
// changes are kept.
void TJiaGe_Edit::FlatButton10Click() {
    DBGridEh2->setCurrentIndex(QModelIndex());
    showSkuRows();
}

// Empties only the table in memory, whereas N2Click also deletes the stored rows.
void TJiaGe_Edit::FlatButton13Click() {
    context_.AddLog(QStringLiteral("清空颜色尺码,商品编号:") + FlatEdit3->text());
    MemTableEh1.clear();
    showSkuRows();
}

// Only colour, size and batch go into a template. Barcodes and opening figures stay out, and the
// callers pass the default warehouse separately.
std::vector<products::SkuTemplate> TJiaGe_Edit::skuTemplates() const {
    std::vector<products::SkuTemplate> templates;
    for (const products::SkuRow& row : MemTableEh1) templates.push_back({row.yanse, row.chima, row.pici});
    return templates;
}

void TJiaGe_Edit::N2Click() {
    if (!allowed(11, kNoRight)) return;
    if (ui::ask(QStringLiteral("确定清空这个商品的颜色尺码吗？此操作直接保存生效。")) != ui::Answer::Yes)
        return;
    try {
        if (!MemTableEh1.empty()) products::deleteSkus(context_.ConnStr, ProductCode);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    // Reached only when the deletion did not throw, so after a failure the window still shows the
    // rows.
    MemTableEh1.clear();
    showSkuRows();
    ui::showMessage(QStringLiteral("清空完毕!"));
}

void TJiaGe_Edit::N3Click() {
    if (!mayChangeAllProducts(context_)) return;
    // The conditions run from left to right: answering anything but yes skips the backup, and a
    // backup that fails ends the operation before a row is changed.
    if (ui::ask(QStringLiteral("确定清空全部商品的颜色尺码和期初数量吗？注意，清空后，"
                               "将不能再进货等操作。")) != ui::Answer::Yes ||
        !backedUp(context_))
        return;
    try {
        ui::BusyProgress busy(QStringLiteral("正在清空全部商品的颜色尺码…"), 0, context_.ConnStr);
        products::clearAllSkus(context_.ConnStr);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    MemTableEh1.clear();
    showSkuRows();
    ui::showMessage(QStringLiteral("全部清空完成!"));
}

void TJiaGe_Edit::N4Click() {
    DBGridEh2->setCurrentIndex(QModelIndex());
    // Refused before the rights and the backup, since an empty table gives no template to apply to
    // the products.
    if (MemTableEh1.empty()) {
        ui::showMessage(QStringLiteral("商品颜色尺码不能为空"));
        return;
    }
    if (!mayChangeAllProducts(context_)) return;
    if (ui::ask(QStringLiteral("确定全部商品使用一样的颜色尺码吗？期初数量也会被清空,"
                               "此操作直接保存生效。")) != ui::Answer::Yes ||
        !backedUp(context_))
        return;
    try {
        ui::BusyProgress busy(QStringLiteral("正在修改全部商品的颜色尺码…"), 0, context_.ConnStr);
        products::applySkuTemplatesToAll(context_.ConnStr, skuTemplates(), context_.DefaultWarehouse);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    // The stored SKU rows were rewritten, so the ids and opening quantities held in MemTableEh1
    // may no longer match them.
    loadSkuRows(ProductCode);
    ui::showMessage(QStringLiteral("操作完成"));
}

void TJiaGe_Edit::N5Click() {
    DBGridEh2->setCurrentIndex(QModelIndex());
    if (MemTableEh1.empty() || !mayChangeAllProducts(context_)) return;
    // The codes come from the product list window, so without it there is nothing to work on and
    // the question is not asked.
    auto* list = ui::FormRegistry::get<TJiaGeForm>(QStringLiteral("TJiaGeForm"));
    if (!list) return;
    if (ui::ask(QStringLiteral("确定把商品档案界面的列表商品使用一样的颜色尺码吗？期初数量也会被清空,"
                               "此操作直接保存生效。")) != ui::Answer::Yes ||
        !backedUp(context_))
        return;
    // Taken after the answer and the backup, so the operation covers the list as it stands at that
    // moment.
    const QStringList codes = list->listedProductCodes();
    try {
        ui::BusyProgress busy(QStringLiteral("正在修改列表商品的颜色尺码…"), 0, context_.ConnStr);
        products::applySkuTemplates(context_.ConnStr, codes, skuTemplates(), context_.DefaultWarehouse);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
        return;
    }
    // The product in this window may be among the listed ones, so its rows are read again.
    loadSkuRows(ProductCode);
    ui::showMessage(QStringLiteral("操作完成"));
}

void TJiaGe_Edit::N1Click() {
    if (!ui::bringUp(QStringLiteral("TKuanshiForm")))
        os::debugLog(QStringLiteral("TJiaGe_Edit: the style window TKuanshiForm is not there"));
}
