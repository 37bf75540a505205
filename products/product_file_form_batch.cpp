// The product file's batch commands: the command box at the bottom and
// what each of its commands asks before it changes the listed products or
// whole tables.
#include "platform/db/error.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "products/product_batch_logic.h"
#include "products/product_file_form.h"
#include "products/product_rules.h"
#include "shell/backup_progress.h"
#include "shell/app_context.h"
#include <QHBoxLayout>
#include <map>

using namespace products::batch;

namespace {

// Carries out the batch commands of the product window, from the typed command to the finished
// change. A click checks the operator's right, and batchPlan looks the text up in its tables, asks
// the questions and returns a BatchPlan whose change has not run yet. The click handler then takes
// the backup and runs that change, so an operator who declines leaves the data untouched. Commands
// on listed products read their rows from the grid when the change runs, while whole-table
// commands pass just a kind and a value. While a change runs, batchProgress_ points at the busy
// display, and showBatchProgress reports each step to it.
QString s(const char* text) { return QString::fromUtf8(text); }

// The answer that counts as yes depends on the buttons: Ok for OkCancel, Yes for any other set.
// Every other answer means declined.
bool confirmed(const QString& question, ui::Buttons buttons) {
    const ui::Answer answer = ui::ask(question, buttons);
    return answer == (buttons == ui::Buttons::OkCancel ? ui::Answer::Ok : ui::Answer::Yes);
}

// A number typed into an input box. Cancel or a blank text ends the command
// silently; a text that is no number is named and ends it too.
std::optional<double> typedNumber(const QString& caption, const QString& prompt, QString* typed = nullptr) {
    const std::optional<QString> text = ui::Dialogs::current().inputText(caption, prompt, QString());
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    const std::optional<double> number = text::parseNumber(text->trimmed());
    if (!number) {
        ui::showMessage(QStringLiteral("“%1”不是有效的数字。").arg(*text));
        return std::nullopt;
    }
    // Hands back the text as typed, not the parsed number, so that a question or log row can quote
    // it: "0.90" stays "0.90" though the number is 0.9.
    if (typed) *typed = *text;
    return number;
}

// A price formula applied to the cost; nothing when the formula applies none.
PriceRule formulaRule(const QString& formula) {
    // The formula is captured by value because the rule runs later, once per product, with that
    // product's cost as input. A missing result is passed on as nullopt and not as 0, which would
    // be a price.
    return [formula](const Prices& p) -> std::optional<double> {
        if (const auto price = products::applyPriceFormula(formula, p.jinjia)) return money::roundTwoDecimals(*price);
        return std::nullopt;
    };
}

// The rate is a fraction, not a percentage: 0.5 turns 10.00 into 15.00, and -0.2 turns it into
// 8.00.
PriceRule raiseRule(Column column, double rate) {
    return [column, rate](const Prices& p) -> std::optional<double> {
        // Each column is raised from its own old value. Whatever is not one of the three named
        // columns falls through to the member price, so pass price columns here and nothing else.
        const double price = column == Column::Danjia    ? p.danjia
                             : column == Column::Pifajia ? p.pifajia
                             : column == Column::Jinjia  ? p.jinjia
                                                         : p.huiyuanjia;
        return money::roundTwoDecimals(price + price * rate);
    };
}

// Gives every product the same value, unrounded and whatever its prices are. Its signature also
// fits ListCommand::rule, so the stock minimum command names it there directly.
PriceRule constantRule(double value) {
    return [value](const Prices&) -> std::optional<double> { return value; };
}

}  // namespace

QWidget* TJiaGeForm::buildBatchBar() {
    auto* bar = new QWidget(this);
    FlatComboBox8 = new QComboBox(bar);
    FlatComboBox8->setObjectName(QStringLiteral("FlatComboBox8"));
    // Editable, so the command can be typed as well as picked. The click reads the edit text, and
    // NoInsert keeps typed texts from joining the list.
    FlatComboBox8->setEditable(true);
    FlatComboBox8->setInsertPolicy(QComboBox::NoInsert);
    FlatComboBox8->setMaxVisibleItems(12);
    FlatComboBox8->addItems(commandList());
    // Set after addItems, which would otherwise leave the first item as the current text.
    FlatComboBox8->setEditText(QStringLiteral("列表单价按公式计算"));
    FlatComboBox8->setMinimumContentsLength(24);
    FlatButton1 = new QPushButton(QStringLiteral("执行批量处理命令"), bar);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    connect(FlatButton1, &QPushButton::clicked, this, &TJiaGeForm::FlatButton1Click);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("批量处理命令："), bar));
    row->addWidget(FlatComboBox8);
    row->addWidget(FlatButton1);
    row->addStretch();
    return bar;
}

