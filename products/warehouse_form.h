#pragma once
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace shell {
struct AppContext;
}

namespace ui {
class DataGrid;
}

// "仓库设定": lists the warehouses, renames one everywhere and deletes one.
class TCangku : public QWidget {
    Q_OBJECT
public:
    explicit TCangku(shell::AppContext& context, QWidget* parent = nullptr);

    ui::DataGrid* DBGridEh1;  // 序号, 仓库, 仓库编码
    QPushButton* SpeedButton1;  // "增  加"
    QPushButton* FlatButton4;   // "修  改"
    QPushButton* FlatButton5;   // "删  除"
    QPushButton* FlatButton1;   // "刷  新"
    QPushButton* FlatButton6;   // "关  闭"
    QLabel* StatusBar1;

    void FormShow();
    void FormClose();
    void SpeedButton1Click();
    void FlatButton4Click();
    void FlatButton5Click();
    void FlatButton1Click();
    // Reads the warehouse list anew: an added warehouse shows at once.
    void relist();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString selected(const char* field) const;
    shell::AppContext& context_;
};
