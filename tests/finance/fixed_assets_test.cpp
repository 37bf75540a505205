#include "finance/fixed_assets.h"
#include "platform/os/program_folder.h"
#include "tests/finance/asset_fixture.h"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

using finance::AssetList;

// Codes are not unique (pasted rows all default to "001"): scrapping and
// unscrapping change the one asset chosen. Scrapping dates it today;
// unscrapping keeps that date.
TEST_F(AssetTest, ScrapAndUnscrapActOnTheOneAssetChosen) {
    asset("001", "电脑");
    const qint64 printer = asset("001", "打印机");
    asset("001", "扫描枪");
    list->show();
    selectListed("001", "打印机");
    list->FlatButton3Click();
    EXPECT_EQ(script.texts(), (QStringList{u("确定要把打印机改为已报废资产吗?"), u("操作完毕，请刷新数据。")}));
    const QString today = os::now().date().toString(Qt::ISODate);
    EXPECT_EQ(rows("select 资产名称,已报废,coalesce(报废日期,'-') from 固定资产表 order by ID"),
              u("电脑/0/- 打印机/-1/") + today + u(" 扫描枪/0/-"));

    pf.exec(u("update 固定资产表 set 报废日期='2020-01-01' where ID=:id"), {{u("id"), printer}});
    list->ToolButton14Click();
    selectListed("001", "打印机");
    list->FlatButton2Click();
    EXPECT_EQ(rows("select 资产名称,已报废,coalesce(报废日期,'-') from 固定资产表 order by ID"),
              u("电脑/0/- 打印机/0/2020-01-01 扫描枪/0/-"));

    // No answer Yes, no change.
    selectListed("001", "扫描枪");
    script.answers.push_back(ui::Answer::No);
    list->FlatButton3Click();
    EXPECT_EQ(scalar(u("select count(*) from 固定资产表 where 已报废<>0")).asInteger(), 0);
}

// The latest ten by purchase date, with every asset tied with the tenth;
// fewer than ten are all listed.
TEST_F(AssetTest, LatestAssetsKeepThoseTiedWithTheTenth) {
    for (int day = 1; day <= 3; ++day) asset("A", "甲", QStringLiteral("2024-01-%1").arg(day, 2, 10, QChar(u'0')).toUtf8());
    list->showList(AssetList::Latest);
    EXPECT_EQ(listed("购置日期"), (QStringList{u("2024-01-03"), u("2024-01-02"), u("2024-01-01")}));

    for (int day = 4; day <= 8; ++day) asset("A", "甲", QStringLiteral("2024-01-%1").arg(day, 2, 10, QChar(u'0')).toUtf8());
    for (int i = 0; i < 3; ++i) asset("B", "乙", "2023-06-30");  // ninth to eleventh, tied
    asset("C", "丙", "2023-01-01");
    list->showList(AssetList::Latest);
    EXPECT_EQ(list->DBGrideh1->recordCount(), 11);
    EXPECT_EQ(listed("购置日期").first(), u("2024-01-08"));
    EXPECT_EQ(listed("购置日期").last(), u("2023-06-30"));
    EXPECT_EQ(list->StatusPanels[0]->text(), u("记录总数：11"));
}

// The search boxes are bound and taken literally; every filled box must
// match.
TEST_F(AssetTest, SearchMatchesEveryFilledBoxLiterally) {
    asset("001", "O'Neil 电脑");
    asset("002", "100% 纯铜");
    asset("003", "电脑桌");
    struct Case {
        const char *code, *name;
        QStringList codes;
    };
    const Case cases[] = {
        {"", "", {u("001"), u("002"), u("003")}},
        {"", "电脑", {u("001"), u("003")}},
        {"00", "O'N", {u("001")}},
        {"", "%", {u("002")}},
        {"003", "O'N", {}},
    };
    list->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->RzComboBox1->setEditText(u(c.code));
        list->RzComboBox2->setEditText(u(c.name));
        list->SpeedButton1Click();
        QStringList codes = listed("资产编号");
        codes.sort();
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(AssetTest, AddingAndDeletingNeedTheirRightsAndDeletingIsLogged) {
    asset("001", "电脑");
    const qint64 kept = asset("002", "打印机");
    list->show();
    form1.CurUserRights[79] = u'0';
    form1.CurUserRights[81] = u'0';
    list->ToolButton3Click();
    EXPECT_EQ(script.lastText(), u("您没有权限!"));
    EXPECT_TRUE(add->isHidden());
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), u("您没有权限!"));

    form1.CurUserRights[81] = u'1';
    selectListed("001", "电脑");
    script.answers.push_back(ui::Answer::No);
    list->ToolButton5Click();
    EXPECT_EQ(scalar(u("select count(*) from 固定资产表")).asInteger(), 2);
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), u("真的要删除这条记录吗?"));
    EXPECT_EQ(rows("select ID from 固定资产表"), QString::number(kept));
    EXPECT_EQ(lastLog(), u("删除固定资产，资产编号：001"));
    EXPECT_EQ(listed("资产编号"), QStringList{u("002")});
}

