/*
 * Builds one page of the assembly windows and moves product values between its edits and the rest
 * of the program. The edits are kept in a hash keyed by column name, so filling, clearing, reading
 * and printing all go through the same keys without knowing the single controls. buildAssemblyPage
 * has to come first, as the other functions that take a page use the widgets it creates. The lines
 * are not held by the page: its grid and footer refer to the caller's table, which two pages can
 * share.
 */
#include "inventory/assembly_page.h"
#include "inventory/transfer_assembly_common.h"
#include "platform/db/query.h"
#include "platform/ui/mem_table.h"
#include "platform/ui/model_watch.h"
#include "products/stock_picker_logic.h"
#include "shell/app_context.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <QVBoxLayout>

namespace inventory {

namespace {

// The edits a person sees, in the order shown; the others stay hidden.
const char* const kShownSlots[] = {"商品编号", "品名", "规格", "单位", "品牌", "商品类别", "库存数", "助记码", "备注"};

QLineEdit* edit(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

// The returned struct holds plain pointers; the widgets belong to page.widget through Qt's parent
// chain, so copying the struct copies no control. The slots given by headerSlots must include 商品编号
// and every name in kShownSlots, because their edits are looked up below and used without a null
// check.
AssemblyPage buildAssemblyPage(QWidget* parent, AssemblyKind kind, ui::MemTable* parts, bool view) {
    const bool breaking = kind == AssemblyKind::Break;
    AssemblyPage page;
    page.kind = kind;
    page.widget = new QWidget(parent);
    page.widget->setObjectName(breaking ? QStringLiteral("TabSheet1") : QStringLiteral("TabSheet2"));
    // A breakdown uses up the whole product and an assembly creates it, so the two kinds ask for
    // different header slots.
    const auto target = breaking ? products::PickTarget::AssemblyConsumed : products::PickTarget::AssemblyProduced;
    for (const auto& [column, control] : products::headerSlots(target)) {
        QLineEdit* box = edit(page.widget, control);
        // Only the code can be typed; the other edits are filled from a product row.
        box->setReadOnly(column != u"商品编号");
        page.boxes.insert(column, box);
    }
    // The same widget as the entry in boxes, so whatever fills or clears the boxes covers the code
    // as well.
    page.code = page.boxes.value(QStringLiteral("商品编号"));
    page.pickButton = new QPushButton(QStringLiteral("..."), page.widget);
    page.pickButton->setObjectName(breaking ? QStringLiteral("PickButton1") : QStringLiteral("PickButton2"));
    page.pickButton->setFixedWidth(28);
    page.count = edit(page.widget, breaking ? QStringLiteral("RzNumericEdit1") : QStringLiteral("DBNumberEditEh1"));
    // A new page starts with one piece. clearProduct leaves the count empty and does not bring
    // this 1 back.
    page.count->setText(QStringLiteral("1"));
    page.hint = new QLabel(QStringLiteral("提示：该商品没有历史拆装记录，请点击顶部的[添加]按钮"), page.widget);
    page.hint->setObjectName(breaking ? QStringLiteral("RzLabel1") : QStringLiteral("RzLabel2"));
    page.hint->setStyleSheet(QStringLiteral("color: red;"));
    page.hint->setVisible(false);

    // Used twice, as the title of the quantity column and in the footer, so the two agree.
    const QString quantity = view ? QStringLiteral("数量") : breaking ? QStringLiteral("生成数量") : QStringLiteral("材料数量");
    // The last flag of the price is view || breaking: a new assembly is the one case in which the
    // price cannot be edited. The quantity can be edited in every case.
    page.grid = makeLineGrid(page.widget, breaking ? "C_DBGridEh" : "Z_DBGridEh", parts,
                             {{"商品编号", QStringLiteral("商品编号")},
                              {"pinming", QStringLiteral("品名")},
                              {"guige", QStringLiteral("规格")},
                              {"danwei", QStringLiteral("单位")},
                              {"danjia", QStringLiteral("销售单价"), true, view || breaking},
                              {"shuliang", quantity, true, true},
                              {"pinpai", QStringLiteral("品牌"), false},
                              {"SPbeizhu", view ? QStringLiteral("备注") : QStringLiteral("商品备注"), view},
                              {"tiaoma", QStringLiteral("条码"), false},
                              {"xiaoji", QStringLiteral("单价小计")},
                              {"yanse", QStringLiteral("颜色"), true, !view},
                              {"chima", QStringLiteral("尺码"), true, !view},
                              {"pici", QStringLiteral("批次"), false},
                              {"fzshuliang", QStringLiteral("辅助数量")},
                              {"kcshuliang", QStringLiteral("库存数"), true, !view}});

    // The grid's footer, as the other stock documents have it: the sums of the
    // list, the same on both pages.
    page.footer = new QLabel(page.widget);
    page.footer->setObjectName(breaking ? QStringLiteral("C_FooterLabel") : QStringLiteral("Z_FooterLabel"));
    // Captures the label, the table pointer and the title by value, because the lambda is kept for
    // later changes while the local page struct ends with this function. The table must therefore
    // live as long as the label is being refreshed.
    const auto refreshFooter = [footer = page.footer, parts, quantity] {
        footer->setText(QStringLiteral("合计：  %1 %2    单价小计 %3")
                            .arg(quantity, sumText(*parts, "shuliang"), sumText(*parts, "xiaoji")));
    };
    // Called once directly, so the footer has its text before the first change of the table.
    refreshFooter();
    ui::onContentChanged(parts, page.footer, refreshFooter);

    auto* grid = new QGridLayout;
    const auto caption = [&](const char* text) { return new QLabel(QString::fromUtf8(text), page.widget); };
    grid->addWidget(caption(breaking ? "拆开商品：" : "组装成品："), 0, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(page.code, 1);
    codeRow->addWidget(page.pickButton);
    grid->addLayout(codeRow, 0, 1);
    grid->addWidget(caption(breaking ? "拆开几个：" : "组装几个："), 0, 2);
    grid->addWidget(page.count, 0, 3);
    // Counts the placed edits, four to a row, each taking a caption column and an edit column. The
    // code is skipped because it already sits in row 0. Example: 品名 has at = 0 and goes to row 1,
    // columns 0 and 1; 商品类别 has at = 4 and goes to row 2, columns 0 and 1.
    int at = 0;
    for (const char* column : kShownSlots) {
        const QString name = QString::fromUtf8(column);
        if (name == u"商品编号") continue;
        const int row = 1 + at / 4, col = (at % 4) * 2;
        grid->addWidget(new QLabel(name + QStringLiteral("："), page.widget), row, col);
        grid->addWidget(page.boxes.value(name), row, col + 1);
        ++at;
    }
    // Slots that are not shown still get an edit, which is hidden here. It goes on holding its
    // value, so productOf returns it along with the visible ones.
    for (auto it = page.boxes.cbegin(); it != page.boxes.cend(); ++it)
        if (std::none_of(std::begin(kShownSlots), std::end(kShownSlots),
                         [&](const char* c) { return it.key() == QString::fromUtf8(c); }))
            it.value()->setVisible(false);
    auto* layout = new QVBoxLayout(page.widget);
    layout->addLayout(grid);
    layout->addWidget(page.hint);
    layout->addWidget(new QLabel(breaking ? QStringLiteral("下面是商品拆开后的库存商品列表↓  ")
                                          : QStringLiteral("下面是组装成品所需要的库存列表↓"),
                                 page.widget));
    layout->addWidget(page.grid, 1);
    layout->addWidget(page.footer);
    return page;
}

// Returns every slot, hidden ones included, under its column name. The count is not among them;
// callers read page.count themselves.
QHash<QString, QString> productOf(const AssemblyPage& page) {
    QHash<QString, QString> values;
    for (auto it = page.boxes.cbegin(); it != page.boxes.cend(); ++it) values.insert(it.key(), it.value()->text().trimmed());
    return values;
}

void clearProduct(AssemblyPage& page) {
    // as_const keeps the range loop from detaching the shared hash; the edits themselves are still
    // changed through the pointers.
    for (QLineEdit* box : std::as_const(page.boxes)) box->clear();
    page.count->clear();
}

// Takes the product as fillPickedProduct does and then the count, which a saved row carries in its
// 数量 column.
void fillProduct(AssemblyPage& page, const QVariantMap& row) {
    fillPickedProduct(page, row);
    page.count->setText(db::Field(row.value(QStringLiteral("数量"))).asString());
}

void fillPickedProduct(AssemblyPage& page, const QVariantMap& row) {
    // Writes every box, also those whose column the row lacks, so no value of the product shown
    // before is skipped over.
    for (auto it = page.boxes.begin(); it != page.boxes.end(); ++it)
        it.value()->setText(db::Field(row.value(it.key())).asString());
}

// Both the reading and the saving of a layout use these names. Renaming one would leave layouts
// already stored under the old name unread.
QString partsLayoutSection(AssemblyKind kind) {
    return kind == AssemblyKind::Break ? QStringLiteral("Caizhuang1") : QStringLiteral("Caizhuang2");
}

// An assembly document knows one warehouse, so it is given both as source and as storage place.
// The names are the ones a print template refers to, and changing one would leave templates that
// use it without a value.
QHash<QString, QString> assemblyPrintValues(const shell::AppContext& context, const AssemblyPage& page,
                                            const QString& number, const QString& date, const QString& warehouse,
                                            const QString& explanation, bool withWarehouse) {
    // Looks the edit up and uses it at once, so it may be called only for columns that the page
    // has a slot for.
    const auto slot = [&](const char* column) { return page.boxes.value(QString::fromUtf8(column))->text(); };
    QHash<QString, QString> values{
        {QStringLiteral("单号"), number},
        {QStringLiteral("日期"), date},
        {QStringLiteral("来源数量"), page.count->text()},
        {QStringLiteral("来源编号"), slot("商品编号")},
        {QStringLiteral("来源品名"), slot("品名")},
        {QStringLiteral("来源规格"), slot("规格")},
        {QStringLiteral("来源单位"), slot("单位")},
        {QStringLiteral("来源仓库"), warehouse},
        {QStringLiteral("存放仓库"), warehouse},
        {QStringLiteral("拆装说明"), explanation},
        {QStringLiteral("操作员"), context.CurUserName},
    };
    // Inserted after the document's own values, so on an equal name the company value replaces the
    // earlier one. 仓库 comes last and would win over both.
    values.insert(companyPrintValues(context));
    if (withWarehouse) values.insert(QStringLiteral("仓库"), warehouse);
    return values;
}

}  // namespace inventory