// What a command does once its questions are answered.
struct TJiaGeForm::BatchPlan {
    QString log;
    // Runs after the backup, when batchPlan has long returned, so it must own copies of what it
    // uses and not refer to batchPlan's locals.
    std::function<void()> change;
    bool logAfter = false;        // the log row follows the change
    bool announceBackup = false;  // "已备份到自动备份…" before the change
};

// Asks what `command` asks and says what it will do; nothing when the text
// is no command or the operator declined.
std::optional<TJiaGeForm::BatchPlan> TJiaGeForm::batchPlan(const QString& command) {
    const QString connStr = context_.ConnStr;
    // Delays reading the grid until the change calls it. A plan that is declined therefore never
    // fetches the whole list.
    const auto listed = [this] { return listedForBatch(); };
    const Progress progress = [this](int done, int total) { showBatchProgress(done, total); };
    const QString blanks10(10, u' '), blanks11(11, u' ');

    // Commands that set one column of the listed products.
    struct ListCommand {
        QString question;  // OK/Cancel
        QString caption;   // of the number input; empty when none is asked
        QString prompt;
        QString log;
        Column column;
        // Makes the rule from the typed number. Commands without an input get 0 here, and their
        // formula rules ignore it.
        std::function<PriceRule(double)> rule;
    };
    // Keyed by the full command text, so a typed command must match a key exactly, without extra
    // blanks.
    const std::map<QString, ListCommand> listCommands = {
        {s("列表单价按公式计算"),
         {s("是否把列表中显示商品的单价按照默认公式来计算？"), {}, {}, s("列表商品的单价按默认公式计算"),
          Column::Danjia, [this](double) { return formulaRule(context_.DanjiaFormula); }}},
        {s("列表批发价按公式计算"),
         {s("是否把列表中显示商品的批发价按照默认公式来计算?"), {}, {}, s("列表商品的批发价按默认公式计算"),
          Column::Pifajia, [this](double) { return formulaRule(context_.PifajiaFormula); }}},
        {s("列表会员价按公式计算"),
         {s("是否把列表中显示商品的会员价按照默认公式来计算？"), {}, {}, s("列表商品的会员价按默认公式计算"),
          Column::Huiyuanjia, [this](double) { return formulaRule(context_.HuiyuanjiaFormula); }}},
        {s("列表进价按销售单价计算"),
         {QStringLiteral("确定进行列表进价根据%1计算吗？即(进价=%1*0.5)，其中0.5可以自己定义。").arg(context_.DanjiaCaption),
          s("提示"), s("请输入,如:0.5 就是销售单价乘以0.5") + blanks10, s("列表进价按销售单价计算"), Column::Jinjia,
          [](double v) {
              // The new cost is the sale price times the typed factor: a price of 20.00 and a
              // factor of 0.5 give a cost of 10.00.
              return PriceRule([v](const Prices& p) -> std::optional<double> { return money::roundTwoDecimals(p.danjia * v); });
          }}},
        {s("列表单价涨价按百分比"),
         {s("确定执行，列表商品单价涨价按百分比?建议先备份数据库."), s("请输入"), s("如：0.5即涨50%,负数为降价") + blanks11,
          s("列表商品单价涨价按百分比"), Column::Danjia, [](double v) { return raiseRule(Column::Danjia, v); }}},
        {s("列表批发价涨价按百分比"),
         {s("确定执行，列表商品批发价涨价按百分比?建议先备份数据库."), s("提示"), s("请输入,如:0.5是涨价50%") + blanks10,
          s("列表商品批发价涨价按百分比"), Column::Pifajia, [](double v) { return raiseRule(Column::Pifajia, v); }}},
        {s("列表会员价涨价按百分比"),
         {s("确定执行，列表商品会员价涨价按百分比?建议先备份数据库."), s("提示"), s("请输入,如:0.5是涨价50%") + blanks10,
          s("列表商品会员价涨价按百分比"), Column::Huiyuanjia,
          [](double v) { return raiseRule(Column::Huiyuanjia, v); }}},
        {s("列表进价涨价按百分比"),
         {s("确定执行，列表商品进价涨价按百分比?建议先备份数据库."), s("提示"), s("请输入,如:0.5是涨价50%") + blanks10,
          s("列表商品进价涨价按百分比"), Column::Jinjia, [](double v) { return raiseRule(Column::Jinjia, v); }}},
        {s("列表库存下限批量修改"),
         {s("确定执行，列表库存下限批量修改?建议先备份数据库."), s("请输入数字"), s("如：10即库存不足10时候有提醒，") + blanks11,
          s("列表库存下限批量修改"), Column::StockMin, constantRule}},
    };
    if (const auto it = listCommands.find(command); it != listCommands.end()) {
        const ListCommand& c = it->second;
        // The question comes before the number input, so declining it skips the input box as well.
        if (!confirmed(c.question, ui::Buttons::OkCancel)) return std::nullopt;
        double value = 0;
        if (!c.caption.isEmpty()) {
            const auto number = typedNumber(c.caption, c.prompt);
            if (!number) return std::nullopt;
            value = *number;
        }
        // The rule is built now, which also copies the current formula text into it. The change
        // below keeps the rule and the column by value because listCommands ends with this
        // function.
        const PriceRule rule = c.rule(value);
        const Column column = c.column;
        return BatchPlan{c.log, [=] { changeListed(connStr, listed(), column, rule, progress); }};
    }

    // Asks in the opposite order to the table above: the number first, since the confirmation
    // quotes it. That is why this command stands outside listCommands.
    if (command == s("列表商品折扣批量修改")) {
        QString typed;
        const auto value = typedNumber(s("提示"), s("请输入要列表商品的新商品折扣,如0.9为九折"), &typed);
        if (!value) return std::nullopt;
        if (!confirmed(QStringLiteral("是否把列表中显示商品的默认折扣改为%1？操作过程中，请不要滚动列表。").arg(typed),
                       ui::Buttons::OkCancel))
            return std::nullopt;
        const double discount = *value;
        return BatchPlan{QStringLiteral("列表商品默认折扣全部改为") + typed,
                    [=] { changeListed(connStr, listed(), Column::Discount, constantRule(discount), progress); }};
    }

    // Commands that rewrite the listed products' document lines.
    using LineChange = void (*)(const QString&, const std::vector<Listed>&, const Progress&);
    // These functions share one signature and need no typed value, so a question and a function
    // pointer describe each command.
    const std::map<QString, std::pair<QString, LineChange>> lineCommands = {
        {s("列表颜色尺码批次改为空白"),
         {s("确定要列表商品的颜色尺码批次改为空白？所有该商品销售进货盘点等记录的颜色尺码批次都会改为空白。"),
          &blankSkuValues}},
        {s("列表条码改为商品编号一样"),
         {s("确定要列表条码改为商品编号一样？所有该商品的销售进货盘点等记录的条码都会改为和商品编号一样。"),
          &barcodesToCode}},
        {s("列表进货销售等数据采用最新进价"),
         {s("确定要同步修改列表的销售,盘点,调拨和拆装单里面的进价吗？所有该商品编号记录的进价都会统一（进货单的价格不变）。"),
          &adoptListedCost}},
    };
    if (const auto it = lineCommands.find(command); it != lineCommands.end()) {
        if (!confirmed(it->second.first, ui::Buttons::YesNo)) return std::nullopt;
        const LineChange change = it->second.second;
        // The command text itself serves as the log row.
        BatchPlan plan{command, [=] { change(connStr, listed(), progress); }};
        plan.announceBackup = true;
        return plan;
    }

    // Commands over a whole table.
    struct WholeCommand {
        QString question;
        ui::Buttons buttons;
        Whole change;
        // The target number for StockMaxTo, StockMinTo and DiscountTo; the other kinds carry 0.
        double value;
    };
    const auto number = [](const QString& setting) { return text::parseNumber(setting.trimmed()); };
    // Not const, because the customer discount command below is added when it is asked for.
    std::map<QString, WholeCommand> wholeCommands = {
        {s("全部会员价等于单价"), {s("是否把全部会员价等于单价。"), ui::Buttons::OkCancel, Whole::MemberPriceIsPrice, 0}},
        {s("全部批发价等于单价"), {s("是否把全部批发价等于单价。"), ui::Buttons::OkCancel, Whole::WholesalePriceIsPrice, 0}},
        {s("全部默认折扣改为1"), {s("是否把全部商品的默认折扣改为1？"), ui::Buttons::OkCancel, Whole::DiscountOne, 0}},
        {s("全部库存上限修改为默认"),
         {s("是否把全部库存上限修改为默认。"), ui::Buttons::OkCancel, Whole::StockMaxTo, context_.StockAlertTop}},
        {s("全部库存下限修改为默认"),
         {s("是否把全部库存下限修改为默认。"), ui::Buttons::OkCancel, Whole::StockMinTo, context_.StockAlertBottom}},
        {s("全部商品提成率改为0"),
         {s("是否把全部商品提成率改为0？操作过程中，请不要滚动列表。"), ui::Buttons::OkCancel, Whole::CommissionZero, 0}},
        {s("全部期初数量改为0"),
         {s("确定把全部商品的期初数量改为0吗？"), ui::Buttons::YesNo, Whole::OpeningQuantityZero, 0}},
        {s("全部商品取消特价"), {s("确定全部商品取消特价。"), ui::Buttons::YesNo, Whole::NoSpecialPrice, 0}},
    };
    // Parsed for this command alone, so an unreadable discount setting stops this command and
    // leaves the others usable.
    if (command == s("全部折扣改为客户默认折扣")) {
        const auto discount = number(context_.MemberDiscount);
        if (!discount) {
            ui::showMessage(QStringLiteral("客户默认折扣“%1”不是有效的数字，请进入【基础设置】修改。").arg(context_.MemberDiscount));
            return std::nullopt;
        }
        wholeCommands.insert({command,
                              {QStringLiteral("是否把全部商品的折扣改为客户默认折扣[ %1 ]?").arg(context_.MemberDiscount),
                               ui::Buttons::OkCancel, Whole::DiscountTo, *discount}});
    }
    if (const auto it = wholeCommands.find(command); it != wholeCommands.end()) {
        // A copy, not a reference: the change captures it and outlives the map.
        const WholeCommand c = it->second;
        if (!confirmed(c.question, c.buttons)) return std::nullopt;
        BatchPlan plan{command, [=] { changeAll(connStr, c.change, c.value); }};
        if (c.change == Whole::DiscountOne) plan.log = s("列表商品全部改为默认折扣");
        // Cancelling special prices is logged after the change, so a failed run leaves no log row
        // for it. The other plans keep the default and log first.
        plan.logAfter = c.change == Whole::NoSpecialPrice;
        return plan;
    }
    // An unknown command ends here and looks the same to the caller as a declined one: nothing
    // happens and no message appears.
    return std::nullopt;
}

