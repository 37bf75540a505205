/*
 * Sets up the line grid of a stocktaking sheet and handles its totals, the confirmation before a
 * save, and printing. setUpStocktakeGrid puts a ui::LineColumns model between the ui::MemTable and
 * the view. applyStocktakeGridSettings and setStocktakeGridEditable cast the grid's model back to
 * that type without a check, so they may run only after it. Column order, first visibility and
 * captions come from tables of field names, which MemTable::fieldIndex turns into column numbers.
 * Whether a column is shown is kept by the grid alone, and subCountsShown reads it back from
 * there.
 */
#include "inventory/stocktake_grid.h"
#include "documents/document_templates.h"
#include "inventory/stocktake_logic.h"
#include "platform/report/report.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/typed_cells.h"
#include "shell/app_context.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>

namespace inventory {

namespace {

// The grid's columns in their designed order; the fields not named here are
// never shown.
const char* const kStocktakeGridColumns[] = {"商品编号", "leibie", "pinming",  "guige",  "yanse",    "chima",    "tiaoma",
                                "pici",     "danwei", "kcshuliang", "shuliang", "shuliangcha", "pdbeizhu", "jinjia",
                                "jinjiacha", "pinpai", "SPbeizhu", "cangku", "danjia",   "fzshuliang", "c1",
                                "c2",       "c3",     "c4",         "c5"};
// Only membership counts here, not order: a field missing from this list starts hidden, as pici
// and c1 to c5 do.
const char* const kShownAtFirst[] = {"商品编号", "pinming",  "guige",       "yanse",    "chima",     "tiaoma",
                                     "danwei",   "kcshuliang", "shuliang", "shuliangcha", "pdbeizhu", "fzshuliang"};
// Pairs of field and default caption. applyStocktakeGridSettings puts the configured captions
// after these, so a field such as guige can occur twice in the list it hands over.
const char* const kTitles[][2] = {
    {"商品编号", "商品编号"}, {"leibie", "商品类别"}, {"danwei", "单位"},       {"kcshuliang", "库存数"},
    {"shuliang", "盘点数"},   {"shuliangcha", "数量差"}, {"pdbeizhu", "盘点备注"}, {"jinjia", "最新进价"},
    {"jinjiacha", "进价差"},  {"cangku", "仓库"},       {"danjia", "单价"},       {"fzshuliang", "辅助数量"},
    {"c1", "仓库1"},          {"c2", "仓库2"},          {"c3", "仓库3"},          {"c4", "仓库4"},
    {"c5", "仓库5"},          {"pinming", "品名"},      {"guige", "规格"},        {"yanse", "颜色"},
    {"chima", "尺码"},        {"tiaoma", "条码"},       {"pici", "批次"},         {"pinpai", "品牌"},
    {"SPbeizhu", "备注"}};

bool isShownAtFirst(const QString& field) {
    return std::any_of(std::begin(kShownAtFirst), std::end(kShownAtFirst),
                       [&](const char* f) { return field == QString::fromUtf8(f); });
}

}  // namespace

void layOutStocktakeHeader(QWidget* panel, std::initializer_list<std::pair<const char*, QWidget*>> boxes) {
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (const auto& [caption, box] : boxes) {
        // Each box takes two grid columns, its label and itself. The sixth box has i = 5: row 5 /
        // 4 = 1, label in column 5 % 4 * 2 = 2, box in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(caption), panel), i / 4, i % 4 * 2);
        grid->addWidget(box, i / 4, i % 4 * 2 + 1);
        ++i;
    }
}

QLineEdit* stocktakeFigureBox(QWidget* parent, const char* name) {
    auto* box = ui::named(new QLineEdit(QStringLiteral("0"), parent), name);
    box->setReadOnly(true);
    return box;
}

QToolButton* stocktakeTool(QWidget* parent, const char* caption, const char* name) {
    auto* button = ui::named(new QToolButton(parent), name);
    button->setText(QString::fromUtf8(caption));
    return button;
}

void setUpStocktakeGrid(QTableView* grid, ui::MemTable& lines, std::initializer_list<const char*> editable) {
    // A child of the grid, because QTableView::setModel does not take ownership of its model.
    auto* columns = new ui::LineColumns(grid);
    columns->setSourceModel(&lines);
    grid->setModel(columns);
    ui::typeCellsAsText(grid);
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one. With `lines` as the context object, the connection ends
    // when the table does.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, &lines,
                     [&lines](const QModelIndex& current) {
                         // The table follows the grid only in Browse, so selecting another row
                         // does not move it off a line with an open edit. The grid row is used
                         // directly as the line's position, so both must stand in the same order.
                         if (current.isValid() && lines.state() == ui::MemTable::State::Browse)
                             lines.moveTo(current.row());
                     });
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    setStocktakeGridEditable(grid, lines, editable);
    const auto& fields = lines.fields();
    // Runs over every field of the table, so those absent from kStocktakeGridColumns are hidden as
    // well.
    for (int c = 0; c < int(fields.size()); ++c) grid->setColumnHidden(c, !isShownAtFirst(fields[c].name));
    QHeaderView* header = grid->horizontalHeader();
    int visual = 0;
    // moveSection takes visual positions, and each move shifts other sections, so the current
    // position is looked up anew every time. After n steps the first n places hold the first n
    // names: 商品编号 goes to place 0, then leibie to place 1, and fields not named end up behind
    // them.
    for (const char* field : kStocktakeGridColumns)
        header->moveSection(header->visualIndex(lines.fieldIndex(QString::fromUtf8(field))), visual++);
}

