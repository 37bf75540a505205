/*
 * Reads and edits the two-level category tree of 类别表 and the product-name list of 品名表 through SQL.
 * The tree is held by name: a subcategory has 级别 1 and its parent's name in 母类别名, and other tables
 * copy the category name itself, so a rename has to reach every copy. Changes to the tree first
 * run their checks and hand back a refusal text before anything is written, while an empty
 * optional means the change was made. No state is kept between calls, and each helper opens its
 * own query on the connection string.
 */
#include "products/category_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/text_limit.h"
#include "products/text_widths.h"

namespace products {

namespace {

const QString kNameEmpty = QStringLiteral("类别名不能为空！");
const QString kCodeTooLong = QStringLiteral("类别码过长！");
const QString kOwnParent = QStringLiteral("类别不能作为自己的所属类别。");
const QString kNoSuchParent = QStringLiteral("所属类别必须是已有的一级类别。");
const QString kNameTaken = QStringLiteral("该类别名已存在。");
const QString kHasChildrenMove = QStringLiteral("该类别有子类别，不能移到其它类别下。");
const QString kHasChildrenDelete = QStringLiteral("请先删除子类别！");
const QString kInUse = QStringLiteral("该类别下还有子类别或商品，不能删除。");

// Tells whether a select finds anything. Being at the end straight after opening means there are
// no rows, so callers select just ID and never read it.
bool anyCategoryRow(const QString& connStr, const QString& sql, const QVariantHash& params) {
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
    return !q.eof();
}

// A row that names itself as its own parent is left out, so it does not count as its own
// subcategory and block a delete or a move.
bool hasChildren(const QString& connStr, const QString& name) {
    return anyCategoryRow(connStr,
                  QStringLiteral("select ID from 类别表 where 级别=1 and 母类别名=:n and 类别名<>:n"),
                  {{QStringLiteral("n"), name}});
}

// False both for a name that does not exist and for one that is itself second-level. A parent that
// passes this test keeps the tree at two levels.
bool isTopLevel(const QString& connStr, const QString& name) {
    return anyCategoryRow(connStr, QStringLiteral("select ID from 类别表 where 类别名=:n and 级别<>1"),
                  {{QStringLiteral("n"), name}});
}

// Letter case is ignored, so "Shoes" under "shoes" counts as a category under itself.
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The select must return both 类别名 and 类别码, since the fields are fetched by name. Rows keep the
// order the statement gives them.
std::vector<CategoryEntry> entries(const QString& connStr, const QString& sql,
                                   const QVariantHash& params = {}) {
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
    std::vector<CategoryEntry> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.field(QStringLiteral("类别名")).asString(),
                        q.field(QStringLiteral("类别码")).asString()});
    return rows;
}

int execCategorySql(const QString& connStr, const QString& sql, const QVariantHash& params) {
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    return q.exec();
}

}  // namespace

// "男" with code "A1" gives "男[A1]", and with an empty or blank code "男[空]". categoryNameOfNode
// undoes this, which works because categoryNameRefusal keeps brackets out of names.
QString categoryNodeText(const QString& name, const QString& code) {
    return name + u'[' + (code.trimmed().isEmpty() ? QStringLiteral("空") : code) + u']';
}

QString categoryNameOfNode(const QString& nodeText) {
    return nodeText.section(u'[', 0, 0);
}

// One query lists the top level, then one more per top category fetches its children by parent
// name. A subcategory whose 母类别名 matches no top category therefore does not appear in the result.
std::vector<CategoryBranch> readCategoryBranches(const QString& connStr) {
    std::vector<CategoryBranch> tree;
    for (const CategoryEntry& top :
         entries(connStr, QStringLiteral("select 类别名, 类别码 from 类别表 where 级别<>1 "
                                         "order by 类别名 collate PINYIN, ID")))
        tree.push_back({top, entries(connStr,
                                     QStringLiteral("select 类别名, 类别码 from 类别表 where 级别=1 "
                                                    "and 母类别名=:p order by 类别名 collate PINYIN, ID"),
                                     {{QStringLiteral("p"), top.name}})});
    // The promotion runs after the reading, so this call still returns an empty tree. When the
    // table has no rows the update changes nothing.
    if (tree.empty())
        execCategorySql(connStr, QStringLiteral("update 类别表 set 级别=0 where 级别=1"), {});
    return tree;
}

