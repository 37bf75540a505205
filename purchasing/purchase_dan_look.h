#pragma once
#include <QStringList>
#include <QWidget>

// A saved purchase document: its header and lines as saved. It opens
// locked; "编  辑" unlocks it for an operator with the right, and "保存修改"
// writes it back in place under its number.
//
// The opener calls openDocument() with a number; with DocumentNumbers set
// (the list it was opened from, in order) "上  页" and "下  页" walk that list.
class TJinHuoDan_Look : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList DocumentNumbers READ documentNumbers WRITE setDocumentNumbers)
public:
    explicit TJinHuoDan_Look(QWidget* parent = nullptr);

    QStringList documentNumbers() const { return numbers_; }
    void setDocumentNumbers(const QStringList& numbers) { numbers_ = numbers; }

    // Opens the saved document `number` (locked) and shows the window.
    // False, with a message, when it cannot be read.
    Q_INVOKABLE bool openDocument(const QString& number);

private:
    QStringList numbers_;
};
