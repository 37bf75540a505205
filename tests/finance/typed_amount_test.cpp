#include "finance/account_balances.h"
#include "finance/money_change_form.h"
#include "finance/money_set_form.h"
#include "finance/money_transfer_form.h"
#include "finance/voucher_add.h"
#include "tests/finance/asset_fixture.h"
#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTest>
#include <functional>
#include <optional>

namespace {

// Every box of the money windows where a person types an amount reads the
// text one way: what one box takes as an amount every box takes as the same
// amount, and what one refuses (a comma, a word, an exponent, a number no
// one types) every box refuses, saying so. Nothing is taken silently as another
// number.
class TypedAmountTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        pf.exec(u("insert into 现金银行表(帐号名称,期初金额) values('银行',0)"));
        form1.CurUserEmpNo = u("01");
        form1.DanhaoDigits = u("4");
        form1.lookups.accounts = {u("现金"), u("银行")};
    }

    // Types `text` into the voucher's first line through the grid's cell
    // editor; the amount the line then holds, when it changed.
    std::optional<double> typeIntoLine(TShouzhi_Add& voucher, const char* field, const QString& text) {
        ui::MemTable* lines = voucher.MemTableEh1;
        lines->first();
        lines->setValue(u(field), kUntouched);
        lines->post();
        QTableView* grid = voucher.DBGridEh1;
        const QModelIndex cell = grid->model()->index(0, lines->fieldIndex(u(field)));
        QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(cell);
        std::unique_ptr<QWidget> editor(delegate->createEditor(grid->viewport(), QStyleOptionViewItem(), cell));
        delegate->setEditorData(editor.get(), cell);
        type(editor.get(), text);
        delegate->setModelData(editor.get(), grid->model(), cell);
        const double held = lines->value(0, u(field)).toDouble();
        return held == kUntouched ? std::nullopt : std::optional<double>(held);
    }
    // Types `text` key by key over whatever the box holds, as a person does.
    static void type(QWidget* box, const QString& text) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    qint64 linesOf(const char* category) const {
        return scalar(u("select count(*) from 临时收支明细记录 where 费用名称=:c"), {{u("c"), u(category)}}).asInteger();
    }
    std::optional<double> assetValue(const char* column, const QString& where) const {
        const db::Field v = scalar(u("select %1 from 固定资产表 where %2").arg(u(column), where));
        return v.isNull() ? std::nullopt : std::optional<double>(v.asNumber());
    }

    // A value no typed text in the table gives.
    static constexpr double kUntouched = 0.25;
};

struct Box {
    const char* name;
    QString refusal;  // how the box ends its message for a text that is no amount
    // Types the text, runs the box's command; the amount taken, if any.
    std::function<std::optional<double>(const QString&)> type;
};

