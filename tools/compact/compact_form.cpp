/*
 * Shows one button that compacts the shop's database. A click asks first, then picks the local
 * file or the server by whether a connection string is set. The work runs inside the click handler
 * under a busy window, and its outcome is told afterwards, with any damage in a second message.
 */
#include "tools/compact/compact_form.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "shell/server_settings.h"
#include "tools/compact/compact_logic.h"
#include <QVBoxLayout>

namespace compact {

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pellach"));
    Label1 = new QLabel(QStringLiteral("数据库文件太大了？压缩可以缩小体积。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    FlatButton1 = new QPushButton(QStringLiteral("开始压缩数据库"), this);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    FlatButton1->setMinimumHeight(64);
    connect(FlatButton1, &QPushButton::clicked, this, &TForm1::FlatButton1Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(FlatButton1, 1);
    setFixedSize(327, 176);
}

void TForm1::FlatButton1Click() {
    if (ui::ask(QStringLiteral("开始压缩数据库吗？建议您先备份数据库。")) != ui::Answer::Yes) return;
    const QString server = shell::serverConnectionString();
    // Rebuilding the indexes takes longer and keeps every table from being
    // written meanwhile: only when asked for.
    const bool reindex =
        !server.isEmpty() &&
        ui::ask(QStringLiteral("同时重建数据库的全部索引吗？所需时间更长。")) == ui::Answer::Yes;
    // Declared outside the block so that it outlives busy, whose window is gone before the
    // messages appear.
    Outcome outcome;
    {
        // The tool's whole job: it says so at once.
        ui::BusyProgress busy({}, 0, {}, std::chrono::milliseconds{0});
        // An empty step comes from the long-running calls as a sign of life: it pumps the window
        // and leaves the text alone.
        const tools::Progress progress = [&busy](const QString& step) {
            step.isEmpty() ? busy.pump() : busy.setText(step);
        };
        outcome = server.isEmpty() ? compactDatabase(progress) : compactOnServer(server, reindex, progress);
    }
    ui::showMessage(outcome.message);
    if (!outcome.damage.isEmpty())
        ui::showMessage(QStringLiteral("数据库检查发现文件已损坏，无法修复，请用备份恢复数据库：\n") +
                        outcome.damage.join('\n'));
}

}  // namespace compact
