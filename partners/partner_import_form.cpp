/*
 * Runs the window in which many partners are typed, pasted or generated into an in-memory table;
 * the rows reach the database only through the save button. Handlers that add, delete, paste or
 * save first commit the open cell editor and then post the current record, in that order, so that
 * the last typed cell is part of the row. Posting fires beforePost, which fills in the defaults. A
 * save checks the whole table, makes a backup, imports in one transaction and then removes the
 * stored rows, leaving the refused ones to be corrected.
 */
#include "partners/partner_import_form.h"
#include "partners/partner_import_logic.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/grid_find.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/pasted_cells.h"
#include "platform/ui/pick_list.h"
#include "shell/app_context.h"
#include "shell/backup_progress.h"
#include "shell/document_numbers.h"
#include "shell/lookup_lists.h"
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using ui::named;

namespace {

// The literals are UTF-8 bytes, many of them Chinese; a Latin-1 conversion would garble the titles
// and the list names looked up by them.
QString f(const char* s) { return QString::fromUtf8(s); }

// The drop-down lists: the price levels, then lists of 属性设置表.
const char* const kListed[] = {"pricetype", "kehupinpai", "kehuxingqu", "kehutype", "address", "kehuquyu",
                               "kehubeizhu"};

}  // namespace

// Relies on the table's columns standing in the order of importFields(), which the constructor
// ensures. Row headers, other roles and sections out of range are left to the base class.
QVariant TKehu_EXCEL_Form::Rows::headerData(int section, Qt::Orientation orientation, int role) const {
    const auto& fields = partners::importFields();
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(fields.size()))
        return f(fields[size_t(section)].title);
    return ui::MemTable::headerData(section, orientation, role);
}

TKehu_EXCEL_Form::TKehu_EXCEL_Form(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Kehu_EXCEL_Form"));
    setWindowTitle(QStringLiteral("批量新增往来单位"));
    std::vector<ui::MemField> fields;
    for (const partners::ImportField& field : partners::importFields()) fields.push_back({f(field.field)});
    // Has to come before buildLayout, which hides columns by position and looks up field indexes
    // for the drop-down lists.
    MemTableEh1.setFields(fields);
    // The caption is read from the context at each post rather than captured now, so a changed
    // price level name applies to the next row posted.
    connect(&MemTableEh1, &ui::MemTable::beforePost, this, [this] {
        partners::applyImportDefaults(MemTableEh1, {context_.DanjiaCaption});
    });
    buildLayout();
    const std::pair<QPushButton*, void (TKehu_EXCEL_Form::*)()> handlers[] = {
        {FlatButton1, &TKehu_EXCEL_Form::FlatButton1Click}, {FlatButton2, &TKehu_EXCEL_Form::FlatButton2Click},
        {FlatButton3, &TKehu_EXCEL_Form::FlatButton3Click}, {FlatButton4, &TKehu_EXCEL_Form::FlatButton4Click},
        {FlatButton5, &TKehu_EXCEL_Form::FlatButton5Click}, {FlatButton6, &TKehu_EXCEL_Form::FlatButton6Click},
        {FlatButton7, &TKehu_EXCEL_Form::FlatButton7Click},
    };
    for (const auto& [b, handler] : handlers) connect(b, &QPushButton::clicked, this, handler);
    // Rows may be announced as inserted, as removed or by a reset of the whole model, so the count
    // listens to all three.
    connect(&MemTableEh1, &QAbstractItemModel::rowsInserted, this, &TKehu_EXCEL_Form::showCount);
    connect(&MemTableEh1, &QAbstractItemModel::rowsRemoved, this, &TKehu_EXCEL_Form::showCount);
    connect(&MemTableEh1, &QAbstractItemModel::modelReset, this, &TKehu_EXCEL_Form::showCount);
    // Must stay the same name under which createPartnerForms registers this window's factory.
    ui::FormRegistry::add(QStringLiteral("TKehu_EXCEL_Form"), this);
}

