// Showing and filling the product window, its lists and its navigation.
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/text/gbk.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/category_boxes.h"
#include "products/product_record_form.h"
#include "products/product_file_form.h"
#include "products/product_lists.h"
#include "shell/app_context.h"
#include "shell/report_dialog.h"
#include "shell/stock.h"
#include "shell/text_helpers.h"
#include <QFile>
#include <QTimer>
#include <QScrollBar>
#include <QPixmap>

namespace {

QString valueOf(const QVariantMap& row, const char* column) {
    return db::Field(row.value(QString::fromUtf8(column))).asString();
}

}  // namespace

// The part down to the listsLoaded_ test runs at each showing, so changed captions, settings and
// lookup lists are picked up; the lists below it are read from the database one time.
void TJiaGe_Edit::FormShow() {
    PageControl1->setCurrentIndex(0);
    auto colon = [](const QString& caption) { return caption + QStringLiteral("："); };
    Label5->setText(colon(context_.DanjiaCaption));
    Label6->setText(colon(context_.PifajiaCaption));
    Label7->setText(colon(context_.HuiyuanjiaCaption));
    Label1->setText(colon(context_.PinmingCaption));
    Label2->setText(colon(context_.GuigeCaption));
    Label3->setText(colon(context_.PinpaiCaption));
    Label4->setText(colon(context_.BeizhuCaption));
    const QString titles[] = {context_.YanseCaption, context_.ChimaCaption, context_.TiaomaCaption,
                              context_.PiciCaption};
    // The columns from ColYanse to ColPici have the values 0 to 3, which are also the indexes of
    // titles; reordering the enum would mix up the headings.
    for (int c = ColYanse; c <= ColPici; ++c) DBGridEh2->horizontalHeaderItem(c)->setText(titles[c]);
    FlatEdit6->setVisible(true);
    const QDate today = os::now().date();
    // On 15 March this gives 1 March to 16 March. The report includes both end dates.
    RzDateTimeEdit4->setDate(QDate(today.year(), today.month(), 1));
    RzDateTimeEdit1->setDate(today.addDays(1));
    // The saved layout comes first because it may show the columns that the settings below hide;
    // in this order the settings win.
    restoreSkuLayout();
    if (context_.HideColorSize) {
        DBGridEh2->setColumnHidden(ColYanse, true);
        DBGridEh2->setColumnHidden(ColChima, true);
    }
    if (context_.HideBatch) DBGridEh2->setColumnHidden(ColPici, true);
    products::fillCategoryTree(TreeView1, context_.lookups.categories);
    products::offerProductLists({FlatEdit1, FlatComboBox1, FlatComboBox6, FlatComboBox10, FlatComboBox4},
                                context_.lookups);
    if (listsLoaded_) return;
    listsLoaded_ = true;
    // Assigned to the same member whose lists the grid was given by address in buildSkuGroup.
    PickLists = products::loadSkuPickLists(context_.ConnStr, context_.lookups.warehouses);
    try {
        FlatComboBox5->addItems(db::Query::firstColumn(
            context_.ConnStr, QStringLiteral("select 款式 from 款式表 group by 款式")));
        // Adding items to an empty combo box selects the first one and shows its text, so the
        // caption is put back.
        FlatComboBox5->setEditText(QStringLiteral("款式"));
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
}

void TJiaGe_Edit::setStepping(bool on) {
    FlatButton4->setEnabled(on);
    FlatButton6->setEnabled(on);
}

void TJiaGe_Edit::FormClose() {
    // Dragging a column to a new width does not go through the header menu, so closing is the
    // moment when widths are saved.
    saveSkuLayout();
    FlatEdit5->clear();
    setStepping(true);
    FlatComboBox5->setEditText(QStringLiteral("款式"));
}

void TJiaGe_Edit::fillFromProductRow(const QVariantMap& row) {
    // Filling the SKU grid raises itemChanged; the flag is up for the whole method so that these
    // changes can be told from the operator's.
    filling_ = true;
    const QString code = valueOf(row, "商品编号");
    ProductCode = code;
    setWindowTitle(QStringLiteral("查看商品资料，商品编号：") + code);
    FlatEdit3->setText(code);
    FlatComboBox8->setEditText(valueOf(row, "商品类别"));
    FlatEdit1->setEditText(valueOf(row, "品名"));
    FlatEdit7->setText(valueOf(row, "助记码"));
    FlatComboBox1->setEditText(valueOf(row, "规格"));
    FlatComboBox4->setEditText(valueOf(row, "单位"));
    RzNumericEdit1->setText(valueOf(row, "进价"));
    // Without the right to see costs the box still holds the price, but shows it masked, and the
    // tooltip that would reveal it is left empty.
    RzNumericEdit1->setEchoMode(seesCost() ? QLineEdit::Normal : QLineEdit::Password);
    RzNumericEdit1->setToolTip(seesCost() ? QStringLiteral("进价：") + valueOf(row, "进价") : QString());
    FlatEdit4->setText(valueOf(row, "辅助单位"));
    FlatEdit8->setText(valueOf(row, "单位系数"));
    DBNumberEditEh1->setText(valueOf(row, "单价"));
    DBNumberEditEh2->setText(valueOf(row, "批发价"));
    DBNumberEditEh3->setText(valueOf(row, "会员价"));
    FlatComboBox10->setEditText(valueOf(row, "品牌"));
    FlatComboBox6->setEditText(valueOf(row, "备注"));
    // Any value but 0 ticks the box, so a true stored as -1 counts as well as 1; a missing column
    // reads as 0.
    RzCheckBox6->setChecked(row.value(QStringLiteral("特价")).toInt() != 0);
    FlatComboBox5->setEditText(QStringLiteral("款式"));
    FlatEdit12->setText(valueOf(row, "库存上限"));
    FlatEdit13->setText(valueOf(row, "库存下限"));
    DBNumberEditEh4->setText(valueOf(row, "默认折扣"));
    FlatDBMemo1->setPlainText(valueOf(row, "简介"));
    Label12->setText(QStringLiteral("图片文件名：") + code + QStringLiteral(".jpg"));
    // Drops a picture chosen for the product shown before, so that a save does not write it to
    // this one.
    picture_.reset();
    showPicture(products::picturePath(code));
    const QString days = valueOf(row, "售后提醒");
    FlatEdit6->setText(days.trimmed().isEmpty() ? QStringLiteral("0") : days);
    FlatEdit5->setText(
        db::Field(shell::loadkucun_number(context_.ConnStr, code)).asString());
    loadSkuRows(code);
    filling_ = false;
    // Once the window shows the product: a save then finds its lines in memory.
    QTimer::singleShot(0, this, [this, code] {
        // The timer fires after control is back in the event loop. If the window has moved on to
        // another product by then, the codes differ and the read is skipped.
        if (ProductCode == code) products::readAheadLines(context_.ConnStr, code);
    });
}

bool TJiaGe_Edit::seesCost() const { return context_.hasRight(3); }

void TJiaGe_Edit::showPicture(const QString& file) {
    // An empty name or a missing file clears the label; otherwise the picture of the previous
    // product would stay.
    if (!file.isEmpty() && QFile::exists(file)) Image1->setPixmap(QPixmap(file));
    else Image1->clear();
}

void TJiaGe_Edit::loadSkuRows(const QString& code) {
    // Emptied before the read, so a failure shows an empty grid and not the rows of the previous
    // product.
    MemTableEh1.clear();
    try {
        MemTableEh1 = products::loadSkuRows(context_.ConnStr, code);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
    showSkuRows();
    // The first SKU is current, so the price label has its barcode at once,
    // and each product opens scrolled to the grid's first column.
    if (!MemTableEh1.empty()) DBGridEh2->setCurrentCell(0, ColTiaoma);
    // Has to come after setCurrentCell, which may scroll sideways to bring the barcode column into
    // view.
    DBGridEh2->horizontalScrollBar()->setValue(0);
}

void TJiaGe_Edit::stepList(bool forward) {
    auto* list = ui::FormRegistry::get<TJiaGeForm>(QStringLiteral("TJiaGeForm"));
    // Does nothing when the list window is not registered or the list has no further row in that
    // direction.
    if (!list || (forward ? list->listAtEnd() : list->listAtBegin())) return;
    if (forward)
        list->moveListNext();
    else
        list->moveListPrior();
    // The list moves first and then views the row it is on, so the list and this window stay on
    // the same product.
    list->viewCurrentProduct();
    // The tab does not change when stepping, so currentChanged is not raised and the sales must be
    // loaded here.
    if (PageControl1->currentIndex() == 3) LoadRecentSales();
}

void TJiaGe_Edit::FlatButton4Click() { stepList(false); }

void TJiaGe_Edit::FlatButton6Click() { stepList(true); }

void TJiaGe_Edit::FlatButton9Click() {
    if (TreeView1->isVisible()) {
        TreeView1->setVisible(false);
        return;
    }
    products::fillCategoryTree(TreeView1, context_.lookups.categories);
    TreeView1->setVisible(true);
    TreeView1->setFocus();
}

void TJiaGe_Edit::TreeView1Click() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    TreeView1->setVisible(false);
    if (!node) return;
    FlatComboBox8->setEditText(node->text(0));
    // Setting the text from code raises no mouse press, so the names of the chosen category are
    // loaded by a direct call.
    FlatComboBox8Click();
}

void TJiaGe_Edit::FlatComboBox8Click() {
    try {
        // clear also empties the text of the box, and addItems puts the first name there, so the
        // name is kept and put back after the list is filled.
        const QString name = FlatEdit1->currentText();
        FlatEdit1->clear();
        FlatEdit1->addItems(db::Query::firstColumn(
            context_.ConnStr, QStringLiteral("select 品名 from 品名表 where 类别名=:c order by 品名, ID"),
            {{QStringLiteral("c"), FlatComboBox8->currentText()}}));
        FlatEdit1->setEditText(name);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
}

void TJiaGe_Edit::FlatEdit1KeyUp() {
    // A single 品 takes 2 bytes and leaves the mnemonic code alone; 品名 takes 4 and replaces it,
    // even one typed by hand.
    const QString name = FlatEdit1->currentText();
    // Longer than 3 bytes as the name is stored: two Chinese characters or
    // four single-byte ones.
    if (text::toGbk(name).size() > 3)
        FlatEdit7->setText(shell::get_pymX(name).toLower());
}

void TJiaGe_Edit::FlatEdit1Exit() {
    const QString name = FlatEdit1->currentText().trimmed();
    if (name.isEmpty()) return;
    try {
        // A null result means that no product has this name. The label is just a hint; the
        // operator can go on.
        Label8->setVisible(!db::Query::scalar(context_.ConnStr,
                                              QStringLiteral("select 品名 from 商品表 where 品名=:n"),
                                              {{QStringLiteral("n"), name}})
                                .isNull());
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
}

void TJiaGe_Edit::LoadRecentSales() {
    try {
        SalesQuery.setConnectionString(context_.ConnStr);
        SalesQuery.setSql(QStringLiteral(
            "select 发货仓库,客户编号,客户名 as 客户名称,销售员 as 业务员,数量,实价,单号 "
            "from 销售记录明细表 where 商品编号=:code order by 编号 desc limit 20"));
        // The newest 20 lines are those with the highest 编号.
        SalesQuery.bind(QStringLiteral("code"), FlatEdit3->text());
        SalesQuery.open();
        DBGridEh1->setQuery(SalesQuery);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
}

void TJiaGe_Edit::FlatButton7Click() {
    const QString code = FlatEdit3->text();
    context_.AddLog(QStringLiteral("查看商品销售明细，商品编号：") + code);
    // Right 35 adds the cost and profit columns. For 3 pieces sold at 10 with a cost of 6, 实价小计 is
    // 30, 成本小计 18 and 当时利润 12.
    const QString head = context_.hasRight(35)
        ? QStringLiteral("select 单号,客户编号,客户名 as 客户名称,品名,规格,单位,数量,实价,"
                         "sum(实价*数量) as 实价小计,sum(进价*数量) as 成本小计,"
                         "sum((实价-进价)*数量) as 当时利润 from 销售记录明细表 ")
        : QStringLiteral("select 单号,客户编号,客户名 as 客户名称,品名,规格,单位,数量,实价,"
                         "sum(实价*数量) as 实价小计 from 销售记录明细表 ");
    // Both forms of the query share this ending. The plain columns they select are the ones
    // grouped by, so a column added above belongs in the group by list too.
    shell::showReport(QStringLiteral("商品销售明细查询"),
                      {head + QStringLiteral("where 有效=-1 and 商品编号=:code and 短日期>=:d1 "
                                             "and 短日期<=:d2 group by 单号,客户编号,客户名,"
                                             "品名,规格,单位,数量,实价 "),
                       {{QStringLiteral(":code"), code},
                        {QStringLiteral(":d1"), RzDateTimeEdit4->date()},
                        {QStringLiteral(":d2"), RzDateTimeEdit1->date()}}});
}
