/*
 * Collects a password from large digit keys or the keyboard and hands it back as text. Buttons and
 * keyPressEvent() both change digits_ through pressDigit() and erase(), and each change ends in
 * refresh(), which rebuilds the dots from the length alone. The label therefore never holds the
 * password; digits_ does, and AskKeypadPassword() reads it after the dialog has been accepted.
 */
#include "touch/ui/PasswordKeypadDialog.h"

#include "i18n/TextIds.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tavlo {

PasswordKeypadDialog::PasswordKeypadDialog(QSize screen, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAForm8"));
    setWindowTitle(Tx(kTextEnterPassword));
    // The same finger-sized keys as the number keypad.
    const double scale = std::max(1.0, screen.height() / 768.0);
    // A 1536-line screen has a scale of 2, which gives keys of 168 by 152 px and a gap of 16.
    // Below 768 lines the sizes stop shrinking.
    const int key = static_cast<int>(76 * scale);
    const int keyWidth = static_cast<int>(84 * scale);
    const int gap = static_cast<int>(8 * scale);
    setStyleSheet(QStringLiteral("QPushButton { font-size: %1px; font-weight: bold; min-width: %2px; min-height: %3px;"
                                 " color: black; background: #f2f2f2; border: 2px solid #7a7a7a; border-radius: 6px; }"
                                 "QPushButton:pressed { background: #bcd3ee; }"
                                 "QPushButton#KeyOk { background: #cfe8c9; }"
                                 "QPushButton#KeyCancel { font-weight: normal; }"
                                 "QLabel#EditParol { font-size: %4px; min-height: %5px; padding: 0 %6px; color: black;"
                                 " background: white; border: 2px solid #7a7a7a; border-radius: 4px; }")
                      .arg(static_cast<int>(28 * scale))
                      .arg(keyWidth)
                      .arg(key)
                      .arg(static_cast<int>(40 * scale))
                      .arg(static_cast<int>(72 * scale))
                      .arg(gap * 2));
    field_ = new QLabel(this);
    field_->setObjectName(QStringLiteral("EditParol"));
    field_->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout;
    grid->setSpacing(gap);
    // Shared set-up of all the buttons. Without focus they cannot catch a key press, so typed
    // digits and Enter reach keyPressEvent() even after a tap.
    auto make = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return b;
    };
    static const char* const names[] = {"Key0", "Key1", "Key2", "Key3", "Key4", "Key5", "Key6", "Key7", "Key8", "Key9"};
    for (int d = 0; d <= 9; ++d) {
        digitButtons_[d] = make(QString::number(d), names[d]);
        // `d` is captured by value: the click comes long after the loop variable is gone.
        connect(digitButtons_[d], &QPushButton::clicked, this, [this, d] { pressDigit(d); });
    }
    // 7 8 9 / 4 5 6 / 1 2 3 / 0 (wide) and the erase key.
    for (int d = 1; d <= 9; ++d)
        grid->addWidget(digitButtons_[d], 2 - (d - 1) / 3, (d - 1) % 3);
    // 0 needs its own cell. The formula above puts 7 at row 2 - 6 / 3 = 0 and column 6 % 3 = 0,
    // but for 0 it would give column -1.
    grid->addWidget(digitButtons_[0], 3, 0, 1, 2);
    erase_ = make(Tx(kTextKeypadDel), "KeyDel");
    connect(erase_, &QPushButton::clicked, this, [this] { erase(); });
    grid->addWidget(erase_, 3, 2);
    ok_ = make(Tx(kTextKeypadOk), "KeyOk");
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // OK takes the upper two rows of column 3 and the cancel key the lower two.
    grid->addWidget(ok_, 0, 3, 2, 1);
    cancel_ = make(Tx(kTextCancel), "KeyCancel");
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(cancel_, 2, 3, 2, 1);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(gap * 2, gap * 2, gap * 2, gap * 2);
    lay->setSpacing(gap * 2);
    lay->addWidget(field_);
    lay->addLayout(grid, 1);
    refresh();
}

QString PasswordKeypadDialog::fieldText() const { return field_->text(); }

void PasswordKeypadDialog::pressDigit(int d)
{
    // Once kMaxDigits digits are in, a further one is dropped without a message and the field
    // stays as it is.
    if (d < 0 || d > 9 || digits_.size() >= kMaxDigits)
        return;
    digits_ += QChar(u'0' + d);
    refresh();
}

void PasswordKeypadDialog::erase()
{
    // On an empty string chop() does nothing, so erasing too often is harmless.
    digits_.chop(1);
    refresh();
}

void PasswordKeypadDialog::refresh()
{
    // A dot per digit: whoever stands behind the waiter sees how many, never which.
    field_->setText(QString(digits_.size(), QChar(0x2022)));
}

// Enter accepts whatever has been typed, even nothing, just as the OK button does.
void PasswordKeypadDialog::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        pressDigit(k - Qt::Key_0);
    else if (k == Qt::Key_Backspace || k == Qt::Key_Delete)
        erase();
    else if (k == Qt::Key_Return || k == Qt::Key_Enter)
        accept();
    else
        QDialog::keyPressEvent(e);
}

std::optional<QString> AskKeypadPassword(QWidget* parent, const QString& caption)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    PasswordKeypadDialog d(screen ? screen->size() : QSize(1024, 768), parent);
    // An empty caption keeps the title the constructor has set.
    if (!caption.isEmpty())
        d.setWindowTitle(caption);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    // OK with no digits gives an empty string, which callers must tell apart from the nullopt of a
    // cancelled dialog.
    return d.digits();
}

}  // namespace tavlo
