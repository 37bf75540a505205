#pragma once
#include "inventory/transfer_logic.h"
#include "platform/ui/mem_table.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace db {
class Query;
}

// Assembly and breakdown documents without their windows. A breakdown of N
// units of a product takes the product out of the warehouse and puts N times
// each part's quantity in; an assembly does the opposite. The product row
// (拆装目标 true) and the part rows are written together or not at all; the
// stock follows through the kept totals at once (these documents are never
// drafts).
namespace inventory {

extern const QString kAssemblyTable;   // "拆装记录表"
extern const QString kAssemblyMarker;  // "拆装数量": empty until the document is saved
extern const QString kAssemblyTemplateFolder;  // "拆装单格式"

enum class AssemblyKind { Break, Assemble };
QString productKindText(AssemblyKind kind);  // "拆开" or "生成"
QString partKindText(AssemblyKind kind);     // the other one

// The fields of the parts list.
std::vector<ui::MemField> assemblyLineFields();

// Keeps a posted part's 辅助数量 (from its quantity), 小计 and 进价小计.
void watchAssemblyLines(ui::MemTable& lines, QObject* context);

// One document as its window holds it. `product` holds the whole product's
// values by the picker's column names (商品编号, 品名, 库存数, …).
struct AssemblyDocument {
    QString number;
    QDate date;
    QString warehouse, explanation, operatorName;
    AssemblyKind kind = AssemblyKind::Break;
    QString countText;  // N as typed
    QHash<QString, QString> product;
};

// The first problem of the count and the product, as its message; empty
// when none. A count that is blank or no number, and a count of 0, are
// refused.
QString assemblyProblem(const AssemblyDocument& doc);

// The question before a save; `partsDecrease` is what the assembly takes
// out of the parts' stock.
QString assemblyQuestion(const AssemblyDocument& doc, double partsDecrease);

enum class AssemblySave { Saved, NumberTaken };

// Fills the document's reserved header and writes the product row and the
// part rows, each part at N × its listed quantity, in one transaction.
// NumberTaken (nothing written) when the reservation is gone. Throws
// db::DbError; then nothing is written.
AssemblySave saveNewAssembly(const QString& connStr, const AssemblyDocument& doc, const ui::MemTable& parts);

// Rewrites a saved document: its header, and every line row deleted and
// written again (the parts at their listed quantities), in one transaction.
// Missing when no saved header carries the number. Throws db::DbError.
TransferChange rewriteAssembly(const QString& connStr, const AssemblyDocument& doc, const ui::MemTable& parts);

// Deletes the header and its line rows in one transaction. Throws db::DbError.
TransferChange deleteAssembly(const QString& connStr, const QString& number);

// The parts of the document that last involved `code` as its whole product,
// in insertion order, each with its quantity per unit of that document (its
// stored quantity divided by that document's count). Throws db::DbError.
struct RecalledPart {
    QVariantMap row;  // the stored line row
    double perUnit = 0;
};
std::vector<RecalledPart> lastParts(const QString& connStr, const QString& code);

// A saved document: its header row and its line rows, newest first.
struct SavedAssembly {
    QVariantMap header;
    std::optional<QVariantMap> productRow;  // the product row of the header's kind
    std::vector<QVariantMap> parts;
};
// Throws db::DbError; nullopt when no header carries the number.
std::optional<SavedAssembly> loadAssembly(const QString& connStr, const QString& number);

struct AssemblyListFilter {
    QDate from, to;
    QString warehouse, kind;           // equal
    QString explanation, operatorName;  // containing
};
// Opens the headers of the range (reserved ones included). Throws db::DbError.
void openAssemblyList(db::Query& q, const QString& connStr, const AssemblyListFilter& filter);

ReportPieces assemblyRecordReport();
ReportPieces assemblySummaryReport();

}  // namespace inventory
