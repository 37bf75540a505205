#pragma once
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace compact {

// The compact tool's one window: a header and one large button.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* FlatButton1;

    void FlatButton1Click();
};

}  // namespace compact
