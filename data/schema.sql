-- The database every program of the suite opens (data/data.mdb), as a new
-- installation receives it. The tables were designed for an engine that
-- compared text without regard to case, refused text longer than a column's
-- width, refused values a column cannot hold and read yes/no columns back as
-- -1 or 0. The declarations below keep those rules so that the statements of
-- the programs behave here as they were written to:
--   * every table is STRICT: a value of the wrong kind is refused;
--   * text columns compare with NOCASE and carry their width as a CHECK;
--   * amounts and quantities are REAL;
--   * dates are text, "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", nothing else;
--     after an insert or an update, the two date triggers that follow such a
--     table refuse a date that does not exist (2024-02-30, 2024-13-01) and
--     keep a midnight as the bare date, so one instant has one text;
--   * yes/no columns hold 0 or -1: after an insert or an update, the two
--     triggers that follow such a table turn NULL into 0 and any other
--     non-zero value into -1, which is what statements testing "有效=-1"
--     expect and what they read back after writing 1.
-- Keys are counters; business identity (codes, names, document numbers) is an
-- ordinary column without a uniqueness rule, and rows refer to one another by
-- copying that value: there are no foreign keys.

-- Master data ---------------------------------------------------------------

-- Products.
CREATE TABLE "商品表" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "商品编号" TEXT COLLATE NOCASE CHECK (length("商品编号") <= 255),
  "商品类别" TEXT COLLATE NOCASE CHECK (length("商品类别") <= 255),
  "品名" TEXT COLLATE NOCASE CHECK (length("品名") <= 255),
  "助记码" TEXT COLLATE NOCASE CHECK (length("助记码") <= 255),
  "规格" TEXT COLLATE NOCASE CHECK (length("规格") <= 255),
  "单位" TEXT COLLATE NOCASE CHECK (length("单位") <= 255),
  "品牌" TEXT COLLATE NOCASE CHECK (length("品牌") <= 255),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 255),
  "进价" REAL,
  "单价" REAL,
  "批发价" REAL,
  "会员价" REAL,
  "特价" INTEGER DEFAULT 0,
  "特价到期时间" TEXT CHECK ("特价到期时间" IS NULL OR "特价到期时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "特价到期时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "默认折扣" REAL,
  "提成率" REAL,
  "库存上限" REAL,
  "库存下限" REAL,
  "创建时间" TEXT CHECK ("创建时间" IS NULL OR "创建时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "创建时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "简介" TEXT COLLATE NOCASE,
  "辅助单位" TEXT COLLATE NOCASE CHECK (length("辅助单位") <= 10),
  "单位系数" REAL,
  "售后提醒" INTEGER,
  "供应商编号" TEXT COLLATE NOCASE CHECK (length("供应商编号") <= 255),
  "供应商名称" TEXT COLLATE NOCASE CHECK (length("供应商名称") <= 50),
  "统计" INTEGER DEFAULT 0,
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "商品表_bit_ins" AFTER INSERT ON "商品表"
WHEN NEW."特价" IS NULL OR NEW."特价" NOT IN (0,-1) OR NEW."统计" IS NULL OR NEW."统计" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "商品表" SET
    "特价" = CASE WHEN "特价" IS NULL OR "特价" = 0 THEN 0 ELSE -1 END,
    "统计" = CASE WHEN "统计" IS NULL OR "统计" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "商品表_bit_upd" AFTER UPDATE OF "特价","统计","上传" ON "商品表"
WHEN NEW."特价" IS NULL OR NEW."特价" NOT IN (0,-1) OR NEW."统计" IS NULL OR NEW."统计" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "商品表" SET
    "特价" = CASE WHEN "特价" IS NULL OR "特价" = 0 THEN 0 ELSE -1 END,
    "统计" = CASE WHEN "统计" IS NULL OR "统计" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "商品表_date_ins" AFTER INSERT ON "商品表"
WHEN NEW."特价到期时间" GLOB '* 00:00:00' OR NOT (NEW."特价到期时间" >= '0001' AND (NEW."特价到期时间" IS date(NEW."特价到期时间", '+0 days') OR NEW."特价到期时间" IS datetime(NEW."特价到期时间", '+0 days'))) OR NEW."创建时间" GLOB '* 00:00:00' OR NOT (NEW."创建时间" >= '0001' AND (NEW."创建时间" IS date(NEW."创建时间", '+0 days') OR NEW."创建时间" IS datetime(NEW."创建时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."特价到期时间" >= '0001' AND (NEW."特价到期时间" IS date(NEW."特价到期时间", '+0 days') OR NEW."特价到期时间" IS datetime(NEW."特价到期时间", '+0 days'))) OR NOT (NEW."创建时间" >= '0001' AND (NEW."创建时间" IS date(NEW."创建时间", '+0 days') OR NEW."创建时间" IS datetime(NEW."创建时间", '+0 days')));
  UPDATE "商品表" SET
    "特价到期时间" = CASE WHEN "特价到期时间" GLOB '* 00:00:00' THEN substr("特价到期时间", 1, 10) ELSE "特价到期时间" END,
    "创建时间" = CASE WHEN "创建时间" GLOB '* 00:00:00' THEN substr("创建时间", 1, 10) ELSE "创建时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "商品表_date_upd" AFTER UPDATE OF "特价到期时间","创建时间" ON "商品表"
WHEN NEW."特价到期时间" GLOB '* 00:00:00' OR NOT (NEW."特价到期时间" >= '0001' AND (NEW."特价到期时间" IS date(NEW."特价到期时间", '+0 days') OR NEW."特价到期时间" IS datetime(NEW."特价到期时间", '+0 days'))) OR NEW."创建时间" GLOB '* 00:00:00' OR NOT (NEW."创建时间" >= '0001' AND (NEW."创建时间" IS date(NEW."创建时间", '+0 days') OR NEW."创建时间" IS datetime(NEW."创建时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."特价到期时间" >= '0001' AND (NEW."特价到期时间" IS date(NEW."特价到期时间", '+0 days') OR NEW."特价到期时间" IS datetime(NEW."特价到期时间", '+0 days'))) OR NOT (NEW."创建时间" >= '0001' AND (NEW."创建时间" IS date(NEW."创建时间", '+0 days') OR NEW."创建时间" IS datetime(NEW."创建时间", '+0 days')));
  UPDATE "商品表" SET
    "特价到期时间" = CASE WHEN "特价到期时间" GLOB '* 00:00:00' THEN substr("特价到期时间", 1, 10) ELSE "特价到期时间" END,
    "创建时间" = CASE WHEN "创建时间" GLOB '* 00:00:00' THEN substr("创建时间", 1, 10) ELSE "创建时间" END
  WHERE rowid = NEW.rowid;
END;

-- One row per SKU and opening warehouse: the opening stock of the SKU.
CREATE TABLE "颜色尺码表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "商品编号" TEXT COLLATE NOCASE CHECK (length("商品编号") <= 50),
  "颜色" TEXT COLLATE NOCASE CHECK (length("颜色") <= 50),
  "尺码" TEXT COLLATE NOCASE CHECK (length("尺码") <= 50),
  "条码" TEXT COLLATE NOCASE CHECK (length("条码") <= 50),
  "批次" TEXT COLLATE NOCASE CHECK (length("批次") <= 50),
  "期初仓库" TEXT COLLATE NOCASE CHECK (length("期初仓库") <= 50),
  "期初数量" REAL,
  "期初进价" REAL
) STRICT;

-- Style templates: named sets of SKU rows copied into a product.
CREATE TABLE "款式表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "款式" TEXT COLLATE NOCASE CHECK (length("款式") <= 50),
  "颜色" TEXT COLLATE NOCASE CHECK (length("颜色") <= 50),
  "尺码" TEXT COLLATE NOCASE CHECK (length("尺码") <= 50),
  "条码" TEXT COLLATE NOCASE CHECK (length("条码") <= 50),
  "批次" TEXT COLLATE NOCASE CHECK (length("批次") <= 50)
) STRICT;

-- Two-level category tree; a top-level category is its own parent.
CREATE TABLE "类别表" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "类别名" TEXT COLLATE NOCASE CHECK (length("类别名") <= 50),
  "类别码" TEXT COLLATE NOCASE CHECK (length("类别码") <= 5),
  "级别" INTEGER,
  "母类别名" TEXT COLLATE NOCASE CHECK (length("母类别名") <= 255),
  "时间" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')) CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')
) STRICT;
CREATE TRIGGER "类别表_date_ins" AFTER INSERT ON "类别表"
WHEN NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "类别表" SET
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "类别表_date_upd" AFTER UPDATE OF "时间" ON "类别表"
WHEN NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "类别表" SET
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "品名表" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "类别名" TEXT COLLATE NOCASE CHECK (length("类别名") <= 50),
  "品名" TEXT COLLATE NOCASE CHECK (length("品名") <= 50),
  "顺序" TEXT COLLATE NOCASE CHECK (length("顺序") <= 10),
  "时间" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')) CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')
) STRICT;
CREATE TRIGGER "品名表_date_ins" AFTER INSERT ON "品名表"
WHEN NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "品名表" SET
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "品名表_date_upd" AFTER UPDATE OF "时间" ON "品名表"
WHEN NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "品名表" SET
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "仓库表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 50),
  "仓库编码" TEXT COLLATE NOCASE CHECK (length("仓库编码") <= 10)
) STRICT;

-- Customers and suppliers (客户类型 "供应商"). Balances and points are derived,
-- never stored.
CREATE TABLE "客户表" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "客户编号" TEXT COLLATE NOCASE CHECK (length("客户编号") <= 255),
  "客户名称" TEXT COLLATE NOCASE CHECK (length("客户名称") <= 255),
  "客户类型" TEXT COLLATE NOCASE CHECK (length("客户类型") <= 255),
  "客户区域" TEXT COLLATE NOCASE CHECK (length("客户区域") <= 255),
  "客户地址" TEXT COLLATE NOCASE CHECK (length("客户地址") <= 255),
  "联系人" TEXT COLLATE NOCASE CHECK (length("联系人") <= 255),
  "联系方式" TEXT COLLATE NOCASE CHECK (length("联系方式") <= 255),
  "客户邮箱" TEXT COLLATE NOCASE CHECK (length("客户邮箱") <= 255),
  "客户传真" TEXT COLLATE NOCASE CHECK (length("客户传真") <= 255),
  "客户备注" TEXT COLLATE NOCASE CHECK (length("客户备注") <= 255),
  "其它资料" TEXT COLLATE NOCASE CHECK (length("其它资料") <= 255),
  "兴趣爱好" TEXT COLLATE NOCASE CHECK (length("兴趣爱好") <= 50),
  "消费品牌" TEXT COLLATE NOCASE CHECK (length("消费品牌") <= 50),
  "QQ号码" TEXT COLLATE NOCASE CHECK (length("QQ号码") <= 50),
  "MSN号码" TEXT COLLATE NOCASE CHECK (length("MSN号码") <= 50),
  "客户简介" TEXT COLLATE NOCASE,
  "客户生日" TEXT CHECK ("客户生日" IS NULL OR "客户生日" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "客户生日" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "会员折扣" REAL,
  "价格类型" TEXT COLLATE NOCASE CHECK (length("价格类型") <= 255),
  "助记码" TEXT COLLATE NOCASE CHECK (length("助记码") <= 255),
  "期初余额" REAL,
  "期初积分" REAL,
  "业务员" TEXT COLLATE NOCASE CHECK (length("业务员") <= 20),
  "录入员" TEXT COLLATE NOCASE CHECK (length("录入员") <= 20),
  "客户密码" TEXT COLLATE NOCASE CHECK (length("客户密码") <= 50),
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "客户表_bit_ins" AFTER INSERT ON "客户表"
WHEN NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "客户表" SET
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "客户表_bit_upd" AFTER UPDATE OF "上传" ON "客户表"
WHEN NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "客户表" SET
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "客户表_date_ins" AFTER INSERT ON "客户表"
WHEN NEW."客户生日" GLOB '* 00:00:00' OR NOT (NEW."客户生日" >= '0001' AND (NEW."客户生日" IS date(NEW."客户生日", '+0 days') OR NEW."客户生日" IS datetime(NEW."客户生日", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."客户生日" >= '0001' AND (NEW."客户生日" IS date(NEW."客户生日", '+0 days') OR NEW."客户生日" IS datetime(NEW."客户生日", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "客户表" SET
    "客户生日" = CASE WHEN "客户生日" GLOB '* 00:00:00' THEN substr("客户生日", 1, 10) ELSE "客户生日" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "客户表_date_upd" AFTER UPDATE OF "客户生日","时间" ON "客户表"
WHEN NEW."客户生日" GLOB '* 00:00:00' OR NOT (NEW."客户生日" >= '0001' AND (NEW."客户生日" IS date(NEW."客户生日", '+0 days') OR NEW."客户生日" IS datetime(NEW."客户生日", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."客户生日" >= '0001' AND (NEW."客户生日" IS date(NEW."客户生日", '+0 days') OR NEW."客户生日" IS datetime(NEW."客户生日", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "客户表" SET
    "客户生日" = CASE WHEN "客户生日" GLOB '* 00:00:00' THEN substr("客户生日", 1, 10) ELSE "客户生日" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Operators and staff; the row with the lowest ID is the administrator.
CREATE TABLE "员工资料表" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "姓名" TEXT COLLATE NOCASE CHECK (length("姓名") <= 255),
  "密码" TEXT COLLATE NOCASE CHECK (length("密码") <= 255),
  "权限" TEXT COLLATE NOCASE CHECK (length("权限") <= 255),
  "可登录" INTEGER DEFAULT 0,
  "工号" TEXT COLLATE NOCASE CHECK (length("工号") <= 255),
  "部门" TEXT COLLATE NOCASE CHECK (length("部门") <= 255),
  "提成率" REAL,
  "上线时间" TEXT CHECK ("上线时间" IS NULL OR "上线时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "上线时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "职位" TEXT COLLATE NOCASE CHECK (length("职位") <= 255),
  "性别" TEXT COLLATE NOCASE CHECK (length("性别") <= 255),
  "住址" TEXT COLLATE NOCASE CHECK (length("住址") <= 255),
  "联系方式" TEXT COLLATE NOCASE CHECK (length("联系方式") <= 255),
  "学历" TEXT COLLATE NOCASE CHECK (length("学历") <= 255),
  "证件号码" TEXT COLLATE NOCASE CHECK (length("证件号码") <= 255),
  "出生日期" TEXT CHECK ("出生日期" IS NULL OR "出生日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "出生日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 50),
  "职称" TEXT COLLATE NOCASE CHECK (length("职称") <= 50),
  "工资" REAL
) STRICT;
CREATE TRIGGER "员工资料表_bit_ins" AFTER INSERT ON "员工资料表"
WHEN NEW."可登录" IS NULL OR NEW."可登录" NOT IN (0,-1)
BEGIN
  UPDATE "员工资料表" SET
    "可登录" = CASE WHEN "可登录" IS NULL OR "可登录" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "员工资料表_bit_upd" AFTER UPDATE OF "可登录" ON "员工资料表"
WHEN NEW."可登录" IS NULL OR NEW."可登录" NOT IN (0,-1)
BEGIN
  UPDATE "员工资料表" SET
    "可登录" = CASE WHEN "可登录" IS NULL OR "可登录" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "员工资料表_date_ins" AFTER INSERT ON "员工资料表"
WHEN NEW."上线时间" GLOB '* 00:00:00' OR NOT (NEW."上线时间" >= '0001' AND (NEW."上线时间" IS date(NEW."上线时间", '+0 days') OR NEW."上线时间" IS datetime(NEW."上线时间", '+0 days'))) OR NEW."出生日期" GLOB '* 00:00:00' OR NOT (NEW."出生日期" >= '0001' AND (NEW."出生日期" IS date(NEW."出生日期", '+0 days') OR NEW."出生日期" IS datetime(NEW."出生日期", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."上线时间" >= '0001' AND (NEW."上线时间" IS date(NEW."上线时间", '+0 days') OR NEW."上线时间" IS datetime(NEW."上线时间", '+0 days'))) OR NOT (NEW."出生日期" >= '0001' AND (NEW."出生日期" IS date(NEW."出生日期", '+0 days') OR NEW."出生日期" IS datetime(NEW."出生日期", '+0 days')));
  UPDATE "员工资料表" SET
    "上线时间" = CASE WHEN "上线时间" GLOB '* 00:00:00' THEN substr("上线时间", 1, 10) ELSE "上线时间" END,
    "出生日期" = CASE WHEN "出生日期" GLOB '* 00:00:00' THEN substr("出生日期", 1, 10) ELSE "出生日期" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "员工资料表_date_upd" AFTER UPDATE OF "上线时间","出生日期" ON "员工资料表"
WHEN NEW."上线时间" GLOB '* 00:00:00' OR NOT (NEW."上线时间" >= '0001' AND (NEW."上线时间" IS date(NEW."上线时间", '+0 days') OR NEW."上线时间" IS datetime(NEW."上线时间", '+0 days'))) OR NEW."出生日期" GLOB '* 00:00:00' OR NOT (NEW."出生日期" >= '0001' AND (NEW."出生日期" IS date(NEW."出生日期", '+0 days') OR NEW."出生日期" IS datetime(NEW."出生日期", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."上线时间" >= '0001' AND (NEW."上线时间" IS date(NEW."上线时间", '+0 days') OR NEW."上线时间" IS datetime(NEW."上线时间", '+0 days'))) OR NOT (NEW."出生日期" >= '0001' AND (NEW."出生日期" IS date(NEW."出生日期", '+0 days') OR NEW."出生日期" IS datetime(NEW."出生日期", '+0 days')));
  UPDATE "员工资料表" SET
    "上线时间" = CASE WHEN "上线时间" GLOB '* 00:00:00' THEN substr("上线时间", 1, 10) ELSE "上线时间" END,
    "出生日期" = CASE WHEN "出生日期" GLOB '* 00:00:00' THEN substr("出生日期", 1, 10) ELSE "出生日期" END
  WHERE rowid = NEW.rowid;
END;

-- Cash and bank accounts; balances are derived from the documents.
-- No statement addresses a row by key, so the table has none of its own.
CREATE TABLE "现金银行表" (
  "帐号名称" TEXT COLLATE NOCASE CHECK (length("帐号名称") <= 255),
  "期初金额" REAL,
  "币种名称" TEXT COLLATE NOCASE CHECK (length("币种名称") <= 50) DEFAULT '人民币',
  "汇率" REAL DEFAULT 1,
  "更新时间" TEXT CHECK ("更新时间" IS NULL OR "更新时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "更新时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')
) STRICT;
CREATE TRIGGER "现金银行表_date_ins" AFTER INSERT ON "现金银行表"
WHEN NEW."更新时间" GLOB '* 00:00:00' OR NOT (NEW."更新时间" >= '0001' AND (NEW."更新时间" IS date(NEW."更新时间", '+0 days') OR NEW."更新时间" IS datetime(NEW."更新时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."更新时间" >= '0001' AND (NEW."更新时间" IS date(NEW."更新时间", '+0 days') OR NEW."更新时间" IS datetime(NEW."更新时间", '+0 days')));
  UPDATE "现金银行表" SET
    "更新时间" = CASE WHEN "更新时间" GLOB '* 00:00:00' THEN substr("更新时间", 1, 10) ELSE "更新时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "现金银行表_date_upd" AFTER UPDATE OF "更新时间" ON "现金银行表"
WHEN NEW."更新时间" GLOB '* 00:00:00' OR NOT (NEW."更新时间" >= '0001' AND (NEW."更新时间" IS date(NEW."更新时间", '+0 days') OR NEW."更新时间" IS datetime(NEW."更新时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."更新时间" >= '0001' AND (NEW."更新时间" IS date(NEW."更新时间", '+0 days') OR NEW."更新时间" IS datetime(NEW."更新时间", '+0 days')));
  UPDATE "现金银行表" SET
    "更新时间" = CASE WHEN "更新时间" GLOB '* 00:00:00' THEN substr("更新时间", 1, 10) ELSE "更新时间" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "固定资产表" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "资产编号" TEXT COLLATE NOCASE CHECK (length("资产编号") <= 255),
  "资产名称" TEXT COLLATE NOCASE CHECK (length("资产名称") <= 255),
  "资产规格" TEXT COLLATE NOCASE CHECK (length("资产规格") <= 255),
  "资产单位" TEXT COLLATE NOCASE CHECK (length("资产单位") <= 255),
  "资产数量" REAL,
  "资产原价" REAL,
  "资产现价" REAL,
  "购置日期" TEXT CHECK ("购置日期" IS NULL OR "购置日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "购置日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "保修信息" TEXT COLLATE NOCASE CHECK (length("保修信息") <= 255),
  "厂家名称" TEXT COLLATE NOCASE CHECK (length("厂家名称") <= 255),
  "厂家电话" TEXT COLLATE NOCASE CHECK (length("厂家电话") <= 255),
  "资产备注" TEXT COLLATE NOCASE CHECK (length("资产备注") <= 255),
  "已报废" INTEGER DEFAULT 0,
  "报废日期" TEXT CHECK ("报废日期" IS NULL OR "报废日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "报废日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "维修记录" TEXT COLLATE NOCASE
) STRICT;
CREATE TRIGGER "固定资产表_bit_ins" AFTER INSERT ON "固定资产表"
WHEN NEW."已报废" IS NULL OR NEW."已报废" NOT IN (0,-1)
BEGIN
  UPDATE "固定资产表" SET
    "已报废" = CASE WHEN "已报废" IS NULL OR "已报废" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "固定资产表_bit_upd" AFTER UPDATE OF "已报废" ON "固定资产表"
WHEN NEW."已报废" IS NULL OR NEW."已报废" NOT IN (0,-1)
BEGIN
  UPDATE "固定资产表" SET
    "已报废" = CASE WHEN "已报废" IS NULL OR "已报废" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "固定资产表_date_ins" AFTER INSERT ON "固定资产表"
WHEN NEW."购置日期" GLOB '* 00:00:00' OR NOT (NEW."购置日期" >= '0001' AND (NEW."购置日期" IS date(NEW."购置日期", '+0 days') OR NEW."购置日期" IS datetime(NEW."购置日期", '+0 days'))) OR NEW."报废日期" GLOB '* 00:00:00' OR NOT (NEW."报废日期" >= '0001' AND (NEW."报废日期" IS date(NEW."报废日期", '+0 days') OR NEW."报废日期" IS datetime(NEW."报废日期", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."购置日期" >= '0001' AND (NEW."购置日期" IS date(NEW."购置日期", '+0 days') OR NEW."购置日期" IS datetime(NEW."购置日期", '+0 days'))) OR NOT (NEW."报废日期" >= '0001' AND (NEW."报废日期" IS date(NEW."报废日期", '+0 days') OR NEW."报废日期" IS datetime(NEW."报废日期", '+0 days')));
  UPDATE "固定资产表" SET
    "购置日期" = CASE WHEN "购置日期" GLOB '* 00:00:00' THEN substr("购置日期", 1, 10) ELSE "购置日期" END,
    "报废日期" = CASE WHEN "报废日期" GLOB '* 00:00:00' THEN substr("报废日期", 1, 10) ELSE "报废日期" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "固定资产表_date_upd" AFTER UPDATE OF "购置日期","报废日期" ON "固定资产表"
WHEN NEW."购置日期" GLOB '* 00:00:00' OR NOT (NEW."购置日期" >= '0001' AND (NEW."购置日期" IS date(NEW."购置日期", '+0 days') OR NEW."购置日期" IS datetime(NEW."购置日期", '+0 days'))) OR NEW."报废日期" GLOB '* 00:00:00' OR NOT (NEW."报废日期" >= '0001' AND (NEW."报废日期" IS date(NEW."报废日期", '+0 days') OR NEW."报废日期" IS datetime(NEW."报废日期", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."购置日期" >= '0001' AND (NEW."购置日期" IS date(NEW."购置日期", '+0 days') OR NEW."购置日期" IS datetime(NEW."购置日期", '+0 days'))) OR NOT (NEW."报废日期" >= '0001' AND (NEW."报废日期" IS date(NEW."报废日期", '+0 days') OR NEW."报废日期" IS datetime(NEW."报废日期", '+0 days')));
  UPDATE "固定资产表" SET
    "购置日期" = CASE WHEN "购置日期" GLOB '* 00:00:00' THEN substr("购置日期", 1, 10) ELSE "购置日期" END,
    "报废日期" = CASE WHEN "报废日期" GLOB '* 00:00:00' THEN substr("报废日期", 1, 10) ELSE "报废日期" END
  WHERE rowid = NEW.rowid;
END;

-- Settings ------------------------------------------------------------------

-- Shared settings, one row per key. Several screens read a group of keys with
-- one query and take the rows in table order, so the seed rows below are
-- inserted in the order those screens expect. The value is unbounded: the
-- saved text message of the SMS gateway may be up to 999 characters long.
CREATE TABLE "缺省值设定表" (
  "类别" TEXT COLLATE NOCASE CHECK (length("类别") <= 255),
  "默认值" TEXT COLLATE NOCASE
) STRICT;

-- User-editable dropdown lists, one row per value, read in table order.
CREATE TABLE "属性设置表" (
  "类别" TEXT COLLATE NOCASE CHECK (length("类别") <= 255),
  "下拉值" TEXT COLLATE NOCASE CHECK (length("下拉值") <= 255)
) STRICT;

-- Documents: one header row and its line rows share 单号 ------------------

-- Sales. A reserved number that has not been saved yet has 运费 NULL.
CREATE TABLE "销售记录表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 255),
  "日期" TEXT CHECK ("日期" IS NULL OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 255),
  "客户编号" TEXT COLLATE NOCASE CHECK (length("客户编号") <= 255),
  "客户名称" TEXT COLLATE NOCASE CHECK (length("客户名称") <= 255),
  "客户地址" TEXT COLLATE NOCASE CHECK (length("客户地址") <= 255),
  "联系方式" TEXT COLLATE NOCASE CHECK (length("联系方式") <= 255),
  "客户联系人" TEXT COLLATE NOCASE CHECK (length("客户联系人") <= 50),
  "业务员" TEXT COLLATE NOCASE CHECK (length("业务员") <= 255),
  "部门" TEXT COLLATE NOCASE CHECK (length("部门") <= 255),
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 50),
  "收款账户" TEXT COLLATE NOCASE CHECK (length("收款账户") <= 255),
  "价格类型" TEXT COLLATE NOCASE CHECK (length("价格类型") <= 255),
  "附加说明" TEXT COLLATE NOCASE CHECK (length("附加说明") <= 255),
  "摘要" TEXT COLLATE NOCASE CHECK (length("摘要") <= 255),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 50),
  "发运方式" TEXT COLLATE NOCASE CHECK (length("发运方式") <= 50),
  "快递名称" TEXT COLLATE NOCASE CHECK (length("快递名称") <= 50),
  "快递单号" TEXT COLLATE NOCASE CHECK (length("快递单号") <= 50),
  "运费" REAL,
  "折扣" REAL DEFAULT 1,
  "优惠金额" REAL,
  "客户支付" REAL,
  "已付金额" REAL,
  "已清款" INTEGER DEFAULT 0,
  "付款单号" TEXT COLLATE NOCASE CHECK (length("付款单号") <= 50),
  "付款日期" TEXT CHECK ("付款日期" IS NULL OR "付款日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "付款日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "利润" REAL,
  "提成率" REAL,
  "修改人" TEXT COLLATE NOCASE CHECK (length("修改人") <= 50),
  "修改时间" TEXT CHECK ("修改时间" IS NULL OR "修改时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "修改时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "已对账" INTEGER DEFAULT 0,
  "已结算" INTEGER DEFAULT 0,
  "已离开" INTEGER DEFAULT 0,
  "有效" INTEGER DEFAULT 0,
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "销售记录表_bit_ins" AFTER INSERT ON "销售记录表"
WHEN NEW."已清款" IS NULL OR NEW."已清款" NOT IN (0,-1) OR NEW."已对账" IS NULL OR NEW."已对账" NOT IN (0,-1) OR NEW."已结算" IS NULL OR NEW."已结算" NOT IN (0,-1) OR NEW."已离开" IS NULL OR NEW."已离开" NOT IN (0,-1) OR NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "销售记录表" SET
    "已清款" = CASE WHEN "已清款" IS NULL OR "已清款" = 0 THEN 0 ELSE -1 END,
    "已对账" = CASE WHEN "已对账" IS NULL OR "已对账" = 0 THEN 0 ELSE -1 END,
    "已结算" = CASE WHEN "已结算" IS NULL OR "已结算" = 0 THEN 0 ELSE -1 END,
    "已离开" = CASE WHEN "已离开" IS NULL OR "已离开" = 0 THEN 0 ELSE -1 END,
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "销售记录表_bit_upd" AFTER UPDATE OF "已清款","已对账","已结算","已离开","有效","上传" ON "销售记录表"
WHEN NEW."已清款" IS NULL OR NEW."已清款" NOT IN (0,-1) OR NEW."已对账" IS NULL OR NEW."已对账" NOT IN (0,-1) OR NEW."已结算" IS NULL OR NEW."已结算" NOT IN (0,-1) OR NEW."已离开" IS NULL OR NEW."已离开" NOT IN (0,-1) OR NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "销售记录表" SET
    "已清款" = CASE WHEN "已清款" IS NULL OR "已清款" = 0 THEN 0 ELSE -1 END,
    "已对账" = CASE WHEN "已对账" IS NULL OR "已对账" = 0 THEN 0 ELSE -1 END,
    "已结算" = CASE WHEN "已结算" IS NULL OR "已结算" = 0 THEN 0 ELSE -1 END,
    "已离开" = CASE WHEN "已离开" IS NULL OR "已离开" = 0 THEN 0 ELSE -1 END,
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "销售记录表_date_ins" AFTER INSERT ON "销售记录表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days'))) OR NEW."付款日期" GLOB '* 00:00:00' OR NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NEW."修改时间" GLOB '* 00:00:00' OR NOT (NEW."修改时间" >= '0001' AND (NEW."修改时间" IS date(NEW."修改时间", '+0 days') OR NEW."修改时间" IS datetime(NEW."修改时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days'))) OR NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NOT (NEW."修改时间" >= '0001' AND (NEW."修改时间" IS date(NEW."修改时间", '+0 days') OR NEW."修改时间" IS datetime(NEW."修改时间", '+0 days')));
  UPDATE "销售记录表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END,
    "付款日期" = CASE WHEN "付款日期" GLOB '* 00:00:00' THEN substr("付款日期", 1, 10) ELSE "付款日期" END,
    "修改时间" = CASE WHEN "修改时间" GLOB '* 00:00:00' THEN substr("修改时间", 1, 10) ELSE "修改时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "销售记录表_date_upd" AFTER UPDATE OF "日期","时间","付款日期","修改时间" ON "销售记录表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days'))) OR NEW."付款日期" GLOB '* 00:00:00' OR NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NEW."修改时间" GLOB '* 00:00:00' OR NOT (NEW."修改时间" >= '0001' AND (NEW."修改时间" IS date(NEW."修改时间", '+0 days') OR NEW."修改时间" IS datetime(NEW."修改时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days'))) OR NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NOT (NEW."修改时间" >= '0001' AND (NEW."修改时间" IS date(NEW."修改时间", '+0 days') OR NEW."修改时间" IS datetime(NEW."修改时间", '+0 days')));
  UPDATE "销售记录表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END,
    "付款日期" = CASE WHEN "付款日期" GLOB '* 00:00:00' THEN substr("付款日期", 1, 10) ELSE "付款日期" END,
    "修改时间" = CASE WHEN "修改时间" GLOB '* 00:00:00' THEN substr("修改时间", 1, 10) ELSE "修改时间" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "销售记录明细表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 255),
  "商品编号" TEXT COLLATE NOCASE CHECK (length("商品编号") <= 255),
  "商品类别" TEXT COLLATE NOCASE CHECK (length("商品类别") <= 255),
  "助记码" TEXT COLLATE NOCASE CHECK (length("助记码") <= 255),
  "品牌" TEXT COLLATE NOCASE CHECK (length("品牌") <= 255),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 255),
  "品名" TEXT COLLATE NOCASE CHECK (length("品名") <= 255),
  "规格" TEXT COLLATE NOCASE CHECK (length("规格") <= 255),
  "单位" TEXT COLLATE NOCASE CHECK (length("单位") <= 50),
  "颜色" TEXT COLLATE NOCASE CHECK (length("颜色") <= 50),
  "尺码" TEXT COLLATE NOCASE CHECK (length("尺码") <= 50),
  "批次" TEXT COLLATE NOCASE CHECK (length("批次") <= 50),
  "条码" TEXT COLLATE NOCASE CHECK (length("条码") <= 255),
  "辅助单位" TEXT COLLATE NOCASE CHECK (length("辅助单位") <= 10),
  "单位系数" REAL,
  "数量" REAL,
  "单价" REAL,
  "实价" REAL,
  "进价" REAL,
  "批发价" REAL,
  "会员价" REAL,
  "折扣" REAL,
  "特价" INTEGER DEFAULT 0,
  "发货仓库" TEXT COLLATE NOCASE CHECK (length("发货仓库") <= 255),
  "客户编号" TEXT COLLATE NOCASE CHECK (length("客户编号") <= 255),
  "客户名" TEXT COLLATE NOCASE CHECK (length("客户名") <= 255),
  "销售员" TEXT COLLATE NOCASE CHECK (length("销售员") <= 20),
  "录入员" TEXT COLLATE NOCASE CHECK (length("录入员") <= 50),
  "短日期" TEXT CHECK ("短日期" IS NULL OR "短日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "短日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "付款方式" TEXT COLLATE NOCASE CHECK (length("付款方式") <= 50),
  "付款说明" TEXT COLLATE NOCASE CHECK (length("付款说明") <= 50),
  "商品备注" TEXT COLLATE NOCASE CHECK (length("商品备注") <= 255),
  "备注行二" TEXT COLLATE NOCASE CHECK (length("备注行二") <= 50),
  "返点" REAL,
  "进货单号" TEXT COLLATE NOCASE CHECK (length("进货单号") <= 255),
  "提成率" REAL,
  "商品ID" INTEGER,
  "利润" REAL,
  "产地" TEXT COLLATE NOCASE CHECK (length("产地") <= 50),
  "售后提醒" INTEGER,
  "统计" INTEGER DEFAULT 0,
  "有效" INTEGER DEFAULT 0,
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "销售记录明细表_bit_ins" AFTER INSERT ON "销售记录明细表"
WHEN NEW."特价" IS NULL OR NEW."特价" NOT IN (0,-1) OR NEW."统计" IS NULL OR NEW."统计" NOT IN (0,-1) OR NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "销售记录明细表" SET
    "特价" = CASE WHEN "特价" IS NULL OR "特价" = 0 THEN 0 ELSE -1 END,
    "统计" = CASE WHEN "统计" IS NULL OR "统计" = 0 THEN 0 ELSE -1 END,
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "销售记录明细表_bit_upd" AFTER UPDATE OF "特价","统计","有效","上传" ON "销售记录明细表"
WHEN NEW."特价" IS NULL OR NEW."特价" NOT IN (0,-1) OR NEW."统计" IS NULL OR NEW."统计" NOT IN (0,-1) OR NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "销售记录明细表" SET
    "特价" = CASE WHEN "特价" IS NULL OR "特价" = 0 THEN 0 ELSE -1 END,
    "统计" = CASE WHEN "统计" IS NULL OR "统计" = 0 THEN 0 ELSE -1 END,
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "销售记录明细表_date_ins" AFTER INSERT ON "销售记录明细表"
WHEN NEW."短日期" GLOB '* 00:00:00' OR NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "销售记录明细表" SET
    "短日期" = CASE WHEN "短日期" GLOB '* 00:00:00' THEN substr("短日期", 1, 10) ELSE "短日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "销售记录明细表_date_upd" AFTER UPDATE OF "短日期","时间" ON "销售记录明细表"
WHEN NEW."短日期" GLOB '* 00:00:00' OR NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "销售记录明细表" SET
    "短日期" = CASE WHEN "短日期" GLOB '* 00:00:00' THEN substr("短日期", 1, 10) ELSE "短日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Purchases. A reserved number that has not been saved yet has 运费 NULL.
CREATE TABLE "采购明细表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 255),
  "日期" TEXT CHECK ("日期" IS NULL OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 255),
  "商号" TEXT COLLATE NOCASE CHECK (length("商号") <= 255),
  "商名" TEXT COLLATE NOCASE CHECK (length("商名") <= 255),
  "供应商地址" TEXT COLLATE NOCASE CHECK (length("供应商地址") <= 50),
  "供应商联系方式" TEXT COLLATE NOCASE CHECK (length("供应商联系方式") <= 50),
  "供应商联系人" TEXT COLLATE NOCASE CHECK (length("供应商联系人") <= 255),
  "采购员" TEXT COLLATE NOCASE CHECK (length("采购员") <= 255),
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 255),
  "付款账户" TEXT COLLATE NOCASE CHECK (length("付款账户") <= 255),
  "摘要" TEXT COLLATE NOCASE CHECK (length("摘要") <= 255),
  "附加说明" TEXT COLLATE NOCASE CHECK (length("附加说明") <= 255),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 50),
  "运费" REAL,
  "原价总额" REAL,
  "优惠金额" REAL,
  "已付金额" REAL,
  "已清款" INTEGER DEFAULT 0,
  "扣除余额" REAL,
  "付款单号" TEXT COLLATE NOCASE CHECK (length("付款单号") <= 50),
  "有效" INTEGER DEFAULT 0,
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "采购明细表_bit_ins" AFTER INSERT ON "采购明细表"
WHEN NEW."已清款" IS NULL OR NEW."已清款" NOT IN (0,-1) OR NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "采购明细表" SET
    "已清款" = CASE WHEN "已清款" IS NULL OR "已清款" = 0 THEN 0 ELSE -1 END,
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "采购明细表_bit_upd" AFTER UPDATE OF "已清款","有效","上传" ON "采购明细表"
WHEN NEW."已清款" IS NULL OR NEW."已清款" NOT IN (0,-1) OR NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "采购明细表" SET
    "已清款" = CASE WHEN "已清款" IS NULL OR "已清款" = 0 THEN 0 ELSE -1 END,
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "采购明细表_date_ins" AFTER INSERT ON "采购明细表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "采购明细表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "采购明细表_date_upd" AFTER UPDATE OF "日期","时间" ON "采购明细表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "采购明细表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "采购明细记录表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 255),
  "商品编号" TEXT COLLATE NOCASE CHECK (length("商品编号") <= 255),
  "商品类别" TEXT COLLATE NOCASE CHECK (length("商品类别") <= 255),
  "助记码" TEXT COLLATE NOCASE CHECK (length("助记码") <= 255),
  "品牌" TEXT COLLATE NOCASE CHECK (length("品牌") <= 255),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 255),
  "品名" TEXT COLLATE NOCASE CHECK (length("品名") <= 255),
  "规格" TEXT COLLATE NOCASE CHECK (length("规格") <= 255),
  "单位" TEXT COLLATE NOCASE CHECK (length("单位") <= 50),
  "颜色" TEXT COLLATE NOCASE CHECK (length("颜色") <= 50),
  "尺码" TEXT COLLATE NOCASE CHECK (length("尺码") <= 50),
  "批次" TEXT COLLATE NOCASE CHECK (length("批次") <= 50),
  "条码" TEXT COLLATE NOCASE CHECK (length("条码") <= 255),
  "辅助单位" TEXT COLLATE NOCASE CHECK (length("辅助单位") <= 10),
  "单位系数" REAL,
  "数量" REAL,
  "进价" REAL,
  "实价" REAL,
  "单价" REAL,
  "批发价" REAL,
  "会员价" REAL,
  "折扣" REAL,
  "提成率" REAL,
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 255),
  "商号" TEXT COLLATE NOCASE CHECK (length("商号") <= 255),
  "商名" TEXT COLLATE NOCASE CHECK (length("商名") <= 50),
  "短日期" TEXT CHECK ("短日期" IS NULL OR "短日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "短日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "录入员" TEXT COLLATE NOCASE CHECK (length("录入员") <= 50),
  "经手人" TEXT COLLATE NOCASE CHECK (length("经手人") <= 50),
  "商品备注" TEXT COLLATE NOCASE CHECK (length("商品备注") <= 255),
  "备注行二" TEXT COLLATE NOCASE CHECK (length("备注行二") <= 50),
  "付款说明" TEXT COLLATE NOCASE CHECK (length("付款说明") <= 50),
  "付款方式" TEXT COLLATE NOCASE CHECK (length("付款方式") <= 50),
  "返点" REAL,
  "c1" TEXT COLLATE NOCASE CHECK (length("c1") <= 50),
  "c2" TEXT COLLATE NOCASE CHECK (length("c2") <= 50),
  "c3" TEXT COLLATE NOCASE CHECK (length("c3") <= 50),
  "有效" INTEGER DEFAULT 0,
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "采购明细记录表_bit_ins" AFTER INSERT ON "采购明细记录表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "采购明细记录表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "采购明细记录表_bit_upd" AFTER UPDATE OF "有效","上传" ON "采购明细记录表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "采购明细记录表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "采购明细记录表_date_ins" AFTER INSERT ON "采购明细记录表"
WHEN NEW."短日期" GLOB '* 00:00:00' OR NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "采购明细记录表" SET
    "短日期" = CASE WHEN "短日期" GLOB '* 00:00:00' THEN substr("短日期", 1, 10) ELSE "短日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "采购明细记录表_date_upd" AFTER UPDATE OF "短日期","时间" ON "采购明细记录表"
WHEN NEW."短日期" GLOB '* 00:00:00' OR NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "采购明细记录表" SET
    "短日期" = CASE WHEN "短日期" GLOB '* 00:00:00' THEN substr("短日期", 1, 10) ELSE "短日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Stocktakes. A reserved number that has not been saved yet has 盘盈总额 NULL.
CREATE TABLE "盘点记录表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 255),
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 255),
  "盘点日期" TEXT CHECK ("盘点日期" IS NULL OR "盘点日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "盘点日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "盘点人员" TEXT COLLATE NOCASE CHECK (length("盘点人员") <= 255),
  "盘点仓库" TEXT COLLATE NOCASE CHECK (length("盘点仓库") <= 255),
  "盘点方法" TEXT COLLATE NOCASE CHECK (length("盘点方法") <= 255),
  "盘点概况" TEXT COLLATE NOCASE CHECK (length("盘点概况") <= 255),
  "盘点类别" TEXT COLLATE NOCASE CHECK (length("盘点类别") <= 50),
  "盘点范围" TEXT COLLATE NOCASE CHECK (length("盘点范围") <= 255),
  "损失总量" REAL,
  "损失总额" REAL,
  "盘盈总量" REAL,
  "盘盈总额" REAL,
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "有效" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "盘点记录表_bit_ins" AFTER INSERT ON "盘点记录表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1)
BEGIN
  UPDATE "盘点记录表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "盘点记录表_bit_upd" AFTER UPDATE OF "有效" ON "盘点记录表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1)
BEGIN
  UPDATE "盘点记录表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "盘点记录表_date_ins" AFTER INSERT ON "盘点记录表"
WHEN NEW."盘点日期" GLOB '* 00:00:00' OR NOT (NEW."盘点日期" >= '0001' AND (NEW."盘点日期" IS date(NEW."盘点日期", '+0 days') OR NEW."盘点日期" IS datetime(NEW."盘点日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."盘点日期" >= '0001' AND (NEW."盘点日期" IS date(NEW."盘点日期", '+0 days') OR NEW."盘点日期" IS datetime(NEW."盘点日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "盘点记录表" SET
    "盘点日期" = CASE WHEN "盘点日期" GLOB '* 00:00:00' THEN substr("盘点日期", 1, 10) ELSE "盘点日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "盘点记录表_date_upd" AFTER UPDATE OF "盘点日期","时间" ON "盘点记录表"
WHEN NEW."盘点日期" GLOB '* 00:00:00' OR NOT (NEW."盘点日期" >= '0001' AND (NEW."盘点日期" IS date(NEW."盘点日期", '+0 days') OR NEW."盘点日期" IS datetime(NEW."盘点日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."盘点日期" >= '0001' AND (NEW."盘点日期" IS date(NEW."盘点日期", '+0 days') OR NEW."盘点日期" IS datetime(NEW."盘点日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "盘点记录表" SET
    "盘点日期" = CASE WHEN "盘点日期" GLOB '* 00:00:00' THEN substr("盘点日期", 1, 10) ELSE "盘点日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "盘点明细记录表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 255),
  "商品编号" TEXT COLLATE NOCASE CHECK (length("商品编号") <= 255),
  "商品类别" TEXT COLLATE NOCASE CHECK (length("商品类别") <= 255),
  "助记码" TEXT COLLATE NOCASE CHECK (length("助记码") <= 255),
  "品牌" TEXT COLLATE NOCASE CHECK (length("品牌") <= 255),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 255),
  "品名" TEXT COLLATE NOCASE CHECK (length("品名") <= 255),
  "规格" TEXT COLLATE NOCASE CHECK (length("规格") <= 255),
  "单位" TEXT COLLATE NOCASE CHECK (length("单位") <= 50),
  "颜色" TEXT COLLATE NOCASE CHECK (length("颜色") <= 50),
  "尺码" TEXT COLLATE NOCASE CHECK (length("尺码") <= 50),
  "批次" TEXT COLLATE NOCASE CHECK (length("批次") <= 50),
  "条码" TEXT COLLATE NOCASE CHECK (length("条码") <= 255),
  "辅助单位" TEXT COLLATE NOCASE CHECK (length("辅助单位") <= 10),
  "单位系数" REAL,
  "日期" TEXT CHECK ("日期" IS NULL OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 255),
  "帐面数" REAL,
  "盘点数" REAL,
  "数量差" REAL,
  "进价" REAL,
  "进价差" REAL,
  "单价" REAL,
  "盘点备注" TEXT COLLATE NOCASE CHECK (length("盘点备注") <= 255),
  "盘点类别" TEXT COLLATE NOCASE CHECK (length("盘点类别") <= 255),
  "商品ID" TEXT COLLATE NOCASE CHECK (length("商品ID") <= 255),
  "c1" TEXT COLLATE NOCASE CHECK (length("c1") <= 255),
  "c2" TEXT COLLATE NOCASE CHECK (length("c2") <= 255),
  "c3" TEXT COLLATE NOCASE CHECK (length("c3") <= 255),
  "c4" TEXT COLLATE NOCASE CHECK (length("c4") <= 255),
  "c5" TEXT COLLATE NOCASE CHECK (length("c5") <= 255),
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "有效" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "盘点明细记录表_bit_ins" AFTER INSERT ON "盘点明细记录表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1)
BEGIN
  UPDATE "盘点明细记录表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "盘点明细记录表_bit_upd" AFTER UPDATE OF "有效" ON "盘点明细记录表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1)
BEGIN
  UPDATE "盘点明细记录表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "盘点明细记录表_date_ins" AFTER INSERT ON "盘点明细记录表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "盘点明细记录表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "盘点明细记录表_date_upd" AFTER UPDATE OF "日期","时间" ON "盘点明细记录表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "盘点明细记录表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Transfers between warehouses. A reserved number that has not been saved yet
-- has 件数 NULL.
CREATE TABLE "调拨表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 50),
  "日期" TEXT CHECK ("日期" IS NULL OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "来源仓库" TEXT COLLATE NOCASE CHECK (length("来源仓库") <= 50),
  "目标仓库" TEXT COLLATE NOCASE CHECK (length("目标仓库") <= 50),
  "件数" REAL,
  "调拨原因" TEXT COLLATE NOCASE CHECK (length("调拨原因") <= 99),
  "经手人" TEXT COLLATE NOCASE CHECK (length("经手人") <= 50),
  "附加说明" TEXT COLLATE NOCASE CHECK (length("附加说明") <= 50),
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 20),
  "时间" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')) CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "有效" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "调拨表_bit_ins" AFTER INSERT ON "调拨表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1)
BEGIN
  UPDATE "调拨表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "调拨表_bit_upd" AFTER UPDATE OF "有效" ON "调拨表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1)
BEGIN
  UPDATE "调拨表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "调拨表_date_ins" AFTER INSERT ON "调拨表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "调拨表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "调拨表_date_upd" AFTER UPDATE OF "日期","时间" ON "调拨表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "调拨表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "调拨明细表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 50),
  "商品编号" TEXT COLLATE NOCASE CHECK (length("商品编号") <= 50),
  "商品类别" TEXT COLLATE NOCASE CHECK (length("商品类别") <= 50),
  "助记码" TEXT COLLATE NOCASE CHECK (length("助记码") <= 50),
  "品牌" TEXT COLLATE NOCASE CHECK (length("品牌") <= 255),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 255),
  "品名" TEXT COLLATE NOCASE CHECK (length("品名") <= 50),
  "规格" TEXT COLLATE NOCASE CHECK (length("规格") <= 50),
  "单位" TEXT COLLATE NOCASE CHECK (length("单位") <= 50),
  "颜色" TEXT COLLATE NOCASE CHECK (length("颜色") <= 50),
  "尺码" TEXT COLLATE NOCASE CHECK (length("尺码") <= 50),
  "批次" TEXT COLLATE NOCASE CHECK (length("批次") <= 50),
  "条码" TEXT COLLATE NOCASE CHECK (length("条码") <= 50),
  "辅助单位" TEXT COLLATE NOCASE CHECK (length("辅助单位") <= 10),
  "单位系数" REAL,
  "来源仓库" TEXT COLLATE NOCASE CHECK (length("来源仓库") <= 50),
  "目标仓库" TEXT COLLATE NOCASE CHECK (length("目标仓库") <= 50),
  "调拨数" REAL,
  "数量" REAL,
  "单价" REAL,
  "进价" REAL,
  "批发价" REAL,
  "会员价" REAL,
  "调拨类别" TEXT COLLATE NOCASE CHECK (length("调拨类别") <= 50),
  "商品ID" TEXT COLLATE NOCASE CHECK (length("商品ID") <= 50),
  "进货单号" TEXT COLLATE NOCASE CHECK (length("进货单号") <= 50),
  "供应商编号" TEXT COLLATE NOCASE CHECK (length("供应商编号") <= 50),
  "日期" TEXT CHECK ("日期" IS NULL OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "时间" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')) CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "有效" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "调拨明细表_bit_ins" AFTER INSERT ON "调拨明细表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1)
BEGIN
  UPDATE "调拨明细表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "调拨明细表_bit_upd" AFTER UPDATE OF "有效" ON "调拨明细表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1)
BEGIN
  UPDATE "调拨明细表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "调拨明细表_date_ins" AFTER INSERT ON "调拨明细表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "调拨明细表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "调拨明细表_date_upd" AFTER UPDATE OF "日期","时间" ON "调拨明细表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "调拨明细表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Assembly and breakdown. A reserved number that has not been saved yet has
-- 拆装数量 NULL. Its lines carry no 有效: they always count in stock.
CREATE TABLE "拆装记录表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 50),
  "拆装类别" TEXT COLLATE NOCASE CHECK (length("拆装类别") <= 50),
  "日期" TEXT CHECK ("日期" IS NULL OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 50),
  "拆装数量" REAL,
  "拆装说明" TEXT COLLATE NOCASE CHECK (length("拆装说明") <= 100),
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 20),
  "时间" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')) CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "拆装记录表_bit_ins" AFTER INSERT ON "拆装记录表"
WHEN NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "拆装记录表" SET
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "拆装记录表_bit_upd" AFTER UPDATE OF "上传" ON "拆装记录表"
WHEN NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "拆装记录表" SET
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "拆装记录表_date_ins" AFTER INSERT ON "拆装记录表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "拆装记录表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "拆装记录表_date_upd" AFTER UPDATE OF "日期","时间" ON "拆装记录表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "拆装记录表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "拆装记录明细表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 50),
  "商品编号" TEXT COLLATE NOCASE CHECK (length("商品编号") <= 50),
  "商品类别" TEXT COLLATE NOCASE CHECK (length("商品类别") <= 50),
  "助记码" TEXT COLLATE NOCASE CHECK (length("助记码") <= 50),
  "品牌" TEXT COLLATE NOCASE CHECK (length("品牌") <= 50),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 50),
  "品名" TEXT COLLATE NOCASE CHECK (length("品名") <= 50),
  "规格" TEXT COLLATE NOCASE CHECK (length("规格") <= 50),
  "单位" TEXT COLLATE NOCASE CHECK (length("单位") <= 20),
  "颜色" TEXT COLLATE NOCASE CHECK (length("颜色") <= 50),
  "尺码" TEXT COLLATE NOCASE CHECK (length("尺码") <= 50),
  "批次" TEXT COLLATE NOCASE CHECK (length("批次") <= 50),
  "条码" TEXT COLLATE NOCASE CHECK (length("条码") <= 50),
  "辅助单位" TEXT COLLATE NOCASE CHECK (length("辅助单位") <= 10),
  "单位系数" REAL,
  "拆装类别" TEXT COLLATE NOCASE CHECK (length("拆装类别") <= 50),
  "数量" REAL,
  "进价" REAL,
  "单价" REAL,
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 50),
  "成品编号" TEXT COLLATE NOCASE CHECK (length("成品编号") <= 50),
  "拆装目标" INTEGER DEFAULT 0,
  "库存数" REAL,
  "库存ID" INTEGER,
  "日期" TEXT CHECK ("日期" IS NULL OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "时间" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')) CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "拆装记录明细表_bit_ins" AFTER INSERT ON "拆装记录明细表"
WHEN NEW."拆装目标" IS NULL OR NEW."拆装目标" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "拆装记录明细表" SET
    "拆装目标" = CASE WHEN "拆装目标" IS NULL OR "拆装目标" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "拆装记录明细表_bit_upd" AFTER UPDATE OF "拆装目标","上传" ON "拆装记录明细表"
WHEN NEW."拆装目标" IS NULL OR NEW."拆装目标" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "拆装记录明细表" SET
    "拆装目标" = CASE WHEN "拆装目标" IS NULL OR "拆装目标" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "拆装记录明细表_date_ins" AFTER INSERT ON "拆装记录明细表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "拆装记录明细表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "拆装记录明细表_date_upd" AFTER UPDATE OF "日期","时间" ON "拆装记录明细表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "拆装记录明细表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Other income and expense. A reserved number that has not been saved yet has
-- 收入总额 NULL.
CREATE TABLE "临时收支表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 255),
  "日期" TEXT CHECK ("日期" IS NULL OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 50),
  "收支类别" TEXT COLLATE NOCASE CHECK (length("收支类别") <= 255),
  "收支单位" TEXT COLLATE NOCASE CHECK (length("收支单位") <= 255),
  "操作账户" TEXT COLLATE NOCASE CHECK (length("操作账户") <= 255),
  "附加说明" TEXT COLLATE NOCASE CHECK (length("附加说明") <= 255),
  "摘要" TEXT COLLATE NOCASE CHECK (length("摘要") <= 255),
  "收入总额" REAL,
  "支出总额" REAL,
  "使用人" TEXT COLLATE NOCASE CHECK (length("使用人") <= 255),
  "经手人" TEXT COLLATE NOCASE CHECK (length("经手人") <= 50),
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 100),
  "有效" INTEGER DEFAULT 0,
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "临时收支表_bit_ins" AFTER INSERT ON "临时收支表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "临时收支表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "临时收支表_bit_upd" AFTER UPDATE OF "有效","上传" ON "临时收支表"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "临时收支表" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "临时收支表_date_ins" AFTER INSERT ON "临时收支表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days')));
  UPDATE "临时收支表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "临时收支表_date_upd" AFTER UPDATE OF "日期" ON "临时收支表"
WHEN NEW."日期" GLOB '* 00:00:00' OR NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."日期" >= '0001' AND (NEW."日期" IS date(NEW."日期", '+0 days') OR NEW."日期" IS datetime(NEW."日期", '+0 days')));
  UPDATE "临时收支表" SET
    "日期" = CASE WHEN "日期" GLOB '* 00:00:00' THEN substr("日期", 1, 10) ELSE "日期" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "临时收支明细记录" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 255),
  "费用名称" TEXT COLLATE NOCASE CHECK (length("费用名称") <= 255),
  "费用备注" TEXT COLLATE NOCASE CHECK (length("费用备注") <= 255),
  "收入金额" REAL,
  "支出金额" REAL,
  "操作账户" TEXT COLLATE NOCASE CHECK (length("操作账户") <= 50),
  "短日期" TEXT CHECK ("短日期" IS NULL OR "短日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "短日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "录入员" TEXT COLLATE NOCASE CHECK (length("录入员") <= 50),
  "有效" INTEGER DEFAULT 0,
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "临时收支明细记录_bit_ins" AFTER INSERT ON "临时收支明细记录"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "临时收支明细记录" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "临时收支明细记录_bit_upd" AFTER UPDATE OF "有效","上传" ON "临时收支明细记录"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "临时收支明细记录" SET
    "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "临时收支明细记录_date_ins" AFTER INSERT ON "临时收支明细记录"
WHEN NEW."短日期" GLOB '* 00:00:00' OR NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "临时收支明细记录" SET
    "短日期" = CASE WHEN "短日期" GLOB '* 00:00:00' THEN substr("短日期", 1, 10) ELSE "短日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "临时收支明细记录_date_upd" AFTER UPDATE OF "短日期","时间" ON "临时收支明细记录"
WHEN NEW."短日期" GLOB '* 00:00:00' OR NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."短日期" >= '0001' AND (NEW."短日期" IS date(NEW."短日期", '+0 days') OR NEW."短日期" IS datetime(NEW."短日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "临时收支明细记录" SET
    "短日期" = CASE WHEN "短日期" GLOB '* 00:00:00' THEN substr("短日期", 1, 10) ELSE "短日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Ledgers, log and shifts ---------------------------------------------------

-- Money received from customers (negative = refunded); one row per payment.
-- A payment entered on its own reserves its number with 付款金额 NULL.
CREATE TABLE "客户余额明细账" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 50),
  "销售单号" TEXT COLLATE NOCASE CHECK (length("销售单号") <= 50),
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 50),
  "付款金额" REAL,
  "付款日期" TEXT CHECK ("付款日期" IS NULL OR "付款日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "付款日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "付款方式" TEXT COLLATE NOCASE CHECK (length("付款方式") <= 50),
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 50),
  "单位编号" TEXT COLLATE NOCASE CHECK (length("单位编号") <= 50),
  "单位名称" TEXT COLLATE NOCASE CHECK (length("单位名称") <= 50),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 50),
  "时间" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')) CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "手动" INTEGER DEFAULT 0,
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "客户余额明细账_bit_ins" AFTER INSERT ON "客户余额明细账"
WHEN NEW."手动" IS NULL OR NEW."手动" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "客户余额明细账" SET
    "手动" = CASE WHEN "手动" IS NULL OR "手动" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "客户余额明细账_bit_upd" AFTER UPDATE OF "手动","上传" ON "客户余额明细账"
WHEN NEW."手动" IS NULL OR NEW."手动" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "客户余额明细账" SET
    "手动" = CASE WHEN "手动" IS NULL OR "手动" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "客户余额明细账_date_ins" AFTER INSERT ON "客户余额明细账"
WHEN NEW."付款日期" GLOB '* 00:00:00' OR NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "客户余额明细账" SET
    "付款日期" = CASE WHEN "付款日期" GLOB '* 00:00:00' THEN substr("付款日期", 1, 10) ELSE "付款日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "客户余额明细账_date_upd" AFTER UPDATE OF "付款日期","时间" ON "客户余额明细账"
WHEN NEW."付款日期" GLOB '* 00:00:00' OR NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "客户余额明细账" SET
    "付款日期" = CASE WHEN "付款日期" GLOB '* 00:00:00' THEN substr("付款日期", 1, 10) ELSE "付款日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Money paid to suppliers (negative = refunded by the supplier).
CREATE TABLE "供应商余额明细账" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 50),
  "进货单号" TEXT COLLATE NOCASE CHECK (length("进货单号") <= 50),
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 50),
  "付款金额" REAL,
  "付款日期" TEXT CHECK ("付款日期" IS NULL OR "付款日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "付款日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "付款方式" TEXT COLLATE NOCASE CHECK (length("付款方式") <= 50),
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 50),
  "单位编号" TEXT COLLATE NOCASE CHECK (length("单位编号") <= 50),
  "单位名称" TEXT COLLATE NOCASE CHECK (length("单位名称") <= 50),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 50),
  "时间" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')) CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "手动" INTEGER DEFAULT 0,
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "供应商余额明细账_bit_ins" AFTER INSERT ON "供应商余额明细账"
WHEN NEW."手动" IS NULL OR NEW."手动" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "供应商余额明细账" SET
    "手动" = CASE WHEN "手动" IS NULL OR "手动" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "供应商余额明细账_bit_upd" AFTER UPDATE OF "手动","上传" ON "供应商余额明细账"
WHEN NEW."手动" IS NULL OR NEW."手动" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "供应商余额明细账" SET
    "手动" = CASE WHEN "手动" IS NULL OR "手动" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "供应商余额明细账_date_ins" AFTER INSERT ON "供应商余额明细账"
WHEN NEW."付款日期" GLOB '* 00:00:00' OR NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "供应商余额明细账" SET
    "付款日期" = CASE WHEN "付款日期" GLOB '* 00:00:00' THEN substr("付款日期", 1, 10) ELSE "付款日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "供应商余额明细账_date_upd" AFTER UPDATE OF "付款日期","时间" ON "供应商余额明细账"
WHEN NEW."付款日期" GLOB '* 00:00:00' OR NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."付款日期" >= '0001' AND (NEW."付款日期" IS date(NEW."付款日期", '+0 days') OR NEW."付款日期" IS datetime(NEW."付款日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "供应商余额明细账" SET
    "付款日期" = CASE WHEN "付款日期" GLOB '* 00:00:00' THEN substr("付款日期", 1, 10) ELSE "付款日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Manual changes of members' points; points earned by sales are derived.
CREATE TABLE "积分明细账" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 50),
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 50),
  "操作积分" REAL,
  "操作日期" TEXT CHECK ("操作日期" IS NULL OR "操作日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "操作日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 50),
  "客户编号" TEXT COLLATE NOCASE CHECK (length("客户编号") <= 50),
  "客户名称" TEXT COLLATE NOCASE CHECK (length("客户名称") <= 50),
  "备注" TEXT COLLATE NOCASE CHECK (length("备注") <= 50),
  "时间" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')) CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "手动" INTEGER DEFAULT 0,
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "积分明细账_bit_ins" AFTER INSERT ON "积分明细账"
WHEN NEW."手动" IS NULL OR NEW."手动" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "积分明细账" SET
    "手动" = CASE WHEN "手动" IS NULL OR "手动" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "积分明细账_bit_upd" AFTER UPDATE OF "手动","上传" ON "积分明细账"
WHEN NEW."手动" IS NULL OR NEW."手动" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "积分明细账" SET
    "手动" = CASE WHEN "手动" IS NULL OR "手动" = 0 THEN 0 ELSE -1 END,
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "积分明细账_date_ins" AFTER INSERT ON "积分明细账"
WHEN NEW."操作日期" GLOB '* 00:00:00' OR NOT (NEW."操作日期" >= '0001' AND (NEW."操作日期" IS date(NEW."操作日期", '+0 days') OR NEW."操作日期" IS datetime(NEW."操作日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."操作日期" >= '0001' AND (NEW."操作日期" IS date(NEW."操作日期", '+0 days') OR NEW."操作日期" IS datetime(NEW."操作日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "积分明细账" SET
    "操作日期" = CASE WHEN "操作日期" GLOB '* 00:00:00' THEN substr("操作日期", 1, 10) ELSE "操作日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "积分明细账_date_upd" AFTER UPDATE OF "操作日期","时间" ON "积分明细账"
WHEN NEW."操作日期" GLOB '* 00:00:00' OR NOT (NEW."操作日期" >= '0001' AND (NEW."操作日期" IS date(NEW."操作日期", '+0 days') OR NEW."操作日期" IS datetime(NEW."操作日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."操作日期" >= '0001' AND (NEW."操作日期" IS date(NEW."操作日期", '+0 days') OR NEW."操作日期" IS datetime(NEW."操作日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "积分明细账" SET
    "操作日期" = CASE WHEN "操作日期" GLOB '* 00:00:00' THEN substr("操作日期", 1, 10) ELSE "操作日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "积分兑换明细表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "客户编号" TEXT COLLATE NOCASE CHECK (length("客户编号") <= 255),
  "会员名称" TEXT COLLATE NOCASE CHECK (length("会员名称") <= 255),
  "联系人" TEXT COLLATE NOCASE CHECK (length("联系人") <= 255),
  "当前积分" REAL,
  "兑换物品" TEXT COLLATE NOCASE CHECK (length("兑换物品") <= 255),
  "减少积分" REAL,
  "剩余积分" REAL,
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 20),
  "仓库" TEXT COLLATE NOCASE CHECK (length("仓库") <= 255),
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')
) STRICT;
CREATE TRIGGER "积分兑换明细表_date_ins" AFTER INSERT ON "积分兑换明细表"
WHEN NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "积分兑换明细表" SET
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "积分兑换明细表_date_upd" AFTER UPDATE OF "时间" ON "积分兑换明细表"
WHEN NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "积分兑换明细表" SET
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "售后记录表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "服务内容" TEXT COLLATE NOCASE CHECK (length("服务内容") <= 200),
  "服务结果" TEXT COLLATE NOCASE CHECK (length("服务结果") <= 50),
  "单号" TEXT COLLATE NOCASE CHECK (length("单号") <= 50),
  "服务日期" TEXT CHECK ("服务日期" IS NULL OR "服务日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "服务日期" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "客户名称" TEXT COLLATE NOCASE CHECK (length("客户名称") <= 50),
  "客户编号" TEXT COLLATE NOCASE CHECK (length("客户编号") <= 50),
  "业务员" TEXT COLLATE NOCASE CHECK (length("业务员") <= 50),
  "提前提醒" INTEGER,
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 20),
  "时间" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')) CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')
) STRICT;
CREATE TRIGGER "售后记录表_date_ins" AFTER INSERT ON "售后记录表"
WHEN NEW."服务日期" GLOB '* 00:00:00' OR NOT (NEW."服务日期" >= '0001' AND (NEW."服务日期" IS date(NEW."服务日期", '+0 days') OR NEW."服务日期" IS datetime(NEW."服务日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."服务日期" >= '0001' AND (NEW."服务日期" IS date(NEW."服务日期", '+0 days') OR NEW."服务日期" IS datetime(NEW."服务日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "售后记录表" SET
    "服务日期" = CASE WHEN "服务日期" GLOB '* 00:00:00' THEN substr("服务日期", 1, 10) ELSE "服务日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "售后记录表_date_upd" AFTER UPDATE OF "服务日期","时间" ON "售后记录表"
WHEN NEW."服务日期" GLOB '* 00:00:00' OR NOT (NEW."服务日期" >= '0001' AND (NEW."服务日期" IS date(NEW."服务日期", '+0 days') OR NEW."服务日期" IS datetime(NEW."服务日期", '+0 days'))) OR NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."服务日期" >= '0001' AND (NEW."服务日期" IS date(NEW."服务日期", '+0 days') OR NEW."服务日期" IS datetime(NEW."服务日期", '+0 days'))) OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "售后记录表" SET
    "服务日期" = CASE WHEN "服务日期" GLOB '* 00:00:00' THEN substr("服务日期", 1, 10) ELSE "服务日期" END,
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Operators' shifts; 下班时间 is NULL while a shift is open.
CREATE TABLE "上班表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "上班时间" TEXT CHECK ("上班时间" IS NULL OR "上班时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "上班时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "下班时间" TEXT CHECK ("下班时间" IS NULL OR "下班时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "下班时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 255),
  "上传" INTEGER DEFAULT 0
) STRICT;
CREATE TRIGGER "上班表_bit_ins" AFTER INSERT ON "上班表"
WHEN NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "上班表" SET
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "上班表_bit_upd" AFTER UPDATE OF "上传" ON "上班表"
WHEN NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN
  UPDATE "上班表" SET
    "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "上班表_date_ins" AFTER INSERT ON "上班表"
WHEN NEW."上班时间" GLOB '* 00:00:00' OR NOT (NEW."上班时间" >= '0001' AND (NEW."上班时间" IS date(NEW."上班时间", '+0 days') OR NEW."上班时间" IS datetime(NEW."上班时间", '+0 days'))) OR NEW."下班时间" GLOB '* 00:00:00' OR NOT (NEW."下班时间" >= '0001' AND (NEW."下班时间" IS date(NEW."下班时间", '+0 days') OR NEW."下班时间" IS datetime(NEW."下班时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."上班时间" >= '0001' AND (NEW."上班时间" IS date(NEW."上班时间", '+0 days') OR NEW."上班时间" IS datetime(NEW."上班时间", '+0 days'))) OR NOT (NEW."下班时间" >= '0001' AND (NEW."下班时间" IS date(NEW."下班时间", '+0 days') OR NEW."下班时间" IS datetime(NEW."下班时间", '+0 days')));
  UPDATE "上班表" SET
    "上班时间" = CASE WHEN "上班时间" GLOB '* 00:00:00' THEN substr("上班时间", 1, 10) ELSE "上班时间" END,
    "下班时间" = CASE WHEN "下班时间" GLOB '* 00:00:00' THEN substr("下班时间", 1, 10) ELSE "下班时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "上班表_date_upd" AFTER UPDATE OF "上班时间","下班时间" ON "上班表"
WHEN NEW."上班时间" GLOB '* 00:00:00' OR NOT (NEW."上班时间" >= '0001' AND (NEW."上班时间" IS date(NEW."上班时间", '+0 days') OR NEW."上班时间" IS datetime(NEW."上班时间", '+0 days'))) OR NEW."下班时间" GLOB '* 00:00:00' OR NOT (NEW."下班时间" >= '0001' AND (NEW."下班时间" IS date(NEW."下班时间", '+0 days') OR NEW."下班时间" IS datetime(NEW."下班时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."上班时间" >= '0001' AND (NEW."上班时间" IS date(NEW."上班时间", '+0 days') OR NEW."上班时间" IS datetime(NEW."上班时间", '+0 days'))) OR NOT (NEW."下班时间" >= '0001' AND (NEW."下班时间" IS date(NEW."下班时间", '+0 days') OR NEW."下班时间" IS datetime(NEW."下班时间", '+0 days')));
  UPDATE "上班表" SET
    "上班时间" = CASE WHEN "上班时间" GLOB '* 00:00:00' THEN substr("上班时间", 1, 10) ELSE "上班时间" END,
    "下班时间" = CASE WHEN "下班时间" GLOB '* 00:00:00' THEN substr("下班时间", 1, 10) ELSE "下班时间" END
  WHERE rowid = NEW.rowid;
END;

-- The cashier's shift settlements.
CREATE TABLE "结算表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "结算员" TEXT COLLATE NOCASE CHECK (length("结算员") <= 255),
  "起时" TEXT CHECK ("起时" IS NULL OR "起时" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "起时" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "止时" TEXT CHECK ("止时" IS NULL OR "止时" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "止时" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  "收费次数" REAL,
  "总额" REAL
) STRICT;
CREATE TRIGGER "结算表_date_ins" AFTER INSERT ON "结算表"
WHEN NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days'))) OR NEW."起时" GLOB '* 00:00:00' OR NOT (NEW."起时" >= '0001' AND (NEW."起时" IS date(NEW."起时", '+0 days') OR NEW."起时" IS datetime(NEW."起时", '+0 days'))) OR NEW."止时" GLOB '* 00:00:00' OR NOT (NEW."止时" >= '0001' AND (NEW."止时" IS date(NEW."止时", '+0 days') OR NEW."止时" IS datetime(NEW."止时", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days'))) OR NOT (NEW."起时" >= '0001' AND (NEW."起时" IS date(NEW."起时", '+0 days') OR NEW."起时" IS datetime(NEW."起时", '+0 days'))) OR NOT (NEW."止时" >= '0001' AND (NEW."止时" IS date(NEW."止时", '+0 days') OR NEW."止时" IS datetime(NEW."止时", '+0 days')));
  UPDATE "结算表" SET
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END,
    "起时" = CASE WHEN "起时" GLOB '* 00:00:00' THEN substr("起时", 1, 10) ELSE "起时" END,
    "止时" = CASE WHEN "止时" GLOB '* 00:00:00' THEN substr("止时", 1, 10) ELSE "止时" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "结算表_date_upd" AFTER UPDATE OF "时间","起时","止时" ON "结算表"
WHEN NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days'))) OR NEW."起时" GLOB '* 00:00:00' OR NOT (NEW."起时" >= '0001' AND (NEW."起时" IS date(NEW."起时", '+0 days') OR NEW."起时" IS datetime(NEW."起时", '+0 days'))) OR NEW."止时" GLOB '* 00:00:00' OR NOT (NEW."止时" >= '0001' AND (NEW."止时" IS date(NEW."止时", '+0 days') OR NEW."止时" IS datetime(NEW."止时", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days'))) OR NOT (NEW."起时" >= '0001' AND (NEW."起时" IS date(NEW."起时", '+0 days') OR NEW."起时" IS datetime(NEW."起时", '+0 days'))) OR NOT (NEW."止时" >= '0001' AND (NEW."止时" IS date(NEW."止时", '+0 days') OR NEW."止时" IS datetime(NEW."止时", '+0 days')));
  UPDATE "结算表" SET
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END,
    "起时" = CASE WHEN "起时" GLOB '* 00:00:00' THEN substr("起时", 1, 10) ELSE "起时" END,
    "止时" = CASE WHEN "止时" GLOB '* 00:00:00' THEN substr("止时", 1, 10) ELSE "止时" END
  WHERE rowid = NEW.rowid;
END;

CREATE TABLE "日志表" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "操作员" TEXT COLLATE NOCASE CHECK (length("操作员") <= 255),
  "操作" TEXT COLLATE NOCASE CHECK (length("操作") <= 255),
  "时间" TEXT CHECK ("时间" IS NULL OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR "时间" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')
) STRICT;
CREATE TRIGGER "日志表_date_ins" AFTER INSERT ON "日志表"
WHEN NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "日志表" SET
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "日志表_date_upd" AFTER UPDATE OF "时间" ON "日志表"
WHEN NEW."时间" GLOB '* 00:00:00' OR NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')))
BEGIN
  SELECT RAISE(ABORT, 'no such date') WHERE NOT (NEW."时间" >= '0001' AND (NEW."时间" IS date(NEW."时间", '+0 days') OR NEW."时间" IS datetime(NEW."时间", '+0 days')));
  UPDATE "日志表" SET
    "时间" = CASE WHEN "时间" GLOB '* 00:00:00' THEN substr("时间", 1, 10) ELSE "时间" END
  WHERE rowid = NEW.rowid;
END;

-- Indexes for the lookups by code, document number, date and name that the
-- stock, numbering and list queries make. None of them is unique: screens
-- check for an existing row themselves. 缺省值设定表 and 员工资料表 have none
-- on purpose: screens read them without ORDER BY and rely on table order
-- ("select 姓名 from 员工资料表", several keys in one query), which an index
-- on 类别 or 姓名 would turn into the index's order.
CREATE INDEX "商品表_商品编号" ON "商品表" ("商品编号");
CREATE INDEX "商品表_商品类别" ON "商品表" ("商品类别");
CREATE INDEX "颜色尺码表_商品编号" ON "颜色尺码表" ("商品编号");
CREATE INDEX "颜色尺码表_条码" ON "颜色尺码表" ("条码");
CREATE INDEX "属性设置表_类别" ON "属性设置表" ("类别");
CREATE INDEX "销售记录表_单号" ON "销售记录表" ("单号");
CREATE INDEX "销售记录表_日期" ON "销售记录表" ("日期");
CREATE INDEX "销售记录明细表_单号" ON "销售记录明细表" ("单号");
CREATE INDEX "销售记录明细表_商品编号_发货仓库" ON "销售记录明细表" ("商品编号", "发货仓库");
CREATE INDEX "销售记录明细表_录入员_有效" ON "销售记录明细表" ("录入员", "有效", "单号");
CREATE INDEX "采购明细表_单号" ON "采购明细表" ("单号");
CREATE INDEX "采购明细表_日期" ON "采购明细表" ("日期");
CREATE INDEX "采购明细记录表_单号" ON "采购明细记录表" ("单号");
CREATE INDEX "采购明细记录表_商品编号_仓库" ON "采购明细记录表" ("商品编号", "仓库");
CREATE INDEX "盘点记录表_单号" ON "盘点记录表" ("单号");
CREATE INDEX "盘点记录表_盘点日期" ON "盘点记录表" ("盘点日期");
CREATE INDEX "盘点明细记录表_单号" ON "盘点明细记录表" ("单号");
CREATE INDEX "盘点明细记录表_商品编号_仓库" ON "盘点明细记录表" ("商品编号", "仓库");
CREATE INDEX "调拨表_单号" ON "调拨表" ("单号");
CREATE INDEX "调拨表_日期" ON "调拨表" ("日期");
CREATE INDEX "调拨明细表_单号" ON "调拨明细表" ("单号");
CREATE INDEX "调拨明细表_商品编号_来源仓库" ON "调拨明细表" ("商品编号", "来源仓库");
CREATE INDEX "调拨明细表_商品编号_目标仓库" ON "调拨明细表" ("商品编号", "目标仓库");
CREATE INDEX "拆装记录表_单号" ON "拆装记录表" ("单号");
CREATE INDEX "拆装记录表_日期" ON "拆装记录表" ("日期");
CREATE INDEX "拆装记录明细表_单号" ON "拆装记录明细表" ("单号");
CREATE INDEX "拆装记录明细表_商品编号_仓库" ON "拆装记录明细表" ("商品编号", "仓库");
-- A renamed product is also renamed where an assembly line names it as its result.
CREATE INDEX "拆装记录明细表_成品编号" ON "拆装记录明细表" ("成品编号");
-- Stock over a range of dates or split by cost is summed from the lines
-- themselves and reads only these: every column it needs of the lines that
-- count (posted ones where a line has 有效, which is in the index only so
-- that the engine sees the index covers the statement), in the order stock
-- is summed.
CREATE INDEX "颜色尺码表_库存" ON "颜色尺码表" ("商品编号", "期初仓库", "颜色", "尺码", "条码", "批次", "期初数量");
CREATE INDEX "采购明细记录表_库存" ON "采购明细记录表" ("商品编号", "仓库", "颜色", "尺码", "条码", "批次", "数量", "短日期", "有效") WHERE "有效" = -1;
CREATE INDEX "销售记录明细表_库存" ON "销售记录明细表" ("商品编号", "发货仓库", "颜色", "尺码", "条码", "批次", "数量", "短日期", "有效") WHERE "有效" = -1;
CREATE INDEX "盘点明细记录表_库存" ON "盘点明细记录表" ("商品编号", "仓库", "颜色", "尺码", "条码", "批次", "数量差", "日期", "有效") WHERE "有效" = -1;
CREATE INDEX "调拨明细表_调出库存" ON "调拨明细表" ("商品编号", "来源仓库", "颜色", "尺码", "条码", "批次", "调拨数", "日期", "有效") WHERE "有效" = -1;
CREATE INDEX "调拨明细表_调入库存" ON "调拨明细表" ("商品编号", "目标仓库", "颜色", "尺码", "条码", "批次", "调拨数", "日期", "有效") WHERE "有效" = -1;
CREATE INDEX "拆装记录明细表_库存" ON "拆装记录明细表" ("拆装类别", "商品编号", "仓库", "颜色", "尺码", "条码", "批次", "数量", "日期");

-- Stock totals -------------------------------------------------------------

-- The movement rows of every SKU and warehouse summed, kept current by the
-- triggers below on every table that moves goods, so that the stock of a
-- whole shop is read from one row per SKU and warehouse instead of being
-- summed from years of lines. A row holds what the derived stock sums for
-- its key (the opening quantity, posted purchase, sales, stocktake and
-- transfer lines, assembly lines of kind 拆开 or 生成) and 行数, the number
-- of movement rows summed: a key whose last movement goes away loses its
-- row. Keys compare as the line columns do (NOCASE; NULL is its own key), so
-- the triggers match them with IS; a missing quantity counts as 0. Each sum
-- is rounded to 4 decimals, the scale quantities are read at, so that adding
-- and taking back binary fractions (0.1 + 0.2 − 0.1) leaves no remainder a
-- fresh sum would not have. 库存数 is the stock the sums give, kept beside
-- them so that reading stock takes it as it is instead of working the sign
-- rule out again for every use.
CREATE TABLE "库存汇总表" (
  "仓库" TEXT COLLATE NOCASE,
  "商品编号" TEXT COLLATE NOCASE,
  "颜色" TEXT COLLATE NOCASE,
  "尺码" TEXT COLLATE NOCASE,
  "条码" TEXT COLLATE NOCASE,
  "批次" TEXT COLLATE NOCASE,
  "期初数" REAL NOT NULL DEFAULT 0,
  "进货数" REAL NOT NULL DEFAULT 0,
  "销售数" REAL NOT NULL DEFAULT 0,
  "数量差" REAL NOT NULL DEFAULT 0,
  "调出" REAL NOT NULL DEFAULT 0,
  "调入" REAL NOT NULL DEFAULT 0,
  "拆开" REAL NOT NULL DEFAULT 0,
  "生成" REAL NOT NULL DEFAULT 0,
  "行数" INTEGER NOT NULL,
  "库存数" REAL GENERATED ALWAYS AS (round("期初数" + "进货数" - "销售数" + "数量差" - "调出" + "调入" - "拆开" + "生成", 4)) STORED
) STRICT;
-- The triggers find a key's row along this index; reading stock finds a
-- product's rows along it and takes the sums from it without the table. It
-- holds every column: the engine takes a statement that reads the generated
-- 库存数 as reading all of them.
CREATE INDEX "库存汇总表_键" ON "库存汇总表" ("商品编号", "仓库", "颜色", "尺码", "条码", "批次", "期初数", "进货数", "销售数", "数量差", "调出", "调入", "拆开", "生成", "库存数", "行数");
CREATE TRIGGER "颜色尺码表_库存_ins" AFTER INSERT ON "颜色尺码表"
BEGIN
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."期初仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."期初仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "期初数" = round("期初数" + coalesce(NEW."期初数量", 0), 4), "行数" = "行数" + 1
  WHERE "仓库" IS NEW."期初仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "颜色尺码表_库存_del" AFTER DELETE ON "颜色尺码表"
BEGIN
  UPDATE "库存汇总表" SET "期初数" = round("期初数" - coalesce(OLD."期初数量", 0), 4), "行数" = "行数" - 1
  WHERE "仓库" IS OLD."期初仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."期初仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
END;
CREATE TRIGGER "颜色尺码表_库存_upd" AFTER UPDATE OF "期初数量","期初仓库","商品编号","颜色","尺码","条码","批次" ON "颜色尺码表"
WHEN OLD."期初数量" IS NOT NEW."期初数量" OR OLD."期初仓库" IS NOT NEW."期初仓库" OR OLD."商品编号" IS NOT NEW."商品编号" OR OLD."颜色" IS NOT NEW."颜色" OR OLD."尺码" IS NOT NEW."尺码" OR OLD."条码" IS NOT NEW."条码" OR OLD."批次" IS NOT NEW."批次"
BEGIN
  UPDATE "库存汇总表" SET "期初数" = round("期初数" - coalesce(OLD."期初数量", 0), 4), "行数" = "行数" - 1
  WHERE "仓库" IS OLD."期初仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."期初仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."期初仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."期初仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "期初数" = round("期初数" + coalesce(NEW."期初数量", 0), 4), "行数" = "行数" + 1
  WHERE "仓库" IS NEW."期初仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "采购明细记录表_库存_ins" AFTER INSERT ON "采购明细记录表"
WHEN NEW."有效" = -1
BEGIN
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "进货数" = round("进货数" + coalesce(NEW."数量", 0), 4), "行数" = "行数" + 1
  WHERE "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "采购明细记录表_库存_del" AFTER DELETE ON "采购明细记录表"
WHEN OLD."有效" = -1
BEGIN
  UPDATE "库存汇总表" SET "进货数" = round("进货数" - coalesce(OLD."数量", 0), 4), "行数" = "行数" - 1
  WHERE "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
END;
CREATE TRIGGER "采购明细记录表_库存_upd" AFTER UPDATE OF "有效","数量","仓库","商品编号","颜色","尺码","条码","批次" ON "采购明细记录表"
WHEN (OLD."有效" = -1 OR NEW."有效" = -1) AND (OLD."有效" IS NOT NEW."有效" OR OLD."数量" IS NOT NEW."数量" OR OLD."仓库" IS NOT NEW."仓库" OR OLD."商品编号" IS NOT NEW."商品编号" OR OLD."颜色" IS NOT NEW."颜色" OR OLD."尺码" IS NOT NEW."尺码" OR OLD."条码" IS NOT NEW."条码" OR OLD."批次" IS NOT NEW."批次")
BEGIN
  UPDATE "库存汇总表" SET "进货数" = round("进货数" - coalesce(OLD."数量", 0), 4), "行数" = "行数" - 1
  WHERE OLD."有效" = -1 AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."有效" = -1 AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "进货数" = round("进货数" + coalesce(NEW."数量", 0), 4), "行数" = "行数" + 1
  WHERE NEW."有效" = -1 AND "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "销售记录明细表_库存_ins" AFTER INSERT ON "销售记录明细表"
WHEN NEW."有效" = -1
BEGIN
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."发货仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."发货仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "销售数" = round("销售数" + coalesce(NEW."数量", 0), 4), "行数" = "行数" + 1
  WHERE "仓库" IS NEW."发货仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "销售记录明细表_库存_del" AFTER DELETE ON "销售记录明细表"
WHEN OLD."有效" = -1
BEGIN
  UPDATE "库存汇总表" SET "销售数" = round("销售数" - coalesce(OLD."数量", 0), 4), "行数" = "行数" - 1
  WHERE "仓库" IS OLD."发货仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."发货仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
END;
CREATE TRIGGER "销售记录明细表_库存_upd" AFTER UPDATE OF "有效","数量","发货仓库","商品编号","颜色","尺码","条码","批次" ON "销售记录明细表"
WHEN (OLD."有效" = -1 OR NEW."有效" = -1) AND (OLD."有效" IS NOT NEW."有效" OR OLD."数量" IS NOT NEW."数量" OR OLD."发货仓库" IS NOT NEW."发货仓库" OR OLD."商品编号" IS NOT NEW."商品编号" OR OLD."颜色" IS NOT NEW."颜色" OR OLD."尺码" IS NOT NEW."尺码" OR OLD."条码" IS NOT NEW."条码" OR OLD."批次" IS NOT NEW."批次")
BEGIN
  UPDATE "库存汇总表" SET "销售数" = round("销售数" - coalesce(OLD."数量", 0), 4), "行数" = "行数" - 1
  WHERE OLD."有效" = -1 AND "仓库" IS OLD."发货仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."发货仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."发货仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."有效" = -1 AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."发货仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "销售数" = round("销售数" + coalesce(NEW."数量", 0), 4), "行数" = "行数" + 1
  WHERE NEW."有效" = -1 AND "仓库" IS NEW."发货仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "盘点明细记录表_库存_ins" AFTER INSERT ON "盘点明细记录表"
WHEN NEW."有效" = -1
BEGIN
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "数量差" = round("数量差" + coalesce(NEW."数量差", 0), 4), "行数" = "行数" + 1
  WHERE "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "盘点明细记录表_库存_del" AFTER DELETE ON "盘点明细记录表"
WHEN OLD."有效" = -1
BEGIN
  UPDATE "库存汇总表" SET "数量差" = round("数量差" - coalesce(OLD."数量差", 0), 4), "行数" = "行数" - 1
  WHERE "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
END;
CREATE TRIGGER "盘点明细记录表_库存_upd" AFTER UPDATE OF "有效","数量差","仓库","商品编号","颜色","尺码","条码","批次" ON "盘点明细记录表"
WHEN (OLD."有效" = -1 OR NEW."有效" = -1) AND (OLD."有效" IS NOT NEW."有效" OR OLD."数量差" IS NOT NEW."数量差" OR OLD."仓库" IS NOT NEW."仓库" OR OLD."商品编号" IS NOT NEW."商品编号" OR OLD."颜色" IS NOT NEW."颜色" OR OLD."尺码" IS NOT NEW."尺码" OR OLD."条码" IS NOT NEW."条码" OR OLD."批次" IS NOT NEW."批次")
BEGIN
  UPDATE "库存汇总表" SET "数量差" = round("数量差" - coalesce(OLD."数量差", 0), 4), "行数" = "行数" - 1
  WHERE OLD."有效" = -1 AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."有效" = -1 AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "数量差" = round("数量差" + coalesce(NEW."数量差", 0), 4), "行数" = "行数" + 1
  WHERE NEW."有效" = -1 AND "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "调拨明细表_库存_ins" AFTER INSERT ON "调拨明细表"
WHEN NEW."有效" = -1
BEGIN
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."来源仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."有效" = -1 AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."来源仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "调出" = round("调出" + coalesce(NEW."调拨数", 0), 4), "行数" = "行数" + 1
  WHERE NEW."有效" = -1 AND "仓库" IS NEW."来源仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."目标仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."有效" = -1 AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."目标仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "调入" = round("调入" + coalesce(NEW."调拨数", 0), 4), "行数" = "行数" + 1
  WHERE NEW."有效" = -1 AND "仓库" IS NEW."目标仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "调拨明细表_库存_del" AFTER DELETE ON "调拨明细表"
WHEN OLD."有效" = -1
BEGIN
  UPDATE "库存汇总表" SET "调出" = round("调出" - coalesce(OLD."调拨数", 0), 4), "行数" = "行数" - 1
  WHERE OLD."有效" = -1 AND "仓库" IS OLD."来源仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."来源仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  UPDATE "库存汇总表" SET "调入" = round("调入" - coalesce(OLD."调拨数", 0), 4), "行数" = "行数" - 1
  WHERE OLD."有效" = -1 AND "仓库" IS OLD."目标仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."目标仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
END;
CREATE TRIGGER "调拨明细表_库存_upd" AFTER UPDATE OF "有效","调拨数","来源仓库","商品编号","颜色","尺码","条码","批次","目标仓库" ON "调拨明细表"
WHEN (OLD."有效" = -1 OR NEW."有效" = -1) AND (OLD."有效" IS NOT NEW."有效" OR OLD."调拨数" IS NOT NEW."调拨数" OR OLD."来源仓库" IS NOT NEW."来源仓库" OR OLD."商品编号" IS NOT NEW."商品编号" OR OLD."颜色" IS NOT NEW."颜色" OR OLD."尺码" IS NOT NEW."尺码" OR OLD."条码" IS NOT NEW."条码" OR OLD."批次" IS NOT NEW."批次" OR OLD."目标仓库" IS NOT NEW."目标仓库")
BEGIN
  UPDATE "库存汇总表" SET "调出" = round("调出" - coalesce(OLD."调拨数", 0), 4), "行数" = "行数" - 1
  WHERE OLD."有效" = -1 AND "仓库" IS OLD."来源仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."来源仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  UPDATE "库存汇总表" SET "调入" = round("调入" - coalesce(OLD."调拨数", 0), 4), "行数" = "行数" - 1
  WHERE OLD."有效" = -1 AND "仓库" IS OLD."目标仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."目标仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."来源仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."有效" = -1 AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."来源仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "调出" = round("调出" + coalesce(NEW."调拨数", 0), 4), "行数" = "行数" + 1
  WHERE NEW."有效" = -1 AND "仓库" IS NEW."来源仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."目标仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."有效" = -1 AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."目标仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "调入" = round("调入" + coalesce(NEW."调拨数", 0), 4), "行数" = "行数" + 1
  WHERE NEW."有效" = -1 AND "仓库" IS NEW."目标仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "拆装记录明细表_库存_ins" AFTER INSERT ON "拆装记录明细表"
WHEN NEW."拆装类别" = '拆开' OR NEW."拆装类别" = '生成'
BEGIN
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."拆装类别" = '拆开' AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "拆开" = round("拆开" + coalesce(NEW."数量", 0), 4), "行数" = "行数" + 1
  WHERE NEW."拆装类别" = '拆开' AND "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."拆装类别" = '生成' AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "生成" = round("生成" + coalesce(NEW."数量", 0), 4), "行数" = "行数" + 1
  WHERE NEW."拆装类别" = '生成' AND "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;
CREATE TRIGGER "拆装记录明细表_库存_del" AFTER DELETE ON "拆装记录明细表"
WHEN OLD."拆装类别" = '拆开' OR OLD."拆装类别" = '生成'
BEGIN
  UPDATE "库存汇总表" SET "拆开" = round("拆开" - coalesce(OLD."数量", 0), 4), "行数" = "行数" - 1
  WHERE OLD."拆装类别" = '拆开' AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  UPDATE "库存汇总表" SET "生成" = round("生成" - coalesce(OLD."数量", 0), 4), "行数" = "行数" - 1
  WHERE OLD."拆装类别" = '生成' AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
END;
CREATE TRIGGER "拆装记录明细表_库存_upd" AFTER UPDATE OF "拆装类别","数量","仓库","商品编号","颜色","尺码","条码","批次" ON "拆装记录明细表"
WHEN (OLD."拆装类别" = '拆开' OR OLD."拆装类别" = '生成' OR NEW."拆装类别" = '拆开' OR NEW."拆装类别" = '生成') AND (OLD."拆装类别" IS NOT NEW."拆装类别" OR OLD."数量" IS NOT NEW."数量" OR OLD."仓库" IS NOT NEW."仓库" OR OLD."商品编号" IS NOT NEW."商品编号" OR OLD."颜色" IS NOT NEW."颜色" OR OLD."尺码" IS NOT NEW."尺码" OR OLD."条码" IS NOT NEW."条码" OR OLD."批次" IS NOT NEW."批次")
BEGIN
  UPDATE "库存汇总表" SET "拆开" = round("拆开" - coalesce(OLD."数量", 0), 4), "行数" = "行数" - 1
  WHERE OLD."拆装类别" = '拆开' AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  UPDATE "库存汇总表" SET "生成" = round("生成" - coalesce(OLD."数量", 0), 4), "行数" = "行数" - 1
  WHERE OLD."拆装类别" = '生成' AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  DELETE FROM "库存汇总表" WHERE "行数" = 0 AND "仓库" IS OLD."仓库" AND "商品编号" IS OLD."商品编号" AND "颜色" IS OLD."颜色" AND "尺码" IS OLD."尺码" AND "条码" IS OLD."条码" AND "批次" IS OLD."批次";
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."拆装类别" = '拆开' AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "拆开" = round("拆开" + coalesce(NEW."数量", 0), 4), "行数" = "行数" + 1
  WHERE NEW."拆装类别" = '拆开' AND "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
  INSERT INTO "库存汇总表" ("仓库","商品编号","颜色","尺码","条码","批次","行数")
  SELECT NEW."仓库", NEW."商品编号", NEW."颜色", NEW."尺码", NEW."条码", NEW."批次", 0
  WHERE NEW."拆装类别" = '生成' AND NOT EXISTS (SELECT 1 FROM "库存汇总表" WHERE "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次");
  UPDATE "库存汇总表" SET "生成" = round("生成" + coalesce(NEW."数量", 0), 4), "行数" = "行数" + 1
  WHERE NEW."拆装类别" = '生成' AND "仓库" IS NEW."仓库" AND "商品编号" IS NEW."商品编号" AND "颜色" IS NEW."颜色" AND "尺码" IS NEW."尺码" AND "条码" IS NEW."条码" AND "批次" IS NEW."批次";
END;

-- Kept customer balances and points -------------------------------------------
-- A customer's balance and points are defined by the statements in
-- partners/partner_balance.cpp; these tables keep their figures current, by
-- the triggers below, so that a screen reads a customer's figure from one
-- row instead of summing years of lines. The posted sales lines are kept per
-- group as the statements group them (金额: the group's line sum, 行数 its
-- lines, 有值行数 those with a value), with the group's part of the figure
-- (值, 值行数, 值非空数): each distinct discount of the document's header
-- rows adds (or, for points, takes away) that discount once and counts the
-- lines once per header row that carries it; a header without a discount,
-- or no header, gives a row without a value. A figure sums its groups, the
-- ledger rows and the opening value of a partner row that is no supplier,
-- per name and code: 行数 rows, 非空数 of them with a value (none: the
-- figure is NULL; no rows: no figure). Keys compare as the line columns do
-- (NOCASE, NULL its own key), so the triggers match them with IS. Sums are
-- rounded to 8 decimals: a price at 4 decimals times a quantity at 4 is
-- exact there, so adding and taking back leaves no remainder, and the
-- figure reads at 4 decimals exactly as a fresh sum does.
CREATE TABLE "客户余额汇总" (
  "客户名称" TEXT COLLATE NOCASE,
  "客户编号" TEXT COLLATE NOCASE,
  "余额" REAL NOT NULL DEFAULT 0,
  "期初" REAL NOT NULL DEFAULT 0,
  "行数" INTEGER NOT NULL,
  "非空数" INTEGER NOT NULL
) STRICT;
-- A customer is read by code; the triggers find a key along the same index.
CREATE INDEX "客户余额汇总_键" ON "客户余额汇总" ("客户编号", "客户名称", "余额", "期初", "非空数");
CREATE TABLE "客户积分汇总" (
  "客户名称" TEXT COLLATE NOCASE,
  "客户编号" TEXT COLLATE NOCASE,
  "积分" REAL NOT NULL DEFAULT 0,
  "行数" INTEGER NOT NULL,
  "非空数" INTEGER NOT NULL
) STRICT;
CREATE INDEX "客户积分汇总_键" ON "客户积分汇总" ("客户编号", "客户名称", "积分", "非空数");
CREATE TABLE "客户余额分组" (
  "单号" TEXT COLLATE NOCASE,
  "客户名" TEXT COLLATE NOCASE,
  "客户编号" TEXT COLLATE NOCASE,
  "金额" REAL NOT NULL,
  "行数" INTEGER NOT NULL,
  "有值行数" INTEGER NOT NULL,
  "值" REAL NOT NULL DEFAULT 0,
  "值行数" INTEGER NOT NULL,
  "值非空数" INTEGER NOT NULL
) STRICT;
CREATE INDEX "客户余额分组_键" ON "客户余额分组" ("单号", "客户名", "客户编号");
CREATE TRIGGER "客户余额分组_往来_sum" AFTER UPDATE OF "金额","行数","有值行数" ON "客户余额分组"
BEGIN
  UPDATE "客户余额分组" SET ("值", "值行数", "值非空数") = (
    SELECT CASE WHEN NEW."有值行数" > 0 THEN round(NEW."金额" * total(CASE WHEN "优惠" IS NOT NULL THEN "头数" END) + total("优惠"), 8) ELSE 0 END,
      CASE WHEN NEW."行数" > 0 THEN max(1, count(*)) ELSE 0 END,
      CASE WHEN NEW."有值行数" > 0 THEN count("优惠") ELSE 0 END
    FROM (SELECT "优惠金额" AS "优惠", count(*) AS "头数" FROM "销售记录表" WHERE "单号" = NEW."单号" GROUP BY "优惠金额"))
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "客户余额分组_往来_ins" AFTER INSERT ON "客户余额分组"
BEGIN
  UPDATE "客户余额分组" SET "金额" = "金额" WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "客户余额分组_往来_del" AFTER DELETE ON "客户余额分组"
WHEN OLD."值行数" > 0
BEGIN
  UPDATE "客户余额汇总" SET "余额" = round("余额" - OLD."值", 8), "行数" = "行数" - OLD."值行数", "非空数" = "非空数" - OLD."值非空数"
  WHERE "客户名称" IS OLD."客户名" AND "客户编号" IS OLD."客户编号";
  DELETE FROM "客户余额汇总" WHERE "行数" = 0 AND "客户名称" IS OLD."客户名" AND "客户编号" IS OLD."客户编号";
END;
CREATE TRIGGER "客户余额分组_往来_upd" AFTER UPDATE OF "值","值行数","值非空数" ON "客户余额分组"
WHEN OLD."值" IS NOT NEW."值" OR OLD."值行数" IS NOT NEW."值行数" OR OLD."值非空数" IS NOT NEW."值非空数"
BEGIN
  UPDATE "客户余额汇总" SET "余额" = round("余额" + NEW."值" - OLD."值", 8), "行数" = "行数" + NEW."值行数" - OLD."值行数", "非空数" = "非空数" + NEW."值非空数" - OLD."值非空数"
  WHERE "客户名称" IS NEW."客户名" AND "客户编号" IS NEW."客户编号";
  INSERT INTO "客户余额汇总" ("客户名称","客户编号","余额","行数","非空数") SELECT NEW."客户名", NEW."客户编号", round(NEW."值" - OLD."值", 8), NEW."值行数" - OLD."值行数", NEW."值非空数" - OLD."值非空数"
  WHERE changes() = 0;
  DELETE FROM "客户余额汇总" WHERE "行数" = 0 AND "客户名称" IS NEW."客户名" AND "客户编号" IS NEW."客户编号";
END;
CREATE TRIGGER "销售记录明细表_余额_往来_ins" AFTER INSERT ON "销售记录明细表"
WHEN NEW."有效" = -1
BEGIN
  UPDATE "客户余额分组" SET "金额" = round("金额" + coalesce(-1*NEW."实价"*NEW."数量", 0), 8), "行数" = "行数" + 1, "有值行数" = "有值行数" + (-1*NEW."实价"*NEW."数量" IS NOT NULL)
  WHERE "单号" IS NEW."单号" AND "客户名" IS NEW."客户名" AND "客户编号" IS NEW."客户编号";
  INSERT INTO "客户余额分组" ("单号","客户名","客户编号","金额","行数","有值行数","值行数","值非空数") SELECT NEW."单号", NEW."客户名", NEW."客户编号", round(coalesce(-1*NEW."实价"*NEW."数量", 0), 8), 1, (-1*NEW."实价"*NEW."数量" IS NOT NULL), 0, 0
  WHERE changes() = 0;
END;
CREATE TRIGGER "销售记录明细表_余额_往来_del" AFTER DELETE ON "销售记录明细表"
WHEN OLD."有效" = -1
BEGIN
  UPDATE "客户余额分组" SET "金额" = round("金额" - coalesce(-1*OLD."实价"*OLD."数量", 0), 8), "行数" = "行数" - 1, "有值行数" = "有值行数" - (-1*OLD."实价"*OLD."数量" IS NOT NULL)
  WHERE "单号" IS OLD."单号" AND "客户名" IS OLD."客户名" AND "客户编号" IS OLD."客户编号";
  DELETE FROM "客户余额分组" WHERE "行数" = 0 AND "单号" IS OLD."单号" AND "客户名" IS OLD."客户名" AND "客户编号" IS OLD."客户编号";
END;
CREATE TRIGGER "销售记录明细表_余额_往来_upd" AFTER UPDATE OF "有效","实价","数量","单号","客户名","客户编号" ON "销售记录明细表"
WHEN (OLD."有效" = -1 OR NEW."有效" = -1) AND (OLD."有效" IS NOT NEW."有效" OR OLD."实价" IS NOT NEW."实价" OR OLD."数量" IS NOT NEW."数量" OR OLD."单号" IS NOT NEW."单号" OR OLD."客户名" IS NOT NEW."客户名" OR OLD."客户编号" IS NOT NEW."客户编号")
BEGIN
  UPDATE "客户余额分组" SET "金额" = round("金额" - coalesce(-1*OLD."实价"*OLD."数量", 0), 8), "行数" = "行数" - 1, "有值行数" = "有值行数" - (-1*OLD."实价"*OLD."数量" IS NOT NULL)
  WHERE OLD."有效" = -1 AND "单号" IS OLD."单号" AND "客户名" IS OLD."客户名" AND "客户编号" IS OLD."客户编号";
  DELETE FROM "客户余额分组" WHERE "行数" = 0 AND "单号" IS OLD."单号" AND "客户名" IS OLD."客户名" AND "客户编号" IS OLD."客户编号";
  UPDATE "客户余额分组" SET "金额" = round("金额" + coalesce(-1*NEW."实价"*NEW."数量", 0), 8), "行数" = "行数" + 1, "有值行数" = "有值行数" + (-1*NEW."实价"*NEW."数量" IS NOT NULL)
  WHERE NEW."有效" = -1 AND "单号" IS NEW."单号" AND "客户名" IS NEW."客户名" AND "客户编号" IS NEW."客户编号";
  INSERT INTO "客户余额分组" ("单号","客户名","客户编号","金额","行数","有值行数","值行数","值非空数") SELECT NEW."单号", NEW."客户名", NEW."客户编号", round(coalesce(-1*NEW."实价"*NEW."数量", 0), 8), 1, (-1*NEW."实价"*NEW."数量" IS NOT NULL), 0, 0
  WHERE NEW."有效" = -1 AND changes() = 0;
END;
CREATE TABLE "客户积分分组" (
  "短日期" TEXT,
  "客户名" TEXT COLLATE NOCASE,
  "客户编号" TEXT COLLATE NOCASE,
  "单号" TEXT COLLATE NOCASE,
  "录入员" TEXT COLLATE NOCASE,
  "备注" TEXT COLLATE NOCASE,
  "金额" REAL NOT NULL,
  "行数" INTEGER NOT NULL,
  "有值行数" INTEGER NOT NULL,
  "值" REAL NOT NULL DEFAULT 0,
  "值行数" INTEGER NOT NULL,
  "值非空数" INTEGER NOT NULL
) STRICT;
CREATE INDEX "客户积分分组_键" ON "客户积分分组" ("单号", "短日期", "客户名", "客户编号", "录入员", "备注");
CREATE TRIGGER "客户积分分组_往来_sum" AFTER UPDATE OF "金额","行数","有值行数" ON "客户积分分组"
BEGIN
  UPDATE "客户积分分组" SET ("值", "值行数", "值非空数") = (
    SELECT CASE WHEN NEW."有值行数" > 0 THEN round(NEW."金额" * total(CASE WHEN "优惠" IS NOT NULL THEN "头数" END) - total("优惠"), 8) ELSE 0 END,
      CASE WHEN NEW."行数" > 0 THEN max(1, count(*)) ELSE 0 END,
      CASE WHEN NEW."有值行数" > 0 THEN count("优惠") ELSE 0 END
    FROM (SELECT "优惠金额" AS "优惠", count(*) AS "头数" FROM "销售记录表" WHERE "单号" = NEW."单号" GROUP BY "优惠金额"))
  WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "客户积分分组_往来_ins" AFTER INSERT ON "客户积分分组"
BEGIN
  UPDATE "客户积分分组" SET "金额" = "金额" WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "客户积分分组_往来_del" AFTER DELETE ON "客户积分分组"
WHEN OLD."值行数" > 0
BEGIN
  UPDATE "客户积分汇总" SET "积分" = round("积分" - OLD."值", 8), "行数" = "行数" - OLD."值行数", "非空数" = "非空数" - OLD."值非空数"
  WHERE "客户名称" IS OLD."客户名" AND "客户编号" IS OLD."客户编号";
  DELETE FROM "客户积分汇总" WHERE "行数" = 0 AND "客户名称" IS OLD."客户名" AND "客户编号" IS OLD."客户编号";
END;
CREATE TRIGGER "客户积分分组_往来_upd" AFTER UPDATE OF "值","值行数","值非空数" ON "客户积分分组"
WHEN OLD."值" IS NOT NEW."值" OR OLD."值行数" IS NOT NEW."值行数" OR OLD."值非空数" IS NOT NEW."值非空数"
BEGIN
  UPDATE "客户积分汇总" SET "积分" = round("积分" + NEW."值" - OLD."值", 8), "行数" = "行数" + NEW."值行数" - OLD."值行数", "非空数" = "非空数" + NEW."值非空数" - OLD."值非空数"
  WHERE "客户名称" IS NEW."客户名" AND "客户编号" IS NEW."客户编号";
  INSERT INTO "客户积分汇总" ("客户名称","客户编号","积分","行数","非空数") SELECT NEW."客户名", NEW."客户编号", round(NEW."值" - OLD."值", 8), NEW."值行数" - OLD."值行数", NEW."值非空数" - OLD."值非空数"
  WHERE changes() = 0;
  DELETE FROM "客户积分汇总" WHERE "行数" = 0 AND "客户名称" IS NEW."客户名" AND "客户编号" IS NEW."客户编号";
END;
CREATE TRIGGER "销售记录明细表_积分_往来_ins" AFTER INSERT ON "销售记录明细表"
WHEN (NEW."有效" = -1 AND NEW."特价" = 0)
BEGIN
  UPDATE "客户积分分组" SET "金额" = round("金额" + coalesce(NEW."实价"*NEW."数量", 0), 8), "行数" = "行数" + 1, "有值行数" = "有值行数" + (NEW."实价"*NEW."数量" IS NOT NULL)
  WHERE "短日期" IS NEW."短日期" AND "客户名" IS NEW."客户名" AND "客户编号" IS NEW."客户编号" AND "单号" IS NEW."单号" AND "录入员" IS NEW."录入员" AND "备注" IS NEW."备注";
  INSERT INTO "客户积分分组" ("短日期","客户名","客户编号","单号","录入员","备注","金额","行数","有值行数","值行数","值非空数") SELECT NEW."短日期", NEW."客户名", NEW."客户编号", NEW."单号", NEW."录入员", NEW."备注", round(coalesce(NEW."实价"*NEW."数量", 0), 8), 1, (NEW."实价"*NEW."数量" IS NOT NULL), 0, 0
  WHERE changes() = 0;
END;
CREATE TRIGGER "销售记录明细表_积分_往来_del" AFTER DELETE ON "销售记录明细表"
WHEN (OLD."有效" = -1 AND OLD."特价" = 0)
BEGIN
  UPDATE "客户积分分组" SET "金额" = round("金额" - coalesce(OLD."实价"*OLD."数量", 0), 8), "行数" = "行数" - 1, "有值行数" = "有值行数" - (OLD."实价"*OLD."数量" IS NOT NULL)
  WHERE "短日期" IS OLD."短日期" AND "客户名" IS OLD."客户名" AND "客户编号" IS OLD."客户编号" AND "单号" IS OLD."单号" AND "录入员" IS OLD."录入员" AND "备注" IS OLD."备注";
  DELETE FROM "客户积分分组" WHERE "行数" = 0 AND "短日期" IS OLD."短日期" AND "客户名" IS OLD."客户名" AND "客户编号" IS OLD."客户编号" AND "单号" IS OLD."单号" AND "录入员" IS OLD."录入员" AND "备注" IS OLD."备注";
END;
CREATE TRIGGER "销售记录明细表_积分_往来_upd" AFTER UPDATE OF "有效","特价","实价","数量","短日期","客户名","客户编号","单号","录入员","备注" ON "销售记录明细表"
WHEN ((OLD."有效" = -1 AND OLD."特价" = 0) OR (NEW."有效" = -1 AND NEW."特价" = 0)) AND (OLD."有效" IS NOT NEW."有效" OR OLD."特价" IS NOT NEW."特价" OR OLD."实价" IS NOT NEW."实价" OR OLD."数量" IS NOT NEW."数量" OR OLD."短日期" IS NOT NEW."短日期" OR OLD."客户名" IS NOT NEW."客户名" OR OLD."客户编号" IS NOT NEW."客户编号" OR OLD."单号" IS NOT NEW."单号" OR OLD."录入员" IS NOT NEW."录入员" OR OLD."备注" IS NOT NEW."备注")
BEGIN
  UPDATE "客户积分分组" SET "金额" = round("金额" - coalesce(OLD."实价"*OLD."数量", 0), 8), "行数" = "行数" - 1, "有值行数" = "有值行数" - (OLD."实价"*OLD."数量" IS NOT NULL)
  WHERE (OLD."有效" = -1 AND OLD."特价" = 0) AND "短日期" IS OLD."短日期" AND "客户名" IS OLD."客户名" AND "客户编号" IS OLD."客户编号" AND "单号" IS OLD."单号" AND "录入员" IS OLD."录入员" AND "备注" IS OLD."备注";
  DELETE FROM "客户积分分组" WHERE "行数" = 0 AND "短日期" IS OLD."短日期" AND "客户名" IS OLD."客户名" AND "客户编号" IS OLD."客户编号" AND "单号" IS OLD."单号" AND "录入员" IS OLD."录入员" AND "备注" IS OLD."备注";
  UPDATE "客户积分分组" SET "金额" = round("金额" + coalesce(NEW."实价"*NEW."数量", 0), 8), "行数" = "行数" + 1, "有值行数" = "有值行数" + (NEW."实价"*NEW."数量" IS NOT NULL)
  WHERE (NEW."有效" = -1 AND NEW."特价" = 0) AND "短日期" IS NEW."短日期" AND "客户名" IS NEW."客户名" AND "客户编号" IS NEW."客户编号" AND "单号" IS NEW."单号" AND "录入员" IS NEW."录入员" AND "备注" IS NEW."备注";
  INSERT INTO "客户积分分组" ("短日期","客户名","客户编号","单号","录入员","备注","金额","行数","有值行数","值行数","值非空数") SELECT NEW."短日期", NEW."客户名", NEW."客户编号", NEW."单号", NEW."录入员", NEW."备注", round(coalesce(NEW."实价"*NEW."数量", 0), 8), 1, (NEW."实价"*NEW."数量" IS NOT NULL), 0, 0
  WHERE (NEW."有效" = -1 AND NEW."特价" = 0) AND changes() = 0;
END;
CREATE TRIGGER "销售记录表_往来_ins" AFTER INSERT ON "销售记录表"
BEGIN
  UPDATE "客户余额分组" SET "金额" = "金额" WHERE "单号" = NEW."单号";
  UPDATE "客户积分分组" SET "金额" = "金额" WHERE "单号" = NEW."单号";
END;
CREATE TRIGGER "销售记录表_往来_del" AFTER DELETE ON "销售记录表"
BEGIN
  UPDATE "客户余额分组" SET "金额" = "金额" WHERE "单号" = OLD."单号";
  UPDATE "客户积分分组" SET "金额" = "金额" WHERE "单号" = OLD."单号";
END;
CREATE TRIGGER "销售记录表_往来_upd" AFTER UPDATE OF "单号","优惠金额" ON "销售记录表"
WHEN OLD."单号" IS NOT NEW."单号" OR OLD."优惠金额" IS NOT NEW."优惠金额"
BEGIN
  UPDATE "客户余额分组" SET "金额" = "金额" WHERE "单号" IN (OLD."单号", NEW."单号");
  UPDATE "客户积分分组" SET "金额" = "金额" WHERE "单号" IN (OLD."单号", NEW."单号");
END;
CREATE TRIGGER "客户余额明细账_往来_ins" AFTER INSERT ON "客户余额明细账"
BEGIN
  UPDATE "客户余额汇总" SET "余额" = round("余额" + coalesce(NEW."付款金额", 0), 8), "行数" = "行数" + 1, "非空数" = "非空数" + (NEW."付款金额" IS NOT NULL)
  WHERE "客户名称" IS NEW."单位名称" AND "客户编号" IS NEW."单位编号";
  INSERT INTO "客户余额汇总" ("客户名称","客户编号","余额","行数","非空数") SELECT NEW."单位名称", NEW."单位编号", round(coalesce(NEW."付款金额", 0), 8), 1, (NEW."付款金额" IS NOT NULL)
  WHERE changes() = 0;
END;
CREATE TRIGGER "客户余额明细账_往来_del" AFTER DELETE ON "客户余额明细账"
BEGIN
  UPDATE "客户余额汇总" SET "余额" = round("余额" - coalesce(OLD."付款金额", 0), 8), "行数" = "行数" - 1, "非空数" = "非空数" - (OLD."付款金额" IS NOT NULL)
  WHERE "客户名称" IS OLD."单位名称" AND "客户编号" IS OLD."单位编号";
  DELETE FROM "客户余额汇总" WHERE "行数" = 0 AND "客户名称" IS OLD."单位名称" AND "客户编号" IS OLD."单位编号";
END;
CREATE TRIGGER "客户余额明细账_往来_upd" AFTER UPDATE OF "单位名称","单位编号","付款金额" ON "客户余额明细账"
WHEN OLD."单位名称" IS NOT NEW."单位名称" OR OLD."单位编号" IS NOT NEW."单位编号" OR OLD."付款金额" IS NOT NEW."付款金额"
BEGIN
  UPDATE "客户余额汇总" SET "余额" = round("余额" - coalesce(OLD."付款金额", 0), 8), "行数" = "行数" - 1, "非空数" = "非空数" - (OLD."付款金额" IS NOT NULL)
  WHERE "客户名称" IS OLD."单位名称" AND "客户编号" IS OLD."单位编号";
  DELETE FROM "客户余额汇总" WHERE "行数" = 0 AND "客户名称" IS OLD."单位名称" AND "客户编号" IS OLD."单位编号";
  UPDATE "客户余额汇总" SET "余额" = round("余额" + coalesce(NEW."付款金额", 0), 8), "行数" = "行数" + 1, "非空数" = "非空数" + (NEW."付款金额" IS NOT NULL)
  WHERE "客户名称" IS NEW."单位名称" AND "客户编号" IS NEW."单位编号";
  INSERT INTO "客户余额汇总" ("客户名称","客户编号","余额","行数","非空数") SELECT NEW."单位名称", NEW."单位编号", round(coalesce(NEW."付款金额", 0), 8), 1, (NEW."付款金额" IS NOT NULL)
  WHERE changes() = 0;
END;
CREATE TRIGGER "积分明细账_往来_ins" AFTER INSERT ON "积分明细账"
BEGIN
  UPDATE "客户积分汇总" SET "积分" = round("积分" + coalesce(NEW."操作积分", 0), 8), "行数" = "行数" + 1, "非空数" = "非空数" + (NEW."操作积分" IS NOT NULL)
  WHERE "客户名称" IS NEW."客户名称" AND "客户编号" IS NEW."客户编号";
  INSERT INTO "客户积分汇总" ("客户名称","客户编号","积分","行数","非空数") SELECT NEW."客户名称", NEW."客户编号", round(coalesce(NEW."操作积分", 0), 8), 1, (NEW."操作积分" IS NOT NULL)
  WHERE changes() = 0;
END;
CREATE TRIGGER "积分明细账_往来_del" AFTER DELETE ON "积分明细账"
BEGIN
  UPDATE "客户积分汇总" SET "积分" = round("积分" - coalesce(OLD."操作积分", 0), 8), "行数" = "行数" - 1, "非空数" = "非空数" - (OLD."操作积分" IS NOT NULL)
  WHERE "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
  DELETE FROM "客户积分汇总" WHERE "行数" = 0 AND "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
END;
CREATE TRIGGER "积分明细账_往来_upd" AFTER UPDATE OF "客户名称","客户编号","操作积分" ON "积分明细账"
WHEN OLD."客户名称" IS NOT NEW."客户名称" OR OLD."客户编号" IS NOT NEW."客户编号" OR OLD."操作积分" IS NOT NEW."操作积分"
BEGIN
  UPDATE "客户积分汇总" SET "积分" = round("积分" - coalesce(OLD."操作积分", 0), 8), "行数" = "行数" - 1, "非空数" = "非空数" - (OLD."操作积分" IS NOT NULL)
  WHERE "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
  DELETE FROM "客户积分汇总" WHERE "行数" = 0 AND "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
  UPDATE "客户积分汇总" SET "积分" = round("积分" + coalesce(NEW."操作积分", 0), 8), "行数" = "行数" + 1, "非空数" = "非空数" + (NEW."操作积分" IS NOT NULL)
  WHERE "客户名称" IS NEW."客户名称" AND "客户编号" IS NEW."客户编号";
  INSERT INTO "客户积分汇总" ("客户名称","客户编号","积分","行数","非空数") SELECT NEW."客户名称", NEW."客户编号", round(coalesce(NEW."操作积分", 0), 8), 1, (NEW."操作积分" IS NOT NULL)
  WHERE changes() = 0;
END;
CREATE TRIGGER "客户表_余额_往来_ins" AFTER INSERT ON "客户表"
WHEN NEW."客户类型" <> '供应商'
BEGIN
  UPDATE "客户余额汇总" SET "余额" = round("余额" + coalesce(NEW."期初余额", 0), 8), "期初" = round("期初" + coalesce(NEW."期初余额", 0), 8), "行数" = "行数" + 1, "非空数" = "非空数" + (NEW."期初余额" IS NOT NULL)
  WHERE NEW."客户类型" <> '供应商' AND "客户名称" IS NEW."客户名称" AND "客户编号" IS NEW."客户编号";
  INSERT INTO "客户余额汇总" ("客户名称","客户编号","余额","期初","行数","非空数") SELECT NEW."客户名称", NEW."客户编号", round(coalesce(NEW."期初余额", 0), 8), round(coalesce(NEW."期初余额", 0), 8), 1, (NEW."期初余额" IS NOT NULL)
  WHERE NEW."客户类型" <> '供应商' AND changes() = 0;
END;
CREATE TRIGGER "客户表_余额_往来_del" AFTER DELETE ON "客户表"
WHEN OLD."客户类型" <> '供应商'
BEGIN
  UPDATE "客户余额汇总" SET "余额" = round("余额" - coalesce(OLD."期初余额", 0), 8), "期初" = round("期初" - coalesce(OLD."期初余额", 0), 8), "行数" = "行数" - 1, "非空数" = "非空数" - (OLD."期初余额" IS NOT NULL)
  WHERE OLD."客户类型" <> '供应商' AND "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
  DELETE FROM "客户余额汇总" WHERE "行数" = 0 AND "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
END;
CREATE TRIGGER "客户表_余额_往来_upd" AFTER UPDATE OF "客户名称","客户编号","客户类型","期初余额" ON "客户表"
WHEN (OLD."客户类型" <> '供应商' OR NEW."客户类型" <> '供应商') AND (OLD."客户名称" IS NOT NEW."客户名称" OR OLD."客户编号" IS NOT NEW."客户编号" OR OLD."客户类型" IS NOT NEW."客户类型" OR OLD."期初余额" IS NOT NEW."期初余额")
BEGIN
  UPDATE "客户余额汇总" SET "余额" = round("余额" - coalesce(OLD."期初余额", 0), 8), "期初" = round("期初" - coalesce(OLD."期初余额", 0), 8), "行数" = "行数" - 1, "非空数" = "非空数" - (OLD."期初余额" IS NOT NULL)
  WHERE OLD."客户类型" <> '供应商' AND "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
  DELETE FROM "客户余额汇总" WHERE "行数" = 0 AND "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
  UPDATE "客户余额汇总" SET "余额" = round("余额" + coalesce(NEW."期初余额", 0), 8), "期初" = round("期初" + coalesce(NEW."期初余额", 0), 8), "行数" = "行数" + 1, "非空数" = "非空数" + (NEW."期初余额" IS NOT NULL)
  WHERE NEW."客户类型" <> '供应商' AND "客户名称" IS NEW."客户名称" AND "客户编号" IS NEW."客户编号";
  INSERT INTO "客户余额汇总" ("客户名称","客户编号","余额","期初","行数","非空数") SELECT NEW."客户名称", NEW."客户编号", round(coalesce(NEW."期初余额", 0), 8), round(coalesce(NEW."期初余额", 0), 8), 1, (NEW."期初余额" IS NOT NULL)
  WHERE NEW."客户类型" <> '供应商' AND changes() = 0;
END;
CREATE TRIGGER "客户表_积分_往来_ins" AFTER INSERT ON "客户表"
WHEN NEW."客户类型" <> '供应商'
BEGIN
  UPDATE "客户积分汇总" SET "积分" = round("积分" + coalesce(NEW."期初积分", 0), 8), "行数" = "行数" + 1, "非空数" = "非空数" + (NEW."期初积分" IS NOT NULL)
  WHERE NEW."客户类型" <> '供应商' AND "客户名称" IS NEW."客户名称" AND "客户编号" IS NEW."客户编号";
  INSERT INTO "客户积分汇总" ("客户名称","客户编号","积分","行数","非空数") SELECT NEW."客户名称", NEW."客户编号", round(coalesce(NEW."期初积分", 0), 8), 1, (NEW."期初积分" IS NOT NULL)
  WHERE NEW."客户类型" <> '供应商' AND changes() = 0;
END;
CREATE TRIGGER "客户表_积分_往来_del" AFTER DELETE ON "客户表"
WHEN OLD."客户类型" <> '供应商'
BEGIN
  UPDATE "客户积分汇总" SET "积分" = round("积分" - coalesce(OLD."期初积分", 0), 8), "行数" = "行数" - 1, "非空数" = "非空数" - (OLD."期初积分" IS NOT NULL)
  WHERE OLD."客户类型" <> '供应商' AND "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
  DELETE FROM "客户积分汇总" WHERE "行数" = 0 AND "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
END;
CREATE TRIGGER "客户表_积分_往来_upd" AFTER UPDATE OF "客户名称","客户编号","客户类型","期初积分" ON "客户表"
WHEN (OLD."客户类型" <> '供应商' OR NEW."客户类型" <> '供应商') AND (OLD."客户名称" IS NOT NEW."客户名称" OR OLD."客户编号" IS NOT NEW."客户编号" OR OLD."客户类型" IS NOT NEW."客户类型" OR OLD."期初积分" IS NOT NEW."期初积分")
BEGIN
  UPDATE "客户积分汇总" SET "积分" = round("积分" - coalesce(OLD."期初积分", 0), 8), "行数" = "行数" - 1, "非空数" = "非空数" - (OLD."期初积分" IS NOT NULL)
  WHERE OLD."客户类型" <> '供应商' AND "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
  DELETE FROM "客户积分汇总" WHERE "行数" = 0 AND "客户名称" IS OLD."客户名称" AND "客户编号" IS OLD."客户编号";
  UPDATE "客户积分汇总" SET "积分" = round("积分" + coalesce(NEW."期初积分", 0), 8), "行数" = "行数" + 1, "非空数" = "非空数" + (NEW."期初积分" IS NOT NULL)
  WHERE NEW."客户类型" <> '供应商' AND "客户名称" IS NEW."客户名称" AND "客户编号" IS NEW."客户编号";
  INSERT INTO "客户积分汇总" ("客户名称","客户编号","积分","行数","非空数") SELECT NEW."客户名称", NEW."客户编号", round(coalesce(NEW."期初积分", 0), 8), 1, (NEW."期初积分" IS NOT NULL)
  WHERE NEW."客户类型" <> '供应商' AND changes() = 0;
END;

CREATE INDEX "临时收支表_单号" ON "临时收支表" ("单号");
CREATE INDEX "临时收支表_日期" ON "临时收支表" ("日期");
CREATE INDEX "临时收支明细记录_单号" ON "临时收支明细记录" ("单号");
CREATE INDEX "客户余额明细账_单位编号" ON "客户余额明细账" ("单位编号");
CREATE INDEX "客户余额明细账_销售单号" ON "客户余额明细账" ("销售单号");
CREATE INDEX "供应商余额明细账_单位编号" ON "供应商余额明细账" ("单位编号");
CREATE INDEX "供应商余额明细账_进货单号" ON "供应商余额明细账" ("进货单号");
CREATE INDEX "客户余额明细账_单号" ON "客户余额明细账" ("单号");
CREATE INDEX "客户余额明细账_付款日期" ON "客户余额明细账" ("付款日期");
CREATE INDEX "供应商余额明细账_单号" ON "供应商余额明细账" ("单号");
CREATE INDEX "供应商余额明细账_付款日期" ON "供应商余额明细账" ("付款日期");
-- A partner's balance and points sum that partner's rows only, read from
-- these indexes alone: a customer's posted lines lie side by side in them
-- however the years spread them over the table.
CREATE INDEX "销售记录明细表_客户编号" ON "销售记录明细表" ("客户编号", "单号", "客户名", "实价", "数量", "特价", "短日期", "录入员", "备注", "有效") WHERE "有效" = -1;
-- Their documents' discounts, looked up by number, from the index alone.
CREATE INDEX "销售记录表_单号_优惠" ON "销售记录表" ("单号", "优惠金额");
-- The till's shift end sums an operator's posted sales not yet settled, and
-- the restaurant tables find a table's open sales by its name; the literal
-- 有效 and 已结算 or 已离开 of their statements select these.
CREATE INDEX "销售记录表_操作员_未结算" ON "销售记录表" ("操作员", "单号") WHERE "有效" = -1 AND "已结算" = 0;
CREATE INDEX "销售记录表_摘要_在座" ON "销售记录表" ("摘要", "时间", "单号") WHERE "有效" = -1 AND "已离开" = 0;
-- The till's held sales of an operator, counted after every sale: the few
-- headers its statements select by their literal 有效 and 备注.
CREATE INDEX "销售记录表_挂单" ON "销售记录表" ("操作员", "单号") WHERE "有效" = 0 AND "备注" = 'Kessup挂单';
CREATE INDEX "采购明细记录表_商号" ON "采购明细记录表" ("商号", "单号", "商名", "实价", "数量", "有效") WHERE "有效" = -1;
-- A new purchase line's last cost from its supplier: the product's newest
-- line from that supplier, without reading the product's other lines.
CREATE INDEX "采购明细记录表_商品编号_商号" ON "采购明细记录表" ("商品编号", "商号");
-- A new sales line's last deal price for its customer, in the same way: by
-- the customer's name in the back office, by its code at the till.
CREATE INDEX "销售记录明细表_商品编号_客户名" ON "销售记录明细表" ("商品编号", "客户名");
CREATE INDEX "销售记录明细表_商品编号_客户编号" ON "销售记录明细表" ("商品编号", "客户编号");
CREATE INDEX "客户余额明细账_单位编号_付款金额" ON "客户余额明细账" ("单位编号", "单位名称", "付款金额");
CREATE INDEX "积分明细账_客户编号" ON "积分明细账" ("客户编号");
CREATE INDEX "客户表_客户编号" ON "客户表" ("客户编号");
-- The sales list's totals after every query: a period's returns come from
-- the dated lines alone, the posted documents' count and discounts from the
-- posted headers alone. Partial, so that the list's own statement still
-- takes the date index.
CREATE INDEX "销售记录明细表_短日期" ON "销售记录明细表" ("短日期", "数量", "实价");
CREATE INDEX "销售记录表_有效优惠" ON "销售记录表" ("优惠金额") WHERE "有效" = -1;
-- The purchase summaries read a period's lines by their date; the average
-- cost of a SKU up to a day reads that SKU's posted purchases from the index
-- alone.
CREATE INDEX "采购明细记录表_短日期" ON "采购明细记录表" ("短日期", "数量", "实价");
CREATE INDEX "采购明细记录表_均价" ON "采购明细记录表" ("商品编号", "颜色", "尺码", "条码", "批次", "短日期", "数量", "实价", "有效") WHERE "有效" = -1;
-- A number draw without the date counts every row of its table, which
-- walks the table's smallest index: these hold a constant and the row id.
CREATE INDEX "销售记录表_计数" ON "销售记录表" (("编号" IS NULL));
CREATE INDEX "采购明细表_计数" ON "采购明细表" (("编号" IS NULL));
CREATE INDEX "客户余额明细账_计数" ON "客户余额明细账" (("编号" IS NULL));
CREATE INDEX "供应商余额明细账_计数" ON "供应商余额明细账" (("编号" IS NULL));
CREATE INDEX "盘点记录表_计数" ON "盘点记录表" (("编号" IS NULL));
CREATE INDEX "拆装记录表_计数" ON "拆装记录表" (("编号" IS NULL));
CREATE INDEX "调拨表_计数" ON "调拨表" (("编号" IS NULL));
CREATE INDEX "临时收支表_计数" ON "临时收支表" (("编号" IS NULL));
-- A number draw first deletes the operator's unfilled reservations (marker
-- column NULL). Only reservations enter these indexes, so they stay a few
-- rows long however many documents a table holds.
CREATE INDEX "销售记录表_预留" ON "销售记录表" ("操作员") WHERE "运费" IS NULL;
CREATE INDEX "采购明细表_预留" ON "采购明细表" ("操作员") WHERE "运费" IS NULL;
CREATE INDEX "客户余额明细账_预留" ON "客户余额明细账" ("操作员") WHERE "付款金额" IS NULL;
CREATE INDEX "供应商余额明细账_预留" ON "供应商余额明细账" ("操作员") WHERE "付款金额" IS NULL;
CREATE INDEX "盘点记录表_预留" ON "盘点记录表" ("操作员") WHERE "盘盈总额" IS NULL;
CREATE INDEX "拆装记录表_预留" ON "拆装记录表" ("操作员") WHERE "拆装数量" IS NULL;
CREATE INDEX "调拨表_预留" ON "调拨表" ("操作员") WHERE "件数" IS NULL;
CREATE INDEX "临时收支表_预留" ON "临时收支表" ("操作员") WHERE "收入总额" IS NULL;
-- An account's balance sums each source's rows of that account within a
-- period from these indexes alone: the account, the business date and the
-- amounts, posted rows only where the balance counts posted rows only. The
-- time stamp after the date hands the account's money-flow ledger each
-- source's rows in its order, so the sources merge without a sort.
CREATE INDEX "客户余额明细账_帐户" ON "客户余额明细账" ("付款方式", "付款日期", "时间", "付款金额");
CREATE INDEX "供应商余额明细账_帐户" ON "供应商余额明细账" ("付款方式", "付款日期", "时间", "付款金额");
CREATE INDEX "销售记录表_收款账户" ON "销售记录表" ("收款账户", "日期", "时间", "运费", "有效") WHERE "有效" = -1;
CREATE INDEX "采购明细表_付款账户" ON "采购明细表" ("付款账户", "日期", "时间", "运费", "有效") WHERE "有效" = -1;
CREATE INDEX "临时收支明细记录_帐户" ON "临时收支明细记录" ("操作账户", "短日期", "时间", "收入金额", "支出金额", "有效") WHERE "有效" = -1;
-- The business analysis sums the posted lines of a period, of one warehouse
-- or of all, from these indexes alone.
CREATE INDEX "销售记录明细表_分析" ON "销售记录明细表" ("短日期", "发货仓库", "数量", "实价", "有效") WHERE "有效" = -1;
CREATE INDEX "采购明细记录表_分析" ON "采购明细记录表" ("短日期", "仓库", "数量", "实价", "有效") WHERE "有效" = -1;
CREATE INDEX "日志表_时间" ON "日志表" ("时间");
CREATE INDEX "售后记录表_服务日期" ON "售后记录表" ("服务日期");

-- The all-time figures of the lists of saved sales and purchase documents,
-- kept as they change so that a list need not sum years of lines after each
-- query: one row per kind of document, named by its header table. 单数 and
-- 优惠 count the posted headers and sum their discounts, 金额 and 退货 sum
-- the posted lines' 实价*数量 (退货 only lines whose quantity is below 0 at
-- currency scale, that is at most -0.00005, so that the triggers need no
-- function of the programs), 付款 sums the kind's whole ledger. Each sum carries its
-- rounding error in the column named after it with 差 (compensated
-- summation): the figure is sum + 差, which stays what summing the rows
-- afresh gives however many rows come and go.
CREATE TABLE "单据汇总表" (
  "单据" TEXT NOT NULL PRIMARY KEY,
  "单数" INTEGER NOT NULL,
  "优惠" REAL NOT NULL DEFAULT 0,
  "优惠差" REAL NOT NULL DEFAULT 0,
  "金额" REAL NOT NULL DEFAULT 0,
  "金额差" REAL NOT NULL DEFAULT 0,
  "退货" REAL NOT NULL DEFAULT 0,
  "退货差" REAL NOT NULL DEFAULT 0,
  "付款" REAL NOT NULL DEFAULT 0,
  "付款差" REAL NOT NULL DEFAULT 0
) STRICT;
INSERT INTO "单据汇总表" ("单据", "单数") VALUES ('销售记录表', 0), ('采购明细表', 0);
CREATE TRIGGER "销售记录表_单据汇总_ins" AFTER INSERT ON "销售记录表"
WHEN NEW."有效" = -1
BEGIN
  UPDATE "单据汇总表" SET "单数" = "单数" + 1, "优惠" = "优惠" + (coalesce(NEW."优惠金额", 0)), "优惠差" = "优惠差" + CASE WHEN abs("优惠") >= abs(coalesce(NEW."优惠金额", 0)) THEN ("优惠" - ("优惠" + (coalesce(NEW."优惠金额", 0)))) + (coalesce(NEW."优惠金额", 0)) ELSE ((coalesce(NEW."优惠金额", 0)) - ("优惠" + (coalesce(NEW."优惠金额", 0)))) + "优惠" END
  WHERE "单据" = '销售记录表';
END;
CREATE TRIGGER "销售记录表_单据汇总_del" AFTER DELETE ON "销售记录表"
WHEN OLD."有效" = -1
BEGIN
  UPDATE "单据汇总表" SET "单数" = "单数" - 1, "优惠" = "优惠" + (-coalesce(OLD."优惠金额", 0)), "优惠差" = "优惠差" + CASE WHEN abs("优惠") >= abs(-coalesce(OLD."优惠金额", 0)) THEN ("优惠" - ("优惠" + (-coalesce(OLD."优惠金额", 0)))) + (-coalesce(OLD."优惠金额", 0)) ELSE ((-coalesce(OLD."优惠金额", 0)) - ("优惠" + (-coalesce(OLD."优惠金额", 0)))) + "优惠" END
  WHERE "单据" = '销售记录表';
END;
CREATE TRIGGER "销售记录表_单据汇总_upd" AFTER UPDATE OF "有效","优惠金额" ON "销售记录表"
WHEN (OLD."有效" = -1 OR NEW."有效" = -1) AND (OLD."有效" IS NOT NEW."有效" OR OLD."优惠金额" IS NOT NEW."优惠金额")
BEGIN
  UPDATE "单据汇总表" SET "单数" = "单数" - 1, "优惠" = "优惠" + (-coalesce(OLD."优惠金额", 0)), "优惠差" = "优惠差" + CASE WHEN abs("优惠") >= abs(-coalesce(OLD."优惠金额", 0)) THEN ("优惠" - ("优惠" + (-coalesce(OLD."优惠金额", 0)))) + (-coalesce(OLD."优惠金额", 0)) ELSE ((-coalesce(OLD."优惠金额", 0)) - ("优惠" + (-coalesce(OLD."优惠金额", 0)))) + "优惠" END
  WHERE OLD."有效" = -1 AND "单据" = '销售记录表';
  UPDATE "单据汇总表" SET "单数" = "单数" + 1, "优惠" = "优惠" + (coalesce(NEW."优惠金额", 0)), "优惠差" = "优惠差" + CASE WHEN abs("优惠") >= abs(coalesce(NEW."优惠金额", 0)) THEN ("优惠" - ("优惠" + (coalesce(NEW."优惠金额", 0)))) + (coalesce(NEW."优惠金额", 0)) ELSE ((coalesce(NEW."优惠金额", 0)) - ("优惠" + (coalesce(NEW."优惠金额", 0)))) + "优惠" END
  WHERE NEW."有效" = -1 AND "单据" = '销售记录表';
END;
CREATE TRIGGER "销售记录明细表_单据汇总_ins" AFTER INSERT ON "销售记录明细表"
WHEN NEW."有效" = -1
BEGIN
  UPDATE "单据汇总表" SET "金额" = "金额" + (coalesce(NEW."实价" * NEW."数量", 0)), "金额差" = "金额差" + CASE WHEN abs("金额") >= abs(coalesce(NEW."实价" * NEW."数量", 0)) THEN ("金额" - ("金额" + (coalesce(NEW."实价" * NEW."数量", 0)))) + (coalesce(NEW."实价" * NEW."数量", 0)) ELSE ((coalesce(NEW."实价" * NEW."数量", 0)) - ("金额" + (coalesce(NEW."实价" * NEW."数量", 0)))) + "金额" END, "退货" = "退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END), "退货差" = "退货差" + CASE WHEN abs("退货") >= abs(CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) THEN ("退货" - ("退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END))) + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) ELSE ((CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) - ("退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END))) + "退货" END
  WHERE "单据" = '销售记录表';
END;
CREATE TRIGGER "销售记录明细表_单据汇总_del" AFTER DELETE ON "销售记录明细表"
WHEN OLD."有效" = -1
BEGIN
  UPDATE "单据汇总表" SET "金额" = "金额" + (-coalesce(OLD."实价" * OLD."数量", 0)), "金额差" = "金额差" + CASE WHEN abs("金额") >= abs(-coalesce(OLD."实价" * OLD."数量", 0)) THEN ("金额" - ("金额" + (-coalesce(OLD."实价" * OLD."数量", 0)))) + (-coalesce(OLD."实价" * OLD."数量", 0)) ELSE ((-coalesce(OLD."实价" * OLD."数量", 0)) - ("金额" + (-coalesce(OLD."实价" * OLD."数量", 0)))) + "金额" END, "退货" = "退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END), "退货差" = "退货差" + CASE WHEN abs("退货") >= abs(CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) THEN ("退货" - ("退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END))) + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) ELSE ((CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) - ("退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END))) + "退货" END
  WHERE "单据" = '销售记录表';
END;
CREATE TRIGGER "销售记录明细表_单据汇总_upd" AFTER UPDATE OF "有效","实价","数量" ON "销售记录明细表"
WHEN (OLD."有效" = -1 OR NEW."有效" = -1) AND (OLD."有效" IS NOT NEW."有效" OR OLD."实价" IS NOT NEW."实价" OR OLD."数量" IS NOT NEW."数量")
BEGIN
  UPDATE "单据汇总表" SET "金额" = "金额" + (-coalesce(OLD."实价" * OLD."数量", 0)), "金额差" = "金额差" + CASE WHEN abs("金额") >= abs(-coalesce(OLD."实价" * OLD."数量", 0)) THEN ("金额" - ("金额" + (-coalesce(OLD."实价" * OLD."数量", 0)))) + (-coalesce(OLD."实价" * OLD."数量", 0)) ELSE ((-coalesce(OLD."实价" * OLD."数量", 0)) - ("金额" + (-coalesce(OLD."实价" * OLD."数量", 0)))) + "金额" END, "退货" = "退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END), "退货差" = "退货差" + CASE WHEN abs("退货") >= abs(CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) THEN ("退货" - ("退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END))) + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) ELSE ((CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) - ("退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END))) + "退货" END
  WHERE OLD."有效" = -1 AND "单据" = '销售记录表';
  UPDATE "单据汇总表" SET "金额" = "金额" + (coalesce(NEW."实价" * NEW."数量", 0)), "金额差" = "金额差" + CASE WHEN abs("金额") >= abs(coalesce(NEW."实价" * NEW."数量", 0)) THEN ("金额" - ("金额" + (coalesce(NEW."实价" * NEW."数量", 0)))) + (coalesce(NEW."实价" * NEW."数量", 0)) ELSE ((coalesce(NEW."实价" * NEW."数量", 0)) - ("金额" + (coalesce(NEW."实价" * NEW."数量", 0)))) + "金额" END, "退货" = "退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END), "退货差" = "退货差" + CASE WHEN abs("退货") >= abs(CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) THEN ("退货" - ("退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END))) + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) ELSE ((CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) - ("退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END))) + "退货" END
  WHERE NEW."有效" = -1 AND "单据" = '销售记录表';
END;
CREATE TRIGGER "客户余额明细账_单据汇总_ins" AFTER INSERT ON "客户余额明细账"
BEGIN
  UPDATE "单据汇总表" SET "付款" = "付款" + (coalesce(NEW."付款金额", 0)), "付款差" = "付款差" + CASE WHEN abs("付款") >= abs(coalesce(NEW."付款金额", 0)) THEN ("付款" - ("付款" + (coalesce(NEW."付款金额", 0)))) + (coalesce(NEW."付款金额", 0)) ELSE ((coalesce(NEW."付款金额", 0)) - ("付款" + (coalesce(NEW."付款金额", 0)))) + "付款" END
  WHERE "单据" = '销售记录表';
END;
CREATE TRIGGER "客户余额明细账_单据汇总_del" AFTER DELETE ON "客户余额明细账"
BEGIN
  UPDATE "单据汇总表" SET "付款" = "付款" + (-coalesce(OLD."付款金额", 0)), "付款差" = "付款差" + CASE WHEN abs("付款") >= abs(-coalesce(OLD."付款金额", 0)) THEN ("付款" - ("付款" + (-coalesce(OLD."付款金额", 0)))) + (-coalesce(OLD."付款金额", 0)) ELSE ((-coalesce(OLD."付款金额", 0)) - ("付款" + (-coalesce(OLD."付款金额", 0)))) + "付款" END
  WHERE "单据" = '销售记录表';
END;
CREATE TRIGGER "客户余额明细账_单据汇总_upd" AFTER UPDATE OF "付款金额" ON "客户余额明细账"
WHEN OLD."付款金额" IS NOT NEW."付款金额"
BEGIN
  UPDATE "单据汇总表" SET "付款" = "付款" + (-coalesce(OLD."付款金额", 0)), "付款差" = "付款差" + CASE WHEN abs("付款") >= abs(-coalesce(OLD."付款金额", 0)) THEN ("付款" - ("付款" + (-coalesce(OLD."付款金额", 0)))) + (-coalesce(OLD."付款金额", 0)) ELSE ((-coalesce(OLD."付款金额", 0)) - ("付款" + (-coalesce(OLD."付款金额", 0)))) + "付款" END
  WHERE "单据" = '销售记录表';
  UPDATE "单据汇总表" SET "付款" = "付款" + (coalesce(NEW."付款金额", 0)), "付款差" = "付款差" + CASE WHEN abs("付款") >= abs(coalesce(NEW."付款金额", 0)) THEN ("付款" - ("付款" + (coalesce(NEW."付款金额", 0)))) + (coalesce(NEW."付款金额", 0)) ELSE ((coalesce(NEW."付款金额", 0)) - ("付款" + (coalesce(NEW."付款金额", 0)))) + "付款" END
  WHERE "单据" = '销售记录表';
END;
CREATE TRIGGER "采购明细表_单据汇总_ins" AFTER INSERT ON "采购明细表"
WHEN NEW."有效" = -1
BEGIN
  UPDATE "单据汇总表" SET "单数" = "单数" + 1, "优惠" = "优惠" + (coalesce(NEW."优惠金额", 0)), "优惠差" = "优惠差" + CASE WHEN abs("优惠") >= abs(coalesce(NEW."优惠金额", 0)) THEN ("优惠" - ("优惠" + (coalesce(NEW."优惠金额", 0)))) + (coalesce(NEW."优惠金额", 0)) ELSE ((coalesce(NEW."优惠金额", 0)) - ("优惠" + (coalesce(NEW."优惠金额", 0)))) + "优惠" END
  WHERE "单据" = '采购明细表';
END;
CREATE TRIGGER "采购明细表_单据汇总_del" AFTER DELETE ON "采购明细表"
WHEN OLD."有效" = -1
BEGIN
  UPDATE "单据汇总表" SET "单数" = "单数" - 1, "优惠" = "优惠" + (-coalesce(OLD."优惠金额", 0)), "优惠差" = "优惠差" + CASE WHEN abs("优惠") >= abs(-coalesce(OLD."优惠金额", 0)) THEN ("优惠" - ("优惠" + (-coalesce(OLD."优惠金额", 0)))) + (-coalesce(OLD."优惠金额", 0)) ELSE ((-coalesce(OLD."优惠金额", 0)) - ("优惠" + (-coalesce(OLD."优惠金额", 0)))) + "优惠" END
  WHERE "单据" = '采购明细表';
END;
CREATE TRIGGER "采购明细表_单据汇总_upd" AFTER UPDATE OF "有效","优惠金额" ON "采购明细表"
WHEN (OLD."有效" = -1 OR NEW."有效" = -1) AND (OLD."有效" IS NOT NEW."有效" OR OLD."优惠金额" IS NOT NEW."优惠金额")
BEGIN
  UPDATE "单据汇总表" SET "单数" = "单数" - 1, "优惠" = "优惠" + (-coalesce(OLD."优惠金额", 0)), "优惠差" = "优惠差" + CASE WHEN abs("优惠") >= abs(-coalesce(OLD."优惠金额", 0)) THEN ("优惠" - ("优惠" + (-coalesce(OLD."优惠金额", 0)))) + (-coalesce(OLD."优惠金额", 0)) ELSE ((-coalesce(OLD."优惠金额", 0)) - ("优惠" + (-coalesce(OLD."优惠金额", 0)))) + "优惠" END
  WHERE OLD."有效" = -1 AND "单据" = '采购明细表';
  UPDATE "单据汇总表" SET "单数" = "单数" + 1, "优惠" = "优惠" + (coalesce(NEW."优惠金额", 0)), "优惠差" = "优惠差" + CASE WHEN abs("优惠") >= abs(coalesce(NEW."优惠金额", 0)) THEN ("优惠" - ("优惠" + (coalesce(NEW."优惠金额", 0)))) + (coalesce(NEW."优惠金额", 0)) ELSE ((coalesce(NEW."优惠金额", 0)) - ("优惠" + (coalesce(NEW."优惠金额", 0)))) + "优惠" END
  WHERE NEW."有效" = -1 AND "单据" = '采购明细表';
END;
CREATE TRIGGER "采购明细记录表_单据汇总_ins" AFTER INSERT ON "采购明细记录表"
WHEN NEW."有效" = -1
BEGIN
  UPDATE "单据汇总表" SET "金额" = "金额" + (coalesce(NEW."实价" * NEW."数量", 0)), "金额差" = "金额差" + CASE WHEN abs("金额") >= abs(coalesce(NEW."实价" * NEW."数量", 0)) THEN ("金额" - ("金额" + (coalesce(NEW."实价" * NEW."数量", 0)))) + (coalesce(NEW."实价" * NEW."数量", 0)) ELSE ((coalesce(NEW."实价" * NEW."数量", 0)) - ("金额" + (coalesce(NEW."实价" * NEW."数量", 0)))) + "金额" END, "退货" = "退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END), "退货差" = "退货差" + CASE WHEN abs("退货") >= abs(CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) THEN ("退货" - ("退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END))) + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) ELSE ((CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) - ("退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END))) + "退货" END
  WHERE "单据" = '采购明细表';
END;
CREATE TRIGGER "采购明细记录表_单据汇总_del" AFTER DELETE ON "采购明细记录表"
WHEN OLD."有效" = -1
BEGIN
  UPDATE "单据汇总表" SET "金额" = "金额" + (-coalesce(OLD."实价" * OLD."数量", 0)), "金额差" = "金额差" + CASE WHEN abs("金额") >= abs(-coalesce(OLD."实价" * OLD."数量", 0)) THEN ("金额" - ("金额" + (-coalesce(OLD."实价" * OLD."数量", 0)))) + (-coalesce(OLD."实价" * OLD."数量", 0)) ELSE ((-coalesce(OLD."实价" * OLD."数量", 0)) - ("金额" + (-coalesce(OLD."实价" * OLD."数量", 0)))) + "金额" END, "退货" = "退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END), "退货差" = "退货差" + CASE WHEN abs("退货") >= abs(CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) THEN ("退货" - ("退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END))) + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) ELSE ((CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) - ("退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END))) + "退货" END
  WHERE "单据" = '采购明细表';
END;
CREATE TRIGGER "采购明细记录表_单据汇总_upd" AFTER UPDATE OF "有效","实价","数量" ON "采购明细记录表"
WHEN (OLD."有效" = -1 OR NEW."有效" = -1) AND (OLD."有效" IS NOT NEW."有效" OR OLD."实价" IS NOT NEW."实价" OR OLD."数量" IS NOT NEW."数量")
BEGIN
  UPDATE "单据汇总表" SET "金额" = "金额" + (-coalesce(OLD."实价" * OLD."数量", 0)), "金额差" = "金额差" + CASE WHEN abs("金额") >= abs(-coalesce(OLD."实价" * OLD."数量", 0)) THEN ("金额" - ("金额" + (-coalesce(OLD."实价" * OLD."数量", 0)))) + (-coalesce(OLD."实价" * OLD."数量", 0)) ELSE ((-coalesce(OLD."实价" * OLD."数量", 0)) - ("金额" + (-coalesce(OLD."实价" * OLD."数量", 0)))) + "金额" END, "退货" = "退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END), "退货差" = "退货差" + CASE WHEN abs("退货") >= abs(CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) THEN ("退货" - ("退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END))) + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) ELSE ((CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END) - ("退货" + (CASE WHEN OLD."数量" <= -0.00005 THEN -coalesce(OLD."实价" * OLD."数量", 0) ELSE 0 END))) + "退货" END
  WHERE OLD."有效" = -1 AND "单据" = '采购明细表';
  UPDATE "单据汇总表" SET "金额" = "金额" + (coalesce(NEW."实价" * NEW."数量", 0)), "金额差" = "金额差" + CASE WHEN abs("金额") >= abs(coalesce(NEW."实价" * NEW."数量", 0)) THEN ("金额" - ("金额" + (coalesce(NEW."实价" * NEW."数量", 0)))) + (coalesce(NEW."实价" * NEW."数量", 0)) ELSE ((coalesce(NEW."实价" * NEW."数量", 0)) - ("金额" + (coalesce(NEW."实价" * NEW."数量", 0)))) + "金额" END, "退货" = "退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END), "退货差" = "退货差" + CASE WHEN abs("退货") >= abs(CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) THEN ("退货" - ("退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END))) + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) ELSE ((CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END) - ("退货" + (CASE WHEN NEW."数量" <= -0.00005 THEN coalesce(NEW."实价" * NEW."数量", 0) ELSE 0 END))) + "退货" END
  WHERE NEW."有效" = -1 AND "单据" = '采购明细表';
