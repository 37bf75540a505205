/*
 * Moves values between the settings boxes, the settings in memory and the two places they are
 * stored. A show that is not spontaneous leads to FormShow, which fills the boxes from `context_`.
 * Saving goes the other way: entry() collects the texts, checkSettings judges them, saveSettings
 * puts them into the database and memory, and the values belonging to this computer follow into
 * data.ini. The template choices table links each template box to its DataIni member for loading,
 * saving and restoring defaults alike.
 */
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include "shell/data_ini_save.h"
#include "shell/login_logic.h"
#include "shell/pos_devices.h"
#include "shell/report_templates.h"
#include "shell/settings_form.h"
#include "shell/settings_save.h"
#include <QFocusEvent>
#include <QPrinterInfo>
#include <QShowEvent>

namespace {

// Puts `items` into a box and keeps the text the box shows.
void refill(QComboBox* box, const QStringList& items, const QString& text) {
    box->clear();
    box->addItems(items);
    // Adding items to an empty box makes Qt select the first one, which would replace the text.
    // Dropping the selection and then setting the text keeps even a value the list lacks, such as
    // a printer no longer installed.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

QString shownText(const QComboBox* box) { return box->currentText(); }

}  // namespace

void TSysSetForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window, and must not count as opening the form.
    if (!event->spontaneous()) FormShow();
}

// Once DBComboBoxEh0 has entries, a show refreshes only the printer list, because printers can
// change while the program runs. The template lists, the log entry, the backup list and the jump
// to the first tab come after that test.
void TSysSetForm::FormShow() {
    refill(FlatComboBox17, QPrinterInfo::availablePrinterNames(), shownText(FlatComboBox17));
    if (!loaded_) loadFromMemory();
    // Later shows present the form as the operator left it.
    if (templateBoxes.at(QStringLiteral("DBComboBoxEh0"))->count() > 0) return;
    fillTemplateBoxes();
    // Refilling empties the box, so the account that loadFromMemory had put there is passed in
    // again.
    refill(FlatComboBox21, context_.lookups.accounts, context_.KessupAccount);
    context_.AddLog(QStringLiteral("查看基础设置"));
    RefreshBackupList();
    PageControl1->setCurrentIndex(0);
}

// Setting `loaded_` at the end keeps later shows from overwriting unsaved typing with the values
// in memory.
void TSysSetForm::loadFromMemory() {
    const shell::AppContext& s = context_;
    const std::pair<QComboBox*, QString> texts[] = {
        {FlatComboBox2, s.CompanyName},       {FlatComboBox7, s.CompanyAddress},
        {FlatComboBox15, s.CompanyPhone},     {FlatComboBox3, s.CodeDigits},
        {FlatComboBox9, s.CodeBase},          {FlatComboBox11, s.CustCodeDigits},
        {FlatComboBox4, s.DanjiaFormula},     {FlatComboBox19, s.PifajiaFormula},
        {FlatComboBox22, s.HuiyuanjiaFormula}, {FlatComboBox1, s.MemberDiscount},
        {FlatComboBox12, s.MinDiscount},      {FlatComboBox5, QString::number(s.StockAlertTop)},
        {FlatComboBox6, QString::number(s.StockAlertBottom)},
        {FlatComboBox14, QString::number(s.PointsRate)},
        {FlatComboBox21, s.KessupAccount},    {FlatComboBox16, s.ScalePrefix},
        {FlatComboBox18, s.ScaleMode},        {FlatComboBox13, s.PrinterPort},
        {FlatComboBox8, s.DrawerCmd},         {FlatComboBox10, s.DisplayPort},
        {FlatComboBox17, s.ReprintPrinter},
    };
    for (const auto& [box, value] : texts) box->setEditText(value);
    // Text that is not a whole number turns into 0 here, and the spin box then forces it into its
    // own range.
    RzSpinEdit1->setValue(s.DanhaoDigits.trimmed().toInt());
    for (const auto& [pos, check] : flagBoxes) check->setChecked(shell::flagOn(s.SysSetFlags, pos));
    RzButtonEdit1->setText(s.BackupPath);
    loaded_ = true;
}

// `t.file` is a pointer to a DataIni member, so the table alone decides which stored file name
// belongs to which box.
void TSysSetForm::fillTemplateBoxes() {
    for (const shell::TemplateChoice& t : shell::templateChoices())
        refill(templateBoxes.at(QString::fromLatin1(t.box)), shell::templateFiles(QString::fromUtf16(t.folder)),
               context_.*t.file);
}

// Texts are taken as typed, untrimmed. Boxes that go only to data.ini (ports, drawer command,
// templates, account) are left out; BackupPath is included because checkSettings tests it.
shell::SettingsEntry TSysSetForm::entry() const {
    shell::SettingsEntry e;
    e.ScalePrefix = shownText(FlatComboBox16);
    e.ReprintPrinter = shownText(FlatComboBox17);
    e.PointsRate = shownText(FlatComboBox14);
    e.CodeBase = shownText(FlatComboBox9);
    e.CompanyName = shownText(FlatComboBox2);
    e.CompanyAddress = shownText(FlatComboBox7);
    e.CompanyPhone = shownText(FlatComboBox15);
    e.MemberDiscount = shownText(FlatComboBox1);
    e.MinDiscount = shownText(FlatComboBox12);
    e.DanjiaFormula = shownText(FlatComboBox4);
    e.PifajiaFormula = shownText(FlatComboBox19);
    e.HuiyuanjiaFormula = shownText(FlatComboBox22);
    e.StockAlertTop = shownText(FlatComboBox5);
    e.StockAlertBottom = shownText(FlatComboBox6);
    e.CodeDigits = shownText(FlatComboBox3);
    e.CustCodeDigits = shownText(FlatComboBox11);
    e.DanhaoDigits = RzSpinEdit1->cleanText();
    e.ScaleMode = shownText(FlatComboBox18);
    e.BackupPath = RzButtonEdit1->text();
    for (const auto& [pos, check] : flagBoxes) e.flags[pos] = check->isChecked();
    return e;
}

