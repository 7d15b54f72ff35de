/*
 * Draws a NumericKeypad as a modal window and feeds it taps and keyboard keys. Both routes meet in
 * press(): a button's click handler calls it directly, while keyPressEvent() first translates the
 * Qt key with KeypadKeyOf(). press() lets the keypad change its text and refresh() copies that
 * text to the label, so the label holds no state of its own. OK settles value_ before the dialog
 * is accepted, and AskKeypadNumber() reads it once exec() has returned.
 */
#include "touch/ui/NumericKeypadDialog.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tavlo {
namespace {

// One button of the grid: its key, its object name, its caption and its cell. A null label makes
// the constructor look the caption up by the text number, so `text` counts only in that case.
struct KeyPlace {
    KeypadKey key;
    const char* name;
    const char* label;  // nullptr: from the text table
    int text;
    int row, column, rowSpan, columnSpan;
};

// A calculator layout: the steps on top, the digits with 0 wide at the bottom, the
// erase and sign keys on the right, and OK tall in the corner next to the cancel key.
constexpr KeyPlace kKeys[] = {
    {KeypadKey::PlusTen, "KeyPlus10", "+10", 0, 0, 0, 1, 1},
    {KeypadKey::MinusTen, "KeyMinus10", "-10", 0, 0, 1, 1, 1},
    {KeypadKey::PlusOne, "KeyPlus1", "+1", 0, 0, 2, 1, 1},
    {KeypadKey::MinusOne, "KeyMinus1", "-1", 0, 0, 3, 1, 1},
    {KeypadKey::Digit7, "Key7", "7", 0, 1, 0, 1, 1},
    {KeypadKey::Digit8, "Key8", "8", 0, 1, 1, 1, 1},
    {KeypadKey::Digit9, "Key9", "9", 0, 1, 2, 1, 1},
    {KeypadKey::Del, "KeyDel", nullptr, kTextKeypadDel, 1, 3, 1, 1},
    {KeypadKey::Digit4, "Key4", "4", 0, 2, 0, 1, 1},
    {KeypadKey::Digit5, "Key5", "5", 0, 2, 1, 1, 1},
    {KeypadKey::Digit6, "Key6", "6", 0, 2, 2, 1, 1},
    {KeypadKey::Plus, "KeyPlus", "+", 0, 2, 3, 1, 1},
    {KeypadKey::Digit1, "Key1", "1", 0, 3, 0, 1, 1},
    {KeypadKey::Digit2, "Key2", "2", 0, 3, 1, 1, 1},
    {KeypadKey::Digit3, "Key3", "3", 0, 3, 2, 1, 1},
    {KeypadKey::Minus, "KeyMinus", "-", 0, 3, 3, 1, 1},
    {KeypadKey::Digit0, "Key0", "0", 0, 4, 0, 1, 2},
    {KeypadKey::Point, "KeyPoint", ".", 0, 4, 2, 1, 1},
    {KeypadKey::Ok, "KeyOk", nullptr, kTextKeypadOk, 4, 3, 2, 1},
};

}  // namespace

// Works in two passes: keys taken from either part of the keyboard come first, then those that
// count only on the numeric pad. Qt numbers its digit keys in a row, so Key_7 - Key_0 = 7 gives
// Digit7.
std::optional<KeypadKey> KeypadKeyOf(int qtKey, bool numericPad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return DigitKey(qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Period: return KeypadKey::Point;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeypadKey::Ok;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return KeypadKey::Erase;
    default: break;
    }
    // From here on the main keyboard is out: its comma, plus, minus, asterisk and slash give
    // nullopt and go on to QDialog, while the same keys on the pad act on the field.
    if (!numericPad) return std::nullopt;
    switch (qtKey) {
    case Qt::Key_Comma: return KeypadKey::Point;  // the pad's decimal key in comma locales
    case Qt::Key_Plus: return KeypadKey::Plus;
    case Qt::Key_Minus: return KeypadKey::Minus;
    case Qt::Key_Asterisk: return KeypadKey::PlusTen;
    case Qt::Key_Slash: return KeypadKey::MinusTen;
    default: return std::nullopt;
    }
}

