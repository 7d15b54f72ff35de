#pragma once
// The numeric keypad of touch mode, without widgets: what each key does to the field, which keys a
// mode offers, and the number "OK" hands back. The dialog in touch/ui only draws it.

#include <QString>
#include <QStringView>
#include <optional>

namespace tavlo {

// What the keypad is asked for; the callers name it by a short code ("k", "s", "t", "o", "id").
enum class KeypadEntry {
    Quantity,       // "k": a dish quantity
    Discount,       // "s": a discount percent, whole numbers only
    Table,          // "t": a table number, with the order slot as one digit after the point
    ServiceCharge,  // "o": a money amount
    Withdrawal,     // "id": a money amount taken out of the cash drawer
    Deposit,        // a money amount put into the cash drawer
    Plain,          // any other code: a plain number
};

// The mode of a code; an unknown code is a plain number.
KeypadEntry KeypadEntryFromCode(QStringView code);

enum class KeypadKey {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Point,
    Plus,       // "+": what follows is added to the start value
    Minus,      // "-": what follows is taken off the start value
    PlusOne,    // "+1"
    MinusOne,   // "-1"
    PlusTen,    // "+10"
    MinusTen,   // "-10"
    Del,        // the "Del" button
    Erase,      // the Backspace and Delete keys of a keyboard
    Ok,
};

inline KeypadKey DigitKey(int d) { return static_cast<KeypadKey>(static_cast<int>(KeypadKey::Digit0) + d); }

// The window's opacity (0..1) for the opacity percent setting; a percent outside the setting's
// range leaves the window opaque.
double KeypadOpacity(int percent);

class NumericKeypad {
public:
    NumericKeypad(KeypadEntry mode, double start);

    KeypadEntry mode() const { return mode_; }
    double start() const { return start_; }
    // The field as shown.
    const QString& text() const { return text_; }
    // The text number of the window caption.
    int captionText() const;
    // Whether the mode offers the key; a key it does not offer does nothing when pressed.
    bool enabled(KeypadKey key) const;

    // Applies a key. `Ok` changes nothing; ask ok() for the result.
    void press(KeypadKey key);

    void digit(int d);
    void point();
    void plus() { startSign(Sign::Add); }
    void minus() { startSign(Sign::Subtract); }
    void step(int delta);  // "+1", "-1", "+10", "-10"
    void del();
    void erase();

    // The number "OK" hands back: nullopt when the field cannot be read (the value stays as it was).
    std::optional<double> ok() const;

private:
    enum class Sign { None, Add, Subtract };

    void startSign(Sign s);
    void reopen();
    void type(QChar c);

    KeypadEntry mode_;
    double start_;
    QString text_;
    bool replaceNext_ = true;  // the first digit or point after opening replaces the start text
    Sign sign_ = Sign::None;
};

}  // namespace tavlo
