#pragma once
// The password keypad of touch mode: digits only, the field shows a dot per digit, and what is
// returned is the digits as typed (leading zeros kept), never a number.

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QPushButton;

namespace tavlo {

class PasswordKeypadDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxDigits = 20;
    explicit PasswordKeypadDialog(QSize screen, QWidget* parent = nullptr);

    QString digits() const { return digits_; }
    QString fieldText() const;
    QPushButton* digitButton(int d) const { return digitButtons_[d]; }
    QPushButton* eraseButton() const { return erase_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    void pressDigit(int d);
    void erase();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refresh();
    QString digits_;
    QLabel* field_ = nullptr;
    QPushButton* digitButtons_[10] = {};
    QPushButton* erase_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Shows the password keypad modally: the digits on "OK", nullopt when cancelled or closed.
std::optional<QString> AskKeypadPassword(QWidget* parent, const QString& caption);

}  // namespace tavlo
