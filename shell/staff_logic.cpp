/*
 * Holds the rules and SQL behind the staff, rights and password windows. Functions that can refuse
 * return the message for the operator, with an empty string meaning success, while database errors
 * are thrown to the caller. Changes that belong together, such as a deletion and its log entry,
 * share one transaction and take effect at commit. Rights are one string of 0s and 1s with a
 * character per numbered position, which rightsTicks and rightsString convert to and from check
 * marks.
 */
#include "shell/staff_logic.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/login_logic.h"
#include "shell/oplog.h"
#include "shell/settings_store.h"

namespace shell {

namespace {

// The table and column names are Chinese, so the statements must be decoded as UTF-8.
QString sql(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kName = QStringLiteral("name");
const QString kId = QStringLiteral("id");

// The named positions of the rights tree; the others carry only their number.
const char* leafName(int position) {
    static const std::pair<int, const char*> names[] = {
        {1, "进货单录入"},       {2, "进货单明细"},         {3, "进货单管理员(利润)"}, {4, "进货单打印和预览"},
        {5, "供应商录入"},       {6, "供应商明细"},         {7, "供应商管理员"},       {9, "新建商品"},
        {10, "商品档案"},        {11, "商品档案管理员"},     {12, "进货报表"},          {13, "进货单更改仓库"},
        {21, "销售单录入"},      {22, "销售明细"},          {23, "销售管理员"},        {24, "销量查询"},
        {25, "销售日报"},        {26, "销售单可以打印和预览"}, {27, "群发短信管理"},     {28, "批量结帐"},
        {29, "客户录入"},        {30, "客户明细"},          {31, "客户管理员"},        {32, "会员卡发行"},
        {33, "会员积分操作"},     {34, "会员管理员"},        {35, "销售利润报表"},      {36, "销售其他报表"},
        {37, "查看其他仓库利润报表"}, {38, "销售单更改仓库"},  {39, "更改优惠金额"},      {40, "Kessup允许更改实价折扣"},
        {51, "库存信息"},        {52, "库存信息管理员"},     {53, "拆装单录入"},        {54, "拆装单明细"},
        {55, "拆装单管理员"},     {56, "盘点单新建"},        {57, "盘点单明细"},        {58, "盘点单管理员"},
        {59, "调拨单新建"},      {60, "调拨单管理员"},       {61, "调拨单明细"},        {62, "库存信息查询改仓库"},
        {63, "调拨单更改仓库"},   {71, "其它收支录入"},       {72, "其它收支明细"},      {73, "其它收支管理员"},
        {75, "营业分析"},        {77, "现金银行"},          {78, "现金银行管理员"},     {80, "固定资产录入"},
        {81, "固定资产明细"},     {82, "固定资产管理员"},     {91, "基础设置&清空"},     {92, "权限设置"},
        {93, "自动提醒"},        {94, "操作日志"},          {95, "自定义单据格式"},     {97, "下拉菜单设定"},
        {98, "人员资料管理"},     {99, "设定公告栏"},
    };
    // Numbers without an entry, such as 8 or 14, fall through to an empty name.
    for (const auto& [p, name] : names)
        if (p == position) return name;
    return "";
}

// `where` becomes part of the statement text, so callers pass fixed conditions and put values in
// `params`.
bool exists(const QString& connStr, const char* where, const QVariantHash& params) {
    return db::Query::scalar(connStr, sql("select count(*) from 员工资料表 where ") + sql(where), params)
               .asInteger() > 0;
}

}  // namespace

const std::vector<RightsGroup>& rightsGroups() {
    // The ranges include both ends and follow each other without gap or overlap from 1 to 100, so
    // a position belongs to one group.
    static const std::vector<RightsGroup> groups = {
        {"进货管理", 1, 20}, {"销售管理", 21, 50}, {"库存管理", 51, 70}, {"财务管理", 71, 90}, {"系统设置", 91, 100},
    };
    return groups;
}

QString rightsLeafCaption(int position) {
    if (position == 86) return QStringLiteral("86-");
    // Position 21 gives "21--销售单录入" and the unnamed 8 gives "8--"; 86 is set apart above with a
    // single dash.
    return QString::number(position) + QStringLiteral("--") + QString::fromUtf8(leafName(position));
}

std::vector<bool> rightsTicks(const QString& rights) {
    std::vector<bool> ticks(kRightsPositions);
    // Positions count from 1 but the vector from 0, so right 92 is found in ticks[91].
    for (int p = 1; p <= kRightsPositions; ++p) ticks[p - 1] = hasRight(rights, p);
    return ticks;
}

// The reverse of rightsTicks: true, false, true gives "101". The order of the ticks is the
// numbering of the rights.
QString rightsString(const std::vector<bool>& ticks) {
    QString s;
    for (bool t : ticks) s += t ? u'1' : u'0';
    return s;
}

qint64 nextStaffNumber(const QString& connStr) {
    // With a highest ID of 7 this gives 8. MAX is null on an empty table, and ifnull turns that
    // into 0.
    return db::Query::scalar(connStr, sql("select ifnull(MAX(ID)+1,0) as 数量 from 员工资料表")).asInteger();
}

// Reports only the first missing field. The staff window repeats this order to choose which box
// gets the focus.
QString missingStaffField(const StaffRecord& record) {
    if (record.name.isEmpty()) return QStringLiteral("姓名不能为空白");
    if (record.empNo.isEmpty()) return QStringLiteral("工号不能为空白");
    if (record.warehouse.isEmpty()) return QStringLiteral("默认仓库不能为空白");
    return {};
}

QString saveStaff(const QString& connStr, StaffRecord& record) {
    db::Transaction transaction(connStr);
    const bool adding = record.id == 0;
    // Excluding the record's own ID lets an existing person be saved under an unchanged name. A
    // new record has ID 0, which excludes no row with a positive ID.
    if (exists(connStr, "姓名=:name and ID<>:id", {{kName, record.name}, {kId, record.id}}))
        return QStringLiteral("该姓名已经存在，请更改。");
    if (adding && exists(connStr, "工号=:no", {{QStringLiteral("no"), record.empNo}}))
        return QStringLiteral("该工号已经存在，请更改。");
    db::Query q(connStr);
    // Both statements use the same parameter names, so most binds below are shared. Only the
    // insert sets 权限; the update leaves it out, so editing a person does not touch their rights.
    q.setSql(adding ? sql("insert into 员工资料表(工号,姓名,部门,提成率,职位,性别,出生日期,住址,联系方式,学历,证件号码,"
                          "可登录,权限) values (:no,:name,:store,:rate,:post,:sex,:birth,:addr,:contact,:edu,:card,"
                          ":login,:rights)")
                    : sql("update 员工资料表 set 工号=:no,姓名=:name,部门=:store,提成率=:rate,职位=:post,性别=:sex,"
                          "出生日期=:birth,住址=:addr,联系方式=:contact,学历=:edu,证件号码=:card,可登录=:login "
                          "where ID=:id"));
    q.bind(QStringLiteral("no"), record.empNo);
    q.bind(kName, record.name);
    q.bind(QStringLiteral("store"), record.warehouse);
    q.bind(QStringLiteral("rate"), record.commission);
    q.bind(QStringLiteral("post"), record.position);
    q.bind(QStringLiteral("sex"), record.sex);
    // An unset birth date is stored as null and not as a made-up day.
    q.bind(QStringLiteral("birth"), record.birthDate.isValid() ? QVariant(record.birthDate) : QVariant());
    q.bind(QStringLiteral("addr"), record.address);
    q.bind(QStringLiteral("contact"), record.contact);
    q.bind(QStringLiteral("edu"), record.education);
    q.bind(QStringLiteral("card"), record.idNumber);
    // The flag is stored as -1 or 0; the staff list compares with -1 to show its tick mark.
    q.bind(QStringLiteral("login"), record.canLogin ? -1 : 0);
    // Each statement has one parameter the other lacks. A new person starts with a 0 in every
    // position, thus without any rights.
    if (adding)
        q.bind(QStringLiteral("rights"), QString(kRightsPositions, u'0'));
    else
        q.bind(kId, record.id);
    q.exec();
    // Handed back through the record so that the caller can select the new row.
    if (adding) record.id = q.lastInsertId();
    transaction.commit();
    return {};
}

void setCanLogin(const QString& connStr, qint64 id, bool canLogin) {
    db::Query q(connStr);
    q.setSql(sql("update 员工资料表 set 可登录=:login where ID=:id"));
    q.bind(QStringLiteral("login"), canLogin ? -1 : 0);
    q.bind(kId, id);
    q.exec();
}

// The operator with ID 1 cannot be deleted, and only that operator can reset its own password.
bool isReservedOperator(qint64 id) { return id == 1; }

QString deleteStaff(const QString& connStr, const QString& actor, qint64 id, const QString& name) {
    if (isReservedOperator(id)) return QStringLiteral("抱歉，第一个是系统保留用户，不能删除！");
    db::Transaction transaction(connStr);
    // Logged in the same transaction as the deletion, so neither is kept without the other.
    AddLog(connStr, actor, QStringLiteral("删除员工资料，姓名：") + name);
    db::Query q(connStr);
    q.setSql(sql("delete from 员工资料表 where ID=:id"));
    q.bind(kId, id);
    q.exec();
    transaction.commit();
    return {};
}

QString resetRefusal(const QString& connStr, const QString& actor, const QString& actorRights, qint64 target) {
    const QVariant actorId =
        db::Query::scalar(connStr, sql("select ID from 员工资料表 where 姓名=:name order by ID"), {{kName, actor}})
            .value();
    // This test has to come first: the reserved operator may reset anyone, itself included,
    // without right 92. An actor name not found in the table gives no valid ID and goes on to the
    // ordinary rules.
    if (actorId.isValid() && isReservedOperator(actorId.toLongLong())) return {};
    // Comes before the rights check, so operator 5 is refused for target 1 even with right 92,
    // while for target 7 that right is enough.
    if (isReservedOperator(target)) return QStringLiteral("抱歉，系统保留用户的密码只有它自己才能重置！");
    if (!hasRight(actorRights, 92)) return QStringLiteral("您没有92号权限!");
    return {};
}

void resetPassword(const QString& connStr, const QString& actor, qint64 target, const QString& empNo) {
    db::Transaction transaction(connStr);
    db::Query q(connStr);
    q.setSql(sql("update 员工资料表 set 密码=:digest where ID=:id"));
    // The table holds a digest, so the default password is put through the same function as a
    // typed one.
    q.bind(QStringLiteral("digest"), passwordDigest(defaultPasswordSetting()));
    q.bind(kId, target);
    q.exec();
    AddLog(connStr, actor, QStringLiteral("重置员工密码，工号：") + empNo);
    transaction.commit();
}

QString changeOwnPassword(const QString& connStr, const QString& name, const QString& oldPassword,
                          const QString& newPassword, const QString& repeated, const QByteArray& machine) {
    // Kept for two uses: to check the old password now and, after the update, to recognise a
    // remembered login made under it.
    const QString digestInForce =
        db::Query::scalar(connStr, sql("select 密码 from 员工资料表 where 姓名=:name"), {{kName, name}}).asString();
    if (passwordDigest(oldPassword) != digestInForce) return QStringLiteral("原密码不对！，请重新输入。");
    if (newPassword != repeated) return QStringLiteral("两个新密码不一样！，请重新输入。");
    if (newPassword.isEmpty()) return QStringLiteral("新密码不能为空白，请重新输入。");
    const QString newDigest = passwordDigest(newPassword);
    db::Transaction transaction(connStr);
    db::Query q(connStr);
    q.setSql(sql("update 员工资料表 set 密码=:digest where 姓名=:name"));
    q.bind(QStringLiteral("digest"), newDigest);
    q.bind(kName, name);
    q.exec();
    // Remembered here for this operator: it stays remembered, for the new
    // password; any other copy of the old value opens nothing any more.
    const auto remembered =
        decodeRemembered(readSetting(connStr, QStringLiteral("记住密码")).value_or(QString()));
    // Compared with the digest read before the update, since an entry saved under the old password
    // would not match the new one. An entry for another operator or machine is left as it is.
    if (remembered && rememberedLoginValid(*remembered, name, digestInForce, machine))
        writeSetting(connStr, QStringLiteral("记住密码"), encodeRemembered(name, newDigest, machine));
    AddLog(connStr, name, QStringLiteral("修改密码"));
    transaction.commit();
    return {};
}

std::vector<OperatorEntry> operatorsForRights(const QString& connStr) {
    db::Query q(connStr);
    q.setSql(sql("select ID,姓名,权限 from 员工资料表 order by ID"));
    q.open();
    std::vector<OperatorEntry> list;
    for (; !q.eof(); q.next())
        list.push_back({q.field(0).asInteger(), q.field(1).asString(), q.field(2).asString()});
    return list;
}

void saveRights(const QString& connStr, qint64 id, const QString& rights) {
    db::Query q(connStr);
    q.setSql(sql("update 员工资料表 set 权限=:rights where ID=:id"));
    // Replaces the whole string as given, so the caller must pass all positions and not just the
    // changed ones.
    q.bind(QStringLiteral("rights"), rights);
    q.bind(kId, id);
    q.exec();
}

}  // namespace shell
