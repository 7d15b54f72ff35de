#pragma once
// The close dialog ("Закрытие Кассы "): who closes the till, the cash day and the shift. "Применить"
// checks the choice and stays open with the check's message; "Отмена" closes without a choice.

#include "platform/Clock.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tavlo {

class Prompter;

class DayCloseDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString name;
        std::int32_t cashDay = 0;
        int shift = 1;
    };
    // The message to show for a choice (empty: accepted).
    using Check = std::function<QString(const Choice&)>;

    // `name`: who closes, as the name field starts (the one logged in); the cashier may type another.
    DayCloseDialog(std::int32_t cashDay, Check check, Prompter& prompter, QWidget* parent = nullptr,
                   const QString& name = {});

    Choice choice() const;
    QLineEdit* nameEdit() const { return name_; }
    QDateEdit* dateEdit() const { return date_; }
    QComboBox* shiftBox() const { return shift_; }
    QPushButton* applyButton() const { return apply_; }

    // Shows the dialog and waits; nullopt when cancelled.
    static std::optional<Choice> Ask(std::int32_t cashDay, const Check& check, Prompter& prompter, QWidget* parent,
                                     const QString& name = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();

    Check check_;
    Prompter& prompter_;
    QLineEdit* name_ = nullptr;
    QDateEdit* date_ = nullptr;
    QComboBox* shift_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace tavlo
