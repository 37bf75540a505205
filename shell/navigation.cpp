/*
 * Ties the keys of lists, buttons and menus to what they open: an entry holds a key and, as
 * needed, a right's position, a refusal text, a form and a `send` action for the target window.
 * The builders at the top make those actions and the report entries, whose SQL is plain text until
 * a window receives it. findEntry() looks a key up in one table; an entry with `sameAs` names
 * another key that holds the details, often in another table. The tables are built on first call
 * and stay constant. Only renameCaption() touches the database.
 */
#include "shell/navigation.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/app_context.h"

namespace shell {

namespace {

// kNo12 and kNo35 name a position in words, so they fit only entries tested at 12 or 35; an entry
// moved to another position needs another text.
constexpr const char* kNoRight = "您没有权限!";
constexpr const char* kNo12 = "没有12号权限";
constexpr const char* kNo35 = "没有35号权限";

QString utf8(const char* s) { return QString::fromUtf8(s); }

// The supplier and customer views of the partner list.
NavSend partnerView(bool suppliers) {
    // TKeHuForm serves both views, so the right comes from the entry and not the form: 供应商管理 sends
    // true at position 7, FlatButton16 sends false at position 30.
    return [suppliers](NavigationTarget& window, const AppContext&) { return window.showPartnerView(suppliers); };
}

// The batch settlement windows serve suppliers and customers alike.
NavSend batchSettlement(const char* caption, const char* title) {
    // Only the two pointers are captured, and they are read when the entry is used, after this
    // call has ended. Pass string literals, which live as long as the program.
    return [caption, title](NavigationTarget& window, const AppContext&) {
        return window.startBatchSettlement(utf8(caption), utf8(title));
    };
}

// The open-balance view of a document list.
NavSend unpaidDocuments() {
    return [](NavigationTarget& window, const AppContext&) { return window.showUnpaidDocuments(); };
}

// Every entry below that sends a command also has Open::Nothing. One form can take several:
// TShouZhiManger gets Summary, Details and NewDocument from different entries.
NavSend command(NavCommand command) {
    return [command](NavigationTarget& window, const AppContext&) { return window.runCommand(command); };
}

// A date-range report: the date-range dialog gets every piece, so nothing of
// an earlier report remains.
NavEntry dateRangeReport(const char* key, int position, const char* refusal, const char* title,
                         const char* dateField, const char* head, const char* tail,
                         const char* filter, Open open = Open::BringUp) {
    // `head` stops at an open `where` or `and`, and `tail` starts with `group by` or `order by`,
    // so the two form a statement only with a condition between them. A blank must part head and
    // date field: where a head ends in a bare `and`, the field is written with a leading blank, as
    // in " 短日期". An empty `filter` names no filter column.
    const DateRangeReport report{.title = utf8(title),
                                 .head = utf8(head),
                                 .dateField = utf8(dateField),
                                 .tail = utf8(tail),
                                 .filterField = utf8(filter)};
    return {.key = key,
            .position = position,
            .refusal = refusal,
            .form = "TPubDateSearch",
            .open = open,
            .send = [report](NavigationTarget& window, const AppContext&) {
                // The lambda holds its own copy of the report, since the local one is gone by the
                // time the entry is used.
                return window.showDateRangeReport(report);
            }};
}

// Purchase cost per month or day. A document's discount is taken once,
// however many lines it has; the warehouse filter names the line's column,
// as the header has one too.
#define PURCHASE_COST_HEAD(period)                                                                     \
    "SELECT 月份,sum(金额) AS 进货金额,sum(优惠) as 优惠总额 FROM (SELECT format(短日期,'" period "') as " \
    "月份,sum(实价*数量) AS 金额,ifnull(max(采购明细表.优惠金额),0) as 优惠 FROM 采购明细记录表 LEFT JOIN "   \
    "采购明细表 ON 采购明细表.单号=采购明细记录表.单号 where 采购明细记录表.有效=-1 and   "
// Closes the subquery that the head opens, so head and tail go in pairs with the same period. The
// condition between them lands inside the subquery and picks lines before they are grouped.
// `period` is joined to its neighbours as a string literal; a variable would not compile.
#define PURCHASE_COST_TAIL(period) \
    " GROUP BY format(短日期,'" period "'),采购明细记录表.单号) GROUP BY 月份 "

// The inner query gives one row for each document and period, and the outer one adds these up. A
// document with lines of 60 and 40 and a discount of 5 joins to two rows that both carry the 5:
// the sum gives 100 and max gives 5, where summing the discount would give 10. The discount is
// shown beside the amount, not deducted. A line without a header gets null from the left join,
// which ifnull turns into 0.
NavEntry purchaseCostReport(const char* title, const char* head, const char* tail) {
    return dateRangeReport(title, 12, kNo12, title, " 短日期", head, tail, "采购明细记录表.仓库");
}

// Logged before the test, so a refused attempt is on record too.
NavEntry loggedFirst(NavEntry entry) {
    entry.logBeforeTest = entry.key;
    return entry;
}

// The gift lines valued at list price; the cost column only for whom may see
// profits (position 35).
NavEntry giftReport() {
    // A gift is a line whose 实价 is 0, so the total has to use 单价: 3 pieces listed at 20 give 60
    // under the heading 实价小计, where 数量*实价 would give 0.
    const char* head =
        "select 单号,商品编号,品名,规格,单位,录入员 as 操作员,sum(数量) as 数量,sum(数量*单价) as 实价小计 FROM "
        "销售记录明细表 where 有效=-1 and 实价=0 and";
    const char* headWithCost =
        "select 单号,商品编号,品名,规格,单位,录入员 as 操作员,sum(数量) as 数量,sum(数量*单价) as 实价小计,"
        "sum(进价*数量) as 成本小计 FROM 销售记录明细表 where 有效=-1 and 实价=0 and";
    const DateRangeReport plain{.title = QStringLiteral("商品赠品统计表"),
                                .head = utf8(head),
                                .dateField = QStringLiteral(" 短日期"),
                                .tail = QStringLiteral(" group by 单号,商品编号,品名,规格,单位,录入员 "),
                                .filterField = QStringLiteral("发货仓库")};
    DateRangeReport withCost = plain;
    withCost.head = utf8(headWithCost);
    return {.key = "销售赠品明细表",
            .position = 36,
            .form = "TPubDateSearch",
            .send = [plain, withCost](NavigationTarget& window, const AppContext& context) {
                // The right is asked for at each use. The table is built once, so a test outside
                // the lambda would fix the answer for the whole run. The entry itself is tied to
                // position 36; without 35 the report still appears, but lacks 成本小计.
                return window.showDateRangeReport(context.hasRight(35) ? withCost : plain);
            }};
}

// For reports without a date range: `sql` is a complete statement and is passed on as it stands.
// `refusal` and `log` are neighbours of the same type, so a swapped pair compiles; the customer
// counts pass an empty refusal to reach `log`.
NavEntry statementReport(const char* key, int position, const char* title, const char* sql,
                         const char* refusal = "", const char* log = "") {
    return {.key = key,
            .position = position,
            .refusal = refusal,
            .form = "TShowSQLTable",
            .send = [title, sql](NavigationTarget& window, const AppContext&) {
                return window.showStatement(utf8(title), utf8(sql));
            },
            .logAfterTest = log};
}

// The profit reports share one form and position 35. The key is also the argument that tells them
// apart in showProfitReport(), so renaming a key changes what the form receives. Only its pointer
// is captured, so it has to be a literal.
NavEntry profitReport(const char* key, const char* refusal) {
    return {.key = key,
            .position = 35,
            .refusal = refusal,
            .form = "TLiRun_form",
            .open = Open::Show,
            .send = [key](NavigationTarget& window, const AppContext&) { return window.showProfitReport(utf8(key)); }};
}

}  // namespace

// The strings in the two inner lists are keys: the first list's are found in groupListEntries(),
// the second's in quickListEntries(). One renamed here has to be renamed there too, or findEntry()
// returns null for it. The order of the groups is the vector's, not that of the button numbers:
// FlatButton3 comes before FlatButton2.
const std::vector<NavGroup>& navGroups() {
    static const std::vector<NavGroup> groups = {
        {"FlatButton1", " 进货管理", "负责商品的供应，根据库存不足商品，填写新的采购单，然后自动入库。",
         "JinHuoPanel1", "JinHuoPanel2", "JinhuoList1",
         {"进货明细", "供应商管理", "进货汇总", "进货月报"},
         {"未清款进货单列表", "未清款进货单付款", "进货每月成本表", "商品进货汇总表", "商品进货排行榜",
          "供货单位汇总表"},
         0},
        {"FlatButton3", " 销售管理",
         "负责商品的销售、订货、退货、以及客户资料的管理、订单记录查阅、销售日报等。", "SalesPanel1",
         "SalesPanel2", "SalesList1",
         {"销售明细", "会员管理", "销售日报", "销量查询"},
         {"未清款销售单列表", "未清款客户回款", "销售每日利润表", "销售每月利润表", "销售明细利润表",
          "销售单据利润表", "商品销售汇总表", "热销商品排行榜", "销售业绩排行榜"},
         0},
        {"FlatButton2", " 库存管理", "负责商品流向跟踪和库存的调拨调整，并进行定期盘点等工作。",
         "KucunPanel1", "KucunPanel2", "KucunList1",
         {"调拨明细", "拆装明细", "盘点明细"},
         {"盘点明细汇总表", "调拨明细汇总表", "拆装明细汇总表"},
         -1},
        {"FlatButton5", " 财务管理",
         "实时查阅经营销售状况、自动生成销售经营报表，并跟踪每一笔资金的流向。 ", "CaiwuPanel1",
         "CaiwuPanel2", "CaiwuList1",
         {"收支明细", "固定资产"},
         {"其他收支汇总表", "其他收支明细表"},
         -1},
        {"FlatButton4", " 系统设置", "主要包括软件的基础设置、人事档案资料及操作权限的管理。",
         "SysPanel1", "SysPanel2", "Qitalist1",
         {"员工资料", "操作日志", "自动提醒"},
         {"员工管理", "在线帮助", "Tovrel"},
         -1},
    };
    return groups;
}

// Two rows only refer on: 会员管理 names 会员管理(H), whose entry in menuEntries() has position 30 and
// TMemberForm, and 员工资料 names 【员工资料管理】 there. Designated initialisers must keep the order in which
// NavEntry declares its members, as C++20 rejects any other.
const std::vector<NavEntry>& groupListEntries() {
    static const std::vector<NavEntry> table = {
        {.key = "进货明细", .position = 2, .refusal = kNoRight, .form = "TJinHuoManger"},
        {.key = "供应商管理", .position = 7, .refusal = "您没有7权限!", .form = "TKeHuForm",
         .setAfterShow = true, .send = partnerView(true)},
        // 13, not 12: the summary has a position of its own.
        {.key = "进货汇总", .position = 13, .refusal = kNoRight, .form = "TJinhuohuizong"},
        {.key = "进货月报", .position = 12, .refusal = kNoRight, .form = "TJinhuoReport"},
        {.key = "销售明细", .position = 22, .refusal = kNoRight, .form = "TSales_Manger"},
        {.key = "会员管理", .sameAs = "会员管理(H)"},
        {.key = "销售日报", .position = 25, .refusal = kNoRight, .form = "TSalesDayReport"},
        {.key = "销量查询", .position = 24, .refusal = kNoRight, .form = "TSaleHuizong"},
        {.key = "调拨明细", .position = 60, .refusal = "您没有60号权限!", .form = "TDiaoboManger"},
        {.key = "拆装明细", .position = 54, .refusal = "您没有54号权限!", .form = "TCaiZhuangMange"},
        {.key = "盘点明细", .position = 57, .refusal = "您没有57号权限!", .form = "TPandianManger"},
        {.key = "收支明细", .position = 72, .refusal = kNoRight, .form = "TShouZhiManger"},
        {.key = "固定资产", .position = 81, .refusal = kNoRight, .form = "TGudingForm"},
        {.key = "员工资料", .sameAs = "【员工资料管理】"},
        {.key = "操作日志", .position = 94, .refusal = kNoRight, .form = "TLogForm"},
        {.key = "自动提醒", .position = 93, .refusal = kNoRight, .form = "TTiXingorm"},
    };
    return table;
}

// Where `sameAs` repeats the row's own key, the details are in reportEntries() under that key; a
// lookup in this table would only find the same row again. 销售每日利润表, for one, leads there to
// position 35 and TLiRun_form. Right and SQL of such a report are thus kept in one place.
const std::vector<NavEntry>& quickListEntries() {
    static const std::vector<NavEntry> table = {
        {.key = "未清款进货单列表", .position = 2, .refusal = kNoRight, .form = "TJinHuoManger",
         .setAfterShow = true, .send = unpaidDocuments()},
        {.key = "未清款进货单付款", .position = 2, .refusal = "您没有2权限!", .form = "TGongyingJZ",
         .open = Open::Show, .send = batchSettlement("供应商批量结帐", " 供应商批量结帐")},
        {.key = "进货每月成本表", .sameAs = "进货每月成本表"},
        {.key = "商品进货汇总表", .sameAs = "商品进货汇总表"},
        {.key = "商品进货排行榜", .sameAs = "商品进货排行榜"},
        {.key = "供货单位汇总表", .sameAs = "供货单位汇总表"},
        {.key = "未清款销售单列表", .position = 22, .refusal = kNoRight, .form = "TSales_Manger",
         .setAfterShow = true, .send = unpaidDocuments()},
        // 24, not 28: the sales-query position guards the customer settlement.
        {.key = "未清款客户回款", .position = 24, .refusal = kNoRight, .form = "TKehuJZ_Form",
         .open = Open::Show, .send = batchSettlement("往来客户批量结帐", " 客户批量结帐")},
        {.key = "销售每日利润表", .sameAs = "销售每日利润表"},
        {.key = "销售每月利润表", .sameAs = "销售每月利润表"},
        {.key = "销售明细利润表", .sameAs = "销售明细利润表"},
        {.key = "销售单据利润表", .sameAs = "销售单据利润表"},
        {.key = "商品销售汇总表", .sameAs = "商品销售汇总表"},
        {.key = "热销商品排行榜", .sameAs = "热销商品排行榜"},
        {.key = "销售业绩排行榜", .sameAs = "销售业绩排行榜"},
        {.key = "盘点明细汇总表", .sameAs = "盘点明细汇总表"},
        {.key = "调拨明细汇总表", .sameAs = "调拨明细汇总表"},
        {.key = "拆装明细汇总表", .sameAs = "拆装明细汇总表"},
        {.key = "其他收支汇总表", .position = 72, .refusal = kNoRight, .form = "TShouZhiManger",
         .open = Open::Nothing, .send = command(NavCommand::Summary)},
        {.key = "其他收支明细表", .position = 72, .refusal = kNoRight, .form = "TShouZhiManger",
         .open = Open::Nothing, .send = command(NavCommand::Details)},
        {.key = "员工管理", .sameAs = "【员工资料管理】"},
        {.key = "在线帮助", .sameAs = "查看在线帮助"},
        {.key = "Tovrel", .sameAs = "更新软件主程序(&C)"},
    };
    return table;
}

// Each refusal here names its row's position in figures, so the two change together. One form may
// be reached under different rights: FlatButton19 sends NewDocument to TShouZhiManger at position
// 71, while 收支明细 opens that form at 72.
const std::vector<NavEntry>& quickButtonEntries() {
    static const std::vector<NavEntry> table = {
        {.key = "FlatButton23", .position = 9, .refusal = "您没有9权限!", .form = "TAdd_product_Form",
         .open = Open::Show},
        {.key = "FlatButton8", .position = 10, .refusal = "您没有10权限!", .form = "TJiaGeForm"},
        {.key = "FlatButton6", .position = 1, .refusal = "您没有1权限!", .form = "TJinHuoDan"},
        {.key = "FlatButton14", .position = 21, .refusal = "您没有21权限!", .form = "TSales_Dan"},
        {.key = "FlatButton16", .position = 30, .refusal = "您没有30号权限!", .form = "TKeHuForm",
         .setAfterShow = true, .send = partnerView(false)},
        {.key = "FlatButton18", .position = 59, .refusal = "您没有59权限!", .form = "TDiaobo_ADD"},
        {.key = "FlatButton11", .position = 51, .refusal = "您没有51权限!", .form = "TKuCunForm"},
        // The stocktaking list's own "新增" tests position 56 as well.
        {.key = "FlatButton12", .position = 57, .refusal = "您没有57权限!", .form = "TPandianManger",
         .open = Open::Nothing, .send = command(NavCommand::NewDocument)},
        {.key = "FlatButton9", .position = 53, .refusal = "您没有53权限!", .form = "TCaiZhuangForm"},
        {.key = "FlatButton19", .position = 71, .refusal = "您没有71权限!", .form = "TShouZhiManger",
         .open = Open::Nothing, .send = command(NavCommand::NewDocument)},
        {.key = "FlatButton7", .position = 75, .refusal = "您没有75权限!", .form = "TJYForm"},
        {.key = "FlatButton20", .position = 77, .refusal = "您没有77权限!", .form = "TMoneyATMForm"},
        {.key = "FlatButton17", .position = 91, .refusal = "您没有91权限!", .form = "TSysSetForm"},
        {.key = "FlatButton15", .position = 92, .refusal = "您没有92权限!", .form = "TQuanXianForm"},
    };
    return table;
}

// The keys include brackets, "(H)" and "&", and a lookup needs them all. Rows in other tables
// point here through `sameAs`, so renaming 会员管理(H) or 【员工资料管理】 means changing those rows as well.
const std::vector<NavEntry>& menuEntries() {
    static const std::vector<NavEntry> table = {
        {.key = "【仓库名称设定】", .position = 97, .refusal = kNoRight, .form = "TCangku", .open = Open::Show},
        {.key = "【员工资料管理】", .position = 98, .refusal = "您没有98号权限!", .form = "THumanManger"},
        {.key = "【期初-批量新建商品】", .sameAs = "批量新建商品"},
        {.key = "【清空历史数据】", .position = 91, .refusal = "您没有91号权限!", .form = "TClearHistory"},
        {.key = "商品类别设定(重要)", .position = 97, .refusal = kNoRight, .form = "TLeibie_Form",
         .open = Open::Show},
        {.key = "品名设定", .form = "TPinMing_Form", .open = Open::Show},
        {.key = "款式设定", .form = "TKuanshiForm", .open = Open::Show},
        {.key = "更改用户密码", .form = "TChangePWSForm", .open = Open::Show},
        // 30, not 34: members share the partner window's position.
        {.key = "会员管理(H)", .position = 30, .refusal = "您没有30号权限!", .form = "TMemberForm"},
        {.key = "批量新建商品", .position = 9, .refusal = "您没有新建商品权限!", .form = "TAdd_product3"},
        {.key = "批量新增往来单位", .position = 29, .refusal = "您没有29号权限!", .form = "TKehu_EXCEL_Form"},
        {.key = "批量新建固定资产", .form = "TQCGuDing"},
        {.key = "批量粘贴客户区域", .form = "TKehuQuyuEXCEL", .open = Open::Show},
        {.key = "手动备份数据库(&B)", .form = "TSysSetForm", .open = Open::Nothing,
         .send = command(NavCommand::Backup)},
    };
    return table;
}

// Quick-list rows refer to these entries by key, so a key is not free to change with the title;
// the two may differ, as 上班记录 is titled 查看上下班记录. 收银下班结算记录表 has position 36 of its own beside its
// `sameAs`, while the entry it names has 76.
const std::vector<NavEntry>& reportEntries() {
    // In 月度销售情况表 the inner select bears the name of the table it reads, so the outer text sees one
    // row for each document and day. It has to keep 单号 for the join and 短日期 for the month. A
    // document of 200 with a discount of 20 adds 180 to 销售金额 and 20 to 优惠金额. In 热销商品排行榜 the
    // columns after the descending sum settle ties, so equal sales come out in a fixed order.
    static const std::vector<NavEntry> table = {
        loggedFirst(purchaseCostReport("进货每月成本表", PURCHASE_COST_HEAD("YYYY-MM"),
                                       PURCHASE_COST_TAIL("YYYY-MM"))),
        purchaseCostReport("进货每日成本表", PURCHASE_COST_HEAD("YYYY-MM-DD"), PURCHASE_COST_TAIL("YYYY-MM-DD")),
        dateRangeReport("商品进货汇总表", 12, kNo12, "商品进货汇总表", " 短日期",
                        "select 单号,商品类别,商品编号,品名,规格,单位,实价,sum(数量) as 数量,"
                        "sum(数量*实价) as 实价小计 FROM 采购明细记录表 where 有效=-1 and ",
                        " group by 单号,商品类别,商品编号,品名,规格,单位,实价 ", "仓库"),
        dateRangeReport("商品进货排行榜", 12, kNo12, "商品进货排行榜", " 短日期",
                        "select 商品类别,商品编号,品名,规格,单位,sum(数量) as 进货量 FROM 采购明细记录表 "
                        "where 有效=-1 and",
                        " group by 商品类别,商品编号,品名,规格,单位 order by 商品编号,商品类别,品名,规格,单位 ", "仓库"),
        dateRangeReport("进货品牌汇总表", 12, kNo12, "进货品牌汇总表", " 短日期",
                        "select 品牌,sum(数量) as 数量,sum(数量*实价) as 进价小计 FROM 采购明细记录表 "
                        "where 有效=-1 and",
                        " group by 品牌 ", ""),
        dateRangeReport("供货单位汇总表", 12, kNo12, "供货单位汇总表", " 短日期",
                        "select 商号,商名,sum(数量) as 件数,sum(实价*数量) as 本次总额 FROM 采购明细记录表 "
                        "where 有效=-1 and ",
                        " group by 商号,商名 ", ""),
        dateRangeReport("进货返点汇总表", 12, kNo12, "进货返点汇总表", " 短日期",
                        "select 商品编号,品名,sum(数量) as 数量,sum(数量*实价) as 进价小计,sum(返点) as "
                        "返点小计 FROM 采购明细记录表 where 有效=-1 and",
                        " group by 商品编号,品名 ", ""),
        dateRangeReport("热销商品排行榜", 36, "", "热销商品排行榜", "短日期",
                        "select 商品编号,商品类别,品名,规格,单位,sum(数量) as 销量,sum(实价*数量) as "
                        "销售总额 FROM 销售记录明细表 where 有效=-1 and ",
                        " group by 商品编号,商品类别,品名,规格,单位 order by sum(数量) desc,商品编号,商品类别,品名,规格,单位 ",
                        "商品类别",
                        Open::Show),
        dateRangeReport("商品销售汇总表", 36, "", "商品销售汇总表", " 短日期",
                        "select 单号,商品编号,品名,规格,单位,销售员 as 业务员,sum(数量) as 数量,单价 as 原价,"
                        "实价,sum(数量*实价) as 实价小计 FROM 销售记录明细表 where 有效=-1 and ",
                        " group by 单号,商品编号,品名,规格,单位,数量,单价,实价,短日期,折扣,销售员 ", "发货仓库"),
        dateRangeReport("收银付款方式汇总表", 36, "", "收银付款方式汇总", " 短日期",
                        "select 付款方式,录入员,sum(实价*数量) as 本次总额 FROM 销售记录明细表  where "
                        "有效=-1 and ",
                        " group by 付款方式,录入员 ", "发货仓库"),
        dateRangeReport("月度新增客户表", 36, "", "月度新增客户表", " 时间",
                        "SELECT format(时间,'YYYY-MM') as 月份,COUNT(ID) AS 人数 FROM 客户表  where   ",
                        " GROUP BY format(时间,'YYYY-MM') ", "客户类型"),
        // A document's discount is taken once a month. Its lines are summed
        // per day before they meet its header, so a month looks up each
        // document once rather than each line: each lookup compares
        // case-insensitive numbers, which cost a server most of the report.
        // Both engines take the date range into the summing.
        loggedFirst(dateRangeReport("月度销售情况表", 35, kNo35, "月度销售情况表", " 短日期",
                        " SELECT 月份,sum(金额)-sum(优惠) AS 销售金额,sum(优惠) as 优惠金额 FROM (SELECT "
                        "format(短日期,'YYYY-MM') as 月份,sum(金额) AS 金额,"
                        "ifnull(max(销售记录表.优惠金额),0) as 优惠 FROM (SELECT 单号,短日期,sum(实价*数量) AS 金额 "
                        "FROM 销售记录明细表 where 有效=-1 GROUP BY 单号,短日期) 销售记录明细表 LEFT JOIN 销售记录表 "
                        "ON 销售记录表.单号=销售记录明细表.单号 where ",
                        " GROUP BY format(短日期,'YYYY-MM'),销售记录明细表.单号) GROUP BY 月份 ", "仓库")),
        dateRangeReport("月度消费单数统计表", 36, "", "月度消费单数统计表", " 日期",
                        "SELECT format(日期,'YYYY-MM') as 月份,COUNT(编号) AS 单数 FROM 销售记录表  where 有效=-1 and ",
                        " GROUP BY format(日期,'YYYY-MM') ", "仓库"),
        giftReport(),
        dateRangeReport("销售类别汇总表", 36, "", "销售类别汇总表", " 短日期",
                        "select 商品类别,sum(数量) as 数量,sum(数量*实价) as 实价小计 FROM 销售记录明细表 "
                        "where 有效=-1 and ",
                        " group by 商品类别 ", "发货仓库"),
        dateRangeReport("销售品牌汇总表", 36, "", "销售品牌汇总表", " 短日期",
                        "select 品牌,sum(数量) as 数量,sum(数量*实价) as 实价小计 FROM 销售记录明细表 "
                        "where 有效=-1 and ",
                        " group by 品牌 ", "发货仓库"),
        dateRangeReport("销售品名汇总表", 36, "", "销售品名汇总表", " 短日期",
                        "select 品名,sum(数量) as 数量,sum(数量*实价) as 实价小计 FROM 销售记录明细表 "
                        "where 有效=-1 and ",
                        " group by 品名 ", "发货仓库"),
        // 76, while the text names 75: the shift-settlement position.
        dateRangeReport("下班结算记录(&S)", 76, "您没有75号权限!", "下班结算记录", "时间",
                        "select 时间,结算员,起时,止时,收费次数,总额 FROM 结算表 where  ", " order by 编号 ", "",
                        Open::Show),
        dateRangeReport("上班记录", 0, "", "查看上下班记录", "上班时间",
                        "select 操作员,上班时间,下班时间 FROM 上班表 where  ", " order by 编号 ", "", Open::Show),
        statementReport("客户类型人数汇总表", 36, "客户类型人数汇总表",
                        "select 客户类型,count(ID) as 人数 from 客户表 group by 客户类型", "",
                        "客户类型人数汇总表"),
        statementReport("客户区域人数汇总表", 36, "客户区域人数汇总表",
                        "select 客户区域,count(ID) as 人数 from 客户表 group by 客户区域", "",
                        "客户区域人数汇总表"),
        statementReport("盘盈盘亏汇总表", 57, " 盘盈盘亏汇总",
                        "select format(盘点日期,'YYYY-MM') as 月份,sum(盘盈总量) as 盘盈总量,sum(盘盈总额) as "
                        "盘盈总额,sum(损失总量) as 损失总量,sum(损失总额) as 损失总额 from 盘点记录表 where 有效=-1 "
                        "GROUP BY format(盘点日期,'YYYY-MM')  ",
                        "您没有57号权限!"),
        // Refused aloud like the other profit reports: a silent refusal looks like a broken entry.
        profitReport("销售业绩排行榜", kNo35),
        profitReport("销售每日利润表", kNo35),
        profitReport("销售每月利润表", kNo35),
        profitReport("销售明细利润表", kNo35),
        profitReport("销售单据利润表", kNo35),
        {.key = "收银下班结算记录表", .position = 36, .sameAs = "下班结算记录(&S)"},
        {.key = "盘点明细汇总表", .position = 57, .refusal = "您没有57号权限!", .form = "TPandianManger",
         .open = Open::Nothing, .send = command(NavCommand::Summary)},
        {.key = "调拨明细汇总表", .position = 60, .refusal = "您没有60号权限!", .form = "TDiaoboManger",
         .open = Open::Nothing, .send = command(NavCommand::Summary)},
        {.key = "拆装明细汇总表", .position = 54, .refusal = "您没有54号权限!", .form = "TCaiZhuangMange",
         .open = Open::Nothing, .send = command(NavCommand::Summary)},
        {.key = "其他收支汇总表", .form = "TShouZhiManger", .open = Open::Nothing,
         .send = command(NavCommand::Summary)},
        {.key = "其他收支明细表", .form = "TShouZhiManger", .open = Open::Nothing,
         .send = command(NavCommand::Details)},
    };
    return table;
}

// Compares the whole key, case included, and returns the first match, so a second row with the
// same key is never reached. The pointer leads into `table` and lasts as long as that vector does;
// for the static tables that is the whole run. An unknown key gives null, which the caller has to
// test for.
const NavEntry* findEntry(const std::vector<NavEntry>& table, const QString& key) {
    for (const NavEntry& e : table)
        if (key == QString::fromUtf8(e.key)) return &e;
    return nullptr;
}

// The two names of a pair are not interchangeable, even where they look alike: 客户批量结帐备注 goes with
// 客户余额明细账备注. Three rows concern units, and each has a second name of its own: 单位, 收支单位 and 资产单位.
const std::vector<DropdownItem>& dropdownItems() {
    static const std::vector<DropdownItem> items = {
        {"规格设定", "规格"},
        {"单位设定", "单位"},
        {"质保期设定", "质保期"},
        {"品牌设定", "品牌"},
        {"产地设定", "产地"},
        {"商品备注设定", "备注"},
        {"颜色设定", "颜色"},
        {"尺码设定", "尺码"},
        {"客户类型", "客户类型"},
        {"客户区域", "客户区域"},
        {"客户地址", "客户地址"},
        {"客户备注", "客户备注"},
        {"客户兴趣爱好", "客户兴趣爱好"},
        {"进货单附加说明", "进货单附加说明"},
        {"进货单摘要", "进货单摘要"},
        {"进货单备注行", "进货单备注行"},
        {"供应商余额明细账备注", "供应商余额明细账备注"},
        {"销售单附加说明", "销售单附加说明"},
        {"销售单摘要", "销售单摘要"},
        {"销售单备注行", "销售单备注行"},
        {"客户批量结帐备注", "客户余额明细账备注"},
        {"积分备注说明", "积分明细备注"},
        {"发运方式", "发运方式"},
        {"售后服务内容", "服务内容"},
        {"售后服务结果", "服务结果"},
        {"拆装说明", "拆装说明"},
        {"调拨单调拨原因", "调拨原因"},
        {"调拨单附加说明", "调拨单附加说明"},
        {"盘点类别", "盘点类别"},
        {"盘点概况", "盘点概况"},
        {"盘点方法", "盘点方法"},
        {"收支单类别", "收支单类别"},
        {"收支单单位", "收支单位"},
        {"收支单费用名称", "收支单费用名称"},
        {"收支单附加说明", "收支单附加说明"},
        {"收支单摘要", "收支单摘要"},
        {"收支单费用备注", "收支单费用备注"},
        {"固定资产名称", "资产名称"},
        {"固定资产保修信息", "保修信息"},
        {"固定资产厂家名称", "厂家名称"},
        {"固定资产单位", "资产单位"},
        {"固定资产备注", "资产备注"},
    };
    return items;
}

// The member pointer names the SettingsState field that belongs to the caption, so one routine can
// serve all rows. The closing flag is true for the price captions 单价, 批发价 and 会员价, because 客户表
// stores such a caption itself in 价格类型 and has to follow a change.
const std::vector<CaptionRename>& captionRenames() {
    using St = SettingsState;
    static const std::vector<CaptionRename> renames = {
        {"设定单价名称", "单价设定", &St::DanjiaCaption, "请输入新的单价名称", 10, true},
        {"设定批发价名称", "批发价设定", &St::PifajiaCaption, "请输入新的批发价名称", 21, true},
        {"设定会员价名称", "会员价设定", &St::HuiyuanjiaCaption, "请输入新的会员价名称", 14, true},
        {"设定品名名称", "品名设定", &St::PinmingCaption, "请输入新的品名名称", 14, false},
        {"设定规格名称", "规格设定", &St::GuigeCaption, "请输入新的规格名称", 0, false},
        {"设定品牌名称", "品牌设定", &St::PinpaiCaption, "请输入新的品牌名称", 0, false},
        {"设定商品备注名称", "备注设定", &St::BeizhuCaption, "请输入新的商品备注名称", 20, false},
        {"设定颜色名称", "颜色设定", &St::YanseCaption, "请输入新的颜色名称", 13, false},
        {"设定尺码名称", "尺码设定", &St::ChimaCaption, "请输入新的尺码名称", 17, false},
        {"设定条码名称", "条码设定", &St::TiaomaCaption, "请输入新的条码名称", 0, false},
        {"设定备注行二名称", "备注行二设定", &St::Beizhu2Caption, "请输入新的备注行二名称", 0, false},
        {"设定批次名称", "批次设定", &St::PiciCaption, "请输入新的批次名称", 16, false},
        {"进货单自定义1", "进货单自定义名称1", &St::Zidingyi1Caption, "请输入新的进货单自定义名称1", 14, false},
        {"进货单自定义2", "进货单自定义名称2", &St::Zidingyi2Caption, "请输入新的进货单自定义名称2", 14, false},
        {"进货单自定义3", "进货单自定义名称3", &St::Zidingyi3Caption, "请输入新的进货单自定义名称3", 14, false},
        {"进货单附加说明改名称", "进货单附加说明名称", &St::FujiaCaption, "请输入新的进货单附加说明名称", 14,
         false},
    };
    return renames;
}

// Writes to the database only; the SettingsState member named by the row is left to the caller.
// Both updates share one transaction: if the second throws, the commit is not reached and the new
// caption is not kept without its customers. `oldCaption` must be the text the customer rows hold,
// since an outdated one matches nobody and raises no error.
void renameCaption(const QString& connStr, const CaptionRename& rename, const QString& oldCaption,
                   const QString& newCaption) {
    db::Transaction transaction(connStr);
    db::Query q(connStr);
    // Changes an existing row and inserts none, so the table needs a row for the key beforehand.
    q.setSql(QStringLiteral("update 缺省值设定表 set 默认值=:value where 类别=:key"));
    q.bind(QStringLiteral("value"), newCaption);
    q.bind(QStringLiteral("key"), QString::fromUtf8(rename.key));
    q.exec();
    if (rename.cascadeToCustomers) {
        // Renaming 会员价 to 金卡价 turns 价格类型 from 会员价 into 金卡价 for each such customer; left alone,
        // they would name a price that no caption matches. The new caption should differ from the
        // other price captions: after a change to 批发价, both groups of customers would hold the
        // same text and could not be told apart again.
        q.setSql(QStringLiteral("update 客户表 set 价格类型=:value where 价格类型=:old"));
        q.bind(QStringLiteral("value"), newCaption);
        q.bind(QStringLiteral("old"), oldCaption);
        q.exec();
    }
    transaction.commit();
}

}  // namespace shell
