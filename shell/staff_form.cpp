/*
 * Lets an operator browse, add, edit and delete staff records, with the grid as the source for the
 * edit panel. openRows loads the grid, showCurrentRow copies its current row into the panel, and
 * panelRecord gathers the boxes into a record that saveStaff writes before openRows runs again.
 * The field editing_ ties these together: it decides whether a save inserts or updates and which
 * row the login tick writes to, so it has to change together with the panel's contents. Rules and
 * SQL for changes are in the staff logic functions, which answer with a refusal text or throw
 * DbError.
 */
#include "shell/staff_form.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The key under which FormShow restores the grid layout and FormClose saves it; both must use the
// same one.
const QString kLayout = QStringLiteral("HumanManger");
// Stands for "no birth date" because QDateEdit cannot be empty. showCurrentRow puts it in for a
// missing date and panelRecord takes it out again, so it is not saved as a real date.
const QDate kNoDate(1900, 1, 1);

using ui::named;

// QLineEdit applies the length limit to setText as well as to typing.
QLineEdit* edit(const char* name, QWidget* parent, int maxLength = 255) {
    auto* e = named(new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

// Editable, so a stored value that is not among the items can still be shown. For the same reason
// panelRecord reads the text and not the index.
QComboBox* combo(const char* name, const QStringList& items, QWidget* parent) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->addItems(items);
    return c;
}

// A failed read or write is told plainly; the engine's words go to the log.
void showDbFailure(const QString& what, const db::DbError& e) { ui::showFailure(e.forPerson(what), e.message()); }

}  // namespace

