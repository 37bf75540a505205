/*
 * Checks grid export, keyword search and folder listing by what they leave behind. An export test
 * queues its dialog answers before the export runs, then compares the files in a temporary folder
 * and the recorded messages with the expected ones. The search test fills the log table with six
 * rows and runs a table of cases over them, checking the rows found and the line count of the SQL.
 * The folder test creates its own files and folders, on which its expected counts rest.
 */
#include "platform/db/query.h"
#include "platform/files/folder.h"
#include "platform/text/gbk.h"
#include "shell/grid_helpers.h"
#include "shell/keyword_search.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

const QString kDone = QStringLiteral("导出操作完毕");
const QString kMismatch = QStringLiteral("文件扩展名与所选格式不符，未导出。");

// The second column is hidden, so a writer that ignored visibility would put the cost 9 into its
// output. The view does not own the model; declared after it, the view is destroyed first.
class ExportGrid : public ::testing::Test {
protected:
    void SetUp() override {
        model.setHorizontalHeaderLabels(
            {QStringLiteral("商品名称"), QStringLiteral("成本"), QStringLiteral("数量")});
        model.appendRow({new QStandardItem(QStringLiteral("衬衫")), new QStandardItem(QStringLiteral("9")),
                         new QStandardItem(QStringLiteral("2"))});
        grid.setModel(&model);
        grid.setColumnHidden(1, true);
    }

    // Exports through the save dialog answering `name` with filter entry `entry`.
    void exportAs(const QString& name, int entry) {
        // An empty name stays an empty answer, which stands for a cancelled dialog. Joined with
        // the folder it would become a path.
        script.files.push_back(name.isEmpty() ? QString() : dir.filePath(name));
        // Entries count from 1 in filter order: 1 is xlsx, 2 txt, 3 csv, 4 htm and 5 rtf.
        script.filterChoices.push_back(entry);
        shell::ExportDBGrid(&grid, QStringLiteral("商品档案"));
    }

    QStringList written() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    QStandardItemModel model;
    QTableView grid;
    ScriptedDialogs script;
};

