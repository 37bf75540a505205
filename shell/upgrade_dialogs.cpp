/*
 * Runs the database upgrade or the conversion of an old database and puts the outcome in front of
 * the user. Both entry points add a showBusy callback to the options, hand them to runUpgrade or
 * runConversion, and pass the result through say, which shows the warnings and any failure and
 * returns whether the run finished. Only a finished upgrade that does not belong to a conversion
 * goes on to the completion box.
 */
#include "shell/upgrade_dialogs.h"
#include "platform/os/program_folder.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace shell {

namespace {

const QString kCompletion = QStringLiteral(
    "恭喜，更新调整完毕，累积更新如下：\n"
    "1.数据库升级到当前版本。\n"
    "2.新增售后记录和商品售后提醒。\n"
    "3.客户、供应商往来和会员积分改用明细账。\n"
    "4.商品支持辅助单位和颜色、尺码、条码、批次。\n"
    "访问官方网站了解更多？");

void showCompletion(const UpgradeOptions& options) {
    const ui::Answer answer = ui::Dialogs::current().message(
        QStringLiteral("提示"), kCompletion, ui::Buttons::OkCancel, ui::Icon::Information);
    if (answer != ui::Answer::Ok) return;
    // The OEM name, not the OEM address, decides which site is used; if the chosen address is
    // empty, nothing opens.
    const QString page = options.oemCompanyName.isEmpty()
                             ? os::programSetting(QStringLiteral("Upgrade/WebSite"), QString())
                             : options.oemWebsite;
    if (!page.isEmpty()) QDesktopServices::openUrl(QUrl(page));
}

bool say(const UpgradeResult& result) {
    for (const QString& warning : result.warnings) ui::showMessage(warning);
    if (!result.done) ui::showMessage(result.failure);
    return result.done;
}

// The busy window over the long steps, repainting while their statements
// run on the database.
UpgradeOptions showingBusy(const QString& connStr, UpgradeOptions options) {
    // connStr is captured by value because the callback is called after this function has
    // returned.
    options.showBusy = [connStr](const QString& text, const std::function<void()>& work) {
        ui::BusyProgress busy(text, 0, connStr);
        work();
    };
    return options;
}

}  // namespace

bool upgradeSchema(const QString& connStr, const UpgradeOptions& options) {
    if (!say(runUpgrade(connStr, showingBusy(connStr, options)))) return false;
    if (!options.fromConversion) showCompletion(options);
    return true;
}

bool convertOldDatabase(const QString& connStr, UpgradeOptions options) {
    return say(runConversion(connStr, showingBusy(connStr, std::move(options))));
}

}  // namespace shell
