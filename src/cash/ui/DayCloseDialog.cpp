/*
 * Builds the close form and runs it until its choice passes the caller's check or the cashier
 * gives up. The widgets are the only store of the choice: choice() reads them afresh on each call.
 * Ask() runs the dialog, the apply button leads to Apply(), and Apply() hands choice() to the
 * check, then either shows the returned message and stays open or accepts. Ask() reads the same
 * widgets once more after that, so the caller gets the values that were checked.
 */
#include "cash/ui/DayCloseDialog.h"

#include "i18n/TextIds.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavlo {

namespace {
// Big enough to hit with a finger.
constexpr int kTouchHeight = 56;
constexpr int kTouchFont = 16;
}  // namespace

// The dialog keeps its own copy of the check but only a reference to the prompter, which must
// outlive it.
DayCloseDialog::DayCloseDialog(std::int32_t cashDay, Check check, Prompter& prompter, QWidget* parent,
                               const QString& name)
    : QDialog(parent), check_(std::move(check)), prompter_(prompter)
{
    setObjectName(QStringLiteral("TAForm13"));
    setWindowTitle(Tx(kTextCashCloseBar) + QLatin1Char(' '));
    // Through the style sheet, so that a skin's sheet on the window does not shrink it again.
    setStyleSheet(QStringLiteral("QLabel, QLineEdit, QDateEdit, QComboBox, QPushButton { font-size: %1pt; }").arg(kTouchFont));

    auto* nameLabel = new QLabel(Tx(kTextCloserLabel), this);
    name_ = new QLineEdit(name, this);
    name_->setObjectName(QStringLiteral("Edit1"));
    auto* dateLabel = new QLabel(Tx(kTextCloseDateLabel), this);
    date_ = new QDateEdit(FromDayCount(cashDay).date(), this);
    date_->setObjectName(QStringLiteral("DateEditZD"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date_->installEventFilter(this);
    shift_ = new QComboBox(this);
    shift_->setObjectName(QStringLiteral("Combo_Smena"));
    // The entries run from 1 without gaps, so shift = index + 1; choice() relies on this.
    for (int i = 1; i <= 4; ++i)
        shift_->addItem(QString::number(i));
    apply_ = new QPushButton(Tx(kTextApply), this);
    apply_->setObjectName(QStringLiteral("Button_Apply"));
    cancel_ = new QPushButton(Tx(kTextCancel), this);
    cancel_->setObjectName(QStringLiteral("Button_Cancel"));
    // Enter applies unless the touch keyboard types into the name field.
    apply_->setDefault(!prompter_.touchInput());
    for (QWidget* w : std::initializer_list<QWidget*>{name_, date_, shift_, apply_, cancel_})
        w->setMinimumHeight(kTouchHeight);
    apply_->setMinimumWidth(180);
    cancel_->setMinimumWidth(180);
    shift_->setMinimumWidth(90);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(14);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(name_, 1, 0, 1, 2);
    grid->addWidget(dateLabel, 2, 0, 1, 2);
    grid->addWidget(date_, 3, 0);
    grid->addWidget(shift_, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    setMinimumWidth(520);

    connect(apply_, &QPushButton::clicked, this, &DayCloseDialog::Apply);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    name_->setFocus();
}

// The name loses its outer blanks, and the date goes back to the day count the constructor took.
// The third entry of the shift box has index 2 and gives shift 3.
DayCloseDialog::Choice DayCloseDialog::choice() const
{
    return {name_->text().trimmed(), static_cast<std::int32_t>(ToDayCount(date_->date())), shift_->currentIndex() + 1};
}

void DayCloseDialog::Apply()
{
    const Choice c = choice();
    // An empty check_ counts as agreement; calling an empty std::function would throw.
    const QString message = check_ ? check_(c) : QString();
    if (!message.isEmpty()) {
        prompter_.ShowNotice(message, true);
        // The check returns only text, so the field to correct is found by comparing that text
        // with the missing-name message. A check that words it differently sends the focus to the
        // date.
        if (message == Tx(kTextNoCloserName))
            name_->setFocus();
        else
            date_->setFocus();
        return;
    }
    if (prompter_.soundEnabled())
        QApplication::beep();
    accept();
}

bool DayCloseDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the date puts today's.
    if (watched == date_ && event->type() == QEvent::MouseButtonDblClick) {
        date_->setDate(QDate::currentDate());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<DayCloseDialog::Choice> DayCloseDialog::Ask(std::int32_t cashDay, const Check& check, Prompter& prompter,
                                                          QWidget* parent, const QString& name)
{
    DayCloseDialog dialog(cashDay, check, prompter, parent, name);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The widgets still hold their values after exec() returns; the choice must be taken before
    // the local dialog is destroyed.
    return dialog.choice();
}

}  // namespace tavlo