END;
CREATE TRIGGER "供应商余额明细账_单据汇总_ins" AFTER INSERT ON "供应商余额明细账"
BEGIN
  UPDATE "单据汇总表" SET "付款" = "付款" + (coalesce(NEW."付款金额", 0)), "付款差" = "付款差" + CASE WHEN abs("付款") >= abs(coalesce(NEW."付款金额", 0)) THEN ("付款" - ("付款" + (coalesce(NEW."付款金额", 0)))) + (coalesce(NEW."付款金额", 0)) ELSE ((coalesce(NEW."付款金额", 0)) - ("付款" + (coalesce(NEW."付款金额", 0)))) + "付款" END
  WHERE "单据" = '采购明细表';
END;
CREATE TRIGGER "供应商余额明细账_单据汇总_del" AFTER DELETE ON "供应商余额明细账"
BEGIN
  UPDATE "单据汇总表" SET "付款" = "付款" + (-coalesce(OLD."付款金额", 0)), "付款差" = "付款差" + CASE WHEN abs("付款") >= abs(-coalesce(OLD."付款金额", 0)) THEN ("付款" - ("付款" + (-coalesce(OLD."付款金额", 0)))) + (-coalesce(OLD."付款金额", 0)) ELSE ((-coalesce(OLD."付款金额", 0)) - ("付款" + (-coalesce(OLD."付款金额", 0)))) + "付款" END
  WHERE "单据" = '采购明细表';