void TKehu_EXCEL_Form::buildLayout() {
    const auto button = [this](const char* text, const char* name) {
        return named(new QPushButton(f(text), this), name);
    };
    FlatButton4 = button("新增(&A)", "FlatButton4");
    FlatButton2 = button("删除(&D)", "FlatButton2");
    FlatButton3 = button("确定保存", "FlatButton3");
    FlatButton5 = button("刷新", "FlatButton5");
    FlatButton1 = button("清空", "FlatButton1");
    FlatButton6 = button("批量新增500个会员", "FlatButton6");
    FlatButton7 = button("批量新增500个批发", "FlatButton7");
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {FlatButton4, FlatButton2, FlatButton3, FlatButton5, FlatButton1, FlatButton6, FlatButton7})
        bar->addWidget(b);
    bar->addStretch();

    DBGrideh1 = named(new ui::EditGrid(this), "DBGrideh1");
    DBGrideh1->setModel(&MemTableEh1);
    DBGrideh1->setToolTip(QStringLiteral("注意：蓝色的列为必填项，不能为空!!"));
    DBGrideh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const auto& fields = partners::importFields();
    // A hidden column is still part of the table: the defaults and the generated rows fill it and
    // the save stores it. The discount, for instance, is hidden and yet gets its 1.
    for (size_t c = 0; c < fields.size(); ++c) DBGrideh1->setColumnHidden(int(c), !fields[c].shown);
    // Each column is given the address of its list, which is still empty here and is filled by
    // FormShow. Lists and columns are paired only by position, so the order of kListed and the
    // order in FormShow have to change together.
    int list = 0;
    for (const char* field : kListed) ui::offerPickList(DBGrideh1, MemTableEh1.fieldIndex(f(field)), &choices_[list++]);
    ui::enterMovesLikeTab(DBGrideh1);
    ui::installFindShortcut(DBGrideh1);

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("复制数据(&C)")), &QAction::triggered, this,
            &TKehu_EXCEL_Form::MenuItem2Click);
    QAction* pasteRows = PopupMenu1->addAction(QStringLiteral("粘贴数据(&V)"));
    connect(pasteRows, &QAction::triggered, this, &TKehu_EXCEL_Form::MenuItem3Click);
    ui::pasteRowsOnCtrlV(DBGrideh1, pasteRows);
    connect(PopupMenu1->addAction(QStringLiteral("查找(&F)")), &QAction::triggered, this,
            [this] { ui::findInGrid(DBGrideh1); });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("取消."));
    DBGrideh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so mapping it through
    // the grid itself would shift the menu by the headers.
    connect(DBGrideh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrideh1->viewport()->mapToGlobal(at)); });

    StatusPanel0 = named(new QLabel(QStringLiteral("记录数"), this), "StatusPanel0");
    auto* status = new QHBoxLayout;
    status->addWidget(StatusPanel0);
    status->addWidget(new QLabel(QStringLiteral("您可以直接粘贴EXCEL数据到这里，请先对应好表格的顺序，然后点新增按钮，"
                                                "选中第一列的方格，即可准确粘贴。")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrideh1, 1);
    layout->addWidget(new QLabel(QStringLiteral(
        "提示：单位编号和名称不能重复，是唯一的，如：第1个编号是1001，第2个编号是1002...以此类推。\n"
        "客户类型可填：供应商/会员/经销商等，价格类型一般为：零售价，会员价，批发价。")));
    layout->addLayout(status);
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Skipping them keeps the numbering and the lists from being read again each time.
void TKehu_EXCEL_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// A database error leaves the window usable: whatever was not yet read keeps its value from the
// previous showing, or stays empty the first time, and the lists can still be typed over by hand.
void TKehu_EXCEL_Form::FormShow() {
    try {
        const shell::Numbering numbering =
            shell::numberingFor(context_.ConnStr, context_, context_.CurUserName, context_.CurUserEmpNo);
        // This is only a starting proposal. Later codes are counted up in the window without
        // asking the database, so whether a code is free is settled by importPartners at the save.
        nextCode = shell::GetNewBianhao(numbering, QStringLiteral("客户表"), QStringLiteral("ID"),
                                        QStringLiteral("客户编号"), context_.CustCodeDigits)
                       .toLongLong();
        choices_[0] = {context_.DanjiaCaption, context_.PifajiaCaption, context_.HuiyuanjiaCaption};
        // Follows kListed after its first entry: 品牌 goes to choices_[1] for kehupinpai, and 客户备注
        // to choices_[6] for kehubeizhu.
        const char* const lists[] = {"品牌", "客户兴趣爱好", "客户类型", "客户地址", "客户区域", "客户备注"};
        for (int i = 0; i < 6; ++i) choices_[i + 1] = shell::dropdownValues(context_.ConnStr, f(lists[i]));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("下拉列表未能读取。")), e.message());
    }
    showCount();
}