// The stages run from the one easiest to refuse to the one that writes: right, checks, database,
// data.ini. An early return skips all stages after it.
void TSysSetForm::FlatButton6Click() {
    // The save asks for position 57, not the 91 that opens the window.
    if (!context_.hasRight(57)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    const shell::SettingsEntry typed = entry();
    if (const auto refusal = shell::checkSettings(typed)) {
        ui::showMessage(refusal->message);
        if (auto* target = findChild<QWidget*>(refusal->focus)) {
            // The box may sit on a hidden tab. Climbing its parents finds the one that is a page
            // of PageControl1 (indexOf gives -1 for the others), and that page is brought forward
            // before the focus is set.
            for (QWidget* w = target; w && w != this; w = w->parentWidget())
                if (const int page = PageControl1->indexOf(w); page >= 0) PageControl1->setCurrentIndex(page);
            target->setFocus();
        }
        return;
    }
    try {
        shell::saveSettings(context_.ConnStr, typed, context_);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存失败，设置没有改变。")), e.message());
        return;
    }
    // This computer's values go to data.ini; a refused write leaves both the
    // file and memory as they were, and the database save stands.
    shell::DataIni ini = context_;
    // `ini` began as a copy of the current values, so DataIni members without a box here keep what
    // they had.
    ini.PrinterPort = shownText(FlatComboBox13);
    ini.DrawerCmd = shownText(FlatComboBox8);
    ini.DisplayPort = shownText(FlatComboBox10);
    for (const shell::TemplateChoice& t : shell::templateChoices())
        ini.*t.file = shownText(templateBoxes.at(QString::fromLatin1(t.box)));
    ini.KessupAccount = shownText(FlatComboBox21);
    ini.BackupPath = typed.BackupPath;
    // The cast limits the assignment to the DataIni part of the context.
    if (shell::SaveSysset_Ini(ini)) static_cast<shell::DataIni&>(context_) = ini;
    // Both boxes are set from memory again, so after a refused file write they show the values
    // still in force instead of the typed ones.
    RzButtonEdit1->setText(context_.BackupPath);
    FlatComboBox10->setEditText(context_.DisplayPort);
    context_.AddLog(QStringLiteral("修改基础设置"));
    ui::showMessage(QStringLiteral("保存完毕,系统设置已经生效，[Kessup]需要重启程序生效。"));
}

void TSysSetForm::FlatButton2Click() { close(); }

void TSysSetForm::FlatButton13Click() {
    ui::bringUp(QStringLiteral("TClearHistory"));
}

// The defaults go through the ordinary save, so everything else typed on the form is checked and
// saved with them.
void TSysSetForm::FlatButton9Click() {
    for (const shell::TemplateChoice& t : shell::templateChoices())
        templateBoxes.at(QString::fromLatin1(t.box))->setEditText(QString::fromUtf16(t.defaultName));
    FlatButton6Click();
}

// Uses the port and command in the boxes, so they can be tried before saving. An empty return
// value means there is no failure to show.
void TSysSetForm::FlatButton3Click() {
    setWindowTitle(QStringLiteral("发送指令[ %1 ]到 %2 端口。").arg(shownText(FlatComboBox8), shownText(FlatComboBox13)));
    const QString failure = shell::OpenMoneyBox(shownText(FlatComboBox13), shownText(FlatComboBox8));
    if (!failure.isEmpty()) ui::showMessage(failure);
}

void TSysSetForm::FlatButton7Click() { shell::ShowMoney(shownText(FlatComboBox10), QStringLiteral("88888.88")); }

// Only a reminder for the exact text "0"; the box is left alone. The limit itself is kept by
// checkSettings, which refuses anything below 0.1.
void TSysSetForm::FlatComboBox1Exit() {
    if (shownText(FlatComboBox1) == QLatin1String("0"))
        ui::showMessage(QStringLiteral(
            "提醒，客户默认折扣不能为0，因为会导致商品的售价会为0，请修改客户默认折扣。"));
}

void TSysSetForm::FlatComboBox6Enter() {
    ui::showMessage(QStringLiteral(
        "修改库存下限后记得在【商品档案】里面运行[批量处理]的\"全部库存下限修改为默认\"功能"));
}

void TSysSetForm::FormulaExit(QComboBox* box) {
    if (shownText(box).trimmed().isEmpty()) box->setEditText(QStringLiteral("1.3"));
}

// An editable combo box takes the focus in its line edit, so `watched` is compared with that and
// not with the box. The event is then passed to the base class, so the line edit still handles it.
bool TSysSetForm::eventFilter(QObject* watched, QEvent* event) {
    const auto is = [&](QComboBox* box) { return watched == box->lineEdit(); };
    if (event->type() == QEvent::FocusOut) {
        if (is(FlatComboBox1)) FlatComboBox1Exit();
        if (is(FlatComboBox19)) FormulaExit(FlatComboBox19);
        if (is(FlatComboBox22)) FormulaExit(FlatComboBox22);
    } else if (event->type() == QEvent::FocusIn && is(FlatComboBox6)) {
        // Coming back from the message box itself is no new entry.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The popup reason covers the box's own drop-down list closing, which also hands the focus
        // back.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) FlatComboBox6Enter();
    }
    return QWidget::eventFilter(watched, event);
}
