/*
 * Tests how partners are entered in bulk through an in-memory grid and then stored. Rows reach the
 * grid by pasting tab-separated text, by generating a numbered range or by adding single rows.
 * Saving goes in two stages: a bad number or date anywhere stops it before the backup and before
 * the first insert, while a blank or duplicate code refuses just its own row. Stored rows leave
 * the grid and refused ones stay in it, so the tests read both the grid and the table.
 */
#include "partners/partner_import_form.h"
#include "tests/partners/member_fixture.h"
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QTableView>
#include <QTest>

namespace {

class PartnerImportTest : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        // These captions are the texts stored as price type: a blank one becomes the first, and
        // generated rows get the third.
        form1.DanjiaCaption = u("零售价");
        form1.PifajiaCaption = u("批发价");
        form1.HuiyuanjiaCaption = u("会员价");
        pf.exec(u("insert into 客户表(客户编号,客户名称,客户类型) values ('C001','老客户','客户')"));
        import = ui::FormRegistry::get<TKehu_EXCEL_Form>(u("TKehu_EXCEL_Form"));
        import->show();
    }
    QStringList gridCodes() const {
        QStringList codes;
        for (int r = 0; r < import->MemTableEh1.recordCount(); ++r)
            codes << import->MemTableEh1.value(r, u("bianhao")).toString();
        return codes;
    }
    // The rows come back in ID order, the order of storing. The joined string is a temporary that
    // lives until rows() returns, so the pointer into it holds for the call.
    QStringList stored(const char* where) const {
        return rows((std::string("select 客户编号,客户名称,客户类型,价格类型,期初余额,期初积分,会员折扣,客户生日,客户备注,助记码 "
                                 "from 客户表 where ") + where + " order by ID").c_str());
    }
    TKehu_EXCEL_Form* import = nullptr;
};

}  // namespace

TEST_F(PartnerImportTest, PastedRowsAreCheckedWholeThenStoredWithTheirDefaults) {
    // Columns: 单位编号 单位名称 单位类型 价格类型 单位地址 联系方式 联系人 区域 电子邮箱 期初金额 期初积分 单位备注
    import->paste(u("C001 \t重复\r\n"
                    "N1\t\t会员\t\t\t\t\t\t\t100\t5\t老会员\r\n"
                    "N2\t乙\r\n"
                    " \t无编号\r\n"
                    "N3\t丙\t\t\t\t\t\t\t\t12abc\t0\t\r\n"));
    ASSERT_EQ(gridCodes(), QStringList({u("C001 "), u("N1"), u("N2"), u(" "), u("N3")}));
    import->FlatButton3Click();
    // Messages count rows from 1, so row 5 is the one at index 4, N3 with 12abc as its opening
    // amount.
    EXPECT_EQ(script.texts(), QStringList(u("第5行的期初金额必须为数字。")));
    import->MemTableEh1.moveTo(4);
    import->MemTableEh1.setValue(u("qcmoney"), u("-12.5"));
    import->MemTableEh1.setValue(u("kehubirthday"), u("1990-02-30"));
    import->MemTableEh1.post();
    import->FlatButton3Click();
    EXPECT_EQ(script.lastText(), u("第5行的单位生日不是有效的日期。"));
    // N1 and N2 are valid but are not stored either, as the bad date in N3 holds back the whole
    // save. The codes left out of the query are not from the paste.
    EXPECT_EQ(stored("客户编号<>'C001' and 客户编号<>'C1' and 客户编号<>'C2' and 客户编号<>'S1'"), QStringList());
    EXPECT_FALSE(QFileInfo::exists(pf.file(u("data/自动备份.mdb"))));

    import->MemTableEh1.moveTo(4);
    import->MemTableEh1.setValue(u("kehubirthday"), u("1990/5/1"));
    import->MemTableEh1.post();
    script.shown.clear();
    import->FlatButton3Click();
    // The code with a trailing blank counts as the stored C001, and a code of one blank counts as
    // empty. Neither stops the other three rows from being saved.
    EXPECT_EQ(script.texts(), QStringList({u("客户编号有重复"), u("客户编号不能为空"), u("保存操作完毕。")}));
    EXPECT_TRUE(QFileInfo::exists(pf.file(u("data/自动备份.mdb"))));
    // A blank name takes the code, a blank type and price type their
    // defaults; a short row's cells never got a value and stay empty.
    EXPECT_EQ(stored("客户编号 like 'N%'"),
              QStringList({u("N1|N1|会员|零售价|100|5|1||老会员|"), u("N2|乙|||0|0|1|||"),
                           u("N3|丙|客户|零售价|-12.5|0|1|1990-05-01||")}));
    EXPECT_EQ(rows("select count(*) from 客户表 where 客户编号='C001'"), QStringList(u("1")));
    // The refused rows stay for correction.
    EXPECT_EQ(gridCodes(), QStringList({u("C001 "), u(" ")}));
}