THumanManger::THumanManger(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("HumanManger"));
    setWindowTitle(QStringLiteral("员工管理"));

    FlatButton2 = named(new QPushButton(QStringLiteral("删除"), this), "FlatButton2");
    FlatButton4 = named(new QPushButton(QStringLiteral("新增"), this), "FlatButton4");
    FlatButton5 = named(new QPushButton(QStringLiteral("刷新"), this), "FlatButton5");
    SpeedButton1 = named(new QPushButton(QStringLiteral("导出"), this), "SpeedButton1");
    FlatButton11 = named(new QPushButton(QStringLiteral("重置密码"), this), "FlatButton11");
    FlatButton12 = named(new QPushButton(QStringLiteral("权限设置"), this), "FlatButton12");
    FlatButton1 = named(new QPushButton(QStringLiteral("打印预览"), this), "FlatButton1");
    FlatButton6 = named(new QPushButton(QStringLiteral("修改自己的密码"), this), "FlatButton6");

    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    // These names are also the keys by which openRows, currentId and currentField read values, so
    // they must match the column names of the select in openRows.
    DBGrideh1->setColumns({QStringLiteral("ID"), QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("部门"),
                           QStringLiteral("提成率"), QStringLiteral("职位"), QStringLiteral("性别"),
                           QStringLiteral("出生日期"), QStringLiteral("住址"), QStringLiteral("联系方式"),
                           QStringLiteral("学历"), QStringLiteral("证件号码"), QStringLiteral("可登录")});
    // Hidden but still needed: currentId and the reselection in openRows read the row's ID from
    // this column.
    DBGrideh1->setColumnVisible(QStringLiteral("ID"), false);
    // Changes only the heading. The code still asks for this value as 部门.
    DBGrideh1->setColumnTitle(QStringLiteral("部门"), QStringLiteral("默认仓库"));
    // Focus changes have no signal in Qt, so eventFilter watches for the grid gaining focus and,
    // further down, for the login box losing it.
    DBGrideh1->installEventFilter(this);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    FlatDBEdit6 = edit("FlatDBEdit6", Panel1, 10);
    FlatDBEdit1 = edit("FlatDBEdit1", Panel1, 3);
    FlatDBComboBox2 = combo("FlatDBComboBox2", {}, Panel1);
    FlatDBComboBox1 = combo("FlatDBComboBox1", {QStringLiteral("男"), QStringLiteral("女")}, Panel1);
    FlatDBEdit2 = edit("FlatDBEdit2", Panel1);
    FlatDBEdit3 = edit("FlatDBEdit3", Panel1);
    FlatDBEdit4 = edit("FlatDBEdit4", Panel1);
    FlatDBComboBox3 = combo("FlatDBComboBox3",
                            {QStringLiteral("初中"), QStringLiteral("大专"), QStringLiteral("本科"),
                             QStringLiteral("研究生")},
                            Panel1);
    FlatDBEdit5 = edit("FlatDBEdit5", Panel1);
    DBDateTimeEditEh1 = named(new QDateEdit(Panel1), "DBDateTimeEditEh1");
    DBDateTimeEditEh1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DBDateTimeEditEh1->setCalendarPopup(true);
    DBDateTimeEditEh1->setMinimumDate(kNoDate);
    // Qt shows this text in place of the date while the date equals the minimum. It has to be a
    // space, since an empty text switches the feature off.
    DBDateTimeEditEh1->setSpecialValueText(QStringLiteral(" "));
    DBCheckBoxEh1 = named(new QCheckBox(QStringLiteral("可登录软件"), Panel1), "DBCheckBoxEh1");
    DBCheckBoxEh1->installEventFilter(this);
    FlatDBEdit7 = edit("FlatDBEdit7", Panel1);
    FlatButton7 = named(new QPushButton(QStringLiteral("保存"), Panel1), "FlatButton7");
    FlatButton8 = named(new QPushButton(QStringLiteral("关闭"), Panel1), "FlatButton8");

    auto* required = new QGroupBox(QStringLiteral("必填项"), Panel1);
    auto* requiredForm = new QFormLayout(required);
    requiredForm->addRow(QStringLiteral("姓名："), FlatDBEdit6);
    requiredForm->addRow(QStringLiteral("工    号："), FlatDBEdit1);
    requiredForm->addRow(QStringLiteral("默认仓库："), FlatDBComboBox2);
    auto* other = new QGroupBox(QStringLiteral("其他项"), Panel1);
    auto* otherForm = new QFormLayout(other);
    otherForm->addRow(QStringLiteral("性别："), FlatDBComboBox1);
    otherForm->addRow(QStringLiteral("职    位："), FlatDBEdit2);
    otherForm->addRow(QStringLiteral("居住地址："), FlatDBEdit3);
    otherForm->addRow(QStringLiteral("联系方式："), FlatDBEdit4);
    otherForm->addRow(QStringLiteral("学历："), FlatDBComboBox3);
    otherForm->addRow(QStringLiteral("证件号码："), FlatDBEdit5);
    otherForm->addRow(QStringLiteral("出生日期："), DBDateTimeEditEh1);
    otherForm->addRow(QString(), DBCheckBoxEh1);
    otherForm->addRow(QStringLiteral("提 成 率："), FlatDBEdit7);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(FlatButton7);
    panelButtons->addWidget(FlatButton8);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(required);
    panelLayout->addWidget(other);
    panelLayout->addLayout(panelButtons);
    // The panel's visibility also acts as a switch: while it is hidden, row changes and reloads do
    // not fill the boxes.
    Panel1->hide();

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {FlatButton4, FlatButton2, FlatButton5, SpeedButton1, FlatButton11, FlatButton12,
                           FlatButton1, FlatButton6})
        bar->addWidget(b);
    bar->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(DBGrideh1, 1);
    body->addWidget(Panel1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body);
    resize(900, 520);

    connect(FlatButton2, &QPushButton::clicked, this, &THumanManger::FlatButton2Click);
    connect(FlatButton4, &QPushButton::clicked, this, &THumanManger::FlatButton4Click);
    connect(FlatButton5, &QPushButton::clicked, this, &THumanManger::FlatButton5Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &THumanManger::SpeedButton1Click);
    connect(FlatButton11, &QPushButton::clicked, this, &THumanManger::FlatButton11Click);
    connect(FlatButton12, &QPushButton::clicked, this, &THumanManger::FlatButton12Click);
    connect(FlatButton1, &QPushButton::clicked, this, &THumanManger::FlatButton1Click);
    connect(FlatButton6, &QPushButton::clicked, this, &THumanManger::FlatButton6Click);
    connect(FlatButton7, &QPushButton::clicked, this, &THumanManger::FlatButton7Click);
    connect(FlatButton8, &QPushButton::clicked, this, &THumanManger::FlatButton8Click);
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this, &THumanManger::DBGrideh1DblClick);
    // Listens for row changes only, so moving between cells of one row does not overwrite what was
    // typed in the panel. The connection belongs to the selection model the grid has at this
    // moment; giving the view another one would silently end it.
    connect(DBGrideh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (Panel1->isVisible()) showCurrentRow();
    });
    ui::FormRegistry::add(QStringLiteral("THumanManger"), this);
}