class OpeningAssetTest : public AssetTest {
protected:
    QString cell(int row, const char* column) const {
        return opening->Rows->item(row, int(finance::assetPasteLayout().indexOf(u(column))))->text();
    }
};

// Pasted rows are stored as they land, a blank code as "001" and a blank
// name left blank; a row whose quantity is no number stays unstored, said,
// and the rows after it are not pasted.
TEST_F(OpeningAssetTest, PastedRowsAreStoredInThePasteLayout) {
    opening->show();
    opening->paste(u("\t电脑\t15寸\t台\t2\t3000\t2500\t2024-3-5\t三年\t联想\t800-1\t'旧'\r\n"
                     "\t\t\t\t1\r\n"
                     "P3\t\t\t\t两台\r\n"
                     "P4\t不会粘贴\r\n"));
    EXPECT_EQ(script.lastText(), u("第3行没有保存：资产数量必须为数字。"));
    EXPECT_EQ(rows("select 资产编号,coalesce(资产名称,'-'),资产规格,资产数量,资产现价,购置日期,资产备注 from 固定资产表 order by ID"),
              u("001/电脑/15寸/2/2500/2024-03-05/'旧' 001/-//1///"));
    EXPECT_EQ(opening->Rows->rowCount(), 3);
    EXPECT_EQ(cell(1, "资产编号"), u("001"));

    // Corrected and saved, the row is stored; a stored row named blank takes
    // its ID as its name when next written.
    opening->Rows->item(2, 4)->setText(u("2"));
    opening->FlatButton3Click();
    EXPECT_EQ(scalar(u("select 资产数量 from 固定资产表 where 资产编号='P3'")).asNumber(), 2);
    opening->Rows->item(1, 2)->setText(u("A4"));
    opening->FlatButton3Click();
    const qint64 second = scalar(u("select ID from 固定资产表 where 资产规格='A4'")).asInteger();
    EXPECT_EQ(scalar(u("select 资产名称 from 固定资产表 where ID=:id"), {{u("id"), second}}).asString(),
              QString::number(second));
    EXPECT_EQ(opening->Label1->text(), u("记录总数：3"));
}

// A paste never overwrites: whatever cell is current, each pasted row is a
// new asset after the last, its cells from the first column on, and the
// kept asset keeps its values, its scrapped flag and its date.
TEST_F(OpeningAssetTest, PastedRowsAreNewAssets) {
    const qint64 kept = asset("001", "电脑", "2024-01-01", -1);
    pf.exec(u("update 固定资产表 set 报废日期='2024-06-01' where ID=:id"), {{u("id"), kept}});
    opening->show();
    opening->DBGrideh1->setCurrentIndex(opening->Rows->index(0, 2));
    opening->paste(u("P2\t打印机\t\t\t1\r\nP3\t扫描枪\r\n"));
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(tableRows(connStr(), u("select ID=%1,资产编号,资产名称,coalesce(资产规格,'-'),已报废,"
                                     "coalesce(报废日期,'-') from 固定资产表 order by ID")
                                      .arg(kept)),
              u("1/001/电脑/-/-1/2024-06-01 0/P2/打印机/-/0/- 0/P3/扫描枪/-/0/-"));
    EXPECT_EQ(opening->Rows->rowCount(), 3);
    EXPECT_EQ(cell(0, "资产名称"), u("电脑"));
    EXPECT_EQ(cell(2, "资产编号"), u("P3"));
}

