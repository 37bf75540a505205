/*
 * Collects a summary mode, a period and a warehouse, and opens the matching purchase report.
 * Becoming visible resets the period and the warehouse list through FormShow. The button reads the
 * fields, asks for a supplier code if the mode needs one, has a statement built and passes it to
 * the report window.
 */
#include "purchasing/purchase_summary_form.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "purchasing/purchase_reports.h"
#include "shell/app_context.h"
#include "shell/report_dialog.h"
#include <QGridLayout>
#include <QVBoxLayout>

using ui::named;

TJinhuohuizong::TJinhuohuizong(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Jinhuohuizong"));
    setWindowTitle(QStringLiteral("进货汇总"));
    RzPanel1 = named(new QLabel(QStringLiteral("进 货 汇 总 查 询"), this), "RzPanel1");
    RzPanel1->setAlignment(Qt::AlignCenter);
    FlatComboBox10 = ui::editableCombo(this, "FlatComboBox10");
    // The text of the chosen entry is itself the mode handed to summaryNeedsSupplier and
    // purchaseSummary, so rewording an entry here affects what they receive.
    FlatComboBox10->addItems({QStringLiteral("按进货量排名"), QStringLiteral("按商品明细"), QStringLiteral("按品名汇总"),
                              QStringLiteral("按类别汇总"), QStringLiteral("按品牌汇总"),
                              QStringLiteral("按商品备注汇总"), QStringLiteral("按供应商编号"),
                              QStringLiteral("按供应商编号汇总")});
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(this, "RzDateTimeEdit2");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    FlatButton89 = named(new QPushButton(QStringLiteral(" 开 始 统 计"), this), "FlatButton89");

    auto* grid = shell::captionedRows(this, {{"查询方式：", FlatComboBox10},
                                                     {"开始时间：", RzDateTimeEdit1},
                                                     {"结束时间：", RzDateTimeEdit2},
                                                     {"查询仓库：", ComboBox1}});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzPanel1);
    layout->addLayout(grid);
    layout->addWidget(FlatButton89, 0, Qt::AlignCenter);
    connect(FlatButton89, &QPushButton::clicked, this, &TJinhuohuizong::FlatButton89Click);
    ui::FormRegistry::add(QStringLiteral("TJinhuohuizong"), this);
}

// Whether the window is about to appear has to be determined before the base call, after which
// isVisible() would already be true. Calling it on a window already on screen leaves the chosen
// dates alone.
void TJinhuohuizong::setVisible(bool visible) {
    const bool showing = visible && !isVisible();
    QWidget::setVisible(visible);
    if (showing) FormShow();
}

// Sets the period anew at each opening, ending today, and refills the warehouses from the current
// lookups. The mode is not touched.
void TJinhuohuizong::FormShow() {
    const QDate today = os::now().date();
    RzDateTimeEdit1->setDate(shell::monthStart(today));
    RzDateTimeEdit2->setDate(today);
    shell::fillWarehouseChoice(ComboBox1, context_.lookups.warehouses);
}

void TJinhuohuizong::FlatButton89Click() {
    // Logged before the supplier question, so a query given up at that point is in the log too.
    context_.AddLog(QStringLiteral("进货汇总查询"));
    const QString mode = FlatComboBox10->currentText();
    QString supplier;
    if (purchasing::summaryNeedsSupplier(mode)) {
        const std::optional<QString> typed = ui::Dialogs::current().inputText(
            QStringLiteral("请输入供应商编号"), QStringLiteral("如：1001即供应商的单位编号1001，") + QString(20, u' '),
            QString());
        // Cancelling and entering only blanks both end the query. Trimming serves this test alone.
        if (!typed || typed->trimmed().isEmpty()) return;
        // As typed: the code is bound, so whatever it holds only selects.
        supplier = *typed;
    }
    const auto statement = purchasing::purchaseSummary(mode, RzDateTimeEdit1->date(), RzDateTimeEdit2->date(),
                                                       shell::chosenWarehouse(ComboBox1), supplier);
    // The mode box is editable and may hold any text; when no statement comes back for it, no
    // report opens.
    if (statement) shell::showReport(mode, *statement);
}
