/*
 * Lets the operator pick one product from a searchable list and hands it to the window that asked.
 * chooseFor stores the query, the wanted order of the result and the callback, then brings the
 * window up; showing it runs FormShow, which loads the list. A search replaces the list through
 * the same load function. SpeedButton1Click, reached by button, double click or Enter in the grid,
 * passes the chosen row to the callback, brings the caller forward and closes.
 */
#include "inventory/plain_picker_form.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/keyword_search.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

using ui::named;

namespace {

const QStringList kPickerColumns{"商品类别", "商品编号", "品名", "规格", "单位", "单价", "品牌", "备注"};
// The columns a search looks into. 助记码 is searched although the grid does not list it, so a row
// can match without the typed text being visible in it.
const QStringList kSearched{"商品编号", "品名", "规格", "备注", "商品类别", "品牌", "助记码"};
// Marks a request that wants the name first; chooseFor sets it and SpeedButton1Click compares with
// it, so both must use this constant.
const QString kByName = QStringLiteral("销量查询按品名");

}  // namespace

TSelectProForm::TSelectProForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("SelectProForm"));
    setWindowTitle(QStringLiteral("请选择一种商品来进行查询"));
    SpeedButton1 = named(new QPushButton(QStringLiteral("选  择"), this), "SpeedButton1");
    FlatButton1 = named(new QPushButton(QStringLiteral("关  闭"), this), "FlatButton1");
    FlatComboBox4 = ui::editableCombo(this, "FlatComboBox4");
    FlatButton7 = named(new QPushButton(QStringLiteral("查询"), this), "FlatButton7");
    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    DBGrideh1->setColumns(kPickerColumns);
    DBGrideh1->setAutoFitColumns(true);
    DBGrideh1->setAlternatingRowColors(true);
    DBGrideh1->setStyleSheet(QStringLiteral("alternate-background-color: rgb(223,223,255);"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(SpeedButton1);
    bar->addWidget(FlatButton1);
    bar->addWidget(new QLabel(QStringLiteral("模糊查询："), this));
    bar->addWidget(FlatComboBox4, 1);
    bar->addWidget(FlatButton7);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrideh1, 1);
    resize(640, 420);

    connect(SpeedButton1, &QPushButton::clicked, this, &TSelectProForm::SpeedButton1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(FlatButton7, &QPushButton::clicked, this, &TSelectProForm::FlatButton7Click);
    connect(FlatComboBox4->lineEdit(), &QLineEdit::returnPressed, this, &TSelectProForm::FlatButton7Click);
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this, &TSelectProForm::SpeedButton1Click);
    // Key presses in the grid go to the grid and not to this window, so Enter has to be caught by
    // a filter.
    DBGrideh1->installEventFilter(this);
    ui::FormRegistry::add(QStringLiteral("TSelectProForm"), this);
}

// Replaces caller and callback together, so a new request never meets the callback of the one
// before.
void TSelectProForm::setHandBack(QWidget* caller, std::function<void(const documents::ChosenProduct&)> chosen) {
    callerForm_ = caller;
    chosen_ = std::move(chosen);
}

// Everything is set before the window is brought up, because FormShow reads SQLText as soon as the
// window is shown.
void TSelectProForm::chooseFor(const documents::ProductChoice& choice) {
    SQLText = QStringLiteral("select * from 商品表");
    CallerKind = choice.byName ? kByName : QString();
    setHandBack(choice.caller, choice.chosen);
    ui::bringUp(this);
}

void TSelectProForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only shows made by the program reload the list; restoring a minimised window keeps the
    // current search result.
    if (!event->spontaneous()) FormShow();
}

bool TSelectProForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrideh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            // Consumes the key, so the grid does not also react to it after the choice has closed
            // the window.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Replaces the list with the result of the query. On failure both the query and the grid are
// emptied, so rows of an earlier search cannot be chosen by mistake and SpeedButton1Click reports
// that there is nothing to choose.
void TSelectProForm::load(const QString& sql, const QVariantHash& params) {
    ADOQuery1.close();
    ADOQuery1.setConnectionString(context_.ConnStr);
    ADOQuery1.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) ADOQuery1.bind(it.key(), it.value());
    try {
        ADOQuery1.open();
    } catch (const db::DbError& e) {
        ADOQuery1.close();
        DBGrideh1->setRows({}, {});
        ui::showFailure(e.forPerson(QStringLiteral("查询商品失败。")), e.message());
        return;
    }
    DBGrideh1->setQuery(ADOQuery1);
}

void TSelectProForm::FormShow() {
    load(SQLText, {});
    const std::pair<const char*, const QString*> captions[] = {
        {"单价", &context_.DanjiaCaption}, {"品名", &context_.PinmingCaption},
        {"规格", &context_.GuigeCaption},  {"备注", &context_.BeizhuCaption},
    };
    // Captions set in the context replace the titles of four columns; an empty caption leaves the
    // title as it is. The field names used to read values do not change.
    for (const auto& [field, caption] : captions)
        if (!caption->isEmpty()) DBGrideh1->setColumnTitle(QString::fromUtf8(field), *caption);
    FlatComboBox4->setFocus();
}

void TSelectProForm::FlatButton7Click() {
    QStringList any;
    // Each column gives one condition, and all of them share the parameter named text, so it is
    // bound once. Joined with OR, a product is listed as soon as one of the seven columns matches.
    // The typed text is passed as a bound value and never becomes part of the SQL.
    for (const QString& column : kSearched) any << shell::containsCondition(column, QStringLiteral("text"));
    load(QStringLiteral("SELECT * FROM 商品表 WHERE ") + any.join(QStringLiteral(" OR ")),
         {{QStringLiteral("text"), shell::likeLiteral(FlatComboBox4->currentText().trimmed())}});
    DBGrideh1->setFocus();
}

// Without a caller nothing is handed back and the window just closes.
void TSelectProForm::SpeedButton1Click() {
    if (!ADOQuery1.isOpen() || DBGrideh1->recordCount() == 0)
        return ui::showMessage(QStringLiteral("没有可选择的商品。"));
    // With no current row the index is negative, and max turns it into 0: the first product is
    // taken. The check above guarantees that this row exists.
    const int record = std::max(0, DBGrideh1->currentRecord());
    const auto value = [&](const char* field) {
        return db::Field(DBGrideh1->value(record, QString::fromUtf8(field))).asString();
    };
    if (QWidget* caller = callerForm_) {
        const bool byName = CallerKind == kByName;
        // The two values change places with the kind of request: code then name normally, name
        // then code for a request by name. The callback runs before the caller is brought forward,
        // so the caller already has the product when it comes up.
        if (chosen_) chosen_(byName ? documents::ChosenProduct{value("品名"), value("商品编号")}
                                    : documents::ChosenProduct{value("商品编号"), value("品名")});
        ui::bringUp(caller);
    }
    close();
}
