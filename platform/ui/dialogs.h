#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace ui {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// Every message box, question, file dialog and input box of the programs
// goes through the current Dialogs, so tests can script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual Answer message(const QString& caption, const QString& text, Buttons buttons,
                           Icon icon) = 0;
    // A file filter is written "描述|*.a;*.b|描述2|*.c"; an empty result means cancelled.
    virtual QString openFile(const QString& caption, const QString& folder,
                             const QString& filter) = 0;
    // `chosenFilter`, when given, receives the 1-based entry of the filter the
    // user chose (a file's format often follows it).
    virtual QString saveFile(const QString& caption, const QString& folder,
                             const QString& filter, const QString& fileName,
                             int* chosenFilter = nullptr) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) = 0;
    // A folder chooser starting at `folder`; an empty result means cancelled.
    virtual QString chooseFolder(const QString& caption, const QString& folder);
    // One of `items`, `current` offered first; nullopt when cancelled.
    virtual std::optional<QString> chooseItem(const QString& caption, const QString& prompt,
                                              const QStringList& items, const QString& current);
    // The printer dialog over `printer` (which it may change); false when
    // cancelled.
    virtual bool choosePrinter(QPrinter& printer);

    // The Dialogs in use; the real one on screen unless a test installed one.
    static Dialogs& current();
    // Installs `dialogs` (not owned); nullptr goes back to the real dialogs.
    static void install(Dialogs* dialogs);
};

// The application title: the caption of plain messages.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// A plain message: the application title as caption, OK only.
void showMessage(const QString& text);
// A failure the person can act on, shown as `text`; the engine's own wording
// (`detail`) goes to the debug log, never onto the screen. A damaged
// database's text (db::damagedMessage) is shown after `text` when `text`
// does not say it already.
void showFailure(const QString& text, const QString& detail);
// What logic handed back for the person to hear: each text that is not
// empty, in order, as a plain message; nothing when there is none.
void showMessages(const QStringList& texts);
// A question captioned "提示" unless told otherwise.
Answer ask(const QString& text, Buttons buttons = Buttons::YesNo,
           const QString& caption = QStringLiteral("提示"), Icon icon = Icon::Question);

// Turns "描述|*.a|描述2|*.b" into Qt's "描述 (*.a);;描述2 (*.b)".
QString qtFilter(const QString& filter);

}  // namespace ui
