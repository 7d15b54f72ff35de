// The numeric keypad's rules without widgets: key sequences per mode, the keys each mode offers,
// and the window opacity taken from the setting.
#include "touch/NumericKeypad.h"
#include "i18n/TextIds.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <optional>

namespace tavlo {
namespace {

// Keys as the buttons are labelled; "Bksp" is the keyboard's Backspace key.
KeypadKey KeyOf(const QString& label) {
    // Built once and shared by all cases. Digits are not listed because the check below turns a
    // one-character digit label into its key; "+1" and "-10" are longer and so reach the map.
    static const std::map<QString, KeypadKey> keys = {
        {QStringLiteral("."), KeypadKey::Point},     {QStringLiteral("+"), KeypadKey::Plus},
        {QStringLiteral("-"), KeypadKey::Minus},     {QStringLiteral("+1"), KeypadKey::PlusOne},
        {QStringLiteral("-1"), KeypadKey::MinusOne}, {QStringLiteral("+10"), KeypadKey::PlusTen},
        {QStringLiteral("-10"), KeypadKey::MinusTen}, {QStringLiteral("Del"), KeypadKey::Del},
        {QStringLiteral("Bksp"), KeypadKey::Erase},
    };
    if (label.size() == 1 && label[0].isDigit()) return DigitKey(label[0].digitValue());
    const auto it = keys.find(label);
    // EXPECT records the failure but does not stop, so the return below still needs a key to give
    // for an unknown label instead of reading past the map.
    EXPECT_NE(it, keys.end()) << "unknown key " << label.toStdString();
    return it == keys.end() ? KeypadKey::Ok : it->second;
}

// One row of the table: open the keypad in a mode with a start value, press the keys, then compare
// the text in the field and the number OK would give. Empty keys check the state right after
// opening. An empty result means that the text cannot be read as a number, which is different from
// 0.
struct KeysCase {
    const char* name;
    KeypadEntry mode;
    double start;
    const char* keys;  // labels separated by spaces
    const char* field;
    std::optional<double> result;
};

// The rows pin down three things that are easy to break: what the first key does to the opened
// value, which value a sign or a step works on, and what is left after deleting. Signs work on the
// start value: with 3 open, "7 + 2" drops the 7 and gives 3 + 2 = 5, and "- 5" would be -2 but
// stops at 0.
TEST(NumericKeypad, KeySequences) {
    const std::optional<double> unreadable;
    // Steps work on the number in the field, without its sign: after "+ 2" the step +1 gives 2 + 1
    // = 3, not 6. A mode's own format survives a step, so 0.4 minus 1 shows "0.00" for the service
    // charge. Deleting to nothing depends on the key: "Del" leaves an empty, unreadable field,
    // Backspace leaves "0". Table entries keep one digit after the point: "12.39" stays in the
    // field but reads as 12 * 10 + 3 = 123. Keys a mode does not offer are ignored, so "2 -10 - +
    // Del" in a discount is still 2.
    const KeysCase cases[] = {
        {"quantity opens with the quantity", KeypadEntry::Quantity, 2.5, "", "2.5", 2.5},
        {"first digit replaces, later ones append", KeypadEntry::Quantity, 3, "2 5", "25", 25},
        {"first point replaces too", KeypadEntry::Quantity, 2.5, ". 5", ".5", 0.5},
        {"point on 0 keeps the 0", KeypadEntry::Quantity, 0, ". 5", "0.5", 0.5},
        {"point after a typed 0", KeypadEntry::Quantity, 3, "0 .", "0.", 0},
        {"a second point is ignored", KeypadEntry::Quantity, 3, "5 . . 2", "5.2", 5.2},
        {"a point alone is unreadable", KeypadEntry::Quantity, 3, ".", ".", unreadable},
        {"minus subtracts from the start and stops at 0", KeypadEntry::Quantity, 3, "- 5", "-5", 0},
        {"minus within the start", KeypadEntry::Quantity, 3, "- 1", "-1", 2},
        {"plus adds to the start", KeypadEntry::Quantity, 3, "+ 2", "+2", 5},
        {"plus adds to the start, not to what was typed", KeypadEntry::Quantity, 3, "7 + 2", "+2", 5},
        {"a second sign is ignored", KeypadEntry::Quantity, 3, "- + 1", "-1", 2},
        {"a sign alone is unreadable", KeypadEntry::Quantity, 3, "+", "+", unreadable},
        {"-10 stops at 0", KeypadEntry::Quantity, 4, "-10", "0", 0},
        {"+10 and -1 on the quantity", KeypadEntry::Quantity, 4, "+10 -1", "13", 13},
        {"steps write a whole quantity", KeypadEntry::Quantity, 2.4, "+1", "3", 3},
        {"a step ends the sign", KeypadEntry::Quantity, 3, "+ 2 +1", "3", 3},
        {"Del to empty reopens: the sign is gone", KeypadEntry::Quantity, 3, "+ 2 Del Del 5", "5", 5},
        {"Del to empty leaves nothing to read", KeypadEntry::Quantity, 3, "4 Del", "", unreadable},
        {"Del removes the last character", KeypadEntry::Quantity, 3, "4 5 Del", "4", 4},
        {"Backspace to empty shows 0", KeypadEntry::Quantity, 3, "Bksp", "0", 0},
        {"after Backspace to 0 a digit replaces it", KeypadEntry::Quantity, 3, "Bksp 5", "5", 5},
        {"after Backspace to 0 a point keeps it", KeypadEntry::Quantity, 3, "Bksp . 5", "0.5", 0.5},
        {"discount opens with its whole part", KeypadEntry::Discount, 12.9, "", "12", 12},
        {"discount takes no point", KeypadEntry::Discount, 15, ". 5", "5", 5},
        {"discount takes no point after digits", KeypadEntry::Discount, 15, "1 . 5", "15", 15},
        {"discount has no steps, signs or Del", KeypadEntry::Discount, 15, "2 -10 - + Del", "2", 2},
        {"table 7 is 70", KeypadEntry::Table, 0, "7", "7", 70},
        {"table 7 slot 2 is 72", KeypadEntry::Table, 0, "7 . 2", "7.2", 72},
        {"table: digits past the slot are dropped", KeypadEntry::Table, 0, "1 2 . 3 9", "12.39", 123},
        {"table opens empty and stays unread", KeypadEntry::Table, 5, "", "", unreadable},
        {"service charge opens as money", KeypadEntry::ServiceCharge, 12.5, "", "12.50", 12.5},
        {"service charge steps as money", KeypadEntry::ServiceCharge, 12.5, "+10", "22.50", 22.5},
        {"service charge -1 stops at 0", KeypadEntry::ServiceCharge, 0.4, "-1", "0.00", 0},
        {"service charge has no signs", KeypadEntry::ServiceCharge, 12.5, "- 3", "3", 3},
        {"withdrawal opens as money and takes digits", KeypadEntry::Withdrawal, 100, "5 0 . 2 5", "50.25", 50.25},
        {"withdrawal Del", KeypadEntry::Withdrawal, 100, "Del", "100.0", 100},
        {"plain number opens unchanged", KeypadEntry::Plain, 2.75, "", "2.75", 2.75},
        {"plain number has no extras", KeypadEntry::Plain, 2.75, "+ 1 . 5 +1 Del", "1.5", 1.5},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new keypad for each row, since whether the next key replaces or appends depends on the
        // keys pressed before.
        NumericKeypad pad(c.mode, c.start);
        // Skipping empty parts makes an empty key list press nothing, rather than look up an empty
        // label.
        for (const QString& label : QString::fromUtf8(c.keys).split(u' ', Qt::SkipEmptyParts))
            pad.press(KeyOf(label));
        EXPECT_EQ(pad.text().toStdString(), c.field);
        // Compares the optionals themselves: both empty, or both holding exactly the same number.
        EXPECT_EQ(pad.ok(), c.result);
    }
}

TEST(NumericKeypad, EachModeOffersItsKeys) {
    using K = KeypadKey;
    // The keys that differ between modes. Digits, Erase and Ok are left out because the loop below
    // expects them in each mode.
    const K extras[] = {K::Point, K::Plus, K::Minus, K::PlusOne, K::MinusOne, K::PlusTen, K::MinusTen, K::Del};
    struct ModeCase {
        const char* code;
        KeypadEntry mode;
        int caption;
        std::set<K> offered;  // of the extras above
    };
    // What the money modes offer: everything except the two signs.
    const std::set<K> steps = {K::Point, K::PlusOne, K::MinusOne, K::PlusTen, K::MinusTen, K::Del};
    std::set<K> all(std::begin(extras), std::end(extras));
    // Each row ties a mode's text code to its caption and its extra keys. Both "x" and the empty
    // code give the plain keypad.
    const ModeCase cases[] = {
        {"k", KeypadEntry::Quantity, kTextKeypadQuantity, all},
        {"s", KeypadEntry::Discount, kTextDiscount, {}},
        {"t", KeypadEntry::Table, kTextKeypadTable, {K::Point}},
        {"o", KeypadEntry::ServiceCharge, kTextServiceCharge, steps},
        {"id", KeypadEntry::Withdrawal, kTextKeypadWithdrawal, steps},
        {"x", KeypadEntry::Plain, kTextKeypadPlain, {K::Point}},
        {"", KeypadEntry::Plain, kTextKeypadPlain, {K::Point}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(KeypadEntryFromCode(QString::fromLatin1(c.code)), c.mode);
        const NumericKeypad pad(c.mode, 1);
        EXPECT_EQ(pad.captionText(), c.caption);
        // Checked in both directions: an offered key must be enabled, and one missing from the set
        // must be disabled.
        for (K k : extras)
            EXPECT_EQ(pad.enabled(k), c.offered.count(k) == 1) << static_cast<int>(k);
        for (int d = 0; d <= 9; ++d)
            EXPECT_TRUE(pad.enabled(DigitKey(d)));
        EXPECT_TRUE(pad.enabled(K::Erase));
        EXPECT_TRUE(pad.enabled(K::Ok));
    }
}

// Inside the range the percentage is divided by 100, with 20 and 100 both still accepted. A value
// outside it is not moved to the nearest limit but gives full opacity: 5 becomes 1.0, not 0.2, and
// so do 0, 250 and -40.
TEST(NumericKeypad, OpacityFollowsThePercentWithinTheSettingsRange) {
    EXPECT_DOUBLE_EQ(KeypadOpacity(50), 0.5);
    EXPECT_DOUBLE_EQ(KeypadOpacity(20), 0.2);
    EXPECT_DOUBLE_EQ(KeypadOpacity(100), 1.0);
    EXPECT_DOUBLE_EQ(KeypadOpacity(0), 1.0);
    EXPECT_DOUBLE_EQ(KeypadOpacity(5), 1.0);
    EXPECT_DOUBLE_EQ(KeypadOpacity(250), 1.0);
    EXPECT_DOUBLE_EQ(KeypadOpacity(-40), 1.0);
}

}  // namespace
}  // namespace tavlo