// Ctrl+V in an open cell editor runs 粘贴数据: the rows go over the lines
// from the current cell on, the last one appended, never into that cell.
TEST_F(PartnerImportTest, CtrlVPastesRowsFromTheCurrentCell) {
    import->paste(u("A1\t甲\r\nA2\t乙\r\n"));
    import->activateWindow();
    // Without an active window no widget has the keyboard focus, and the editor looked up below
    // would be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(import));
    const QModelIndex name = import->MemTableEh1.index(1, import->MemTableEh1.fieldIndex(u("name")));
    import->DBGrideh1->setCurrentIndex(name);
    import->DBGrideh1->edit(name);
    QWidget* editor = QApplication::focusWidget();
    // The key must go to the cell editor inside the grid, not to the grid itself, or the case
    // under test would not be reached.
    ASSERT_TRUE(editor && editor != import->DBGrideh1 && import->DBGrideh1->isAncestorOf(editor));
    QGuiApplication::clipboard()->setText(u("丙\t会员\r\n丁\r\n"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QStringList names;
    for (int r = 0; r < import->MemTableEh1.recordCount(); ++r)
        names << import->MemTableEh1.value(r, u("name")).toString() + u'/' +
                     import->MemTableEh1.value(r, u("kehutype")).toString();
    EXPECT_EQ(names, (QStringList{u("甲/"), u("丙/会员"), u("丁/")}));
}

TEST_F(PartnerImportTest, NumberedRangesAndNewRowsGetCodesAndDuplicatesAreRefused) {
    // One answer for each click: cancelling adds nothing and shows no message, 1e3 is refused
    // because it is not written as an integer, and 1000 is accepted.
    script.inputs = {std::nullopt, u("1e3"), u("1000")};
    import->FlatButton6Click();
    import->FlatButton6Click();
    EXPECT_EQ(script.texts(), QStringList(u("开始编号必须为整数。")));
    EXPECT_EQ(import->MemTableEh1.recordCount(), 0);
    import->FlatButton6Click();
    ASSERT_EQ(import->MemTableEh1.recordCount(), 500);
    // Numbering begins after the number typed in: 1000 gives 1001 to 1500.
    EXPECT_EQ(gridCodes().first(), u("1001"));
    EXPECT_EQ(gridCodes().last(), u("1500"));

    import->FlatButton4Click();
    const QString proposed = gridCodes().last();
    EXPECT_FALSE(proposed.isEmpty());
    import->FlatButton4Click();
    import->MemTableEh1.setValue(u("bianhao"), proposed);  // typed over: the same code twice
    import->MemTableEh1.post();
    script.shown.clear();
    import->FlatButton3Click();
    // The first row with the proposed code is stored, which makes the second one a duplicate; it
    // alone remains in the grid.
    EXPECT_EQ(script.texts(), QStringList({u("客户编号有重复"), u("保存操作完毕。")}));
    EXPECT_EQ(stored("客户编号 in ('1001','1500')"),
              QStringList({u("1001|1001|会员|会员价|0|0|1|||"), u("1500|1500|会员|会员价|0|0|1|||")}));
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), "select count(*) from 客户表 where 客户编号=:code",
                                {{"code", proposed}})
                  .asInteger(),
              1);
    EXPECT_EQ(import->MemTableEh1.recordCount(), 1);

    import->FlatButton1Click();
    EXPECT_EQ(import->MemTableEh1.recordCount(), 0);
    script.shown.clear();
    import->FlatButton3Click();
    // Saving an empty grid is no error and still reports completion.
    EXPECT_EQ(script.texts(), QStringList(u("保存操作完毕。")));
}
