#include "shell/oplog.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"

namespace shell {
namespace {
// The width of 日志表.操作: a longer action is cut, the row is kept.
constexpr int kActionWidth = 255;

QString cutToWidth(const QString& action) {
    QString cut = action.left(kActionWidth);
    // Never half a character outside the basic plane.
    if (cut.size() < action.size() && cut.back().isHighSurrogate()) cut.chop(1);
    return cut;
}
}  // namespace

void AddLog(const QString& connStr, const QString& operatorName, const QString& action, LogFailure onFailure) {
    if (action.trimmed().isEmpty()) return;
    const auto write = [&] {
        db::Query q(connStr);
        q.setSql(QStringLiteral("insert into 日志表(操作员,操作,时间) values (:str1,:str2,:str3)"));
        q.bind(QStringLiteral("str1"), operatorName);
        q.bind(QStringLiteral("str2"), cutToWidth(action));
        q.bind(QStringLiteral("str3"), os::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        q.exec();
    };
    try {
        // A row that may fail without failing the action must not take the
        // action's transaction with it.
        if (onFailure == LogFailure::Swallow)
            db::withOwnSavepoint(connStr, write);
        else
            write();
    } catch (const std::exception& e) {
        if (onFailure == LogFailure::Throw) throw;
        os::debugLog(QStringLiteral("operation log not written (%1): %2")
                         .arg(action, QString::fromUtf8(e.what())));
    }
}

}  // namespace shell
