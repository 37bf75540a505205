#pragma once
#include "finance/voucher_document.h"
#include "platform/ui/close_requests.h"

namespace finance {
struct Voucher;
}
namespace shell {
class ReservedNumber;
}

// The new income and expense voucher: showing reserves an "SZ" number, the
// save fills it (posted at once unless 直接生效 is unticked) and reserves
// the next; closing releases an unfilled reservation. The lines name the
// account each amount moves through.
class TShouzhi_Add : public VoucherDocument, public ui::UnsavedWork {
    Q_OBJECT
public:
    explicit TShouzhi_Add(shell::AppContext& context, QWidget* parent = nullptr);

    // A voucher with lines that is not saved.
    bool holdsUnsavedWork() const override { return MemTableEh1->holdsLines(); }

    QToolButton *ToolButton2, *ToolButton6, *ToolButton8, *ToolButton3, *ToolButton5;
    QPushButton *SpeedButton1, *FlatButton1;

    void ToolButton2Click();  // 清  空
    void ToolButton6Click();  // 添加一行
    void ToolButton8Click();  // 删  除
    void SpeedButton1Click(); // 确  定
    void FlatButton1Click();  // 取  消
    // The view's copy: the header texts of `source` (not its date, number
    // or posted state) and its lines after the lines held here; nothing is
    // saved. Brings the window up first, reserving a number when hidden.
    void copyVoucher(const finance::Voucher& source);
    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString firstAccount() const;

    shell::ReservedNumber* number_;
};
