// What holds alike on a database file and on a server: a statement whose
// failure is tolerated inside a transaction, and a text the database cannot
// keep as it is. Runs on the file, and on the server in the server run.
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/oplog.h"
#include "tests/fixtures/program_folder.h"
#include <gtest/gtest.h>

namespace {

class EngineRulesTest : public ::testing::Test {
protected:
    QString cs() const { return pf.connectionString(); }
    void insertStaff(const QString& name) const {
        db::Query q(cs());
        q.setSql(QStringLiteral("insert into 员工资料表(姓名) values(:name)"));
        q.bind(QStringLiteral("name"), name);
        q.exec();
    }
    // The staff added by the test, after the delivered ones.
    QString staff() const {
        return db::Query::firstColumn(cs(), QStringLiteral("select 姓名 from 员工资料表 where ID > :last order by ID"),
                                      {{QStringLiteral("last"), deliveredStaff}})
            .join(u'|');
    }
    qint64 logRows() const {
        return db::Query::scalar(cs(), QStringLiteral("select count(*) from 日志表")).asInteger();
    }
    void refuseLogRows() const {
        pf.exec(QStringLiteral("CREATE TRIGGER 日志表_refused BEFORE INSERT ON 日志表 "
                               "BEGIN SELECT RAISE(ABORT, 'no log'); END"));
    }

    ProgramFolder pf;
    const qint64 deliveredStaff =
        db::Query::scalar(cs(), QStringLiteral("select coalesce(max(ID), 0) from 员工资料表")).asInteger();
};

// The back office's log never fails an action: a log row that fails inside
// the action's transaction leaves the rest of it to commit. A row whose
// failure is to be told (LogFailure::Throw) reaches its caller instead.
TEST_F(EngineRulesTest, ALogRowThatFailsLeavesTheActionsTransactionToCommit) {
    refuseLogRows();
    {
        db::Transaction t(cs());
        insertStaff(QStringLiteral("甲"));
        shell::AddLog(cs(), QStringLiteral("管理员"), QStringLiteral("新增员工"));
        insertStaff(QStringLiteral("乙"));
        EXPECT_NO_THROW(t.commit());
    }
    EXPECT_EQ(staff(), QStringLiteral("甲|乙"));
    EXPECT_EQ(logRows(), 0);

    {
        db::Transaction t(cs());
        insertStaff(QStringLiteral("丙"));
        EXPECT_THROW(shell::AddLog(cs(), QStringLiteral("管理员"), QStringLiteral("新增员工"), shell::LogFailure::Throw),
                     db::DbError);
    }
    EXPECT_EQ(staff(), QStringLiteral("甲|乙"));
}

// A failure caught without a savepoint of its own leaves a transaction the
// server will not commit: test builds refuse it on the file as well, so that
// such a place shows in the run on files.
TEST_F(EngineRulesTest, AFailureToleratedWithoutASavepointOfItsOwnFailsTheCommit) {
    refuseLogRows();
    {
        db::Transaction t(cs());
        insertStaff(QStringLiteral("甲"));
        try {
            db::Query q(cs());
            q.setSql(QStringLiteral("insert into 日志表(操作员,操作) values('管理员','x')"));
            q.exec();
        } catch (const db::DbError&) {
        }
        EXPECT_THROW(t.commit(), db::DbError);
    }
    EXPECT_EQ(staff(), QString());

    // A savepoint of its own rolled back undoes the failure: the rest commits.
    {
        db::Transaction t(cs());
        insertStaff(QStringLiteral("乙"));
        EXPECT_THROW(db::withOwnSavepoint(cs(),
                                          [&] {
                                              insertStaff(QStringLiteral("丙"));
                                              pf.exec(QStringLiteral("insert into 日志表(操作员) values('x')"));
                                          }),
                     db::DbError);
        EXPECT_NO_THROW(t.commit());
    }
    EXPECT_EQ(staff(), QStringLiteral("乙"));
}

// A server keeps no NUL in a text: a text holding one is refused on both
// engines, in words for the person, and nothing of the statement is written.
TEST_F(EngineRulesTest, ATextHoldingNulIsRefusedInWordsForThePerson) {
    const QString withNul = QStringLiteral("甲") + QChar(u'\0') + QStringLiteral("乙");
    try {
        insertStaff(withNul);
        ADD_FAILURE() << "the text was taken";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Value);
        EXPECT_EQ(e.forPerson(QStringLiteral("保存失败。")),
                  QStringLiteral("保存失败。\n要保存的文字中有看不见的空字符（NUL），数据库不能保存，本次操作没有完成。"
                                 "请删去这个字符后再保存。"));
    }
    EXPECT_EQ(staff(), QString());
    // Other characters a text box refuses are kept as they are, on both.
    const QString withTab = QStringLiteral("甲\t乙\u0001");
    insertStaff(withTab);
    EXPECT_EQ(staff(), withTab);
}

// Reads the server plans along a table's key or through a date picture:
// the file's rows, in the file's order, whole and a first screen at a time.
TEST_F(EngineRulesTest, ReadsAlongAKeyOrByADatePictureGiveTheFilesRowsInItsOrder) {
    pf.exec(QStringLiteral("insert into 客户表 (客户编号, 客户名称, 客户类型) values ('T3', '丙', '会员'), "
                           "('T1', NULL, '会员'), ('T4', '丁', '供应商'), ('T2', '乙', NULL)"));
    pf.exec(QStringLiteral("insert into 销售记录表 (单号, 日期, 时间, 有效) values "
                           "('S1', '2024-02-29', '2024-02-29 23:59:59', -1), ('S2', '2024-03-01', '2024-03-01 08:05:00', -1), "
                           "('S3', '2024-03-31', '2024-03-31 00:00:00', -1), ('S4', '2024-03-05', NULL, 0), "
                           "('S5', NULL, NULL, -1)"));
    const struct {
        const char* sql;
        int firstRows;
        const char* rows;  // the rows, their columns joined by ':'
    } cases[] = {
        {"select 客户编号, 客户名称 from 客户表 where 客户类型<>'供应商' and 客户编号 like 'T%' order by ID", 2,
         "T3:丙|T1:"},
        {"select 客户编号 from 客户表 where 客户编号 like 'T%' order by 客户表.ID desc", 9, "T2|T4|T1|T3"},
        {"select 客户编号 from 客户表 c where 客户编号 like 'T%' order by c.ID, 客户名称", 9, "T3|T1|T4|T2"},
        {"select 客户名称 from 客户表 where 客户编号 like 'T%' order by 客户名称", 9, "|丁|丙|乙"},
        {"select format(日期, 'YYYY-MM') as 月份, count(单号) as 单数 from 销售记录表 where 有效=-1 "
         "group by format(日期, 'YYYY-MM')", 9, ":1|2024-02:1|2024-03:2"},
        {"select 单号, format(时间, 'yyyy-mm-dd hh:nn'), format(日期, 'm月d日') from 销售记录表 order by 编号", 9,
         "S1:2024-02-29 23:59:2月29日|S2:2024-03-01 08:05:3月1日|S3:2024-03-31 00:00:3月31日|S4::3月5日|S5::"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        db::Query q(cs());
        q.setSql(QString::fromUtf8(c.sql));
        q.openFirst(c.firstRows);
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList values;
            for (int column = 0; column < q.fieldCount(); ++column) values << q.field(column).asString();
            rows << values.join(u':');
        }
        EXPECT_EQ(rows.join(u'|'), QString::fromUtf8(c.rows));
    }
}

}  // namespace