END;
CREATE TRIGGER "供应商余额明细账_单据汇总_upd" AFTER UPDATE OF "付款金额" ON "供应商余额明细账"
WHEN OLD."付款金额" IS NOT NEW."付款金额"
BEGIN
  UPDATE "单据汇总表" SET "付款" = "付款" + (-coalesce(OLD."付款金额", 0)), "付款差" = "付款差" + CASE WHEN abs("付款") >= abs(-coalesce(OLD."付款金额", 0)) THEN ("付款" - ("付款" + (-coalesce(OLD."付款金额", 0)))) + (-coalesce(OLD."付款金额", 0)) ELSE ((-coalesce(OLD."付款金额", 0)) - ("付款" + (-coalesce(OLD."付款金额", 0)))) + "付款" END
  WHERE "单据" = '采购明细表';
  UPDATE "单据汇总表" SET "付款" = "付款" + (coalesce(NEW."付款金额", 0)), "付款差" = "付款差" + CASE WHEN abs("付款") >= abs(coalesce(NEW."付款金额", 0)) THEN ("付款" - ("付款" + (coalesce(NEW."付款金额", 0)))) + (coalesce(NEW."付款金额", 0)) ELSE ((coalesce(NEW."付款金额", 0)) - ("付款" + (coalesce(NEW."付款金额", 0)))) + "付款" END
  WHERE "单据" = '采购明细表';
