/*
 * Turns key presses into an editable text field and that text into the number handed back on OK.
 * The constructor fills the field from the start value in the format of the mode, and press()
 * routes a key to the method that edits it. Two pieces of state steer the edits: replaceNext_
 * makes the next typed character start the field afresh, and sign_ marks the text as an operand to
 * apply to the start value. ok() parses the text only when asked, so half-typed states such as a
 * lone "+" may stand in between.
 */
#include "touch/NumericKeypad.h"

#include "i18n/TextIds.h"
#include "model/Settings.h"

#include <algorithm>
#include <cmath>

namespace tavlo {
namespace {

// The field holds only digits and one point (an operand follows its sign), so anything else is
// unreadable; the locale plays no part.
std::optional<double> ReadNumber(QStringView s) {
    int digits = 0;
    int points = 0;
    for (QChar c : s) {
        // QChar::isDigit also accepts digits of other scripts, hence the ASCII bound.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == u'.')
            ++points;
        else
            return std::nullopt;
    }
    // Catches the empty field and a lone point; "5." and ".5" pass.
    if (digits == 0 || points > 1) return std::nullopt;
    bool ok = false;
    const double v = s.toString().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString Whole(double v) {
    const double w = std::round(v);
    return QString::number(w == 0 ? 0.0 : w, 'f', 0);  // no "-0"
}

// Money as the cash screens show it, two decimals. Kept here rather than taken from billing,
// which the touch area does not see.
QString Money(double v) {
    // Rounding comes before the zero test, so -0.001 shows as "0.00" and not "-0.00".
    const double cents = std::round(v * 100) / 100;
    return QString::number(cents == 0 ? 0.0 : cents, 'f', 2);
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as "0.3".
QString Plain(double v) {
    return QString::number(v, 'g', 15);
}

bool HasSteps(KeypadEntry m) {
    return m == KeypadEntry::Quantity || m == KeypadEntry::ServiceCharge || m == KeypadEntry::Withdrawal ||
           m == KeypadEntry::Deposit;
}

}  // namespace

// The match is exact and case-sensitive. Deposit has no code here, so a caller has to name that
// mode itself.
KeypadEntry KeypadEntryFromCode(QStringView code) {
    if (code == u"k") return KeypadEntry::Quantity;
    if (code == u"s") return KeypadEntry::Discount;
    if (code == u"t") return KeypadEntry::Table;
    if (code == u"o") return KeypadEntry::ServiceCharge;
    if (code == u"id") return KeypadEntry::Withdrawal;
    return KeypadEntry::Plain;
}

double KeypadOpacity(int percent) {
    const SettingDescriptor& d = Settings::Describe(SettingId::SpinEdit_ProzKl);
    if (percent < d.min || percent > d.max) return 1.0;
    return percent / 100.0;
}

NumericKeypad::NumericKeypad(KeypadEntry mode, double start) : mode_(mode), start_(start) {
    switch (mode_) {
    case KeypadEntry::Quantity:
    case KeypadEntry::Plain:
        text_ = Plain(start);
        break;
    // The fraction is cut, not rounded: 12.9 opens as "12".
    case KeypadEntry::Discount: {
        const double whole = std::trunc(start);
        text_ = QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
        break;
    }
    // The field opens empty whatever the start value, so OK before any digit gives nullopt.
    case KeypadEntry::Table:
        break;
    case KeypadEntry::ServiceCharge:
    case KeypadEntry::Withdrawal:
    case KeypadEntry::Deposit:
        text_ = Money(start);
        break;
    }
}

int NumericKeypad::captionText() const {
    switch (mode_) {
    case KeypadEntry::Quantity: return kTextKeypadQuantity;
    case KeypadEntry::Discount: return kTextDiscount;
    case KeypadEntry::Table: return kTextKeypadTable;
    case KeypadEntry::ServiceCharge: return kTextServiceCharge;
    case KeypadEntry::Withdrawal: return kTextKeypadWithdrawal;
    case KeypadEntry::Deposit: return kTextDepositCaption;
    case KeypadEntry::Plain: break;
    }
    return kTextKeypadPlain;
}

bool NumericKeypad::enabled(KeypadKey key) const {
    switch (key) {
    case KeypadKey::Point:
        return mode_ != KeypadEntry::Discount;
    case KeypadKey::Plus:
    case KeypadKey::Minus:
        return mode_ == KeypadEntry::Quantity;
    case KeypadKey::PlusOne:
    case KeypadKey::MinusOne:
    case KeypadKey::PlusTen:
    case KeypadKey::MinusTen:
    case KeypadKey::Del:
        return HasSteps(mode_);
    default:
        return true;  // digits, the keyboard's erase keys and OK
    }
}

// Does not check enabled() itself; the handlers do, because they are public and can be called
// directly.
void NumericKeypad::press(KeypadKey key) {
    switch (key) {
    case KeypadKey::Point: point(); return;
    case KeypadKey::Plus: plus(); return;
    case KeypadKey::Minus: minus(); return;
    case KeypadKey::PlusOne: step(1); return;
    case KeypadKey::MinusOne: step(-1); return;
    case KeypadKey::PlusTen: step(10); return;
    case KeypadKey::MinusTen: step(-10); return;
    case KeypadKey::Del: del(); return;
    case KeypadKey::Erase: erase(); return;
    case KeypadKey::Ok: return;
    // Relies on Digit0 to Digit9 being consecutive in KeypadKey.
    default: digit(static_cast<int>(key) - static_cast<int>(KeypadKey::Digit0)); return;
    }
}

void NumericKeypad::type(QChar c) {
    if (replaceNext_) {
        text_.clear();
        replaceNext_ = false;
    }
    text_ += c;
}

void NumericKeypad::digit(int d) {
    if (d < 0 || d > 9) return;
    type(QChar(u'0' + d));
}

void NumericKeypad::point() {
    if (!enabled(KeypadKey::Point)) return;
    if (text_ == u"0") {
        // "0" stays: the point starts a fraction of it.
        text_ = QStringLiteral("0.");
        replaceNext_ = false;
        return;
    }
    // A second point would only make the field unreadable.
    if (!replaceNext_ && text_.contains(u'.')) return;
    type(u'.');
}

// The sign replaces whatever was typed, and the operand applies to start_: with start 2, the keys
// 7, + and 3 give 5. A second sign is ignored until a step or an emptied field clears the first.
void NumericKeypad::startSign(Sign s) {
    if (!enabled(s == Sign::Add ? KeypadKey::Plus : KeypadKey::Minus) || sign_ != Sign::None) return;
    sign_ = s;
    text_ = s == Sign::Add ? QStringLiteral("+") : QStringLiteral("-");
    replaceNext_ = false;
}

void NumericKeypad::step(int delta) {
    if (!HasSteps(mode_)) return;
    // The field's number, its sign included, steps; what that makes is a plain entry again.
    const std::optional<double> v = ReadNumber(sign_ == Sign::None ? QStringView(text_) : QStringView(text_).mid(1));
    if (!v) return;
    const double value = sign_ == Sign::Subtract ? -*v : *v;
    // Never goes below zero. A quantity is then rounded to a whole number, so 1.5 with "+1"
    // becomes "3", while 1.50 as money becomes "2.50".
    const double r = std::max(0.0, value + delta);
    text_ = mode_ == KeypadEntry::Quantity ? Whole(r) : Money(r);
    sign_ = Sign::None;
}

// Unlike erase(), leaves an emptied field blank, which ok() and step() cannot read until something
// is typed.
void NumericKeypad::del() {
    if (!enabled(KeypadKey::Del)) return;
    text_.chop(1);
    if (text_.isEmpty()) reopen();
}

void NumericKeypad::erase() {
    text_.chop(1);
    if (text_.isEmpty()) {
        text_ = QStringLiteral("0");
        reopen();
    }
}

// Dropping the sign here keeps ok() from treating the next entry as an operand.
void NumericKeypad::reopen() {
    replaceNext_ = true;
    sign_ = Sign::None;
}

std::optional<double> NumericKeypad::ok() const {
    if (sign_ != Sign::None) {
        const std::optional<double> operand = ReadNumber(QStringView(text_).mid(1));
        if (!operand) return std::nullopt;
        if (sign_ == Sign::Add) return start_ + *operand;
        // Taking off more than the start value gives 0: start 2 with "-5".
        return std::max(0.0, start_ - *operand);
    }
    const std::optional<double> v = ReadNumber(text_);
    if (!v) return std::nullopt;
    if (mode_ == KeypadEntry::Table) {
        // Table 7 slot 2 is typed "7.2" and stored as 72; the tolerance keeps 7.2 * 10 from
        // landing just under 72. Digits after the slot are dropped.
        return std::floor(*v * 10 + 1e-6);
    }
    return *v;
}

}  // namespace tavlo
