#pragma once
#include "platform/ui/dialogs.h"

// Answers every message at once and counts them; asks for no file and no
// text: a benchmark runs with nobody at the screen.
class CountedMessages final : public ui::Dialogs {
public:
    int shown = 0;
    ui::Answer message(const QString&, const QString&, ui::Buttons, ui::Icon) override {
        ++shown;
        return ui::Answer::Ok;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&, int*) override { return {}; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};
