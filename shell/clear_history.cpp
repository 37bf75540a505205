/*
 * Clears the ticked groups of data once a chain of checks has passed. FlatButton89Click goes
 * through them in order: a typed password, the operator check, a confirmation and a backup, and
 * each one that fails returns before anything is cleared. A check box's place in GroupBoxes is the
 * group index that clearData expects, so the boxes must keep the order of clearGroupNames(). A
 * successful clearing ends with the context's endRun().
 */
#include "shell/clear_history.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include "shell/backup_progress.h"
#include "shell/clear_history_logic.h"
#include "shell/login_logic.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TClearHistory::TClearHistory(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("ClearHistory"));
    setWindowTitle(QStringLiteral("清空部分数据"));
    RzCheckGroup1 = new QGroupBox(QStringLiteral("请选择"), this);
    RzCheckGroup1->setObjectName(QStringLiteral("RzCheckGroup1"));
    auto* grid = new QGridLayout(RzCheckGroup1);
    const QStringList names = shell::clearGroupNames();
    constexpr int kColumns = 4;
    // Rounds up: 19 names in 4 columns give (19 + 3) / 4 = 5 rows.
    const int rows = int((names.size() + kColumns - 1) / kColumns);
    for (int i = 0; i < names.size(); ++i) {
        auto* box = new QCheckBox(names[i], RzCheckGroup1);
        GroupBoxes.push_back(box);
        // Fills column by column: with 5 rows, box 7 lands in row 2 of column 1, both counted from
        // 0.
        grid->addWidget(box, i % rows, i / rows);
    }
    RzCheckBox1 = new QCheckBox(QStringLiteral("全选"), this);
    RzCheckBox1->setObjectName(QStringLiteral("RzCheckBox1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    FlatButton89 = new QPushButton(QStringLiteral(" 开 始 清 空"), this);
    FlatButton89->setObjectName(QStringLiteral("FlatButton89"));
    connect(RzCheckBox1, &QCheckBox::clicked, this, &TClearHistory::RzCheckBox1Click);
    connect(FlatButton89, &QPushButton::clicked, this, &TClearHistory::FlatButton89Click);

    auto* password = new QFormLayout;
    password->addRow(QStringLiteral("登录密码："), Edit2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(" 请选中要清空的项目"), this));
    layout->addWidget(RzCheckGroup1);
    layout->addWidget(RzCheckBox1);
    layout->addLayout(password);
    layout->addWidget(FlatButton89);
    ui::FormRegistry::add(QStringLiteral("TClearHistory"), this);
}

// Works one way only: the boxes take the state of 全选, but ticking a single box does not change 全选.
void TClearHistory::RzCheckBox1Click() {
    for (QCheckBox* box : GroupBoxes) box->setChecked(RzCheckBox1->isChecked());
}

void TClearHistory::FlatButton89Click() {
    if (Edit2->text().isEmpty()) {
        ui::showMessage(QStringLiteral("请输入登录密码。"));
        Edit2->setFocus();
        return;
    }
    // The password against the stored digest; the right is checked here too,
    // not only by the menus that open the window.
    QString refusal;
    try {
        refusal = shell::operatorRefusal(context_.ConnStr, context_.CurUserName, Edit2->text(), 91,
                                         QStringLiteral("密码错误，操作取消。"));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("无法核对密码，操作取消。")), e.message());
        return;
    }
    // An empty refusal means the operator may go on.
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal);
        Edit2->setFocus();
        return;
    }
    // Any answer other than Yes leaves the data alone.
    if (ui::ask(QStringLiteral("您确定要清空所选择的数据吗，所有数据将会删除！请确认?")) != ui::Answer::Yes) return;
    // Must come before clearData, whose deletions cannot be rolled back once committed; without a
    // backup the clearing does not start.
    if (!shell::backupBeforeChange(context_)) return;
    ui::showMessage(QStringLiteral("已备份到自动备份,确定后开始操作。"));
    // Collects the indexes in ascending order, which is also the order of clearing: boxes 0 and 14
    // ticked give {0, 14}.
    std::vector<int> ticked;
    for (int i = 0; i < int(GroupBoxes.size()); ++i)
        if (GroupBoxes[std::size_t(i)]->isChecked()) ticked.push_back(i);
    try {
        // All groups go in one transaction, which is why the message below can say that the data
        // has not changed.
        shell::clearData(context_.ConnStr, ticked, {context_.CurUserName, context_.DefaultWarehouse});
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("清空失败，数据没有改变。")), e.message());
        return;
    }
    ui::showMessage(QStringLiteral("操作完毕，请重启软件。"));
    context_.endRun();
}