// The length is counted in GBK bytes, not characters: two Chinese characters and one letter make 2
// + 2 + 1 = 5 bytes and just fit, three Chinese characters make 6 and do not.
bool categoryCodeTooLong(const QString& code) {
    return ui::textLength(code, ui::TextUnit::GbkBytes) > width::kCategoryCode;
}

// Trims for itself, so a name of blanks is refused as empty. The brackets are tested before the
// length, and the length test supplies the last refusal or none.
std::optional<QString> categoryNameRefusal(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return kNameEmpty;
    if (trimmed.contains(u'[') || trimmed.contains(u']')) return QStringLiteral("类别名不能含有“[”或“]”。");
    return ui::tooLong(QStringLiteral("类别名"), trimmed, width::kCategory);
}

bool categoryExists(const QString& connStr, const QString& name) {
    return anyCategoryRow(connStr, QStringLiteral("select ID from 类别表 where 类别名=:n"),
                  {{QStringLiteral("n"), name}});
}

std::optional<QString> addCategory(const QString& connStr, const QString& name,
                                   const QString& code, const QString& parent) {
    if (auto refusal = categoryNameRefusal(name)) return refusal;
    if (categoryCodeTooLong(code)) return kCodeTooLong;
    const QString p = parent.trimmed();
    // The name is known not to be empty here, so an empty parent, meaning a top-level category,
    // can never match it.
    if (sameName(p, name.trimmed())) return kOwnParent;
    if (!p.isEmpty() && !isTopLevel(connStr, p)) return kNoSuchParent;
    // Level and parent are written together: no parent gives 级别 0 and an empty 母类别名, a parent
    // gives 级别 1 and its name. The readers above depend on the two agreeing.
    execCategorySql(connStr,
         QStringLiteral("insert into 类别表(类别名,类别码,级别,母类别名) values(:str1,:str2,:str4,:str5)"),
         {{QStringLiteral("str1"), name.trimmed()},
          {QStringLiteral("str2"), code.trimmed()},
          {QStringLiteral("str4"), p.isEmpty() ? 0 : 1},
          {QStringLiteral("str5"), p}});
    return std::nullopt;
}

// Stricter than deleteCategory: a product in 商品表 that uses the name also stops the removal. The
// delete matches by name, so it takes every row bearing it.
std::optional<QString> removeCategoryToReplace(const QString& connStr, const QString& name) {
    if (hasChildren(connStr, name) ||
        anyCategoryRow(connStr, QStringLiteral("select ID from 商品表 where 商品类别=:n"),
               {{QStringLiteral("n"), name}}))
        return kInUse;
    execCategorySql(connStr, QStringLiteral("delete from 类别表 where 类别名=:n"), {{QStringLiteral("n"), name}});
    return std::nullopt;
}

std::optional<QString> deleteCategory(const QString& connStr, const QString& name) {
    if (hasChildren(connStr, name)) return kHasChildrenDelete;
    execCategorySql(connStr, QStringLiteral("delete from 类别表 where 类别名=:n"), {{QStringLiteral("n"), name}});
    return std::nullopt;
}

// The category's own 类别名 in 类别表 is not listed, because renameCategory writes that one itself. A
// new column that stores a category name has to be added here, or renames will pass it by.
const std::vector<CategoryColumn>& categoryColumns() {
    static const std::vector<CategoryColumn> columns = {
        {"类别表", "母类别名"},          {"商品表", "商品类别"},         {"销售记录明细表", "商品类别"},
        {"采购明细记录表", "商品类别"}, {"盘点明细记录表", "商品类别"}, {"拆装记录明细表", "商品类别"},
        {"调拨明细表", "商品类别"},     {"品名表", "类别名"},
    };
    return columns;
}