void TJiaGeForm::FlatButton1Click() {
    if (!context_.hasRight(11)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    const QString command = FlatComboBox8->currentText();
    // A statement typed after "SQL" would run with every right on every
    // table (operators, passwords); the box runs its own commands only.
    if (command.startsWith(QStringLiteral("SQL"))) {
        ui::showMessage(QStringLiteral("批量处理命令不能执行SQL语句。"));
        return;
    }
    // All questions are asked before the backup starts, so a cancelled command costs no backup.
    const std::optional<BatchPlan> plan = batchPlan(command);
    if (!plan) return;
    // No change of many products without a copy to go back to.
    if (!shell::backupBeforeChange(context_)) return;
    if (plan->announceBackup) ui::showMessage(QStringLiteral("已备份到自动备份,确定后开始操作。"));
    // Comes before the change, so the attempt is logged even when the change then throws.
    if (!plan->logAfter) context_.AddLog(plan->log);
    // Stops the grid from repainting during the run. Both the failure path and the normal path
    // must switch it on again, or the list stays frozen.
    DBGrideh1->setUpdatesEnabled(false);
    try {
        ui::BusyProgress busy(QStringLiteral("正在批量处理：") + command, 0, context_.ConnStr);
        // Points at a local object, so it must be cleared before anything can report progress
        // again. On a database error busy is already destroyed when the handler clears the
        // pointer.
        batchProgress_ = &busy;
        plan->change();
        batchProgress_ = nullptr;
    } catch (const db::DbError& e) {
        batchProgress_ = nullptr;
        DBGrideh1->setUpdatesEnabled(true);
        ui::showFailure(e.forPerson(QStringLiteral("批量处理没有完成，数据没有改变。")), e.message());
        return;
    }
    DBGrideh1->setUpdatesEnabled(true);
    // Reached only when the change has not thrown, since the handler above returns.
    if (plan->logAfter) context_.AddLog(plan->log);
    ui::showMessage(QStringLiteral("操作完毕,请稍候3-5秒再刷新。"));
}

std::vector<Listed> TJiaGeForm::listedForBatch() {
    // The grid may hold just the first part of its result. Without this the batch would skip the
    // products not yet scrolled to.
    DBGrideh1->fetchAll();
    std::vector<Listed> rows;
    const auto* model = static_cast<const ui::GridModel*>(DBGrideh1->model());
    for (int r = 0; r < model->rowCount(); ++r) {
        // Translates the grid's row into the record number that value() expects; the two can
        // differ.
        const int record = model->sourceRow(r);
        // Code and cost are the values the grid holds, not a fresh read from the database.
        rows.push_back({model->value(record, QStringLiteral("ID")).toLongLong(),
                        model->value(record, QStringLiteral("商品编号")).toString(),
                        model->value(record, QStringLiteral("进价")).toDouble()});
    }
    return rows;
}

void TJiaGeForm::showBatchProgress(int done, int total) {
    StatusPanels[2]->setText(QStringLiteral("操作进度：%1/%2").arg(done).arg(total));
    // The pointer is null outside a running batch; then the status panel alone shows the progress.
    if (batchProgress_) batchProgress_->progressTo(done, total);
}
