#pragma once
#include "platform/ui/mem_table.h"
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// What the bulk product window does without its screen: its row fields, the
// clipboard's rows, the rule that settles a row before it is kept, and the
// save of one row. Functions that read or write the database throw
// db::DbError.
namespace products::bulk {

// The row fields in the grid's designed order. Texts are held as typed,
// numbers too, so that a pasted cell is never lost: the save checks them.
// `bytes` is a text field's width in GBK bytes (0: a number).
struct RowField {
    const char* name;
    int bytes;
};
const std::vector<RowField>& rowFields();
std::vector<ui::MemField> memFields();
inline const QString kRowNumber = QStringLiteral("xuhao");  // shown, never stored

// The row table: the row number column shows each row's position, and
// the columns carry the titles the window gives them.
class RowTable : public ui::MemTable {
public:
    using ui::MemTable::MemTable;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    QHash<int, QString> titles_;
};

// What settles a row the operator leaves or a paste posts.
struct RowRules {
    QString warehouse;  // DefaultWarehouse
    double stockTop = 0, stockBottom = 0;
    bool autoPrice = false;  // PurchaseAutoPrice
    QString danjiaFormula, pifajiaFormula, huiyuanjiaFormula;
    bool autoMnemonic = true;  // "自动生成助记码"
};
// Settles the row being changed: each text cut to its field's bytes, an
// empty name "暂无", empty numbers 0, the empty warehouse the operator's,
// the prices from the cost when the setting asks, a discount of 0 or none
// 1, empty stock limits the default ones, the mnemonic from the name.
// The code is the window's (it needs the free codes).
void settleRow(ui::MemTable& rows, const RowRules& rules);

// One row as the save reads it: field name -> text.
using Row = QHash<QString, QString>;
Row rowAt(const ui::MemTable& rows, int row);

enum class Outcome { Created, SkuAdded, Duplicate, Refused };
struct SaveResult {
    Outcome outcome = Outcome::Refused;
    QString message;  // the refusal, or the duplicate message
};
// Saves one row in one transaction: a new code creates its product (and a
// missing category as a top-level one) with the row as its first SKU and
// logs it; a known code gets the row as one more SKU unless that SKU
// exists (Duplicate, nothing written). A row whose texts or numbers its
// columns cannot take is Refused with the message to show, nothing written.
SaveResult saveRow(const QString& connStr, const QString& operatorName, const Row& row, const QDateTime& now);

// What saving the grid's rows did, by their places in `rows`.
struct RowsOutcome {
    std::vector<int> saved;  // saved and committed: they leave the grid
    std::vector<std::pair<int, QString>> duplicates;  // left in the grid, with their message
    int stoppedAt = -1;  // the row that stopped the save; it and those after stay
    QString message;     // why it stopped, to show
    QString detail;      // the engine's words, for the debug log only
};
// Saves the rows in order as saveRow does, each row all or nothing, until
// one is refused or fails. Many rows share one commit, so a long paste does
// not wait for the disk once a row; a row counts as saved only once its
// commit is done.
RowsOutcome saveRows(const QString& connStr, const QString& operatorName, const std::vector<Row>& rows,
                     const QDateTime& now);

}  // namespace products::bulk
