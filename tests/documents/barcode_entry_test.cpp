/*
 * Checks how text typed or scanned into a barcode box is understood. parseScaleBarcode splits a
 * scale's label into a product code and an amount or weight, while BarcodeEntry decides whether an
 * entry is a code or the quantity for the line before. BarcodeEntry keeps state between calls:
 * read interprets an entry, codeTouched tells it which row a code reached, and from then on a
 * number may be read as that row's quantity. The rules are passed to each read, so a test can
 * change an option between two entries.
 */
#include "documents/barcode_entry.h"
#include "documents/scale_barcode.h"
#include <gtest/gtest.h>

using documents::BarcodeEntry;
using documents::BarcodeEntryRules;
using documents::BarcodeStep;
using documents::ScaleBarcodeFormat;
using documents::ScaleMode;
using Kind = BarcodeStep::Kind;

// A label is two prefix characters, the product code, five digits of value and one check
// character. With 3-digit codes that makes 11 characters, with 5-digit codes 13, and any other
// length is refused.
TEST(ScaleBarcode, ReadsTheProductCodeAndTheAmountOrWeightOfAShopsLabels) {
    struct Case {
        const char* text;
        const char* prefix;
        int codeDigits;
        ScaleMode mode;
        const char* code;  // nullptr: not a scale's label
        double value;
    };
    // The same five digits are read in hundredths as an amount and in thousandths as a weight:
    // 20456012347 splits into 20, 456, 01234 and 7, giving 12.34 or 1.234.
    const ScaleMode A = ScaleMode::Amount, W = ScaleMode::Weight;
    const Case cases[] = {
        {"20456012347", "20", 3, A, "456", 12.34},
        {"20456012347", "20", 3, W, "456", 1.234},
        {"2012345012347", "20", 5, A, "12345", 12.34},
        {"21456999990", "21", 3, A, "456", 999.99},
        {"2045600000X", "20", 3, A, "456", 0},       // the check character is not verified
        {"20456012347", "20", 5, A, nullptr, 0},     // 11 characters are no label of 5-digit codes
        {"2045601234", "20", 3, A, nullptr, 0},      // one short
        {"204560123478", "20", 3, A, nullptr, 0},    // one over
        {"21456012347", "20", 3, A, nullptr, 0},     // another prefix
        {"20456012347", "204", 3, A, nullptr, 0},    // only two characters are compared
        {"20456012347", "2", 3, A, nullptr, 0},
        {"20A56012347", "20", 3, A, nullptr, 0},     // a code that is no number
        {"204560 2347", "20", 3, A, nullptr, 0},     // a value that is no number
        {"２０456012347", "20", 3, A, nullptr, 0},   // full-width digits are no prefix
        {"", "20", 3, A, nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto label = documents::parseScaleBarcode(QString::fromUtf8(c.text),
                                                    ScaleBarcodeFormat{QString::fromUtf8(c.prefix), c.codeDigits, c.mode});
        SCOPED_TRACE(c.text);
        if (!c.code) {
            EXPECT_FALSE(label);
            continue;
        }
        ASSERT_TRUE(label);
        EXPECT_EQ(label->productCode, QString::fromUtf8(c.code));
        EXPECT_DOUBLE_EQ(label->value, c.value);
    }
    EXPECT_EQ(documents::scaleModeOf(QStringLiteral("金额")), ScaleMode::Amount);
    EXPECT_EQ(documents::scaleModeOf(QStringLiteral("重量")), ScaleMode::Weight);
    // An unknown word gives no mode rather than falling back to one of the two.
    EXPECT_EQ(documents::scaleModeOf(QStringLiteral("件数")), std::nullopt);
}

// Follows one BarcodeEntry through its states. A quantity is expected only after codeTouched was
// called with true, and it is read as one only while the rules have secondEntryIsQuantity on.
TEST(BarcodeEntry, AnEntryIsACodeUntilACodeTouchedALineWithTheSecondEntryOn) {
    BarcodeEntry entry;
    const BarcodeEntryRules plain;
    BarcodeEntryRules second;
    second.secondEntryIsQuantity = true;

    // Blank text is neither a code nor an error, and gives Nothing.
    EXPECT_EQ(entry.read(QStringLiteral("   "), second).kind, Kind::Nothing);
    BarcodeStep step = entry.read(QStringLiteral("690001"), second);
    EXPECT_EQ(step.kind, Kind::Code);
    EXPECT_EQ(step.code, "690001");
    EXPECT_FALSE(step.quantityFollows);

    entry.codeTouched(2, true);
    EXPECT_TRUE(entry.awaitingQuantity());
    // Reading with the option off does not end the wait: the loop below turns it on again and the
    // entries are still judged as quantities.
    EXPECT_EQ(entry.read(QStringLiteral("5"), plain).kind, Kind::Code) << "the option was turned off";
    // The comma in "1,5" is not taken as a decimal point.
    for (const char* notANumber : {"abc", "12a", "-", "1,5"}) {
        EXPECT_EQ(entry.read(QString::fromUtf8(notANumber), second).kind, Kind::NotAQuantity) << notANumber;
        EXPECT_TRUE(entry.awaitingQuantity()) << "the next entry is still the quantity";
    }
    step = entry.read(QStringLiteral("2.5"), second);
    EXPECT_EQ(step.kind, Kind::Quantity);
    EXPECT_EQ(step.quantity, 2.5);
    EXPECT_EQ(step.row, 2) << "the line the code touched";
    EXPECT_FALSE(entry.awaitingQuantity());
    // The accepted quantity ended the wait, so the next number is a code again.
    EXPECT_EQ(entry.read(QStringLiteral("3"), second).kind, Kind::Code) << "one quantity per code";

    // reset drops a wait that was never answered; without it the 3 would become the quantity of
    // row 0.
    entry.codeTouched(0, true);
    entry.reset();
    EXPECT_EQ(entry.read(QStringLiteral("3"), second).kind, Kind::Code);
    // With false as the second argument, touching a line starts no wait.
    entry.codeTouched(1, false);
    EXPECT_FALSE(entry.awaitingQuantity());
}

// The wait is started first on purpose, to show that an entry holding both a code and a quantity
// takes precedence over it.
TEST(BarcodeEntry, AQuantityAfterAFullWidthCommaComesWithTheCode) {
    BarcodeEntry entry;
    BarcodeEntryRules rules;
    rules.secondEntryIsQuantity = true;
    rules.quantityAfterComma = true;
    entry.codeTouched(0, true);
    BarcodeStep step = entry.read(QStringLiteral("690001，3"), rules);
    EXPECT_EQ(step.kind, Kind::Code) << "a code with its quantity is no quantity of the line before";
    EXPECT_EQ(step.code, "690001");
    EXPECT_TRUE(step.quantityFollows);
    EXPECT_EQ(step.quantityAfterCode, 3);
    // quantityFollows tells that a comma part was present, and the empty optional that it was no
    // number, so a caller can tell this from a code typed alone.
    step = entry.read(QStringLiteral("690001，x"), rules);
    EXPECT_TRUE(step.quantityFollows);
    EXPECT_EQ(step.quantityAfterCode, std::nullopt);
    rules.quantityAfterComma = false;
    // The wait from the start is still open after two entries read as codes. With the comma option
    // off, the whole text is tried as a quantity and fails.
    EXPECT_EQ(entry.read(QStringLiteral("690001，3"), rules).kind, Kind::NotAQuantity);
}

// The cut keeps a code's first 8 characters; a scale's label is read first,
// so its product code is cut only when longer than 8, and an awaited
// quantity is read from the whole entry.
TEST(BarcodeEntry, ScaleLabelsAreReadBeforeTheCut) {
    BarcodeEntry entry;
    BarcodeEntryRules rules;
    rules.cutTo8 = true;
    rules.secondEntryIsQuantity = true;
    // No scale format is set yet, so the 13 digits are an ordinary code and lose their last five.
    BarcodeStep step = entry.read(QStringLiteral("6901234567892"), rules);
    EXPECT_EQ(step.code, "69012345");
    EXPECT_FALSE(step.scale);

    // With 5-digit codes, 2012345012347 gives the code 12345 and the weight 01234, that is 1.234.
    rules.scale = ScaleBarcodeFormat{QStringLiteral("20"), 5, ScaleMode::Weight};
    step = entry.read(QStringLiteral("2012345012347"), rules);
    EXPECT_EQ(step.kind, Kind::Code);
    EXPECT_EQ(step.code, "12345");
    ASSERT_TRUE(step.scale);
    EXPECT_DOUBLE_EQ(step.scale->value, 1.234);
    step = entry.read(QStringLiteral("2112345012347"), rules);
    EXPECT_EQ(step.code, "21123450") << "not a label: cut as any code";
    EXPECT_FALSE(step.scale);

    entry.codeTouched(0, true);
    EXPECT_EQ(entry.read(QStringLiteral("2012345012347"), rules).kind, Kind::NotAQuantity)
        << "beyond any quantity a person types";
    // The refusal above left the wait open. This text is a valid label of 3-digit codes, yet the
    // awaited quantity comes first, so it is read as a number and no scale data is attached.
    rules.scale = ScaleBarcodeFormat{QStringLiteral("20"), 3, ScaleMode::Amount};
    step = entry.read(QStringLiteral("20456012347"), rules);
    EXPECT_EQ(step.kind, Kind::Quantity);
    EXPECT_EQ(step.quantity, 20456012347.0);
    EXPECT_FALSE(step.scale);
    // The quantity just read used up the wait, so it has to be started again before each further
    // one.
    entry.codeTouched(0, true);
    EXPECT_EQ(entry.read(QStringLiteral("123456789"), rules).quantity, 12345678) << "a long number is cut too";
    // cutTo8 stays on; cutQuantity exempts awaited quantities from it, so all nine digits remain.
    rules.cutQuantity = false;
    entry.codeTouched(0, true);
    EXPECT_EQ(entry.read(QStringLiteral("123456789"), rules).quantity, 123456789) << "unless quantities stay whole";
}