void THumanManger::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them avoids a reload that would overwrite an unfinished edit.
    if (!event->spontaneous()) FormShow();
}

void THumanManger::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// The events are only observed. Passing them on to the base class lets the grid and the check box
// still handle their own focus changes.
bool THumanManger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrideh1 && event->type() == QEvent::FocusIn) DBGrideh1Enter();
    if (watched == DBCheckBoxEh1 && event->type() == QEvent::FocusOut) DBCheckBoxEh1Exit();
    return QWidget::eventFilter(watched, event);
}

void THumanManger::FormShow() {
    DBGrideh1->restoreLayout(kLayout);
    openRows();
    try {
        // Read once per showing and used by FlatButton4Click to propose a staff number. If the
        // read fails, the previous value stays and the window remains usable.
        nextNumber_ = shell::nextStaffNumber(context_.ConnStr);
    } catch (const db::DbError& e) {
        showDbFailure(QStringLiteral("读取员工资料出错。"), e);
    }
    const QStringList& warehouses = context_.lookups.warehouses;
    // value(0) gives an empty string when there are no warehouses, where indexing an empty list
    // would be invalid.
    ui::setItems(FlatDBComboBox2, warehouses, warehouses.value(0));
}

void THumanManger::FormClose() {
    // A layout that cannot be saved is only logged, so it does not keep the window from closing.
    if (!DBGrideh1->saveLayout(kLayout)) os::debugLog(QStringLiteral("staff grid layout not saved"));
}

// After a failed read the operator is told and the method carries on with whatever rows the grid
// holds, so the selection and the panel still agree with it.
void THumanManger::openRows(qint64 keepId) {
    try {
        db::Query q(context_.ConnStr);
        // The stored flag is -1 for "may log in". Here it becomes a tick mark, and any other
        // value, null included, becomes an empty text; showCurrentRow relies on exactly that
        // difference.
        q.setSql(QStringLiteral(
            "select ID,工号,姓名,部门,提成率,职位,性别,出生日期,住址,联系方式,学历,证件号码,"
            "case when 可登录=-1 then '√' else '' end as 可登录 from 员工资料表 order by id "));
        q.open();
        DBGrideh1->setQuery(q);
    } catch (const db::DbError& e) {
        showDbFailure(QStringLiteral("读取员工资料出错。"), e);
    }
    // Starts at the first row and moves only on a match. With IDs 1, 4 and 7, a keepId of 7
    // selects row 2, while 5, or the default 0, leaves row 0.
    int row = 0;
    for (int r = 0; r < DBGrideh1->recordCount(); ++r)
        if (DBGrideh1->value(r, QStringLiteral("ID")).toLongLong() == keepId) row = r;
    if (DBGrideh1->recordCount() > 0) DBGrideh1->selectRow(row);
    // Called directly because Qt does not report a row change when the same row index stays
    // current, although the data behind it may be new. It also clears the panel when the list has
    // become empty.
    if (Panel1->isVisible()) showCurrentRow();
}

// Gives 0 when no row is current, which callers treat as "nothing to act on".
qint64 THumanManger::currentId() const {
    const int record = DBGrideh1->currentRecord();
    return record < 0 ? 0 : DBGrideh1->value(record, QStringLiteral("ID")).toLongLong();
}

// The name is a UTF-8 literal and must be one of the grid's column names. Without a current row
// the result is an empty string, which is how showCurrentRow blanks the boxes.
QString THumanManger::currentField(const char* field) const {
    const int record = DBGrideh1->currentRecord();
    return record < 0 ? QString() : DBGrideh1->value(record, QString::fromUtf8(field)).toString();
}

