/*
 * Runs the window that shows one row of a caller's list and lets the person step, change, save and
 * print it. Showing the window builds the controls and fills them from SourceData; closing
 * destroys them, so the other methods first test that `controls` is set. The caller fills
 * TableName, FieldList, SourceData and RecordID before showing, because the save writes to the row
 * RecordID names and not to whatever SourceData points at.
 */
#include "finance/record_forms.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

using finance::RecordControls;

TLOOK_DataForm::TLOOK_DataForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("LOOK_DataForm"));
    setWindowTitle(QStringLiteral("查看"));
    const auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    FlatButton6 = button("上个", "FlatButton6");
    FlatButton7 = button("下个", "FlatButton7");
    FlatButton1 = button("保存修改", "FlatButton1");
    FlatButton2 = button("打印预览", "FlatButton2");
    Panel18 = new QWidget(this);
    Panel18->setObjectName(QStringLiteral("Panel18"));
    // Stays hidden: it serves just as the means of printing the text lines.
    printGrid_ = new ui::DataGrid(this);
    printGrid_->hide();
    auto* head = new QHBoxLayout;
    for (QPushButton* b : {FlatButton6, FlatButton7, FlatButton1, FlatButton2}) head->addWidget(b);
    head->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(Panel18, 1);
    resize(340, finance::recordFormHeight(0));
    connect(FlatButton6, &QPushButton::clicked, this, &TLOOK_DataForm::FlatButton6Click);
    connect(FlatButton7, &QPushButton::clicked, this, &TLOOK_DataForm::FlatButton7Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TLOOK_DataForm::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TLOOK_DataForm::FlatButton2Click);
    ui::FormRegistry::add(QStringLiteral("TLOOK_DataForm"), this);
}

void TLOOK_DataForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimizing;
    // rebuilding then would throw away what the person has typed.
    if (!event->spontaneous()) FormShow();
}

void TLOOK_DataForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TLOOK_DataForm::FormShow() {
    controls =
        finance::buildRecordControls(Panel18, context_.ConnStr, TableName, FieldList, RecordControls::Form::View);
    // After a refused field list `controls` is null and the window stays open without lines; the
    // buttons for stepping and saving then do nothing.
    if (!controls) return;
    resize(width(), finance::recordFormHeight(int(controls->fields().size())));
    showRow();
}

void TLOOK_DataForm::FormClose() {
    controls.reset();
    resize(width(), finance::recordFormHeight(0));
}

void TLOOK_DataForm::showRow() {
    if (!controls || !SourceData.value) return;
    for (int i = 0; i < int(controls->fields().size()); ++i)
        controls->setValue(i, SourceData.value(controls->fields()[i].name));
}

void TLOOK_DataForm::step(int by) {
    // A move that answers false, at either end of the list, leaves the shown row and RecordID as
    // they were.
    if (!controls || !SourceData.move || !SourceData.move(by)) return;
    // RecordID must follow the move, or a save would write the new row's values over the previous
    // row. Edits not yet saved are replaced by showRow.
    RecordID = SourceData.value(QStringLiteral("ID")).toLongLong();
    showRow();
}

void TLOOK_DataForm::FlatButton6Click() { step(-1); }
void TLOOK_DataForm::FlatButton7Click() { step(1); }

void TLOOK_DataForm::FlatButton1Click() {
    if (!controls) return;
    // The second line of the list must be filled in, whatever its column; a list of one field
    // skips this test.
    if (controls->fields().size() > 1 && controls->text(1).isEmpty()) {
        ui::showMessage(controls->fields()[1].name + QStringLiteral("不能为空!"));
        controls->control(1)->setFocus();
        return;
    }
    if (const auto refusal = controls->refusal()) {
        ui::showMessage(refusal->message);
        controls->control(refusal->line)->setFocus();
        return;
    }
    try {
        finance::updateRecord(context_.ConnStr, TableName, RecordID, controls->fields(), controls->values());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存失败，记录没有修改。")), e.message());
        // The window stays open with its controls, so the typed values survive a failed save.
        return;
    }
    ui::showMessage(QStringLiteral("保存成功,请稍候，数据缓冲3-5秒才会刷新。"));
    // Closing runs FormClose, which destroys the controls, so nothing after this may use them.
    close();
}

QStringList TLOOK_DataForm::printLines() const {
    QStringList lines;
    if (!controls) return lines;
    for (int i = 0; i < int(controls->fields().size()); ++i)
        lines << finance::printedLine(controls->fields()[i].name, controls->text(i));
    return lines;
}

void TLOOK_DataForm::FlatButton2Click() {
    ui::GridPrintOptions options;
    options.header = windowTitle();
    options.headerFontFamily = QStringLiteral("黑体");
    options.headerPointSize = 18;
    // Taken from the controls and not from the row, so edits that are not saved yet are printed
    // too.
    options.textLines = printLines();
    printGrid_->printPreview(options);
}
