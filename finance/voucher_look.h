#pragma once
#include "finance/voucher_document.h"
#include <QStringList>

// One saved voucher, locked; an operator with right 73 unlocks it and saves
// it back under its number (its posted state, account, warehouse and
// operator kept). The list opens it with openDocument and hands over the
// numbers it shows (DocumentNumbers), which 上  页 and 下  页 walk. The
// save refuses when the voucher was changed or deleted since it was opened.
class Tshouzhi_Look : public VoucherDocument {
    Q_OBJECT
    Q_PROPERTY(QStringList DocumentNumbers MEMBER DocumentNumbers)
public:
    explicit Tshouzhi_Look(shell::AppContext& context, QWidget* parent = nullptr);

    QStringList DocumentNumbers;

    QToolButton *ToolButton1, *ToolButton2, *ToolButton6, *ToolButton8, *ToolButton9, *ToolButton5, *ToolButton3,
        *ToolButton10;
    QPushButton *FlatButton2, *FlatButton1, *Button1;

    // Loads the voucher of `number`, locks the window and brings it up.
    // False (the person told) when it cannot be read.
    bool openDocument(const QString& number);
    void Button1Click();       // lock
    void ToolButton1Click();   // 上  页
    void ToolButton2Click();   // 下  页
    void ToolButton6Click();   // 编  辑
    void ToolButton8Click();   // 添加一行
    void ToolButton9Click();   // 删  除
    void ToolButton10Click();  // 转  入
    void FlatButton2Click();   // 保存修改
    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setLocked(bool locked);

    QString openedState_;  // the stored voucher as it was opened
};