void THumanManger::showCurrentRow() {
    // An empty grid gives -1 and not the 0 from currentId, because 0 would make the next save
    // insert a new record.
    editing_ = currentId() > 0 ? currentId() : -1;
    FlatDBEdit6->setText(currentField("姓名"));
    FlatDBEdit1->setText(currentField("工号"));
    FlatDBComboBox2->setEditText(currentField("部门"));
    FlatDBComboBox1->setEditText(currentField("性别"));
    FlatDBEdit2->setText(currentField("职位"));
    FlatDBEdit3->setText(currentField("住址"));
    FlatDBEdit4->setText(currentField("联系方式"));
    FlatDBComboBox3->setEditText(currentField("学历"));
    FlatDBEdit5->setText(currentField("证件号码"));
    // Keeps only the date part: "1990-05-01 00:00:00" becomes "1990-05-01". An empty or unreadable
    // value gives an invalid date and is then shown as blank.
    const QDate birth = QDate::fromString(currentField("出生日期").left(10), Qt::ISODate);
    DBDateTimeEditEh1->setDate(birth.isValid() ? birth : kNoDate);
    DBCheckBoxEh1->setChecked(!currentField("可登录").isEmpty());
    FlatDBEdit7->setText(currentField("提成率"));
}

shell::StaffRecord THumanManger::panelRecord() const {
    shell::StaffRecord r;
    r.id = editing_;
    r.name = FlatDBEdit6->text();
    r.empNo = FlatDBEdit1->text();
    r.warehouse = FlatDBComboBox2->currentText();
    r.sex = FlatDBComboBox1->currentText();
    r.position = FlatDBEdit2->text();
    r.address = FlatDBEdit3->text();
    r.contact = FlatDBEdit4->text();
    r.education = FlatDBComboBox3->currentText();
    r.idNumber = FlatDBEdit5->text();
    // The placeholder date leaves birthDate unset, and saveStaff writes an invalid date as null.
    if (DBDateTimeEditEh1->date() != kNoDate) r.birthDate = DBDateTimeEditEh1->date();
    r.canLogin = DBCheckBoxEh1->isChecked();
    // Text that is not a number leaves the commission null, just as a blank box does.
    // FlatButton7Click looks at the box itself to tell the two apart.
    if (const std::optional<double> rate = text::parseNumber(FlatDBEdit7->text())) r.commission = *rate;
    return r;
}

void THumanManger::FlatButton4Click() {
    Panel1->show();
    // Marks the panel as a new record. It also keeps DBCheckBoxEh1Exit from writing the tick to
    // the row that was shown before.
    editing_ = 0;
    // The staff number box is missing from this list because it gets a proposed number below.
    for (QLineEdit* e : {FlatDBEdit6, FlatDBEdit2, FlatDBEdit3, FlatDBEdit4, FlatDBEdit5, FlatDBEdit7}) e->clear();
    FlatDBComboBox2->setEditText(context_.DefaultWarehouse);
    FlatDBEdit1->setText(QString::number(nextNumber_ + 1));
    DBDateTimeEditEh1->setDate(kNoDate);
    DBCheckBoxEh1->setChecked(false);
    FlatDBComboBox1->setEditText(QStringLiteral("男"));
    FlatDBComboBox3->setEditText(QStringLiteral("大专"));
    FlatDBEdit6->setFocus();
}

void THumanManger::FlatButton7Click() {
    if (editing_ < 0) {
        ui::showMessage(QStringLiteral("保存完毕！"));
        return;
    }
    shell::StaffRecord record = panelRecord();
    // The checks run before anything is written, and each failure leaves the panel as typed so
    // that the operator can correct it.
    if (const QString missing = shell::missingStaffField(record); !missing.isEmpty()) {
        ui::showMessage(missing);
        // Must test the fields in the same order as missingStaffField, or the focus would land on
        // a different box from the one the message names.
        QWidget* box = record.name.isEmpty()    ? static_cast<QWidget*>(FlatDBEdit6)
                       : record.empNo.isEmpty() ? static_cast<QWidget*>(FlatDBEdit1)
                                                : static_cast<QWidget*>(FlatDBComboBox2);
        box->setFocus();
        return;
    }
    // A blank rate is allowed and stored as null; only text that could not be read as a number is
    // refused.
    if (!FlatDBEdit7->text().trimmed().isEmpty() && record.commission.isNull()) {
        ui::showMessage(QStringLiteral("提成率必须是数字。"));
        FlatDBEdit7->setFocus();
        return;
    }
    QString refusal;
    try {
        // A non-empty result is a refusal, such as a name already in use, and means nothing was
        // saved. On success for a new record, record.id holds the ID of the inserted row.
        refusal = shell::saveStaff(context_.ConnStr, record);
    } catch (const db::DbError& e) {
        showDbFailure(QStringLiteral("员工资料没有保存。"), e);
        return;
    }
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal);
        return;
    }
    // Makes the saved row current, also when it was just added. With the panel open this sets
    // editing_ to its ID, so pressing save again updates that row and does not insert a second
    // one.
    openRows(record.id);
    ui::showMessage(QStringLiteral("保存完毕！"));
}

