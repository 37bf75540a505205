#pragma once
#include "cashier/sale_commit.h"
#include "platform/ui/mem_table.h"
#include "sales/sales_line_rules.h"
#include "shell/document_numbers.h"
#include "tests/fixtures/program_folder.h"
#include <QDate>

// A shop for the till: the products P1 衬衫 (10 at 总仓, cost 10, price 25)
// and P2 裤子 (5 at 总仓, cost 30, price 50), the walk-in customer 0 and the
// members C1 甲 (no password) and C2 乙 (password "666", opening balance
// 50); the operator 收银员 with employee number 07.
inline void fillTillShop(const ProgramFolder& pf) {
    pf.exec(QStringLiteral("INSERT INTO 商品表 (商品编号,品名,规格,单位,进价,单价,批发价,会员价) VALUES "
                           "('P1','衬衫','XL','件',10,25,20,22),('P2','裤子','加长款式','条',30,50,40,45)"));
    pf.exec(QStringLiteral("INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) VALUES "
                           "('P1','黑','M','690001','','总仓',10,10),('P2','蓝','30','690002','','总仓',5,30)"));
    pf.exec(QStringLiteral("INSERT INTO 客户表 (客户编号,客户名称,客户类型,客户密码,期初余额) VALUES "
                           "('0','散客','客户','',0),('C1','甲','会员','',0),"
                           "('C2','乙','会员','fae0b27c451c728867a567e8c1bb4e53',50)"));
}

// The till's sale list fields; a line as the sale list holds it once priced,
// its values set in the picker's order (the discount and the price before
// the list price), so that a sale list's rules keep the price given.
struct TillLine {
    const char* code;
    const char* name;
    double quantity, price;
    bool noPoints = false;
};

inline void addTillLine(ui::MemTable& lines, const TillLine& l) {
    const bool p1 = QByteArray(l.code) == "P1";
    lines.append();
    const std::pair<const char*, QVariant> values[] = {
        {"商品编号", l.code},       {"pinming", QString::fromUtf8(l.name)},
        {"guige", p1 ? "XL" : "加长款式"}, {"danwei", p1 ? "件" : "条"},
        {"tiaoma", p1 ? "690001" : "690002"}, {"yanse", p1 ? "黑" : "蓝"},
        {"chima", p1 ? "M" : "30"}, {"shuliang", l.quantity},
        {"zhekou", 1},              {"shijia", l.price},
        {"danjia", p1 ? 25 : 50},   {"jinjia", p1 ? 10 : 30},
        {"pifajia", p1 ? 20 : 40},
        {"huiyuanjia", p1 ? 22 : 45}, {"cangku", "别的仓"},
        {"kcshuliang", p1 ? 10 : 5}, {"bujifen", l.noPoints},
        {"xiaoji", l.quantity * l.price}, {"yuanxiaoji", l.quantity * (p1 ? 25 : 50)},
        {"yuanjia", p1 ? 25 : 50}};
    for (const auto& [field, value] : values) lines.setValue(QString::fromUtf8(field), value);
    lines.post();
}

inline shell::Numbering tillNumbering(const ProgramFolder& pf, const QString& operatorName = QStringLiteral("收银员")) {
    shell::Numbering n;
    n.connStr = pf.connectionString();
    n.operatorName = operatorName;
    n.employeeNo = QStringLiteral("07");
    n.danhaoDigits = QStringLiteral("4");
    return n;
}

// A sale of the walk-in customer at 总仓 under a fresh reservation.
inline cashier::TillSale tillSale(const shell::Numbering& n) {
    cashier::TillSale s;
    s.number = cashier::reserveSaleNumber(n, QDate(2024, 3, 5)).number;
    s.date = QStringLiteral("2024-03-05");
    s.customerCode = QStringLiteral("0");
    s.customerName = QStringLiteral("散客");
    s.salesperson = QStringLiteral("小王");
    s.warehouse = QStringLiteral("总仓");
    s.account = QStringLiteral("现金");
    s.summary = QStringLiteral("Kessup销售");
    s.priceType = QStringLiteral("单价");
    s.discountText = QStringLiteral("1");
    return s;
}
