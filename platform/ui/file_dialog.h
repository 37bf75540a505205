#pragma once
#include <QFileDialog>
#include <memory>

namespace ui {

// The programs' file dialog, Qt's own, before it runs: `filter` in Qt's form.
// Its list names a folder's type in Chinese and shows the files' sizes and
// times the Chinese way: Qt's list takes the type from a text its Chinese
// translation lacks ("Folder") and writes sizes and times in the machine's
// locale, which on a shop computer is often none at all ("15 Dec 2026").
std::unique_ptr<QFileDialog> fileDialog(QWidget* parent, const QString& caption, const QString& start,
                                        const QString& filter = {});

// The path the person chose in `dialog`, run now; empty when cancelled.
QString chosenPath(QFileDialog& dialog);

}  // namespace ui