void applyStocktakeGridSettings(const shell::SettingsState& settings, QTableView* grid, const ui::MemTable& lines) {
    QStringList captions;
    for (const auto& [field, title] : kTitles) captions << QString::fromUtf8(field) << QString::fromUtf8(title);
    const std::pair<const char*, QString> configured[] = {
        {"pinming", settings.PinmingCaption}, {"guige", settings.GuigeCaption},
        {"yanse", settings.YanseCaption},     {"chima", settings.ChimaCaption},
        {"tiaoma", settings.TiaomaCaption},   {"pici", settings.PiciCaption},
        {"pinpai", settings.PinpaiCaption},   {"SPbeizhu", settings.BeizhuCaption}};
    // An empty setting adds no second pair, which leaves the field with its title from kTitles
    // alone.
    for (const auto& [field, caption] : configured)
        if (!caption.isEmpty()) captions << QString::fromUtf8(field) << caption;
    static_cast<ui::LineColumns*>(grid->model())->setCaptions(captions);
    // The settings only hide columns. When one is off, nothing is shown again here: the columns
    // stay as the restored layout or the person left them.
    if (settings.HideColorSize)
        for (const char* field : {"yanse", "chima"}) grid->setColumnHidden(lines.fieldIndex(QString::fromUtf8(field)), true);
    if (settings.HideBatch) grid->setColumnHidden(lines.fieldIndex(QStringLiteral("pici")), true);
    grid->setToolTip(settings.NoHoverHelp ? QString()
                                          : QStringLiteral("请修改盘点数，帐面数不能修改的，确认后库存数量将改为盘点数。"));
}

void setStocktakeGridEditable(QTableView* grid, ui::MemTable& lines, std::initializer_list<const char*> editable) {
    auto* columns = static_cast<ui::LineColumns*>(grid->model());
    // The new list replaces the old one, so a field left out of a later call is no longer in the
    // set.
    columns->editable.clear();
    for (const char* field : editable) columns->editable.insert(lines.fieldIndex(QString::fromUtf8(field)));
}

bool subCountsShown(const QTableView* grid, const ui::MemTable& lines) {
    // One hidden column of the two is enough for false, whether the layout or the person hid it.
    return !grid->isColumnHidden(lines.fieldIndex(QStringLiteral("c1"))) &&
           !grid->isColumnHidden(lines.fieldIndex(QStringLiteral("c2")));
}

