/*
 * Runs work on an SQLite file while some of its indexes and triggers, or its CHECK constraints,
 * are out of the way, and checks what stands afterwards. The schema tests find the indexes on a
 * column, hand them with a trigger to withoutSchemaObjects, and compare the file's catalogue
 * before and after, for work that succeeds and work that throws. The last test does the like for
 * withoutCheckConstraints, whose work is kept even when it throws.
 */
#include "platform/db/error.h"
#include "platform/db/schema_objects.h"
#include "temp_database.h"
#include "tests/fixtures/utf8.h"
#include <stdexcept>

namespace {

class SchemaObjectsTest : public ::testing::Test {
protected:
    // The rows are inserted after the trigger exists, so 合计 starts with two rows. The UNIQUE on 仓库
    // gives 明细 an index that has no statement of its own, and one index name holds quotes, to test
    // quoting.
    TempDatabase db{u("CREATE TABLE 明细 (编号 INTEGER PRIMARY KEY, 商品 TEXT, 仓库 TEXT UNIQUE, 数量 REAL);"
                      "CREATE INDEX 明细_商品_仓库 ON 明细 (商品, 仓库);"
                      "CREATE INDEX 明细_商品 ON 明细 (商品);"
                      "CREATE INDEX \"明细_\"\"仓\"\"\" ON 明细 (仓库, 数量) WHERE 数量 > 0;"
                      "CREATE TABLE 合计 (仓库 TEXT, 数量 REAL);"
                      "CREATE INDEX 合计_仓库 ON 合计 (仓库);"
                      "CREATE TRIGGER 明细_合计 AFTER INSERT ON 明细 BEGIN "
                      "INSERT INTO 合计 VALUES (new.仓库, new.数量); END;"
                      "INSERT INTO 明细 (商品, 仓库, 数量) VALUES ('A', '东', 1), ('B', '西', 2);")};