void TKehu_EXCEL_Form::showCount() { StatusPanel0->setText(QStringLiteral("记录数：%1").arg(MemTableEh1.recordCount())); }

void TKehu_EXCEL_Form::FlatButton4Click() {
    ui::commitPendingEdit(DBGrideh1);
    MemTableEh1.post();
    MemTableEh1.last();
    MemTableEh1.append();
    // Counts on even if the row is deleted later, so a dropped code is not proposed again during
    // this showing. The code also serves as the name, which gives the row both values a save
    // demands.
    const QString code = QString::number(nextCode++);
    const std::pair<const char*, QString> values[] = {
        {"bianhao", code}, {"name", code}, {"pricetype", context_.DanjiaCaption}, {"kehutype", f("客户")},
        {"qcmoney", f("0")}, {"qcjifen", f("0")}, {"kehuzhekou", f("1")}};
    for (const auto& [field, value] : values) MemTableEh1.setValue(f(field), value);
    MemTableEh1.post();
    // Leaves the cursor in the first column of the new row, which is where the hint in the status
    // line tells the user to start a paste.
    DBGrideh1->setCurrentIndex(MemTableEh1.index(MemTableEh1.recNo(), 0));
}

void TKehu_EXCEL_Form::FlatButton2Click() {
    ui::commitPendingEdit(DBGrideh1);
    MemTableEh1.post();
    const QModelIndex current = DBGrideh1->currentIndex();
    if (!current.isValid()) return;
    // The grid's current cell and the table's current record are separate positions, so the table
    // is moved first. One row goes per click, even when several are selected.
    MemTableEh1.moveTo(current.row());
    MemTableEh1.deleteRecord();
}

void TKehu_EXCEL_Form::FlatButton5Click() {
    // The rows live only in this window, so a refresh keeps them.
    ui::commitPendingEdit(DBGrideh1);
    MemTableEh1.post();
    showCount();
}

void TKehu_EXCEL_Form::FlatButton1Click() {
    if (ui::ask(QStringLiteral("确定要清空这里的数据吗?")) != ui::Answer::Yes) return;
    MemTableEh1.emptyTable();
    FlatButton5Click();
}

void TKehu_EXCEL_Form::FlatButton6Click() { generate(f("会员"), context_.HuiyuanjiaCaption); }

void TKehu_EXCEL_Form::FlatButton7Click() { generate(f("批发"), context_.PifajiaCaption); }

