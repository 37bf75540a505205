/*
 * Drives the product picker over the stock shop's two products, first on a form built by hand and
 * then on the one opened through documents::chooseProduct. In both, a search narrows the grid, and
 * confirming passes the chosen product to the caller's callback as a text and a hint. The second
 * test needs the inventory forms registered before it asks for a choice.
 */
#include "inventory/inventory_forms.h"
#include "inventory/plain_picker_form.h"
#include "tests/inventory/stock_shop.h"
#include <QLineEdit>
#include <QScopeGuard>

namespace {

class SelectProFormTest : public StockShop {};

TEST_F(SelectProFormTest, SearchesEverySearchedColumnAndHandsTheChoiceBack) {
    TSelectProForm picker(form1);
    QWidget caller;
    QLineEdit target(&caller);
    picker.SQLText = QStringLiteral("select * from 商品表");
    picker.setHandBack(&caller, [&](const documents::ChosenProduct& product) {
        target.setText(product.text);
        target.setToolTip(product.hint);
    });
    picker.FormShow();
    EXPECT_EQ(picker.DBGrideh1->recordCount(), 2);

    // Leaves the grid narrowed to the search, so a SpeedButton1Click that follows hands back from
    // that result.
    const auto found = [&](const QString& text) {
        picker.FlatComboBox4->setEditText(text);
        picker.FlatButton7Click();
        QStringList codes;
        for (int i = 0; i < picker.DBGrideh1->recordCount(); ++i)
            codes << db::Field(picker.DBGrideh1->value(i, QStringLiteral("商品编号"))).asString();
        return codes;
    };
    EXPECT_EQ(found(QStringLiteral("O'C")), QStringList{"P2"});  // category, with a quote
    EXPECT_EQ(found(QStringLiteral("服")), QStringList{"P1"});
    // A percent sign is searched for as itself: neither product contains one, whereas a LIKE
    // wildcard would have listed both.
    EXPECT_EQ(found(QStringLiteral("%")), QStringList{});
    EXPECT_EQ(found(QStringLiteral(" ")), (QStringList{"P1", "P2"}));

    found(QStringLiteral("衬衫"));
    picker.SpeedButton1Click();
    EXPECT_EQ(target.text(), QStringLiteral("P1"));
    EXPECT_EQ(target.toolTip(), QStringLiteral("衬衫"));

    // The by-name hand-back stays for a later caller that does not set it.
    picker.CallerKind = QStringLiteral("销量查询按品名");
    // Found by its code this time, yet the name arrives as the text and the code as the hint, the
    // reverse of the choice above.
    found(QStringLiteral("P2"));
    picker.SpeedButton1Click();
    EXPECT_EQ(target.text(), QStringLiteral("O'Brien帽"));
    EXPECT_EQ(target.toolTip(), QStringLiteral("P2"));

    // Nothing listed: nothing handed back.
    found(QStringLiteral("无此商品"));
    picker.SpeedButton1Click();
    EXPECT_EQ(target.text(), QStringLiteral("O'Brien帽"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("没有可选择的商品。"));
}

// Another subsystem's window chooses a product through the entry point the
// stock windows' registration offers: every product is listed, and the
// choice comes back by name or by code as asked, each time anew.
TEST_F(SelectProFormTest, TheOfferedChoiceListsEveryProductAndHandsTheChoiceBack) {
    // Runs on every way out, including the early return of a failed ASSERT, so that neither the
    // registered picker nor the offer reaches the next test.
    const auto cleanUp = qScopeGuard([] {
        delete ui::FormRegistry::peek(QStringLiteral("TSelectProForm"));
        ui::FormRegistry::clear();
        documents::chooseProduct.withdraw();
    });
    inventory::createInventoryForms(form1);
    QWidget caller;
    QStringList handed;
    const auto choose = [&](bool byName) {
        documents::chooseProduct({.byName = byName, .caller = &caller, .chosen = [&](const documents::ChosenProduct& p) {
                                      handed << p.text + u'/' + p.hint;
                                  }});
    };
    choose(true);
    auto* picker = qobject_cast<TSelectProForm*>(ui::FormRegistry::peek(QStringLiteral("TSelectProForm")));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->DBGrideh1->recordCount(), 2);
    picker->FlatComboBox4->setEditText(QStringLiteral("帽"));
    picker->FlatButton7Click();
    picker->SpeedButton1Click();
    EXPECT_EQ(handed, QStringList{QStringLiteral("O'Brien帽/P2")});
    EXPECT_FALSE(picker->isVisible());

    // The same window serves again: the earlier search for 帽 no longer narrows it, so both
    // products are listed and confirming without a search takes P1.
    choose(false);
    EXPECT_EQ(picker->DBGrideh1->recordCount(), 2);
    picker->SpeedButton1Click();
    EXPECT_EQ(handed.value(1), QStringLiteral("P1/衬衫"));
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
