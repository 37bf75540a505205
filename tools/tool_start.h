#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace tools {

// The start the maintenance tools share with the back office: the files
// they make are their owner's only, Qt's own texts and dates are Chinese,
// no text box takes a control character, a program
// started from a network share refuses, and one instance runs per user (a
// second start says so). `makeWindow` builds the one window, which is shown;
// a close request from another program closes it as its user would.
// Returns the exit code.
int runTool(int argc, char** argv, const QString& title, const QString& instance,
            const std::function<std::unique_ptr<QWidget>()>& makeWindow);

}  // namespace tools