TEST_F(ExportGrid, ExcelEntryWritesTheWorkbookAndReports) {
    exportAs(QStringLiteral("report.xlsx"), 1);
    EXPECT_EQ(written(), QStringList{QStringLiteral("report.xlsx")});
    QFile file(dir.filePath(QStringLiteral("report.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2) == "PK");
    EXPECT_EQ(script.texts(), QStringList{kDone});
    EXPECT_EQ(script.savedNames, QStringList{QStringLiteral("商品档案")});
    ASSERT_EQ(script.fileDialogs.size(), 1);
    EXPECT_TRUE(script.fileDialogs[0].endsWith(QStringLiteral(
        "|Excel表格(*.xlsx)|*.XLSX|文本文件(*.txt)|*.TXT|CSV文件(*.csv)|*.CSV |"
        "网页文件(*.htm)|*.HTM|RTF文档(*.rtf)|*.RTF")));
}

TEST_F(ExportGrid, ANameWithoutExtensionGetsTheFormatsAndHiddenColumnsStayOut) {
    exportAs(QStringLiteral("report"), 3);
    EXPECT_EQ(written(), QStringList{QStringLiteral("report.csv")});
    QFile file(dir.filePath(QStringLiteral("report.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The hidden 成本 column is absent from the header and the row alike, and the last line ends in
    // CRLF too.
    EXPECT_EQ(text::fromGbk(file.readAll()), QStringLiteral("商品名称,数量\r\n衬衫,2\r\n"));
    EXPECT_EQ(script.texts(), QStringList{kDone});
}

TEST_F(ExportGrid, TheExtensionMatchesWithoutRegardToCase) {
    exportAs(QStringLiteral("REPORT.HTM"), 4);
    EXPECT_EQ(written(), QStringList{QStringLiteral("REPORT.HTM")});
    EXPECT_EQ(script.texts(), QStringList{kDone});
}

TEST_F(ExportGrid, AMismatchingExtensionWritesNothingAndSaysSo) {
    exportAs(QStringLiteral("report.xlsx"), 2);
    // The name's .xls is a mere prefix of the .xlsx that entry 1 asks for, and still counts as a
    // mismatch.
    exportAs(QStringLiteral("report.xls"), 1);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(script.texts(), (QStringList{kMismatch, kMismatch}));
}

TEST_F(ExportGrid, CancelWritesNothing) {
    exportAs({}, 1);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(ExportGrid, AWriterErrorReachesTheUser) {
    // The extension fits entry 5, so the export gets past the mismatch check; it fails because the
    // folder "missing" was not created.
    exportAs(QStringLiteral("missing/report.rtf"), 5);
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("无法写入文件"))) << script.lastText().toStdString();
}

// 日志表 rows: 编号 1..6 in this order.
class KeywordSearch : public ::testing::Test {
protected:
    void SetUp() override {
        const std::pair<const char*, const char*> rows[] = {
            {"张三", "删除单据 JH0012"}, {"李四", "it's done"}, {"王五", "打折 50%"},
            {"admin_1", "登录"},        {nullptr, "空操作员"},  {"adminX1", "退出"},
        };
        // A null pointer binds an SQL NULL rather than an empty text. The empty keyword tells them
        // apart: it must not find row 5 through 操作员.
        for (const auto& [who, what] : rows)
            pf.exec(QStringLiteral("insert into 日志表(操作员,操作) values(:w,:a)"),
                    {{QStringLiteral("w"), who ? QVariant(QString::fromUtf8(who)) : QVariant()},
                     {QStringLiteral("a"), QString::fromUtf8(what)}});
    }

    ProgramFolder pf;
};

TEST_F(KeywordSearch, FindsTheKeywordLiterallyInTheGivenColumns) {
    const QString log = QStringLiteral("日志表");
    const QString who = QStringLiteral("操作员");
    const QString what = QStringLiteral("操作");
    const QString no = QStringLiteral("编号");
    const QString at = QStringLiteral("时间");
    // The number in lines is one for each column name that is not blank, repeats included. Six
    // names with 操作员 and 操作 given twice therefore make 6, while one name beside an empty and a
    // blank one makes 1.
    const struct {
        const char* keyword;
        QStringList columns;
        int lines;
        std::set<qint64> found;
    } cases[] = {
        {"张", {who}, 1, {1}},
        {" 张 ", {who}, 1, {1}},  // trimmed
        {"空", {who}, 1, {}},
        {"空", {who, what, no, at, what, who}, 6, {5}},
        {"'", {who, what}, 2, {2}},
        {"0%", {who, what}, 2, {3}},  // not JH0012
        {"n_1", {who}, 1, {4}},       // not adminX1
        {"\\", {who, what}, 2, {}},
        {"5", {who, what, no}, 3, {3, 5}},  // 编号 is an INTEGER
        {"", {who}, 1, {1, 2, 3, 4, 6}},    // every row whose first column is not NULL
        {"ADMIN", {who, {}, QStringLiteral("  ")}, 1, {4, 6}},
    };
    for (const auto& c : cases) {
        const QString keyword = QString::fromUtf8(c.keyword);
        // likesearch takes six column names, so shorter lists are filled up with empty ones, which
        // must add no line to the SQL.
        QStringList cols = c.columns;
        while (cols.size() < 6) cols << QString();
        db::Query q(pf.connectionString());
        shell::likesearch(q, log, keyword, cols[0], cols[1], cols[2], cols[3], cols[4], cols[5]);
        std::set<qint64> found;
        for (q.first(); !q.eof(); q.next()) found.insert(q.field(no).asInteger());
        EXPECT_EQ(found, c.found) << c.keyword;
        EXPECT_EQ(q.sql().split(u'\n').size(), c.lines) << c.keyword;
    }
}

TEST(FolderFiles, ListsFilesOfTheExtensionOnlyAndSkipsFolders) {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    for (const char* name : {"a.FR3", "b.fr3", "c.fr3.bak", ".hidden.fr3", "d.txt", "empty"})
        QFile(folder + QString::fromUtf8(name)).open(QIODevice::WriteOnly);
    QDir(folder).mkdir(QStringLiteral("x.fr3"));
    QDir(folder).mkdir(QStringLiteral(".hiddendir"));

    QStringList fr3 = files::GetAllFile(folder, QStringLiteral(".fr3"));
    fr3.sort();
    // The lower-case .fr3 finds a.FR3, so case is ignored; c.fr3.bak is left out because the
    // extension must end the name.
    EXPECT_EQ(fr3, (QStringList{folder + QStringLiteral(".hidden.fr3"), folder + QStringLiteral("a.FR3"),
                                folder + QStringLiteral("b.fr3")}));
    // The six files made above, hidden and extensionless ones included; the two folders do not
    // count.
    EXPECT_EQ(files::GetAllFile(folder, QStringLiteral("*.*")).size(), 6);
    EXPECT_EQ(files::GetAllFile(dir.path() + QStringLiteral("\\"), QStringLiteral(".TXT")),
              QStringList{dir.path() + QStringLiteral("\\d.txt")});
    EXPECT_TRUE(files::GetAllFile(folder + QStringLiteral("nowhere/"), QStringLiteral("*.*")).isEmpty());

    // 0 means an existing empty file, -1 a missing file or a folder.
    EXPECT_EQ(files::GetFileSize(folder + QStringLiteral("empty")), 0);
    EXPECT_EQ(files::GetFileSize(folder + QStringLiteral("missing")), -1);
    EXPECT_EQ(files::GetFileSize(folder + QStringLiteral("x.fr3")), -1);
    QFile sized(folder + QStringLiteral("d.txt"));
    ASSERT_TRUE(sized.open(QIODevice::WriteOnly));
    sized.write("12345");
    // Closing flushes the five buffered bytes; before that the size on disk could still read 0.
    sized.close();
    EXPECT_EQ(files::GetFileSize(folder + QStringLiteral("d.txt")), 5);
}

}  // namespace