// Only hides the boxes; nothing is saved. The next double-click or addition fills them anew.
void THumanManger::FlatButton8Click() { Panel1->hide(); }

void THumanManger::DBGrideh1DblClick() {
    Panel1->show();
    // Needed even though the double-click may have changed the row: row changes are ignored while
    // the panel is hidden, and clicking the current row again reports no change.
    showCurrentRow();
}

void THumanManger::DBGrideh1Enter() {
    // Also ends an addition: editing_ goes from 0 back to the ID of the current row.
    if (Panel1->isVisible()) showCurrentRow();
}

void THumanManger::DBCheckBoxEh1Exit() {
    // The tick is written as soon as the box loses focus, without the save button. A new record
    // (0) has no row to update yet and -1 means no row at all, so both wait.
    if (editing_ <= 0) return;
    try {
        shell::setCanLogin(context_.ConnStr, editing_, DBCheckBoxEh1->isChecked());
    } catch (const db::DbError& e) {
        showDbFailure(QStringLiteral("员工资料没有保存。"), e);
    }
}

void THumanManger::FlatButton2Click() {
    const qint64 id = currentId();
    if (id <= 0) return;
    // Read before the question because the same name goes into both the prompt and the log entry
    // that deleteStaff writes.
    const QString name = currentField("姓名");
    if (ui::ask(QStringLiteral("确认要删除[") + name + QStringLiteral("]吗？")) != ui::Answer::Yes) return;
    try {
        const QString refusal = shell::deleteStaff(context_.ConnStr, context_.CurUserName, id, name);
        if (!refusal.isEmpty()) {
            ui::showMessage(refusal);
            return;
        }
    } catch (const db::DbError& e) {
        showDbFailure(QStringLiteral("员工资料没有删除。"), e);
        return;
    }
    // The deleted ID cannot be selected again, so the first row becomes current.
    openRows();
}

void THumanManger::FlatButton5Click() {
    openRows();
    // The staff lookup in the shared context is separate from this grid's rows and needs its own
    // reload.
    context_.reload(shell::Lookup::Staff);
}

void THumanManger::SpeedButton1Click() { shell::ExportDBGrid(DBGrideh1, QStringLiteral("员工资料")); }

void THumanManger::FlatButton11Click() {
    const qint64 id = currentId();
    if (id <= 0) return;
    try {
        // Asks for permission before asking for confirmation, so an operator who may not reset
        // this password is not asked to confirm it.
        if (const QString refusal =
                shell::resetRefusal(context_.ConnStr, context_.CurUserName, context_.CurUserRights, id);
            !refusal.isEmpty()) {
            ui::showMessage(refusal);
            return;
        }
        // The default password is a setting of the installation: it is
        // named, never shown.
        if (ui::ask(QStringLiteral("确认将[") + currentField("姓名") + QStringLiteral("]的密码重置为默认密码吗？")) !=
            ui::Answer::Yes)
            return;
        // The ID selects the row to change; the staff number is passed only for the log text.
        shell::resetPassword(context_.ConnStr, context_.CurUserName, id, currentField("工号"));
    } catch (const db::DbError& e) {
        showDbFailure(QStringLiteral("密码没有重置。"), e);
        return;
    }
    ui::showMessage(QStringLiteral("操作完毕!"));
}

void THumanManger::FlatButton12Click() {
    // Position 92 is the right captioned 权限设置 in the rights tree, and the same one resetRefusal
    // asks for.
    if (!context_.hasRight(92)) {
        ui::showMessage(QStringLiteral("您没有92权限!"));
        return;
    }
    ui::bringUp(QStringLiteral("TQuanXianForm"));
}

void THumanManger::FlatButton1Click() {
    DBGrideh1->printPreview(shell::listPrintOptions(QStringLiteral("人 员 资 料 明 细")));
}

void THumanManger::FlatButton6Click() {
    // Nothing happens when no form is registered under this name.
    if (QWidget* form = ui::FormRegistry::find(QStringLiteral("TChangePWSForm"))) form->show();
}
