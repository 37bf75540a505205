#pragma once
#include "tests/fixtures/program_folder.h"

// A saved sale XS1 of 2024-04-01 to 甲 (C1) on a shop with two products:
//
// - line 1: P1 黑/M ×2 at 25, sold 2024-04-01 12:00: average cost 10 from
//   the opening 10 at 8 and the purchase of 10 at 12 before it (a later
//   purchase at 20 does not count);
// - line 2: P1 白/L ×1 at 30: average cost 15 (its only purchase; an
//   unposted one and its opening of 0 do not count);
// - line 3: P2 蓝/30 ×1 at 50, after-sales 30 days: average cost 30;
// - line 4: P1 黑/M ×1 at 25, sold 2024-02-15 before any purchase: 8.
//
// Reminders: "售后服务:衬衫" already answered, "售后服务:裤子" not yet.
// Discount 5, paid 100, posted, not cleared. Ledger: its own payment of
// 100, a batch settlement's share of 50 (FK0001), and an unrelated row of
// C1's. The customer 乙 (C2) has the wholesale price type.
inline void fillSavedSaleShop(const ProgramFolder& pf) {
    pf.exec(QStringLiteral(
        "INSERT INTO 商品表 (商品编号,品名,单位,进价,单价,批发价,会员价,辅助单位,单位系数,售后提醒) VALUES "
        "('P1','衬衫','件',10,25,20,22,'箱',12,0),('P2','裤子','条',30,50,40,45,'',0,30)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) VALUES "
        "('P1','黑','M','690001','','总仓',10,8),('P1','白','L','690002','','总仓',0,9),"
        "('P2','蓝','30','690003','','总仓',5,30)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 采购明细记录表 (单号,商品编号,颜色,尺码,条码,批次,仓库,数量,实价,有效,时间) VALUES "
        "('JH1','P1','黑','M','690001','','总仓',10,12,-1,'2024-03-01 10:00:00'),"
        "('JH2','P1','黑','M','690001','','总仓',20,20,-1,'2024-05-01 10:00:00'),"
        "('JH1','P1','白','L','690002','','总仓',5,15,-1,'2024-02-01 09:00:00'),"
        "('JH3','P1','白','L','690002','','总仓',100,1,0,'2024-02-01 09:00:00')"));
    pf.exec(QStringLiteral(
        "INSERT INTO 客户表 (客户编号,客户名称,客户类型,价格类型,客户地址,联系人,联系方式) VALUES "
        "('C1','甲','客户','单价','东街','老甲','111'),('C2','乙','客户','批发价','西街','老乙','222')"));
    pf.exec(QStringLiteral(
        "INSERT INTO 销售记录表 (单号,日期,时间,操作员,客户编号,客户名称,客户地址,联系方式,业务员,仓库,收款账户,"
        "价格类型,附加说明,摘要,运费,优惠金额,已付金额,客户支付,已清款,有效,发运方式) VALUES "
        "('XS1','2024-04-01','2024-04-01 12:00:00','管理员','C1','甲','东街','111','小王','总仓','现金','单价',"
        "'说明','摘要一',0,5,100,100,0,-1,'自提')"));
    pf.exec(QStringLiteral(
        "INSERT INTO 销售记录明细表 (单号,商品编号,品名,单位,颜色,尺码,条码,批次,发货仓库,数量,单价,实价,进价,批发价,"
        "会员价,折扣,单位系数,辅助单位,客户编号,客户名,有效,时间,短日期,进货单号,售后提醒) VALUES "
        "('XS1','P1','衬衫','件','黑','M','690001','','总仓',2,25,25,10,20,22,1,12,'箱','C1','甲',-1,"
        "'2024-04-01 12:00:00','2024-04-01','JH1',NULL),"
        "('XS1','P1','衬衫','件','白','L','690002','','总仓',1,25,30,10,20,22,1,12,'箱','C1','甲',-1,"
        "'2024-04-01 12:00:00','2024-04-01','',NULL),"
        "('XS1','P2','裤子','条','蓝','30','690003','','总仓',1,50,50,30,40,45,1,0,'','C1','甲',-1,"
        "'2024-04-01 12:00:00','2024-04-01','',30),"
        "('XS1','P1','衬衫','件','黑','M','690001','','总仓',1,25,25,10,20,22,1,12,'箱','C1','甲',-1,"
        "'2024-02-15 08:00:00','2024-04-01','',NULL)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 售后记录表 (单号,服务内容,服务结果,服务日期,客户名称,客户编号) VALUES "
        "('XS1','售后服务:衬衫','已回访','2024-05-01','甲','C1'),"
        "('XS1','售后服务:裤子','','2024-05-01','甲','C1')"));
    pf.exec(QStringLiteral(
        "INSERT INTO 客户余额明细账 (单号,销售单号,付款金额,付款日期,单位编号,单位名称) VALUES "
        "('XS1','XS1',100,'2024-04-01','C1','甲'),('FK0001','XS1',50,'2024-04-20','C1','甲'),"
        "('XS9','XS9',7,'2024-04-02','C1','甲')"));
}
