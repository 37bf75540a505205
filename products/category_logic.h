#pragma once
#include "products/rename_cascade.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The category tree of 类别表 and the product-name list of 品名表, without a
// window. Every function throws db::DbError; refusals the operator must read
// come back as the message text.
namespace products {

// A tree node's text: the name and the code in brackets, "空" for no code.
QString categoryNodeText(const QString& name, const QString& code);
// The name of a node text: the part before the first "[".
QString categoryNameOfNode(const QString& nodeText);

struct CategoryEntry {
    QString name;
    QString code;
};
struct CategoryBranch {
    CategoryEntry top;
    std::vector<CategoryEntry> children;
};

// The two-level tree in name order. When no top-level category exists at
// all, every second-level one is made top-level (it shows from the next
// read) so that no category is left unreachable.
std::vector<CategoryBranch> readCategoryBranches(const QString& connStr);

// A category code is stored in at most 5 bytes of its GBK form.
bool categoryCodeTooLong(const QString& code);

// Why a (trimmed) category name cannot be stored, as the message to show:
// empty, longer than its column, or holding "[" or "]", which the tree uses
// to mark off the code (a node "男[童][空]" would read back as "男").
std::optional<QString> categoryNameRefusal(const QString& name);

// Adds a category (second-level when `parent` is not empty). Refusals:
// a name categoryNameRefusal refuses, too long a code, a category as its own parent, a parent that
// is not a top-level category. Returns the refusal, or nothing when added.
// A name that exists already is for the caller to ask about first.
std::optional<QString> addCategory(const QString& connStr, const QString& name,
                                   const QString& code, const QString& parent);

bool categoryExists(const QString& connStr, const QString& name);

// Removes the category `name` so that it can be added anew, unless that
// would orphan its subcategories or products: then the refusal comes back.
std::optional<QString> removeCategoryToReplace(const QString& connStr, const QString& name);

// Deletes a category; one with subcategories is refused. Products and lines
// that name it keep the name.
std::optional<QString> deleteCategory(const QString& connStr, const QString& name);

// Renames and moves a category and carries the new name into every column
// that holds a category name, in one transaction: either every table
// changes or none does. Refusals (nothing written): a name
// categoryNameRefusal refuses, too long a code, a name another category has, a category as its own parent, moving
// a category that has subcategories under another one, a parent that is
// not a top-level category. `columnDone` is called after each column that
// carries the name.
std::optional<QString> renameCategory(const QString& connStr, const QString& oldName,
                                      const QString& newName, const QString& code,
                                      const QString& parent, const std::function<void()>& columnDone = {});

// The columns that hold a category name, as table and column.
using CategoryColumn = CarryingColumn;
const std::vector<CategoryColumn>& categoryColumns();

// One row of 品名表 as the name list edits it; id 0 = not stored yet.
struct PinmingRow {
    qint64 id = 0;
    QString name;
    QString category;
};
std::vector<PinmingRow> readPinmingRows(const QString& connStr);
// Inserts (id 0) or updates the row; returns its id.
qint64 savePinmingRow(const QString& connStr, const PinmingRow& row);
// The first text of the row too long for its column, as the message to show.
std::optional<QString> pinmingRowTooLong(const PinmingRow& row);
void deletePinmingRow(const QString& connStr, qint64 id);

}  // namespace products
