#include "shell/move_command.h"
#include "shell/move_to_server.h"
#include <cstdio>

namespace shell {

namespace {

// What the owner reads goes to the standard output; the standard error is
// the debug log's, where the server's own words go.
void print(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

int runMoveCommand() {
    QString saying;
    int said = -10;
    try {
        moveFolderToServer([&](const QString& step, int percent) {
            // A line per step, and one for every tenth of the rows: enough
            // to see it move, few enough for a log.
            if (step != saying) print(saying = step);
            if (percent / 10 != said / 10) print(QStringLiteral("  已复制 %1%").arg(said = percent));
        });
    } catch (const MoveRefused& e) {
        print(e.message());
        return 1;
    }
    print(QStringLiteral("数据已经搬到数据库服务器。"));
    return 0;
}

}  // namespace shell
