#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

namespace restore {

// The restore tool's one window: the backups of the backup folder, the
// operator who restores, and the restore button.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* RzButtonEdit1;  // the folder listed; the configured one, not typed
    QTreeWidget* ListView1;
    QLineEdit* Edit1;          // operator
    QLineEdit* Edit2;          // password
    QPushButton* FlatButton5;

    void FormShow();
    void FlatButton5Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace restore
