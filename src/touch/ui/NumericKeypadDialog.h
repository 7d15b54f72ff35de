#pragma once
// The numeric keypad window of touch mode: the field on top and a grid of large keys. Its rules
// live in touch/NumericKeypad.h; this only draws them and passes taps and keys on.

#include "touch/NumericKeypad.h"

#include <QDialog>
#include <functional>
#include <map>
#include <optional>

class QLabel;
class QPushButton;

namespace tavlo {

// The keypad action of a keyboard key (Qt::Key and whether it came from the numeric pad), or
// nullopt for a key the keypad does not take. Enter and Return give KeypadKey::Ok.
std::optional<KeypadKey> KeypadKeyOf(int qtKey, bool numericPad);

class NumericKeypadDialog : public QDialog {
    Q_OBJECT
public:
    // `screen`: the size of the screen it is shown on, which sets the size of its keys;
    // `opacityPercent`: the SpinEdit_ProzKl setting.
    NumericKeypadDialog(KeypadEntry mode, double start, int opacityPercent, QSize screen, QWidget* parent = nullptr);

    // Called on every key that does something, when set (the caller decides whether sounds are on).
    std::function<void()> beep;

    const NumericKeypad& keypad() const { return keypad_; }
    QString fieldText() const;
    QPushButton* button(KeypadKey key) const;  // nullptr for the keyboard-only Erase key
    QPushButton* cancelButton() const { return cancel_; }
    // After "OK": the entered number, or the start value when the field could not be read.
    double value() const { return value_; }

    // Applies a key as if its button were tapped; a key the mode does not offer does nothing.
    void press(KeypadKey key);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refresh();

    NumericKeypad keypad_;
    double value_;
    QLabel* field_ = nullptr;
    std::map<KeypadKey, QPushButton*> buttons_;
    QPushButton* cancel_ = nullptr;
};

// Shows the keypad modally over `parent`. "OK" gives the entered number (the start value when the
// field cannot be read); cancelling or closing the window gives nullopt. `beep`, when set, sounds
// each key.
std::optional<double> AskKeypadNumber(QWidget* parent, KeypadEntry mode, double start, int opacityPercent,
                                      std::function<void()> beep = {});

}  // namespace tavlo
