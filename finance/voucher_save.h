#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace shell {
struct Numbering;
}

// Saving an income and expense voucher: header 临时收支表, lines
// 临时收支明细记录. The one save of the new voucher, of its edit, and of
// the account transfer and balance correction, which write ordinary
// vouchers: checks, number, header, lines and log row in one transaction.
namespace finance {

extern const QString kVoucherTable;   // "临时收支表"
extern const QString kVoucherMarker;  // "收入总额": empty while the number is only reserved
extern const QString kVoucherDateColumn;  // "日期"

// One line as plain values.
struct VoucherLine {
    QString name;         // 费用名称
    double income = 0;    // 收入金额; may be negative
    double expense = 0;   // 支出金额; never negative
    QString note;         // 费用备注
    QString account;      // 操作账户, an account name of 现金银行表
    QString stamp;        // 时间 of a stored line; empty for a line not stored yet
};

// The header and lines as plain values.
struct Voucher {
    QString number;       // 单号; for VoucherSaveKind::OwnNumber the save draws it
    QDate date;           // 日期, and 短日期 of every line
    QString category;     // 收支类别
    QString unit;         // 收支单位
    QString user;         // 使用人
    QString handler;      // 经手人
    QString warehouse;    // 仓库; an edit leaves the stored one
    QString account;      // 操作账户 of a new header: empty for a voucher entered
                          // per line; the transfer's target, the corrected account
    QString note;         // 附加说明, at most 200 GBK bytes
    QString summary;      // 摘要, at most 200 GBK bytes
    bool posted = true;   // 有效 of the header and of every line
    std::vector<VoucherLine> lines;
    // For an edit: storedVoucherState() as it was when the voucher was
    // opened. The save refuses when the stored voucher no longer matches.
    QString openedState;

    double incomeTotal() const;   // the lines' 收入金额, at currency scale
    double expenseTotal() const;  // the lines' 支出金额, at currency scale
};

enum class VoucherSaveKind {
    // A new voucher on the number its window reserved (shell::Makenewdanhao):
    // the save claims that reservation and fills its row.
    Reserved,
    // A stored voucher changed: header rewritten (its 操作账户, 仓库 and
    // 操作员 kept), lines replaced, each stored line keeping its 时间.
    Edit,
    // A new voucher that reserved nothing, for a caller that must leave the
    // operator's reservations alone (an open voucher window keeps its
    // number), such as the account transfer and the balance correction:
    // the save draws the next free "SZ" number (shell::nextFreeNumber)
    // inside its transaction, which holds the write lock, and inserts the
    // header row itself. Leave Voucher::number empty; the result carries
    // the number drawn. A caller that must read figures consistent with
    // the save (a balance to correct) passes `beforeWrite`.
    OwnNumber,
};

// What the save did. Anything but Saved wrote nothing.
enum class VoucherSaveStatus {
    Saved,
    Refused,      // `problem` says why (voucherProblem)
    NumberTaken,  // Reserved: the reservation is gone; redraw and save again
    Changed,      // Edit: the stored voucher is gone or was changed since opened
};

struct VoucherSaveResult {
    VoucherSaveStatus status = VoucherSaveStatus::Saved;
    QString problem;  // the message for Refused
    QString number;   // the voucher's number (the one drawn for OwnNumber)
};

struct VoucherSaveOptions {
    // The operation log's text before the number; empty gives the kind's
    // own: "收支单，单号：" for a new voucher, "修改收支单，单号：" for an
    // edit.
    QString logPrefix;
    // Runs inside the transaction before anything is written, after the
    // number is settled, with the voucher as it will be written; may
    // change it (an amount computed from balances read under the write
    // lock). Returning a non-empty text refuses the save with that
    // problem. Throwing db::DbError rolls everything back.
    std::function<QString(Voucher&)> beforeWrite;
    // Runs after the commit (the main window's RefreshSalesInfo).
    std::function<void()> afterCommit;
};

// The first problem that refuses a voucher, as its message; empty when
// none. In order: no line, a blank 收支类别, 附加说明 or 摘要 over 200 GBK
// bytes, a header text longer than its column, then line by line an amount
// that is no typed number (text::numberInRange: inf, nan, 1e308), a negative
// 支出金额, a blank account or a line text longer than its column.
QString voucherProblem(const Voucher& voucher);

// The question before a save: "收入总额为：…元，支出总额为：…元，确定吗?".
QString voucherSaveQuestion(const Voucher& voucher);

// Saves the voucher as `kind` says, for the operator and number settings of
// `who`: checks (voucherProblem, and inside the transaction that every
// line's account is one of 现金银行表), number or stored state, header, lines
// (new lines stamped now, in order) and the log row in one transaction;
// then `afterCommit`. Throws db::DbError; then nothing is written.
VoucherSaveResult saveVoucher(const shell::Numbering& who, const Voucher& voucher, VoucherSaveKind kind,
                              const VoucherSaveOptions& options = {});

// A text of the stored voucher `number` (header and lines with every
// column), changed by any change to it; empty when no saved voucher has the
// number. Throws db::DbError.
QString storedVoucherState(const QString& connStr, const QString& number);

}  // namespace finance
