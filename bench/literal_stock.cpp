/*
 * Builds the text of three stock queries from two shared fragments and runs none of them. One
 * fragment turns every kind of stock movement into rows of one shape, and the other adds those
 * rows up. The warehouse and SKU queries differ in their grouping, and the product total wraps the
 * warehouse query.
 */
#include "bench/literal_stock.h"
#include <QStringList>

namespace shopgen {

namespace {

// Ends inside an open parenthesis that the caller closes after kUnion. Opening 10, purchased 5,
// sold 3 and a count difference of -1 give 库存数 11.
const char kSums[] =
    "sum(期初数) as 期初数量,sum(进货数) as 进货数量,sum(销售数) as 销售数量, \n"
    "sum(数量差) as 盘点数量差,sum(调出) as 调出数量,sum(调入) as 调入数量,sum(拆开) as 拆开数量,"
    "sum(生成) as 生成数量,sum(期初数+进货数-销售数+数量差-调出+调入-拆开+生成) AS 库存数 from ( ";

// Each branch fills one quantity column and sets the others to 0, so columns must keep the same
// order throughout. "union all" keeps identical movements, which plain "union" would merge and
// undercount. A transfer is read twice, out of 来源仓库 and into 目标仓库.
const char kUnion[] =
    "SELECT 商品编号,颜色 \n"
    ",尺码,条码,批次,'2001-01-01 01:01:01' as 时间,期初数量 as 期初数,0 as 进货数,0 as 销售数,0 as 数量差,0 as 调出,0 as 调入,0 as 拆开,0 as 生成,'期初' as 备注,期初仓库 as 仓库 FROM 颜色尺码表 \n"
    " union all SELECT 商品编号,颜色,尺码,条码,批次,时间,0 as 期初数,数量 as 进货数,0 as 销售数,0 as 数量差,0 as 调出,0 as 调入,0 as 拆开,0 as 生成,'进货' as 备注,仓库 FROM 采购明细记录表 where 有效=-1  \n"
    " union all SELECT 商品编号,颜色,尺码,条码,批次,时间,0 as 期初数,0 as 进货数,数量 as 销售数,0 as 数量差,0 as 调出,0 as 调入,0 as 拆开,0 as 生成,'销售' as 备注,发货仓库 as 仓库 FROM 销售记录明细表 where 有效=-1  \n"
    " union all SELECT 商品编号,颜色,尺码,条码,批次,时间,0 as 期初数,0 as 进货数,0 as 销售数,数量差,0 as 调出,0 as 调入,0 as 拆开,0 as 生成,'盘点' as 备注,仓库 FROM 盘点明细记录表 where 有效=-1  \n"
    " union all SELECT 商品编号,颜色,尺码,条码,批次,时间,0 as 期初数,0 as 进货数,0 as 销售数,0 as 数量差,调拨数 as 调出,0 as 调入,0 as 拆开,0 as 生成,'调出' as 备注,来源仓库 as 仓库 FROM 调拨明细表 where 有效=-1  \n"
    " union all SELECT 商品编号,颜色,尺码,条码,批次,时间,0 as 期初数,0 as 进货数,0 as 销售数,0 as 数量差,0 as 调出,调拨数 as 调入,0 as 拆开,0 as 生成,'调入' as 备注,目标仓库 as 仓库 FROM 调拨明细表 where 有效=-1  \n"
    " union all SELECT 商品编号,颜色,尺码,条码,批次,时间,0 as 期初数,0 as 进货数,0 as 销售数,0 as 数量差,0 as 调出,0 as 调入,数量 as 拆开,0 as 生成,'拆开' as 备注,仓库 FROM 拆装记录明细表 where 拆装类别='拆开'  \n"
    " union all SELECT 商品编号,颜色,尺码,条码,批次,时间,0 as 期初数,0 as 进货数,0 as 销售数,0 as 数量差,0 as 调出,0 as 调入,0 as 拆开,数量 as 生成,'生成' as 备注,仓库 FROM 拆装记录明细表 where 拆装类别='生成'  \n";

}  // namespace

// The inner join leaves out products without movements and movements whose code is not in 商品表.
QString literalWarehouseStock() {
    return QString::fromUtf8(
               "select 全表.仓库, 商品表.商品编号, 商品表.进价, 商品表.单价,") +
           QString::fromUtf8(kSums) + QString::fromUtf8(kUnion) +
           QString::fromUtf8(
               ") as 全表,商品表 where 商品表.商品编号=全表.商品编号 group by 全表.仓库, "
               "商品表.商品编号, 商品表.进价, 商品表.单价 ");
}

// Colour, size, barcode and batch come from the movement rows, so a differing batch makes its own
// row.
QString literalSkuStock() {
    return QString::fromUtf8(
               "select 全表.仓库,全表.商品编号,全表.颜色,全表.尺码,全表.条码,全表.批次,") +
           QString::fromUtf8(kSums) + QString::fromUtf8(kUnion) +
           QString::fromUtf8(
               ") as 全表,商品表 where 商品表.商品编号=全表.商品编号 group by 全表.仓库,"
               "全表.商品编号,全表.颜色,全表.尺码,全表.条码,全表.批次 ");
}

// The filter sits outside the grouping. A code with no stock rows yields one row holding null, not
// 0.
QString literalProductTotal() {
    return QStringLiteral("select sum(库存数) as 库存总数 from (  \n") + literalWarehouseStock() +
           QStringLiteral("\n  ) DERIVEDTBL where 商品编号=:code  ");
}

}  // namespace shopgen