END;

-- Seed rows -------------------------------------------------------------------

-- Settings. Screens read some keys as a group with one query and take the
-- rows in table order (单位名称/公司网址/公司电话, the three price captions,
-- 品名设定 to 质保期设定, 商品编号位数 before 客户编号位数, 商品编号基数 before
-- 会员积分比率, the three price formulas, 条码称识别码 before 条码称计量方式,
-- 热敏打印机端口 before 弹出钱箱的指令), so keep this order when adding keys.
INSERT INTO "缺省值设定表" ("类别", "默认值") VALUES
  ('单位名称', '我的商店'),
  ('公司网址', ''),
  ('公司电话', ''),
  ('单价设定', '单价'),
  ('批发价设定', '批发价'),
  ('会员价设定', '会员价'),
  ('品名设定', '品名'),
  ('规格设定', '规格'),
  ('备注设定', '备注'),
  ('质保期设定', '质保期'),
  ('颜色设定', '颜色'),
  ('尺码设定', '尺码'),
  ('条码设定', '条码'),
  ('备注行二设定', '备注行二'),
  ('批次设定', '批次'),
  ('品牌设定', '品牌'),
  ('进货单自定义名称1', '自定义1'),
  ('进货单自定义名称2', '自定义2'),
  ('进货单自定义名称3', '自定义3'),
  ('进货单附加说明名称', '附加说明'),
  ('单号长度', '6'),
  ('商品编号位数', '3'),
  ('商品编号基数', '0'),
  ('客户编号位数', '3'),
  ('默认单价公式', '*1.3'),
  ('默认批发价公式', '*1.2'),
  ('默认会员价公式', '*1.2'),
  ('会员打折', '1'),
  ('最低打折', '0'),
  ('会员积分比率', '1'),
  ('存货提醒上限', '100'),
  ('存货提醒下限', '1'),
  ('条码称识别码', '21'),
  ('条码称计量方式', '金额'),
  ('另外台打印机重复打单', ''),
  ('销售单的进价方式', '当时进价'),
  ('销售总额取整', '否'),
  ('Kessup皮肤风格', '无'),
  ('系统设置', '00000000000000000000000000000000000000000000000000'),
  ('记住密码', '否'),
  ('盘点时间', '2001-01-01 00:00:01'),
  ('压缩数据库', '否'),
  ('热敏打印机端口', 'LPT1'),
  ('弹出钱箱的指令', 'CHR(27)+''p''+CHR(0)+CHR(60)+CHR(255)'),
  ('销售单文件', '销售单-简单.fr3'),
  ('Kessup文件', '收银小票-小.fr3'),
  ('进货单文件', '进货单-简单.fr3'),
  ('进货月报表文件', '进货月报表.fr3'),
  ('盘点单文件', '盘点单.fr3'),
  ('收支单文件', '收支单.fr3'),
  ('退货单文件', ''),
  ('销售日报表文件', '销售日报表.fr3'),
  ('客户交易表文件', '客户对账单.fr3'),
  ('供应商交易表文件', '供应商交易表.fr3'),
  ('调拨单文件', '调拨单.fr3'),
  ('拆装单文件', '拆装单.fr3'),
  ('收银结算小票文件', '销售单-收银结算小票.fr3'),
  ('商品标签文件', '商品标签.fr3'),
  ('Kessup的资金帐号', '现金'),
  ('短信平台帐号', ''),
  ('短信平台密码', ''),
  ('短信平台手机', ''),
  ('短信平台内容', ''),
  ('商品叠加', '否'),
  ('单价过低改为默认', '否'),
  ('一般方式打印小票', '否'),
  ('订货单文件', '订货单.fr3'),
  ('采购退货单文件', '采购退货单.fr3'),
  ('Kessup可改应收', '否'),
  ('Kessup查询方式', '商品编号'),
  ('销售订单使用', '单价'),
  ('欠款销售使用', '单价'),
  ('显示利润', '否'),
  ('最小化图标', '否'),
  ('库存数量过低不显示', '是'),
  ('更改库存进价', '否'),
  ('品名全部显示', '否'),
  ('零单价备注为赠送', '否'),
  ('单号加上短日期', '否'),
  ('Kessup使用', '单价'),
  ('相同条码提示', '是'),
  ('默认提成率', '0'),
  ('销售取消仓库限制', '否'),
  ('背景图保存位置', '无'),
  ('进货选择重叠数量', '是'),
  ('软件皮肤风格', '无'),
  ('Kessup自定义列', '是'),
  ('库存提醒用库存信息', '是'),
  ('选择树的宽度', '97'),
  ('客户显示屏端口', 'COM1'),
  ('库存信息分类树是否显示', '是');

-- The reserved administrator: password "486" (stored as its MD5 digest),
-- every right granted.
INSERT INTO "员工资料表" ("姓名", "密码", "权限", "可登录", "工号", "部门", "职位", "提成率", "上线时间")
VALUES ('管理员', '7d04bbbe5494ae9d2f5a76aa1c00fa2f', '1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111', -1, '01', '总仓库', '管理员', 0, NULL);

INSERT INTO "仓库表" ("仓库", "仓库编码") VALUES ('总仓库', '01');

INSERT INTO "现金银行表" ("帐号名称", "期初金额", "币种名称", "汇率") VALUES ('现金', 0, '人民币', 1);