// value_ starts as the start value, so value() is defined even before OK is pressed.
NumericKeypadDialog::NumericKeypadDialog(KeypadEntry mode, double start, int opacityPercent, QSize screen,
                                         QWidget* parent)
    : QDialog(parent), keypad_(mode, start), value_(start) {
    setObjectName(QStringLiteral("TAForm7"));
    setWindowTitle(Tx(keypad_.captionText()));
    setWindowOpacity(KeypadOpacity(opacityPercent));
    // Keys a finger hits without looking: 76 px on a 768-line screen, more on larger ones; a
    // little wider than high so "+10" keeps a margin.
    const double scale = std::max(1.0, screen.height() / 768.0);
    // The casts cut off the fraction. On a 1080-line screen the scale is 1.40625, so a key is 106
    // px high (106.875) and 118 px wide (118.125). A screen lower than 768 lines still gets 76 by
    // 84, because the scale never falls below 1.
    const int key = static_cast<int>(76 * scale);
    const int keyWidth = static_cast<int>(84 * scale);
    const int keyText = static_cast<int>(28 * scale);
    const int markText = static_cast<int>(40 * scale);  // the thin "." "+" "-" glyphs
    const int fieldText = static_cast<int>(40 * scale);
    const int gap = static_cast<int>(8 * scale);
    // Each arg() fills the lowest-numbered marker still left, not the first one in the text. The
    // calls below must therefore stay in the order %1 to %7, although %6 stands before %2 in the
    // style.
    setStyleSheet(QStringLiteral("QPushButton { font-size: %1px; font-weight: bold; min-width: %6px; min-height: %2px;"
                                 " color: black; background: #f2f2f2; border: 2px solid #7a7a7a; border-radius: 6px; }"
                                 "QPushButton:pressed { background: #bcd3ee; }"
                                 "QPushButton:disabled { color: #a8a8a8; background: #e2e2e2; border-color: #c4c4c4; }"
                                 "QPushButton#KeyOk { background: #cfe8c9; }"
                                 "QPushButton#KeyOk:pressed { background: #a9d3a0; }"
                                 "QPushButton#KeyCancel { font-weight: normal; }"
                                 "QPushButton#KeyPoint, QPushButton#KeyPlus, QPushButton#KeyMinus { font-size: %7px; }"
                                 "QLabel#EditVCh { font-size: %3px; min-height: %4px; padding: 0 %5px; color: black;"
                                 " background: white; border: 2px solid #7a7a7a; border-radius: 4px; }")
                      .arg(keyText)
                      .arg(key)
                      .arg(fieldText)
                      .arg(static_cast<int>(72 * scale))
                      .arg(gap * 2)
                      .arg(keyWidth)
                      .arg(markText));

    field_ = new QLabel(this);
    field_->setObjectName(QStringLiteral("EditVCh"));
    field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* grid = new QGridLayout;
    grid->setSpacing(gap);
    for (const KeyPlace& k : kKeys) {
        auto* b = new QPushButton(k.label ? QString::fromLatin1(k.label) : Tx(k.text), this);
        b->setObjectName(QString::fromLatin1(k.name));
        // Keys never take the focus: the keyboard goes to the window, Enter is always "OK".
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Greys out what the mode does not offer. This is set once, as the dialog keeps one mode
        // for life; press() still checks for itself, because keyboard keys do not pass through a
        // button.
        b->setEnabled(keypad_.enabled(k.key));
        connect(b, &QPushButton::clicked, this, [this, key = k.key] { press(key); });
        grid->addWidget(b, k.row, k.column, k.rowSpan, k.columnSpan);
        // Only keys listed in kKeys get an entry, which is why button() must cope with a key that
        // is not found.
        buttons_[k.key] = b;
    }
    cancel_ = new QPushButton(Tx(kTextCancel), this);
    cancel_->setObjectName(QStringLiteral("KeyCancel"));
    cancel_->setFocusPolicy(Qt::NoFocus);
    cancel_->setAutoDefault(false);
    cancel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Row 5, columns 0 to 2: the space left of OK, which covers rows 4 and 5 of column 3.
    grid->addWidget(cancel_, 5, 0, 1, 3);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(gap * 2, gap * 2, gap * 2, gap * 2);
    lay->setSpacing(gap * 2);
    lay->addWidget(field_);
    // The stretch of 1 gives spare height to the keys rather than to the field.
    lay->addLayout(grid, 1);
    // Without this the field would stay blank until the first key.
    refresh();
}

QString NumericKeypadDialog::fieldText() const {
    return field_->text();
}

QPushButton* NumericKeypadDialog::button(KeypadKey key) const {
    const auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second;
}

// The order matters: a key the mode lacks leaves without a sound, and OK ends here without
// reaching keypad_.press(), which does nothing for it.
void NumericKeypadDialog::press(KeypadKey key) {
    if (!keypad_.enabled(key)) return;
    if (beep) beep();
    if (key == KeypadKey::Ok) {
        // value_ must be set before accept(), since the caller reads it after the dialog closes.
        // An unreadable field falls back to the start value, so OK still returns a number.
        value_ = keypad_.ok().value_or(keypad_.start());
        accept();
        return;
    }
    keypad_.press(key);
    refresh();
}

// Keys the keypad knows stop here, so QDialog never sees Enter and cannot apply its own
// default-button handling to it.
void NumericKeypadDialog::keyPressEvent(QKeyEvent* e) {
    if (const std::optional<KeypadKey> k = KeypadKeyOf(e->key(), e->modifiers().testFlag(Qt::KeypadModifier))) {
        press(*k);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);  // Escape cancels
}

void NumericKeypadDialog::refresh() {
    field_->setText(keypad_.text());
}

std::optional<double> AskKeypadNumber(QWidget* parent, KeypadEntry mode, double start, int opacityPercent,
                                      std::function<void()> beep) {
    // The keys are sized for the parent's screen, or the primary one without a parent. If there is
    // no screen at all, 1024 by 768 gives a scale of exactly 1.
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    NumericKeypadDialog dialog(mode, start, opacityPercent, size, parent);
    dialog.beep = std::move(beep);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.value();
}

}  // namespace tavlo
