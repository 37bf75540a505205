/*
 * Lets the person edit one text column of one row in a large text box and writes it back on
 * request. The caller sets TableName, FieldName and RecordID beforehand; the form does not read
 * the row itself.
 */
#include "finance/record_fields.h"
#include "finance/record_forms.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

TLookMemoForm::TLookMemoForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("LookMemoForm"));
    setWindowTitle(QStringLiteral("查看详细"));
    FlatButton6 = new QPushButton(QStringLiteral("保存修改"), this);
    FlatButton6->setObjectName(QStringLiteral("FlatButton6"));
    FlatButton2 = new QPushButton(QStringLiteral("关闭"), this);
    FlatButton2->setObjectName(QStringLiteral("FlatButton2"));
    // This starting text is ordinary content, not a placeholder hint: the save writes whatever the
    // box holds, so the caller has to put the row's text in first.
    FlatDBMemo1 = new QPlainTextEdit(QStringLiteral("暂无"), this);
    FlatDBMemo1->setObjectName(QStringLiteral("FlatDBMemo1"));
    FlatDBMemo1->setMinimumSize(433, 295);
    auto* head = new QHBoxLayout;
    head->addWidget(FlatButton6);
    head->addWidget(FlatButton2);
    head->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(FlatDBMemo1, 1);
    connect(FlatButton6, &QPushButton::clicked, this, &TLookMemoForm::FlatButton6Click);
    connect(FlatButton2, &QPushButton::clicked, this, &QWidget::close);
    ui::FormRegistry::add(QStringLiteral("TLookMemoForm"), this);
}

void TLookMemoForm::FlatButton6Click() {
    try {
        finance::updateRecordText(context_.ConnStr, TableName, FieldName, RecordID, FlatDBMemo1->toPlainText());
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存失败，记录没有修改。")), e.message());
        return;
    } catch (const finance::FieldListError& e) {
        ui::showFailure(QStringLiteral("窗口的字段设置有误，无法保存。"), QString::fromStdString(e.what()));
        return;
    }
    // The window stays open after a save, and a further save overwrites the same row.
    ui::showMessage(QStringLiteral("修改成功，请稍候，数据缓冲3-5秒才会刷新。"));
}
