#pragma once
#include <QPointer>
#include <functional>

class QWidget;

// Another program of the suite (the restore tool) may ask this one to close
// (os::SingleInstance). It closes as its user would close it, except in the
// middle of something a close would break or lose without a word: then it
// refuses, and the asking program says the database is in use.
namespace ui {

// A window that may hold what its person typed and has not saved: a new
// product, document or customer being filled in. Each such window decides
// from what it holds; only windows on the screen are asked.
class UnsavedWork {
public:
    virtual bool holdsUnsavedWork() const = 0;

protected:
    ~UnsavedWork() = default;
};

// Whether a person typed into one of `window`'s text boxes since the
// window last filled or cleared them: a box that holds typed text. Boxes
// the window fills itself (a proposed code, a default) do not count.
bool typedIntoBoxes(const QWidget* window);
// The window's boxes hold nothing typed from now on: their text is what
// was saved, or what the window proposes for the next one.
void forgetTyping(QWidget* window);

// While one lives, every message and question of the program comes in front
// of every window on the screen, another program's too, and belongs to
// `window` (when given and on the screen): the program answers what another
// program asked, and its person is looking at the other's window.
class AskInFront {
public:
    explicit AskInFront(QWidget* window);
    ~AskInFront();
    AskInFront(const AskInFront&) = delete;
    AskInFront& operator=(const AskInFront&) = delete;
    // Whether one lives now.
    static bool active();
    // The window its questions belong to; null when none lives, or it gave
    // none.
    static QWidget* window();

private:
    bool before_;
    QPointer<QWidget> windowBefore_;
};

// Answers another program's request to close: refused (false) while work
// runs under a busy window (a save waiting for the database, which a close
// would cut off) or while a window on the screen holds unsaved work.
// Otherwise `close` closes the program as its user would; a question it
// asks comes in front of every window, the asking program's too, with
// `main` raised: the person is looking at the window that asked.
bool closeOnRequest(QWidget* main, const std::function<bool()>& close);

}  // namespace ui
