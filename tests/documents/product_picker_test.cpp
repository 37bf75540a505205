#include "documents/product_picker.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/mem_table.h"
#include "products/stock_picker_form.h"
#include "shell/app_context.h"
#include <gtest/gtest.h>

// A document tells the picker whom it serves: anything left out would leave
// the picker adding to the previous window's lines.
TEST(ProductPicker, IsToldTheKindTheLinesAndTheCaller) {
    ui::MemTable lines;
    QWidget caller;
    shell::AppContext context;
    {
        TSales_SelectPro picker(context);
        for (const QString& kind : {QStringLiteral("查看调拨单"), QStringLiteral("查看销售单")}) {
            EXPECT_EQ(documents::pickerFor(kind, &lines, {.window = &caller}), &picker);
            EXPECT_EQ(picker.callerKind(), kind);
            EXPECT_EQ(picker.targetTable(), &lines);
            EXPECT_TRUE(picker.serves(&caller));
        }
        ui::FormRegistry::remove(QStringLiteral("TSales_SelectPro"));
    }
    // A program without the picker gets none, and relisting builds none.
    EXPECT_EQ(documents::pickerFor(QStringLiteral("查看调拨单"), &lines, {.window = &caller}), nullptr);
    documents::relistPickerOf(&caller);
    EXPECT_EQ(ui::FormRegistry::peek(QStringLiteral("TSales_SelectPro")), nullptr);
}
