#include "platform/ui/control_characters.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace ui {
namespace {

void guardLine(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int cursor = edit->cursorPosition();
        QString kept;
        kept.reserve(text.size());
        int droppedBeforeCursor = 0;
        for (int i = 0; i < text.size(); ++i) {
            if (!isControlCharacter(text[i]))
                kept += text[i];
            else if (i < cursor)
                ++droppedBeforeCursor;
        }
        if (kept.size() == text.size()) return;
        edit->setText(kept);
        edit->setCursorPosition(cursor - droppedBeforeCursor);
    });
}

// A multi-line box's document holds its line breaks as block ends, not as
// characters: what is left to drop is every control character but the tab.
template <class Box>
void guardLines(Box* box) {
    QObject::connect(box, &Box::textChanged, box, [box] {
        if (box->isReadOnly()) return;
        static const QRegularExpression control(QStringLiteral("[\\x{0}-\\x{8}\\x{A}-\\x{1F}\\x{7F}]"));
        QTextDocument* document = box->document();
        for (QTextCursor found = document->find(control); !found.isNull(); found = document->find(control, found))
            found.removeSelectedText();
    });
}

class ControlCharacterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every box is polished once, before it is first shown.
        if (event->type() != QEvent::Polish) return false;
        if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            // A spin box or date box reads its own text and refuses what it cannot read.
            if (!qobject_cast<QAbstractSpinBox*>(line->parent())) guardLine(line);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched)) {
            guardLines(plain);
        } else if (auto* rich = qobject_cast<QTextEdit*>(watched)) {
            guardLines(rich);
        }
        return false;
    }
};

}  // namespace

void refuseControlCharacters(QApplication& app) { app.installEventFilter(new ControlCharacterFilter(&app)); }

}  // namespace ui
