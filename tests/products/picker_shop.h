#pragma once
#include "tests/fixtures/program_folder.h"

// A small shop for the product picker: three products in two categories,
// SKUs in the warehouses 总仓 and 分仓, and posted and unposted movements.
//
// Stock in 总仓: P1 黑/M 31 (opening 25 + purchase 10 − sale 4; an unposted
// sale of 100 does not count), P1 白/L 2.5 (opening 5 − transfer out 2 −
// stocktake 0.5), P2 蓝/30 0, P3 灰/F 3. In 分仓: P1 白/L 2, P2 蓝/30 7.
inline void fillPickerShop(const ProgramFolder& pf) {
    pf.exec(QStringLiteral(
        "INSERT INTO 商品表 (商品编号,商品类别,品名,助记码,规格,单位,品牌,备注,进价,单价,批发价,"
        "会员价,特价,默认折扣,辅助单位,单位系数,售后提醒) VALUES "
        "('P1','男装','衬衫','CS','XL','件','海岸','纯棉',10,20,15,18,0,0.9,'箱',12,30),"
        "('P2','女装','裤子','KZ','','条','','',30,50,40,45,-1,NULL,'',0,NULL),"
        "('P3','配饰','O''Neil 帽','MZ','','顶','','50%羊毛',5,8,7,7.5,0,1,'',0,0)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) VALUES "
        "('P1','黑','M','690001','','总仓',25,10),('P1','白','L','690002','','总仓',5,10),"
        "('P2','蓝','30','690003','','总仓',0,30),('P2','蓝','30','690003','','分仓',7,30),"
        "('P3','灰','F','690004','','总仓',3,5)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 采购明细记录表 (单号,商品编号,颜色,尺码,条码,批次,仓库,数量,进价,实价,有效) "
        "VALUES ('JH1','P1','黑','M','690001','','总仓',10,10,10,-1)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 销售记录明细表 (单号,商品编号,颜色,尺码,条码,批次,发货仓库,数量,进价,有效) VALUES "
        "('XS1','P1','黑','M','690001','','总仓',4,10,-1),"
        "('XS2','P1','黑','M','690001','','总仓',100,10,0)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 调拨明细表 (单号,商品编号,颜色,尺码,条码,批次,来源仓库,目标仓库,调拨数,数量,有效) "
        "VALUES ('DB1','P1','白','L','690002','','总仓','分仓',2,2,-1)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 盘点明细记录表 (单号,商品编号,颜色,尺码,条码,批次,仓库,帐面数,盘点数,数量差,有效) "
        "VALUES ('PD1','P1','白','L','690002','','总仓',3,2.5,-0.5,-1)"));
}
