/*
 * Lets the person choose a period and up to four conditions, and opens the voucher summary for
 * them in the report window. Becoming visible triggers FormShow, which resets the dates and
 * reloads the choices; the button then turns the boxes into a filter, from which
 * voucherSummaryStatement builds the statement that showReport receives. The word "全部" in a box
 * stands for no condition and reaches the filter as an empty text.
 */
#include "finance/voucher_summary.h"
#include "finance/voucher_logic.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/lookup_lists.h"
#include "shell/report_dialog.h"
#include <QVBoxLayout>

using ui::named;

namespace {

// Both the entry that fillChoice offers and the word that chosen compares with, so the two cannot
// drift apart.
const QString kAll = QStringLiteral("全部");

// "全部" and the values, sorted; "全部" chosen.
void fillChoice(QComboBox* box, const std::function<QStringList()>& values) {
    // The reader comes as a function so that it runs inside the try. If it fails, the box still
    // offers "全部" and the window stays usable without that list.
    QStringList items;
    try {
        items = values();
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("summary choices not read: ") + e.message());
    }
    items << kAll;
    // "全部" is sorted in with the other values and need not come first, so it is chosen by its text
    // below and not by position.
    items.sort();
    box->clear();
    box->addItems(items);
    box->setEditText(kAll);
}

// A box the person has emptied gives the same empty text as "全部".
QString chosen(const QComboBox* box) { return box->currentText() == kAll ? QString() : box->currentText(); }

}  // namespace

TShouZhiHuizong::TShouZhiHuizong(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("ShouZhiHuizong"));
    setWindowTitle(QStringLiteral("其他收支汇总查询"));
    RzPanel1 = named(new QLabel(QStringLiteral("其 他 收 支 汇 总 查 询"), this), "RzPanel1");
    RzPanel1->setAlignment(Qt::AlignCenter);
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(this, "RzDateTimeEdit2");
    FlatComboBox1 = ui::editableCombo(this, "FlatComboBox1");
    FlatComboBox2 = ui::editableCombo(this, "FlatComboBox2");
    FlatComboBox10 = ui::editableCombo(this, "FlatComboBox10");
    FlatComboBox3 = ui::editableCombo(this, "FlatComboBox3");
    FlatButton89 = named(new QPushButton(QStringLiteral(" 开 始 统 计"), this), "FlatButton89");
    auto* grid = shell::captionedRows(this, {{"开始时间：", RzDateTimeEdit1},
                                             {"结束时间：", RzDateTimeEdit2},
                                             {"收支类别：", FlatComboBox1},
                                             {"收支单位：", FlatComboBox2},
                                             {"经 手 人：", FlatComboBox10},
                                             {"使 用 人：", FlatComboBox3}});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzPanel1);
    layout->addLayout(grid);
    layout->addWidget(FlatButton89, 0, Qt::AlignCenter);
    connect(FlatButton89, &QPushButton::clicked, this, &TShouZhiHuizong::FlatButton89Click);
    ui::FormRegistry::add(QStringLiteral("TShouZhiHuizong"), this);
}

void TShouZhiHuizong::setVisible(bool visible) {
    // Visibility has to be read before the base call changes it. Showing a window that is already
    // visible therefore keeps the conditions entered so far.
    const bool showing = visible && !isVisible();
    QWidget::setVisible(visible);
    if (showing) FormShow();
}

void TShouZhiHuizong::FormShow() {
    const QString& connStr = context_.ConnStr;
    const QDate today = os::now().date();
    // The period runs from the start of the month to today: opened on 17 May, it covers 1 to 17
    // May.
    RzDateTimeEdit1->setDate(shell::monthStart(today));
    RzDateTimeEdit2->setDate(today);
    fillChoice(FlatComboBox1, [&] { return shell::dropdownValues(connStr, QStringLiteral("收支单类别")); });
    fillChoice(FlatComboBox2, [&] { return shell::dropdownValues(connStr, QStringLiteral("收支单位")); });
    fillChoice(FlatComboBox10, [&] { return shell::staffNames(connStr); });
    fillChoice(FlatComboBox3, [&] { return shell::staffNames(connStr); });
}

void TShouZhiHuizong::FlatButton89Click() {
    context_.AddLog(QStringLiteral("其它收支汇总查询"));
    // The values are matched by position, so handler (FlatComboBox10) must stay ahead of user
    // (FlatComboBox3).
    const finance::VoucherSummaryFilter filter{RzDateTimeEdit1->date(), RzDateTimeEdit2->date(), chosen(FlatComboBox1),
                                               chosen(FlatComboBox2), chosen(FlatComboBox10), chosen(FlatComboBox3)};
    // The title takes the raw text of the handler box, so without a chosen handler it ends in
    // "全部".
    shell::showReport(QStringLiteral(" 收支汇总-") + FlatComboBox10->currentText(),
                      finance::voucherSummaryStatement(filter));
}
