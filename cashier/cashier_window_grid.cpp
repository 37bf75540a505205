#include "cashier/cashier_window.h"
#include "cashier/sale_list.h"
#include "platform/text/money.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/mem_table.h"
#include "shell/document_grid.h"
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QLineEdit>

// The sale grid of the cashier window: its designed columns, the shop's
// names for them, the kept layout, who may edit which cells, and the
// footers under the quantities, the subtotals and the names.
namespace cashier {
namespace {

const QString kGridSection = QStringLiteral("Kessup-EXE");

// The sale grid's columns in their designed order with their designed
// titles and widths (0: the grid's default); the sale list's other fields
// (costs, keys, the picker's own) have no column. The first eight, 数量 and
// 小计 among them, fit beside the hot products on the smallest counter
// screen.
struct SaleColumn {
    const char* field;
    const char* title;
    bool shown;
    int width;
};
constexpr SaleColumn kSaleColumns[] = {
    {"Xuhao", "序号", true, 40},       {"商品编号", "商品编号", true, 90}, {"tiaoma", "条码", false, 110},
    {"pinming", "品名", true, 150},    {"guige", "规格", true, 80},       {"danwei", "单位", true, 45},
    {"yuanjia", "原价", false, 70},    {"danjia", "单价", false, 70},     {"shijia", "销售实价", true, 80},
    {"shuliang", "数量", true, 60},    {"tejia", "特价", false, 45},      {"zhekou", "折扣", false, 50},
    {"xiaoji", "小计", true, 80},      {"yuanxiaoji", "原价小计", false, 80}, {"leibie", "商品类别", true, 0},
    {"pinpai", "品牌", true, 0},       {"SPbeizhu", "商品备注", true, 0}, {"beizhu", "备注行", true, 0},
    {"pifajia", "批发价", true, 0},    {"huiyuanjia", "会员价", true, 0}, {"scdanjia", "上次单价", true, 0},
    {"cangku", "仓库", true, 0},       {"yanse", "颜色", true, 0},        {"chima", "尺码", true, 0},
    {"pici", "批次", false, 0},        {"beizhu2", "备注行二", false, 0}, {"kcshuliang", "库存数", false, 0},
    {"bujifen", "不积分", false, 0},
};

std::vector<ui::DesignedColumn> saleGridDesign() {
    std::vector<ui::DesignedColumn> design;
    for (const SaleColumn& c : kSaleColumns) design.push_back({QString::fromUtf8(c.field), c.shown, c.width});
    return design;
}

}  // namespace

// The grid shows as designed from the window's making: a refusal at the
// start leaves the window on screen behind its message.
void Tform1::designGrid() {
    QStringList captions;
    for (const SaleColumn& c : kSaleColumns) captions << QString::fromUtf8(c.field) << QString::fromUtf8(c.title);
    SaleColumns->setCaptions(captions);
    shell::layOutLineGrid(DBGridEh1, *MemTableEh1, saleGridDesign());
}

// The shop's names, the kept order and widths, the columns the shop's flags
// hide, and who may edit what: over the design the grid has had since the
// window was made.
void Tform1::arrangeGrid() {
    // The shop's names for its prices and product texts replace the designed
    // titles; a name the shop left empty keeps the designed one.
    const std::pair<const char*, QString> shopNames[] = {
        {"danjia", DanjiaCaption},   {"pifajia", PifajiaCaption}, {"huiyuanjia", HuiyuanjiaCaption},
        {"pinming", PinmingCaption}, {"guige", GuigeCaption},     {"SPbeizhu", BeizhuCaption},
        {"yanse", YanseCaption},     {"chima", ChimaCaption},     {"tiaoma", TiaomaCaption},
        {"beizhu2", Beizhu2Caption}, {"pici", PiciCaption}};
    QStringList captions;
    for (const auto& [field, name] : shopNames)
        if (!name.isEmpty()) captions << QString::fromUtf8(field) << name;
    SaleColumns->setCaptions(captions);
    shell::restoreLineGrid(DBGridEh1, *MemTableEh1, kGridSection, saleGridDesign());
    const auto hide = [this](const char* field, bool hidden) {
        const int column = MemTableEh1->fieldIndex(QString::fromUtf8(field));
        if (column >= 0 && hidden) DBGridEh1->setColumnHidden(column, true);
    };
    hide("pifajia", !Flags.PriceTiers);
    hide("huiyuanjia", !Flags.PriceTiers);
    hide("yanse", HideColorSize);
    hide("chima", HideColorSize);
    hide("pici", HideBatch);

    const SaleGridRights rights = saleGridRights(Flags, CurUserRights);
    SaleColumns->editable.clear();
    if (rights.editLines)
        for (const char* field : {"shijia", "shuliang"})
            if (const int column = MemTableEh1->fieldIndex(QString::fromUtf8(field)); column >= 0)
                SaleColumns->editable.insert(column);
    DBGridEh1->setEditTriggers(rights.editLines ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                      QAbstractItemView::AnyKeyPressed
                                                : QAbstractItemView::NoEditTriggers);
    DBGridEh1->verticalHeader()->setVisible(rights.indicator);
    RzEdit2->setEnabled(rights.uniformDiscount);
}

void Tform1::saveGridLayout() {
    shell::saveLineGrid(DBGridEh1, *MemTableEh1, kGridSection);
}

// The footers follow every change of the lines; the figures are the sale
// list's own.
void Tform1::connectGrid() {
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(MemTableEh1, changed, this, &Tform1::showFooters);
    connect(MemTableEh1, &QAbstractItemModel::dataChanged, this, &Tform1::showFooters);
    connect(MemTableEh1, &QAbstractItemModel::modelReset, this, &Tform1::showFooters);
    // A cell typed and confirmed with Enter (F5's quantity, a price) is an
    // action done: the barcode box takes the focus again, so the scanner's
    // next code is not typed into the grid.
    connect(DBGridEh1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache) focusBarcode();
            });
}

void Tform1::showFooters() {
    const auto footer = [this](const char* field, const QString& text) {
        DBGridEh1->setFooterText(MemTableEh1->fieldIndex(QString::fromUtf8(field)), text);
    };
    const auto sum = [this](const char* field) {
        return money::formatCurrency(money::currency(MemTableEh1->sum(QString::fromUtf8(field))));
    };
    footer("shuliang", sum("shuliang"));
    // The subtotals' sum is the sale's 原价总额, as the checkout shows it.
    footer("xiaoji", money::formatCurrency(Sale->totals().lineSum));
    footer("yuanxiaoji", sum("yuanxiaoji"));
    footer("pinming", u'[' + Sale->levelCaption() + QStringLiteral("]模式"));
}

}  // namespace cashier