// Ctrl+V pastes spreadsheet rows as 粘贴数据 does, on a selected cell and
// inside an open cell editor alike, never as one text into one cell; a row
// 新增 added and left blank is no asset.
TEST_F(OpeningAssetTest, CtrlVPastesRowsAndABlankNewRowIsNoAsset) {
    opening->show();
    opening->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opening.get()));
    opening->FlatButton4Click();  // 新增: a blank row, the grid focused
    ASSERT_EQ(opening->Rows->rowCount(), 1);
    QGuiApplication::clipboard()->setText(u("P1\t电脑\r\nP2\t打印机\r\n"));
    QTest::keyClick(opening->DBGrideh1, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows("select 资产编号,coalesce(资产名称,'-') from 固定资产表 order by ID"), u("P1/电脑 P2/打印机"));
    EXPECT_EQ(opening->Rows->rowCount(), 2);

    const QModelIndex note = opening->Rows->index(1, int(finance::assetPasteLayout().indexOf(u("资产备注"))));
    opening->DBGrideh1->setCurrentIndex(note);  // opens its editor, as every change of cell does
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != opening->DBGrideh1 && opening->DBGrideh1->isAncestorOf(editor));
    QTest::keyClicks(editor, u("old"));
    QGuiApplication::clipboard()->setText(u("P3\t扫描枪\r\n"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(script.shown.empty()) << script.lastText().toStdString();
    EXPECT_EQ(rows("select 资产编号,资产名称,coalesce(资产备注,'') from 固定资产表 order by ID"),
              u("P1/电脑/ P2/打印机/old P3/扫描枪/"));
    EXPECT_EQ(opening->Rows->rowCount(), 3);
}

TEST_F(OpeningAssetTest, NewRowCopiesTheCurrentRowWhenAsked) {
    asset("007", "电脑");
    pf.exec(u("update 固定资产表 set 资产规格='15寸', 厂家名称='联想'"));
    opening->show();
    opening->DBGrideh1->setCurrentIndex(opening->Rows->index(0, 0));
    opening->RzCheckBox1->setChecked(true);
    opening->FlatButton4Click();
    ASSERT_EQ(opening->Rows->rowCount(), 2);
    EXPECT_EQ(cell(1, "资产编号"), u("002"));
    EXPECT_EQ(cell(1, "资产名称"), QString());
    EXPECT_EQ(cell(1, "资产规格"), u("15寸"));
    EXPECT_EQ(cell(1, "厂家名称"), u("联想"));
    opening->FlatButton3Click();
    EXPECT_EQ(rows("select 资产编号,coalesce(资产名称,'-'),资产规格 from 固定资产表 order by ID"),
              u("007/电脑/15寸 002/-/15寸"));
}

// Without right 80 the grid is read-only; 删除 and 清空 need right 82;
// 清空 backs the database up first, stops when the backup fails, and is
// logged.
TEST_F(OpeningAssetTest, RightsGuardTheGridAndClearingBacksUpFirst) {
    asset("001", "电脑");
    asset("002", "打印机");
    form1.CurUserRights[79] = u'0';
    form1.CurUserRights[81] = u'0';
    opening->show();
    EXPECT_EQ(opening->DBGrideh1->editTriggers(), QAbstractItemView::NoEditTriggers);
    opening->paste(u("P9\t新电脑\r\n"));
    EXPECT_EQ(script.lastText(), u("只读状态无法粘贴。"));
    for (QPushButton* b : {opening->FlatButton4, opening->FlatButton3, opening->FlatButton2, opening->FlatButton1}) {
        script.shown.clear();
        b->click();
        EXPECT_EQ(script.lastText(), u("您没有权限!")) << b->text().toStdString();
    }
    EXPECT_EQ(scalar(u("select count(*) from 固定资产表")).asInteger(), 2);

    form1.CurUserRights[81] = u'1';
    form1.BackupPath = pf.file(u("拔掉的U盘"));
    script.shown.clear();
    opening->FlatButton1Click();
    EXPECT_EQ(script.texts().first(), u("确定要删除所有的资产数据吗?"));
    EXPECT_TRUE(script.lastText().startsWith(u("自动备份失败，操作没有进行。")));
    EXPECT_EQ(scalar(u("select count(*) from 固定资产表")).asInteger(), 2);

    QDir(pf.path()).mkdir(u("备份"));
    form1.BackupPath = pf.file(u("备份"));
    opening->FlatButton1Click();
    EXPECT_TRUE(QFileInfo::exists(pf.file(u("备份/自动备份.mdb"))));
    EXPECT_EQ(scalar(u("select count(*) from 固定资产表")).asInteger(), 0);
    EXPECT_EQ(lastLog(), u("清空固定资产数据"));
    EXPECT_EQ(opening->Rows->rowCount(), 0);

    // 删除 takes the current row away at once, without a question.
    asset("003", "扫描枪");
    opening->FlatButton5Click();
    opening->DBGrideh1->setCurrentIndex(opening->Rows->index(0, 0));
    script.shown.clear();
    opening->FlatButton2Click();
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(scalar(u("select count(*) from 固定资产表")).asInteger(), 0);
}

}  // namespace
