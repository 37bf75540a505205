/*
 * Adds rows to whichever table TableName names, with input lines built from FieldList. Both, and
 * AutoBianhao, must be set before the window is shown, because FormShow builds the controls then;
 * closing destroys them, so the next show can serve another table. A save checks the values, then
 * the identifying lines, then inserts, and leaves the window open for a further row.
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

TAdd_Data_Form::TAdd_Data_Form(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Add_Data_Form"));
    FlatButton6 = new QPushButton(QStringLiteral("保    存"), this);
    FlatButton6->setObjectName(QStringLiteral("FlatButton6"));
    FlatButton2 = new QPushButton(QStringLiteral("关    闭"), this);
    FlatButton2->setObjectName(QStringLiteral("FlatButton2"));
    Panel18 = new QWidget(this);
    Panel18->setObjectName(QStringLiteral("Panel18"));
    auto* head = new QHBoxLayout;
    head->addWidget(FlatButton6);
    head->addWidget(FlatButton2);
    head->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(Panel18, 1);
    resize(340, finance::recordFormHeight(0));
    connect(FlatButton6, &QPushButton::clicked, this, &TAdd_Data_Form::FlatButton6Click);
    connect(FlatButton2, &QPushButton::clicked, this, &QWidget::close);
    ui::FormRegistry::add(QStringLiteral("TAdd_Data_Form"), this);
}

void TAdd_Data_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show made by the program builds the controls; rebuilding them when a minimised window
    // is restored would lose what was typed.
    if (!event->spontaneous()) FormShow();
}

void TAdd_Data_Form::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TAdd_Data_Form::FormShow() {
    controls =
        finance::buildRecordControls(Panel18, context_.ConnStr, TableName, FieldList, RecordControls::Form::Add);
    // With no controls the window stays empty, and FlatButton6Click returns at once.
    if (!controls) return;
    resize(width(), finance::recordFormHeight(int(controls->fields().size())));
    controls->setNewValues();
    if (AutoBianhao != 1 || controls->fields().empty()) return;
    try {
        controls->setText(0, finance::generatedCode(context_.ConnStr, TableName));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取编号失败。")), e.message());
    }
}

void TAdd_Data_Form::FormClose() {
    controls.reset();
    resize(width(), finance::recordFormHeight(0));
}

// The line counts from 0, as in RecordControls, and controls must exist.
void TAdd_Data_Form::refuse(int line, const QString& text) {
    ui::showMessage(text);
    controls->control(line)->setFocus();
}

void TAdd_Data_Form::FlatButton6Click() {
    if (!controls) return;
    if (const auto refusal = controls->refusal()) return refuse(refusal->line, refusal->message);
    // The lookups share this try with the insert, so a failed lookup also ends the save with
    // nothing written.
    try {
        // The first two lines identify the row: neither may be blank or
        // repeat a row already kept.
        for (int line = 0; line < std::min<int>(2, int(controls->fields().size())); ++line) {
            const QString name = controls->fields()[line].name;
            const QString typed = controls->text(line);
            if (typed.isEmpty()) {
                refuse(line, line == 0 ? QStringLiteral("请输入") + name : name + QStringLiteral("不能为空!"));
                return;
            }
            if (finance::valueExists(context_.ConnStr, TableName, name, typed)) {
                refuse(line, QStringLiteral("该") + name + QStringLiteral("已经存在！"));
                return;
            }
        }
        finance::insertRecord(context_.ConnStr, TableName, controls->fields(), controls->values());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存失败，记录没有保存。")), e.message());
        return;
    }
    context_.AddLog(windowTitle());
    ui::showMessage(QStringLiteral("保存成功!"));
    // The boxes keep what was typed. Without automatic numbering, the first two lines must be
    // changed by hand before another row passes the duplicate test.
    if (AutoBianhao != 1) return;
    // The row is already stored here, so a failure concerns only the code for the next one.
    try {
        controls->setText(0, finance::generatedCode(context_.ConnStr, TableName));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取编号失败。")), e.message());
    }
}
