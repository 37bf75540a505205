#pragma once
#include "tests/fixtures/program_folder.h"
#include <QDate>

// Three accounts and a month of money movements on them, with balances
// worked out by hand:
//
// 现金, opening 1000, in March 2024:
//   customer payments 300 (03-05), refund -50 (03-06), 120 (03-31 18:30)
//   supplier payment 200 (03-10)
//   posted voucher lines: income 80, expense 30 (03-12); an unposted income
//   999 that never counts
//   freight of a posted purchase 15 (03-15), of a posted sale 10 (03-20);
//   an unposted purchase's freight 77 that never counts
//   after the period: a customer payment 40 (04-02)
//   March:    1000 - 200 - 15 + 370 - 10 + 80 - 30 = 1195
//   all time: 1195 + 40                            = 1235
// 银行, opening 500: a customer payment 100 (03-08), a posted voucher
//   expense 25 (03-09): 575 in March and in all time.
// 备用金, opening 0, no rows: 0.
struct AccountScenario {
    static constexpr double kCashMarch = 1195;
    static constexpr double kCashNow = 1235;
    static constexpr double kBankNow = 575;
    static QDate marchStart() { return {2024, 3, 1}; }
    static QDate marchEnd() { return {2024, 3, 31}; }

    static void fill(const ProgramFolder& folder) {
        // The delivered database has 现金, with nothing in it.
        folder.exec("update 现金银行表 set 期初金额=1000 where 帐号名称='现金'");
        folder.exec("insert into 现金银行表(帐号名称,期初金额) values('银行',500),('备用金',0)");
        folder.exec(
            "insert into 客户余额明细账(单号,销售单号,付款金额,付款日期,付款方式,单位名称,备注,时间) values"
            "('SK1','XS1',300,'2024-03-05','现金','张三','货款','2024-03-05 10:00:00'),"
            "('SK2','XS1',-50,'2024-03-06','现金','张三','退款','2024-03-06 09:00:00'),"
            "('SK3','XS3',120,'2024-03-31','现金','李四','','2024-03-31 18:30:00'),"
            "('SK4','XS4',40,'2024-04-02','现金','李四','','2024-04-02 08:00:00'),"
            "('SK5','XS5',100,'2024-03-08','银行','王五','','2024-03-08 11:00:00')");
        folder.exec(
            "insert into 供应商余额明细账(单号,进货单号,付款金额,付款日期,付款方式,单位名称,时间) values"
            "('FK1','JH1',200,'2024-03-10','现金','供货商','2024-03-10 14:00:00')");
        folder.exec("insert into 临时收支表(单号,日期,收支类别,收入总额,支出总额,有效) values"
                    "('SZ1','2024-03-12','其他',80,30,-1),('SZ2','2024-03-12','其他',999,0,0),"
                    "('SZ3','2024-03-09','其他',0,25,-1)");
        folder.exec(
            "insert into 临时收支明细记录(单号,费用名称,收入金额,支出金额,操作账户,短日期,时间,有效) values"
            "('SZ1','房租',0,30,'现金','2024-03-12','2024-03-12 16:00:00',-1),"
            "('SZ1','利息',80,0,'现金','2024-03-12','2024-03-12 15:00:00',-1),"
            "('SZ2','利息',999,0,'现金','2024-03-12','2024-03-12 17:00:00',0),"
            "('SZ3','手续费',0,25,'银行','2024-03-09','2024-03-09 12:00:00',-1)");
        folder.exec("insert into 采购明细表(单号,日期,时间,付款账户,运费,有效) values"
                    "('JH1','2024-03-15','2024-03-15 09:30:00','现金',15,-1),"
                    "('JH2','2024-03-16','2024-03-16 09:30:00','现金',77,0)");
        folder.exec("insert into 销售记录表(单号,日期,时间,收款账户,运费,有效) values"
                    "('XS3','2024-03-20','2024-03-20 13:00:00','现金',10,-1)");
    }
};
