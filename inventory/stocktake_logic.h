#pragma once
#include "platform/ui/mem_table.h"
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace db {
class Query;
}
namespace shell {
struct Numbering;
}

// A stocktake without its windows: the line table and what storing a line
// computes, the totals, saving a new sheet or an edited one, drafts, the
// list of sheets and deleting them.
//
// A line's book quantity (kcshuliang, 帐面数) is what the derived stock
// showed when the line was added (the picker's 库存数) or what a saved sheet
// holds; nothing here reads the stock again, so a save writes exactly the
// snapshot the person counted against.
namespace inventory {

extern const QString kStocktakeTable;   // 盘点记录表
extern const QString kStocktakeMarker;  // 盘盈总额: empty while the number is only reserved
extern const QString kStocktakeDateColumn;
extern const QString kStocktakeTemplateFolder;

// The fields of a stocktake line table, in their designed order.
std::vector<ui::MemField> stocktakeLineFields();

// What storing a line does: the counted quantity from the sub-counts (when
// `subCountsShown` says so), the difference to the book quantity and its
// cost at four decimals, and the quantity in auxiliary units. An empty unit
// factor counts as 0, so the difference is still computed. With
// `countRequired` an empty count becomes 0 and `told` carries what the
// person is to hear of it, while the line is stored. Text typed into
// 辅助数量 that is a number gives the count (× the factor).
class StocktakeLineRules : public QObject {
    Q_OBJECT
public:
    StocktakeLineRules(ui::MemTable& lines, bool countRequired, std::function<bool()> subCountsShown,
                       QObject* parent = nullptr);

signals:
    void told(const QString& text);

private:
    void beforePost();
    void fieldChanged(const QString& field);

    ui::MemTable& lines_;
    bool countRequired_;
    std::function<bool()> subCountsShown_;
    bool posting_ = false;
};

// Loss lines (a negative difference) and gain lines (every other one).
struct StocktakeTotals {
    double lossQuantity = 0, lossAmount = 0, gainQuantity = 0, gainAmount = 0;
};
StocktakeTotals stocktakeTotals(const ui::MemTable& lines);

struct StocktakeHeader {
    QString number;
    QDate date;
    QString counter;    // 盘点人员
    QString warehouse;  // 盘点仓库
    QString method;     // 盘点方法
    QString kind;       // 盘点类别
    QString summary;    // 盘点概况
    bool posted = true;
};

// The first problem of a header before a save, as its message; empty when
// there is none.
QString stocktakeHeaderProblem(const StocktakeHeader& header);

// Called every few hundred lines while a long sheet is written, so that the
// window can show how far it is.
using SaveProgress = std::function<void(int done, int total)>;

enum class SaveResult { Saved, NumberTaken, Missing };

// Saves a new sheet under its reserved number, posted or as a draft: the
// reservation is claimed, the header filled, the lines written (posted
// lines move stock), the last stocktake time recorded, all in one
// transaction. NumberTaken (nothing written) when the reservation is gone.
// Throws db::DbError; then nothing is written.
SaveResult saveNewStocktake(const shell::Numbering& n, const StocktakeHeader& header, const ui::MemTable& lines,
                            const SaveProgress& progress = {});

// Writes an edited saved sheet back under its number in one transaction:
// the header (its posted state stays), and the lines afresh, posted as the
// header is; a line read from the sheet keeps its time stamp. Missing
// (nothing written) when no saved sheet holds the number. Throws
// db::DbError; then nothing is written.
SaveResult saveEditedStocktake(const QString& connStr, const StocktakeHeader& header, const ui::MemTable& lines,
                               const SaveProgress& progress = {});

// Reads the lines of the saved sheet `number` in their saved order and
// appends them to `lines`, each stored under the table's rules. A draft's
// lines come without their stocktake note and time (they start a new
// sheet); a sheet's lines keep both. Throws db::DbError or ui::MemTableError.
enum class LinesFor { NewSheet, SavedSheet };
void appendSavedLines(ui::MemTable& lines, const QString& connStr, const QString& number, LinesFor use);

// The drafts (saved, unposted sheets) of a warehouse, oldest first.
struct StocktakeDraft {
    QString number, date, operatorName;
    int lineCount = 0;
};
std::vector<StocktakeDraft> stocktakeDrafts(const QString& connStr, const QString& warehouse);

// Deletes a saved sheet, its header and its lines, in one transaction (a
// posted sheet's differences leave the stock with them). With `draftOnly`
// only an unposted sheet is deleted. Missing when there was none. Throws
// db::DbError; then nothing is deleted.
SaveResult deleteStocktake(const QString& connStr, const QString& number, bool draftOnly = false);

// The list's filters. Texts are trimmed; an empty one adds no condition.
struct StocktakeListFilter {
    QDate from, to;     // 盘点日期, both days included
    QString warehouse;  // equal
    QString kind, counter, method, summary;  // containing
};
// Opens `q` on the sheet headers of the range (reserved numbers included),
// by date and number. Throws db::DbError.
void openStocktakeList(db::Query& q, const QString& connStr, const StocktakeListFilter& filter);

}  // namespace inventory