    // Every index and trigger of the file with its statement, as a text.
    QString catalogue() const {
        // The fixed order makes two catalogues comparable as plain text.
        return db.scalar(u("SELECT group_concat(type || ' ' || name || ': ' || sql, char(10)) FROM "
                           "(SELECT * FROM sqlite_master WHERE sql IS NOT NULL AND type IN ('index','trigger') "
                           "ORDER BY type, name)"))
            .asString();
    }
    QString cs() const { return db.connectionString(); }
};

TEST_F(SchemaObjectsTest, IndexesHoldingAColumnAreTheOnesMadeByCreateIndexOnThatTable) {
    QStringList names;
    for (const db::SchemaObject& o : db::indexesHolding(cs(), u("明细"), u("仓库"))) {
        EXPECT_EQ(o.type, u("index"));
        EXPECT_EQ(db.scalar(u("SELECT sql FROM sqlite_master WHERE name = :n"), {{u("n"), o.name}}).asString(), o.sql);
        names << o.name;
    }
    // Not the constraint's own index, not 明细_商品, not the other table's.
    EXPECT_EQ(names, QStringList({u("明细_商品_仓库"), u("明细_\"仓\"")}));
    // An INTEGER PRIMARY KEY is the rowid itself, so SQLite keeps no index for it.
    EXPECT_TRUE(db::indexesHolding(cs(), u("明细"), u("编号")).empty());
}

TEST_F(SchemaObjectsTest, ObjectsAreBackWithTheirExactStatementsAfterTheWorkOrAFailure) {
    const QString before = catalogue();
    std::vector<db::SchemaObject> objects = db::indexesHolding(cs(), u("明细"), u("仓库"));
    // indexesHolding gives indexes alone, so the trigger is added by hand with its stored
    // statement.
    objects.push_back({u("trigger"), u("明细_合计"),
                       db.scalar(u("SELECT sql FROM sqlite_master WHERE name = '明细_合计'")).asString()});

    db::withoutSchemaObjects(cs(), objects, [&] {
        EXPECT_EQ(db.scalar(u("SELECT count(*) FROM sqlite_master WHERE name IN ('明细_商品_仓库', '明细_合计')"))
                      .asInteger(),
                  0);
        db.exec(u("INSERT INTO 明细 (商品, 仓库, 数量) VALUES ('C', '南', 3)"));  // no trigger, no 合计 row
        db.exec(u("UPDATE 明细 SET 仓库 = 仓库 || '仓'"));
    });
    EXPECT_EQ(catalogue(), before);
    // INDEXED BY makes SQLite refuse the statement if it cannot use that index, so this shows the
    // index works and holds the changed rows, not just that its name is back.
    EXPECT_EQ(db.scalar(u("SELECT group_concat(仓库) FROM 明细 INDEXED BY 明细_商品_仓库 WHERE 商品 > ''")).asString(),
              u("东仓,西仓,南仓"));
    EXPECT_EQ(db.scalar(u("SELECT count(*) FROM 合计")).asInteger(), 2);  // the first two rows only

    // Each failure strikes after an UPDATE that worked. That UPDATE turns 东仓 into 改东仓, so
    // inserting 改东仓 breaks the UNIQUE on 仓库.
    const struct {
        const char* what;
        std::function<void()> fail;
    } failures[] = {
        {"a statement the engine refuses", [&] { db.exec(u("INSERT INTO 明细 (仓库) VALUES ('改东仓')")); }},
        {"an exception of the caller", [] { throw std::runtime_error("stop"); }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        EXPECT_ANY_THROW(db::withoutSchemaObjects(cs(), objects, [&] {
            db.exec(u("UPDATE 明细 SET 仓库 = '改' || 仓库"));
            f.fail();
        }));
        EXPECT_EQ(catalogue(), before);
        // No name starts with 改, so the UPDATE was undone along with the removal of the objects.
        EXPECT_EQ(db.scalar(u("SELECT group_concat(仓库) FROM (SELECT 仓库 FROM 明细 ORDER BY 编号)")).asString(), u("东仓,西仓,南仓"));
    }
    // A failure while the objects are made again (the rows no longer allow
    // a unique index) undoes the work too.
    const db::SchemaObject unique{u("index"), u("唯一"), u("CREATE UNIQUE INDEX 唯一 ON 明细 (商品)")};
    db.exec(unique.sql);
    // The UPDATE itself passes, as the index is away; three rows of 'X' then make its CREATE
    // UNIQUE INDEX fail.
    EXPECT_THROW(db::withoutSchemaObjects(cs(), {unique}, [&] { db.exec(u("UPDATE 明细 SET 商品 = 'X'")); }),
                 db::DbError);
    EXPECT_EQ(db.scalar(u("SELECT group_concat(商品) FROM (SELECT 商品 FROM 明细 ORDER BY 编号)")).asString(), u("A,B,C"));
    EXPECT_EQ(db.scalar(u("SELECT count(*) FROM sqlite_master WHERE name = '唯一'")).asInteger(), 1);
}

// The constraints are skipped only while the work runs, and enforced again
// after it, however it ends.
TEST(CheckConstraints, AreSkippedOnlyWhileTheWorkRuns) {
    TempDatabase db(u("CREATE TABLE 仓库 (名称 TEXT CHECK (length(名称) <= 3));"));
    const QString cs = db.connectionString();
    const auto insert = [&](const char* name) { db.exec(u("INSERT INTO 仓库 VALUES (:n)"), {{u("n"), u(name)}}); };
    db::withoutCheckConstraints(cs, [&] { insert("四个字的"); });
    EXPECT_THROW(insert("五个字的名"), db::DbError);
    // The four-character name breaks the limit of 3 but goes in, and it stays although the work
    // throws: unlike withoutSchemaObjects, nothing is rolled back.
    EXPECT_THROW(db::withoutCheckConstraints(cs, [&] {
                     insert("又四个字");
                     throw std::runtime_error("stop");
                 }),
                 std::runtime_error);
    EXPECT_THROW(insert("五个字的名"), db::DbError);
    EXPECT_EQ(db.scalar(u("SELECT group_concat(名称) FROM 仓库")).asString(), u("四个字的,又四个字"));
}

}  // namespace