std::optional<QString> renameCategory(const QString& connStr, const QString& oldName,
                                      const QString& newName, const QString& code,
                                      const QString& parent, const std::function<void()>& columnDone) {
    const QString name = newName.trimmed();
    const QString p = parent.trimmed();
    if (auto refusal = categoryNameRefusal(name)) return refusal;
    if (categoryCodeTooLong(code)) return kCodeTooLong;
    // The parent is compared with both names: under the new name the category would be its own
    // parent after the rename, and under the old name it is its own parent now.
    if (sameName(p, name) || sameName(p, oldName)) return kOwnParent;

    // The checks above need only the arguments. Those from here on read the tables, so they run
    // inside the same transaction as the writes they guard.
    db::Transaction transaction(connStr);
    // The old name is excluded so that a category can keep its name while only its code or parent
    // changes.
    if (anyCategoryRow(connStr, QStringLiteral("select ID from 类别表 where 类别名=:new and 类别名<>:old"),
               {{QStringLiteral("new"), name}, {QStringLiteral("old"), oldName}}))
        return kNameTaken;
    // Moving a parent below another category would make a third level, which the tree cannot show.
    // With no parent given the category stays or becomes top-level, and its subcategories are no
    // obstacle.
    if (!p.isEmpty() && hasChildren(connStr, oldName)) return kHasChildrenMove;
    if (!p.isEmpty() && !isTopLevel(connStr, p)) return kNoSuchParent;

    execCategorySql(connStr,
         QStringLiteral("update 类别表 set 类别名=:str1,类别码=:str2,母类别名=:str4,级别=:str5 "
                        "where 类别名=:old"),
         {{QStringLiteral("str1"), name},
          {QStringLiteral("str2"), code.trimmed()},
          {QStringLiteral("str4"), p},
          {QStringLiteral("str5"), p.isEmpty() ? 0 : 1},
          {QStringLiteral("old"), oldName}});
    // Then every copy of the old name: subcategories follow their parent,
    // products, document lines and product names keep their category.
    renameInColumns(connStr, categoryColumns(), oldName, name, columnDone);
    // Reached only when the category row and all the listed columns have been written. The
    // refusals above return without committing.
    transaction.commit();
    return std::nullopt;
}

std::vector<PinmingRow> readPinmingRows(const QString& connStr) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select ID, 品名, 类别名 from 品名表 order by 品名 collate PINYIN, ID"));
    q.open();
    std::vector<PinmingRow> rows;
    // Fields are read by position, so the order ID, 品名, 类别名 in the select must match the members
    // of PinmingRow.
    for (; !q.eof(); q.next())
        rows.push_back({q.field(0).asInteger(), q.field(1).asString(), q.field(2).asString()});
    return rows;
}

qint64 savePinmingRow(const QString& connStr, const PinmingRow& row) {
    db::Query q(connStr);
    if (row.id == 0) {
        q.setSql(QStringLiteral("insert into 品名表(品名,类别名) values(:name,:category)"));
    } else {
        q.setSql(QStringLiteral("update 品名表 set 品名=:name, 类别名=:category where ID=:id"));
        // Only the update has an :id parameter, so it is bound in this branch alone, while the two
        // texts are common to both statements.
        q.bind(QStringLiteral("id"), row.id);
    }
    q.bind(QStringLiteral("name"), row.name);
    q.bind(QStringLiteral("category"), row.category);
    q.exec();
    // The new id can be asked for only after the insert has run, and from the same query object.
    return row.id == 0 ? q.lastInsertId() : row.id;
}

std::optional<QString> pinmingRowTooLong(const PinmingRow& row) {
    if (auto refusal = ui::tooLong(QStringLiteral("品名"), row.name, width::kName)) return refusal;
    return ui::tooLong(QStringLiteral("类别名"), row.category, width::kCategory);
}

void deletePinmingRow(const QString& connStr, qint64 id) {
    execCategorySql(connStr, QStringLiteral("delete from 品名表 where ID=:id"), {{QStringLiteral("id"), id}});
}

}  // namespace products