void showStocktakeTotals(const ui::MemTable& lines, QLineEdit* gainQuantity, QLineEdit* lossQuantity,
                         QLineEdit* gainAmount, QLineEdit* lossAmount) {
    const StocktakeTotals t = stocktakeTotals(lines);
    const auto figure = [](double v) { return text::formatFloat(QStringLiteral("0.##"), v); };
    gainQuantity->setText(figure(t.gainQuantity));
    lossQuantity->setText(figure(t.lossQuantity));
    gainAmount->setText(figure(t.gainAmount));
    lossAmount->setText(figure(t.lossAmount));
}

bool confirmStocktakeSave(const StocktakeHeader& header, ui::MemTable& lines, QLineEdit* gainQuantity,
                          QLineEdit* lossQuantity, QLineEdit* gainAmount, QLineEdit* lossAmount) {
    if (const QString problem = stocktakeHeaderProblem(header); !problem.isEmpty()) {
        ui::showMessage(problem);
        return false;
    }
    // A sheet without lines stops here with no message.
    if (lines.isEmpty()) return false;
    try {
        // Stores the open line before the totals are worked out. If that fails, the save ends with
        // the boxes unchanged and no question asked.
        if (lines.state() != ui::MemTable::State::Browse) lines.post();
    } catch (const ui::MemTableError& e) {
        ui::showFailure(QStringLiteral("商品行的数据不正确，请修改后再保存。"), QString::fromStdString(e.what()));
        return false;
    }
    // The boxes are refreshed before the question, so the person confirms with the current figures
    // in view.
    showStocktakeTotals(lines, gainQuantity, lossQuantity, gainAmount, lossAmount);
    return ui::ask(QStringLiteral("确认是否无误，保存吗?"), ui::Buttons::OkCancel) == ui::Answer::Ok;
}

void fillStocktakeTemplates(QComboBox* box, const QString& chosen) {
    box->clear();
    QStringList names = documents::documentTemplateNames(kStocktakeTemplateFolder);
    names.sort();
    box->addItems(names);
    // In an editable box `chosen` appears even when no template has that name; in a plain one an
    // unmatched name leaves the selection as it is.
    box->setCurrentText(chosen);
}

void printStocktake(const shell::AppContext& context, ui::MemTable& lines, const StocktakePrint& h,
                    const QString& templateName, bool preview, QWidget* parent) {
    if (preview && !context.hasRight(2))
        return ui::showMessage(QStringLiteral("有2号权限的用户才能执行这个操作。"));
    report::Report report;
    // The returned text is the reason for refusing; an empty one means the template is loaded.
    if (const QString refused = documents::loadDocumentTemplate(report, lines, kStocktakeTemplateFolder, templateName);
        !refused.isEmpty())
        return ui::showMessage(refused);
    // The names a template can ask for. 盘点类别 and 盘点范围 both give h.kind, so a template may use
    // either.
    const QHash<QString, QString> values{
        {QStringLiteral("单号"), h.number},           {QStringLiteral("日期"), h.date},
        {QStringLiteral("盘点人员"), h.counter},      {QStringLiteral("盘点仓库"), h.warehouse},
        {QStringLiteral("盘点方法"), h.method},       {QStringLiteral("盘点类别"), h.kind},
        {QStringLiteral("盘点范围"), h.kind},         {QStringLiteral("盘点概况"), h.summary},
        {QStringLiteral("损失总量"), h.lossQuantity}, {QStringLiteral("损失总额"), h.lossAmount},
        {QStringLiteral("盘盈总量"), h.gainQuantity}, {QStringLiteral("盘盈总额"), h.gainAmount},
        {QStringLiteral("操作员"), h.operatorName}};
    // The values are copied into the callback, so it holds no reference to this function's locals.
    // A name not in the table gives an empty QVariant.
    report.setValueCallback([values](const QString& name) -> QVariant {
        const auto it = values.find(name);
        return it == values.end() ? QVariant() : QVariant(*it);
    });
    if (preview) report.showPreview(parent);
    else report.print(context.PrintDialog);
}

}  // namespace inventory