// Cancelling and leaving the input blank both end quietly; only text that is not a usable number
// gets a message. Codes already in the table or the database are not looked for here, as the save
// refuses duplicates row by row.
void TKehu_EXCEL_Form::generate(const QString& type, const QString& priceType) {
    const auto typed = ui::Dialogs::current().inputText(
        QStringLiteral("请输入一个开始的数字编号"),
        QStringLiteral("如：1000即自动生成从1000开始到1500              "), QString());
    if (!typed || typed->trimmed().isEmpty()) return;
    // Checked before any row is added, so a bad start adds nothing.
    const auto start = partners::rangeStart(*typed);
    if (!start) return ui::showMessage(QStringLiteral("开始编号必须为整数。"));
    ui::commitPendingEdit(DBGrideh1);
    MemTableEh1.post();
    // Must be paired with enableControls after the loop, since the grid would otherwise stay
    // detached from the table's changes.
    MemTableEh1.disableControls();
    // Counting starts at 1, so the typed number itself is not used: 1000 yields the codes 1001 to
    // 1500.
    for (qint64 i = 1; i <= 500; ++i) {
        const QString code = QString::number(*start + i);
        MemTableEh1.last();
        MemTableEh1.append();
        const std::pair<const char*, QString> values[] = {
            {"bianhao", code}, {"name", code}, {"kehutype", type}, {"pricetype", priceType},
            {"qcmoney", f("0")}, {"qcjifen", f("0")}, {"kehuzhekou", f("1")}};
        for (const auto& [field, value] : values) MemTableEh1.setValue(f(field), value);
        MemTableEh1.post();
    }
    MemTableEh1.enableControls();
}

void TKehu_EXCEL_Form::MenuItem2Click() {
    if (DBGrideh1->hasFocus()) ui::copySelectedCells(*DBGrideh1);
}

void TKehu_EXCEL_Form::MenuItem3Click() { paste(QApplication::clipboard()->text()); }

void TKehu_EXCEL_Form::paste(const QString& clipboardText) {
    ui::commitPendingEdit(DBGrideh1);
    MemTableEh1.post();
    // Only shown columns take part, so the clipboard lines up with what the user sees. Pasting
    // from the first column, the ninth cell lands in 电子邮箱, because the hidden 客户传真 before it is
    // passed over.
    QStringList layout;
    for (const partners::ImportField& field : partners::importFields())
        if (field.shown) layout << f(field.field);
    ui::pasteRowsAtCurrentCell(*DBGrideh1, MemTableEh1, layout, ui::pastedRows(clipboardText));
}

void TKehu_EXCEL_Form::FlatButton3Click() {
    ui::commitPendingEdit(DBGrideh1);
    MemTableEh1.post();
    // Every number, date and width is checked before anything is written,
    // so a bad cell cannot stop the save halfway.
    if (const auto refused = partners::importTableRefusal(MemTableEh1)) return ui::showMessage(*refused);
    // An empty table needs no backup. When the backup returns false the save is given up with the
    // database and the rows as they were.
    if (MemTableEh1.recordCount() > 0 && !shell::backupBeforeChange(context_)) return;
    partners::ImportOutcome outcome;
    try {
        outcome = partners::importPartners(context_.ConnStr, MemTableEh1);
    } catch (const db::DbError& e) {
        // Nothing has been removed from the table at this point, so after a failure all rows are
        // still there for another try.
        return ui::showFailure(e.forPerson(QStringLiteral("保存失败，往来单位都未保存。")), e.message());
    }
    MemTableEh1.disableControls();
    // Goes from the highest row down because each deletion shifts the rows below it. With rows 0
    // and 2 stored, deleting 0 first would move row 2 to position 1, and the wrong row would be
    // deleted next.
    for (auto r = outcome.stored.rbegin(); r != outcome.stored.rend(); ++r) {
        MemTableEh1.moveTo(*r);
        MemTableEh1.deleteRecord();
    }
    // What remains are the refused rows in their old order. Each produced exactly one message, so
    // the messages that follow match the rows from the top down.
    MemTableEh1.first();
    MemTableEh1.enableControls();
    for (const QString& refusal : outcome.refusals) ui::showMessage(refusal);
    ui::showMessage(QStringLiteral("保存操作完毕。"));
    FlatButton5Click();
}
