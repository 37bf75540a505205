// The money side of the generated shop: its cash and bank accounts, five
// years of income and expense vouchers on them, and the fixed assets.
#include "bench/shop_model.h"

namespace shopgen {

namespace {

// Fills the cash, voucher and asset tables through RowInsert, whose chained values must follow the
// column list given to its constructor, with run() ending each row. The three writers share
// shop.rng, so an added or removed draw shifts the draws that come after it. Voucher lines pick
// their account from kAccounts, the list writeAccounts inserts from, and both dated writers index
// shop.days with a day below kDays.
const char* const kExpenses[] = {"房租", "水电费", "工资", "电话费", "办公用品", "维修费", "运输费"};
const char* const kIncomes[] = {"利息收入", "租金收入", "废品收入", "返利"};

}  // namespace

void writeAccounts(Shop& shop) {
    RowInsert opening(shop.db, QStringLiteral("现金银行表"),
                      {QStringLiteral("帐号名称"), QStringLiteral("期初金额")});
    // The delivered database holds 现金 already.
    for (size_t i = 1; i < kAccounts.size(); ++i) opening.text(kAccounts[i]).real(shop.rng.between(1, 50) * 1000).run();
}

// Each voucher's lines go in before its header, because the header carries the totals summed while
// the lines are drawn. Number, day and posted flag are drawn once per voucher, so lines and header
// agree on them.
void writeVouchers(Shop& shop, int vouchers) {
    RowInsert header(shop.db, QStringLiteral("临时收支表"),
                     {QStringLiteral("单号"), QStringLiteral("日期"), QStringLiteral("操作员"),
                      QStringLiteral("收支类别"), QStringLiteral("收支单位"), QStringLiteral("操作账户"),
                      QStringLiteral("附加说明"), QStringLiteral("摘要"), QStringLiteral("收入总额"),
                      QStringLiteral("支出总额"), QStringLiteral("使用人"), QStringLiteral("经手人"),
                      QStringLiteral("仓库"), QStringLiteral("有效")});
    RowInsert line(shop.db, QStringLiteral("临时收支明细记录"),
                   {QStringLiteral("单号"), QStringLiteral("费用名称"), QStringLiteral("费用备注"),
                    QStringLiteral("收入金额"), QStringLiteral("支出金额"), QStringLiteral("操作账户"),
                    QStringLiteral("短日期"), QStringLiteral("时间"), QStringLiteral("录入员"),
                    QStringLiteral("有效")});
    const std::string op = "管理员";
    for (int v = 0; v < vouchers; ++v) {
        // Spreads the vouchers evenly and in date order: with four, they fall on day 0 and at a
        // quarter, half and three quarters of kDays. The product is taken in long long so that a
        // large count cannot overflow int.
        const int day = int(static_cast<long long>(v) * kDays / std::max(vouchers, 1));
        const bool posted = !shop.rng.chance(0.05);
        const int lines = shop.rng.between(1, 3);
        const std::string number = documentNumber("SZ", "01", v + 1);
        const std::string time = shop.timeOn(day);
        double income = 0, expense = 0;
        for (int k = 0; k < lines; ++k) {
            // A line is income or expense, not both: its amount goes into one column and 0 into
            // the other.
            const bool isIncome = shop.rng.chance(0.2);
            const double amount = round2(10 + shop.rng.unit() * 2000);
            // Drawn per line, so one voucher can touch several accounts; the header leaves its own
            // account empty.
            const std::string& account = kAccounts[shop.rng.below(int(kAccounts.size()))];
            line.text(number)
                .text(isIncome ? kIncomes[shop.rng.below(int(std::size(kIncomes)))]
                               : kExpenses[shop.rng.below(int(std::size(kExpenses)))])
                .text("")
                .real(isIncome ? amount : 0)
                .real(isIncome ? 0 : amount)
                .text(account)
                .text(shop.days[day])
                .text(time)
                .text(op)
                .integer(posted ? -1 : 0)
                .run();
            (isIncome ? income : expense) += amount;
        }
        // The larger total decides the category, and a tie counts as expense: 300 in and 500 out
        // gives 日常费用, with both totals kept. Rounding again removes the drift of adding doubles.
        header.text(number)
            .text(shop.days[day])
            .text(op)
            .text(income > expense ? "其他收入" : "日常费用")
            .text("")
            .text("")
            .text("")
            .text("")
            .real(round2(income))
            .real(round2(expense))
            .text("")
            .text(op)
            .text(kMainStore)
            .integer(posted ? -1 : 0)
            .run();
    }
}

void writeAssets(Shop& shop, int assets) {
    const char* const names[] = {"收银机", "电脑", "货架", "空调", "冰柜", "电子秤", "打印机", "监控"};
    RowInsert row(shop.db, QStringLiteral("固定资产表"),
                  {QStringLiteral("资产编号"), QStringLiteral("资产名称"), QStringLiteral("资产规格"),
                   QStringLiteral("资产单位"), QStringLiteral("资产数量"), QStringLiteral("资产原价"),
                   QStringLiteral("资产现价"), QStringLiteral("购置日期"), QStringLiteral("厂家名称"),
                   QStringLiteral("资产备注"), QStringLiteral("已报废"), QStringLiteral("报废日期")});
    for (int a = 0; a < assets; ++a) {
        const double price = round2(200 + shop.rng.unit() * 20000);
        const int bought = shop.rng.below(kDays);
        const bool scrapped = shop.rng.chance(0.1);
        char code[16];
        // Pads to four digits, so asset 7 becomes 0007; longer numbers keep all their digits and
        // still fit the buffer.
        std::snprintf(code, sizeof code, "%04d", a + 1);
        // The present value is a share of the price: a draw of 0.5 on 1000 gives 0.3 + 0.3, so
        // 600.
        row.text(code)
            .text(names[shop.rng.below(int(std::size(names)))])
            .text("标准")
            .text("台")
            .real(shop.rng.between(1, 5))
            .real(price)
            .real(round2(price * (0.3 + shop.rng.unit() * 0.6)))
            .text(shop.days[bought])
            .text("设备公司")
            .text("")
            .integer(scrapped ? -1 : 0);
        // Scrapping comes 0 to 699 days after purchase, capped at the last day of shop.days. An
        // asset still in use needs the null, so that the last column is filled before run().
        if (scrapped)
            row.text(shop.days[std::min(kDays - 1, bought + shop.rng.below(700))]);
        else
            row.null();
        row.run();
    }
}

}  // namespace shopgen