TEST_F(TypedAmountTest, EveryAmountBoxReadsATypedAmountOneWay) {
    TShouzhi_Add voucher(form1);
    voucher.show();
    voucher.ToolButton2Click();
    TMoneySetForm openingAmount(form1);
    TMoneyDiaobo transfer(form1);
    TMoney_Change_Form correction(form1);
    const qint64 viewed = asset("V1", "样品");
    pf.exec(u("update 固定资产表 set 资产原价=1 where ID=:id"), {{u("id"), viewed}});
    list->show();
    list->DBGrideh1->selectRow(0);
    list->ToolButton3Click();
    opening->show();
    int named = 0;  // each asset added gets a name of its own

    const std::vector<Box> boxes = {
        {"收支单 收入金额", u("收入金额必须为数字。"),
         [&](const QString& t) { return typeIntoLine(voucher, "inmoney", t); }},
        {"收支单 支出金额", u("支出金额必须为数字。"),
         [&](const QString& t) { return typeIntoLine(voucher, "outmoney", t); }},
        {"期初金额调整 新期初金", u("新期初金必须为数字。"),
         [&](const QString& t) -> std::optional<double> {
             pf.exec(u("update 现金银行表 set 期初金额=0 where 帐号名称='现金'"));
             openingAmount.setAccount(u("现金"), 0);
             type(openingAmount.DBNumberEditEh1, t);
             openingAmount.FlatButton1Click();
             const double now = scalar(u("select 期初金额 from 现金银行表 where 帐号名称='现金'")).asNumber();
             return now == 0 ? std::nullopt : std::optional<double>(now);
         }},
        {"资金调拨 调拨金额", u("调拨金额必须为数字。"),
         [&](const QString& t) -> std::optional<double> {
             const qint64 before = linesOf("资金调拨");
             transfer.handOver(u("现金"), 0, {u("银行")});
             type(transfer.DBNumberEditEh1, t);
             transfer.FlatButton1Click();
             if (linesOf("资金调拨") == before) return std::nullopt;
             return scalar(u("select 支出金额 from 临时收支明细记录 where 操作账户='现金' order by 编号 desc")).asNumber();
         }},
        {"资金银行余额修改 新的金额", u("新的金额必须为数字。"),
         [&](const QString& t) -> std::optional<double> {
             const qint64 before = linesOf("资金修改");
             correction.handOver(u("现金"), finance::accountBalance(connStr(), u("现金")));
             type(correction.DBNumberEditEh1, t);
             correction.FlatButton1Click();
             if (linesOf("资金修改") == before) return std::nullopt;
             return finance::accountBalance(connStr(), u("现金"));
         }},
        {"新建固定资产 资产原价", u("资产原价必须为数字。"),
         [&](const QString& t) {
             const QString name = u("新资产%1").arg(++named);
             add->findChild<QComboBox*>(u("资产名称"))->setEditText(name);
             type(add->findChild<QLineEdit*>(u("资产原价")), t);
             add->FlatButton6Click();
             return assetValue("资产原价", u("资产名称='%1'").arg(name));
         }},
        {"固定资产信息 资产现价", u("资产现价必须为数字。"),
         [&](const QString& t) {
             pf.exec(u("update 固定资产表 set 资产现价=:v where ID=:id"), {{u("v"), kUntouched}, {u("id"), viewed}});
             list->FlatButton7Click();
             type(look->findChild<QLineEdit*>(u("资产现价")), t);
             look->FlatButton1Click();
             const auto held = assetValue("资产现价", u("ID=%1").arg(viewed));
             return held == kUntouched ? std::nullopt : held;
         }},
        {"期初建账 资产原价", u("资产原价必须为数字。"),
         [&](const QString& t) {
             const QString name = u("粘贴%1").arg(++named);
             opening->paste(u("P\t%1\t\t\t1\t%2\r\n").arg(name, t));
             opening->FlatButton5Click();  // an unstored row goes
             return assetValue("资产原价", u("资产名称='%1'").arg(name));
         }},
    };
    const struct Typed {
        QString text;
        std::optional<double> amount;
        bool beyondRange = false;  // a number, said with the range
    } typed[] = {
        {u("12.5"), 12.5},        {u(" 7 "), 7},         {u("1,5"), {}},  {u("12a"), {}},
        {u("-"), {}},             {u("."), {}},          {u("inf"), {}},  {u("nan"), {}},
        {u("1e3"), {}},           {u("1e308"), {}},      {u("1e13"), {}}, {QString(400, u'9'), {}, true},
    };
    const QString notANumber = u("必须为数字。");
    const QString range = u("超出范围，只能在-1,000,000,000,000到1,000,000,000,000之间。");
    for (const Box& box : boxes)
        for (const Typed& t : typed) {
            SCOPED_TRACE(std::string(box.name) + " \"" + t.text.left(10).toStdString() + "\"");
            script.shown.clear();
            const std::optional<double> taken = box.type(t.text);
            EXPECT_EQ(taken, t.amount);
            const QString refusal = t.beyondRange ? box.refusal.chopped(notANumber.size()) + range : box.refusal;
            if (t.amount)
                EXPECT_FALSE(script.lastText().endsWith(box.refusal));
            else
                EXPECT_TRUE(script.lastText().endsWith(refusal)) << script.lastText().toStdString();
        }
}

}  // namespace
