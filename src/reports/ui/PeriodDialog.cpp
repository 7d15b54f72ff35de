/*
 * Builds the period dialog from a PeriodDialogFace and reads it back into one. AskReportPeriod
 * drives the round trip: PeriodDialogOpens turns the period into a face, the constructor fills the
 * controls from it, entered() collects their state after the user accepts, and ApplyPeriodDialog
 * makes a period of that again. While the dialog is open, a change of grouping or of the cash-day
 * box reruns updateTimes, which asks PeriodTimesEnabled whether the time fields may be edited.
 */
#include "reports/ui/PeriodDialog.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace tavlo {
namespace {

// The position links this array, kChoiceTexts and the member groupings_, which has room for 6
// buttons. A new choice has to be added at the same place in both arrays and needs a larger
// groupings_.
constexpr Grouping kChoices[] = {Grouping::Days, Grouping::Hours, Grouping::Weeks,
                                 Grouping::WeekDays, Grouping::Months, Grouping::CashDays};
constexpr int kChoiceTexts[] = {kTextByDays, kTextByHours, kTextByWeeks, kTextByWeekDays, kTextByMonths, kTextByCashDays};

}  // namespace

PeriodDialog::PeriodDialog(const PeriodDialogFace& face, QSize screen, QWidget* parent) : QDialog(parent), face_(face) {
    setObjectName(QStringLiteral("TAForm9"));
    setWindowTitle(Tx(kTextPeriodCaption));
    // A finger needs about 9 mm: 56 px on a 768-line screen, more on larger ones.
    const double scale = std::max(1.0, screen.height() / 768.0);
    // On a 1080-line screen the scale is 1.40625, so touch is 78, text 28, arrows 67 and mark 39
    // after truncation. A screen below 768 lines keeps scale 1.0 and is not shrunk further.
    const int touch = static_cast<int>(56 * scale);
    const int text = static_cast<int>(20 * scale);
    const int arrows = static_cast<int>(48 * scale);
    const int mark = static_cast<int>(28 * scale);
    // Each arg() call fills the lowest numbered marker left, wherever it occurs, so the calls must
    // follow the numbering: text, touch, arrows, button width, mark.
    setStyleSheet(QStringLiteral("QWidget { font-size: %1px; }"
                                 "QAbstractSpinBox { min-height: %2px; padding: 0 6px; }"
                                 "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { width: %3px; }"
                                 "QDateEdit::drop-down { width: %3px; }"
                                 "QPushButton { min-height: %2px; min-width: %4px; }"
                                 "QRadioButton, QCheckBox { min-height: %2px; spacing: %5px; }"
                                 "QRadioButton::indicator, QCheckBox::indicator { width: %5px; height: %5px; }")
                      .arg(text).arg(touch).arg(arrows).arg(touch * 3).arg(mark));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(static_cast<int>(12 * scale));
    grid->setVerticalSpacing(static_cast<int>(12 * scale));
    auto makeDate = [&](const QDate& d, const char* name) {
        auto* e = new QDateEdit(d, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
        // calendarWidget() returns null until the calendar popup is switched on, so this has to
        // follow setCalendarPopup(true).
        e->calendarWidget()->setMinimumSize(static_cast<int>(420 * scale), static_cast<int>(320 * scale));
        e->setMinimumWidth(static_cast<int>(230 * scale));
        return e;
    };
    auto makeTime = [&](const QString& t, const char* name) {
        // The face carries times as "hh:mm" text; entered() writes them back with the same
        // pattern, so the two must change together.
        auto* e = new QTimeEdit(QTime::fromString(t, QStringLiteral("hh:mm")), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral("hh:mm"));
        e->setMinimumWidth(static_cast<int>(160 * scale));
        return e;
    };
    startDate_ = makeDate(face.startDate, "DateTimePicker1");
    startTime_ = makeTime(face.startTime, "MaskEdit1");
    endDate_ = makeDate(face.endDate, "DateTimePicker2");
    endTime_ = makeTime(face.endTime, "MaskEdit2");
    auto* from = new QLabel(Tx(kTextPeriodFrom), this);
    auto* to = new QLabel(Tx(kTextPeriodTo), this);
    grid->addWidget(from, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(startDate_, 0, 1);
    grid->addWidget(startTime_, 0, 2);
    grid->addWidget(to, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(endDate_, 1, 1);
    grid->addWidget(endTime_, 1, 2);

    grouping_ = new QGroupBox(Tx(kTextOrdersBy), this);
    grouping_->setObjectName(QStringLiteral("RadioGroup1"));
    auto* choices = new QGridLayout(grouping_);
    for (std::size_t i = 0; i < std::size(kChoices); ++i) {
        auto* r = new QRadioButton(Tx(kChoiceTexts[i]), grouping_);
        // Named after the enum value and not the position, so reordering kChoices leaves the names
        // alone.
        r->setObjectName(QStringLiteral("Grouping%1").arg(static_cast<int>(kChoices[i])));
        r->setChecked(face.grouping == kChoices[i]);
        // Fills two columns row by row: position 3 lands in row 1, column 1.
        choices->addWidget(r, static_cast<int>(i) / 2, static_cast<int>(i) % 2);
        // Connected after setChecked, so the initial tick does not call updateTimes. That would
        // read later buttons and check boxes which are still null at this point.
        connect(r, &QRadioButton::toggled, this, [this] { updateTimes(); });
        groupings_[i] = r;
    }
    // A hidden group keeps its ticked button, so entered() still returns the grouping the face
    // came with. The two check boxes below behave the same way when hidden.
    grouping_->setVisible(face.groupingShown);

    cashDays_ = new QCheckBox(Tx(kTextCashDays), this);
    cashDays_->setObjectName(QStringLiteral("CheckBox_KassDni"));
    cashDays_->setChecked(face.cashDaysTicked);
    cashDays_->setVisible(face.cashDaysShown);
    connect(cashDays_, &QCheckBox::toggled, this, [this] { updateTimes(); });

    showAll_ = new QCheckBox(Tx(kTextShowAll), this);
    showAll_->setObjectName(QStringLiteral("CheckBox_PokVse"));
    showAll_->setChecked(face.showAll);
    showAll_->setVisible(face.showAllShown);

    apply_ = new QPushButton(Tx(kTextApply), this);
    apply_->setObjectName(QStringLiteral("Button_Primen"));
    apply_->setDefault(true);
    cancel_ = new QPushButton(Tx(kTextCancel), this);
    cancel_->setObjectName(QStringLiteral("Button_Otmena"));
    connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(cancel_);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(static_cast<int>(20 * scale), static_cast<int>(20 * scale), static_cast<int>(20 * scale),
                            static_cast<int>(20 * scale));
    lay->setSpacing(static_cast<int>(14 * scale));
    lay->addLayout(grid);
    lay->addWidget(grouping_);
    lay->addWidget(cashDays_);
    lay->addWidget(showAll_);
    // Takes up the spare height, so the buttons stay at the bottom even when the optional controls
    // are hidden.
    lay->addStretch(1);
    lay->addLayout(buttons);
    // Sets the time fields for the opening state; it must come last because entered() reads nearly
    // all the controls made above.
    updateTimes();
}

// Null for a grouping that has no button, such as Grouping::None.
QRadioButton* PeriodDialog::groupingButton(Grouping g) const {
    for (std::size_t i = 0; i < std::size(kChoices); ++i)
        if (kChoices[i] == g) return groupings_[i];
    return nullptr;
}

// Starts from the face the dialog was opened with, so the values without a control, such as the
// flags for what is shown, pass through unchanged.
PeriodDialogFace PeriodDialog::entered() const {
    PeriodDialogFace f = face_;
    f.startDate = startDate_->date();
    f.startTime = startTime_->time().toString(QStringLiteral("hh:mm"));
    f.endDate = endDate_->date();
    f.endTime = endTime_->time().toString(QStringLiteral("hh:mm"));
    // Cleared first, so that with no button ticked the result is None and not the grouping from
    // face_.
    f.grouping = Grouping::None;
    for (std::size_t i = 0; i < std::size(kChoices); ++i)
        if (groupings_[i]->isChecked()) f.grouping = kChoices[i];
    f.cashDaysTicked = cashDays_->isChecked();
    f.showAll = showAll_->isChecked();
    return f;
}

// Disabling a time field does not clear it: entered() goes on reporting its text, and whether that
// counts is left to the period rules.
void PeriodDialog::updateTimes() {
    const bool on = PeriodTimesEnabled(entered());
    startTime_->setEnabled(on);
    endTime_->setEnabled(on);
}

bool AskReportPeriod(QWidget* parent, ReportPeriod& period, PeriodDialogKind kind, bool serverDatabase, DateTime now) {
    // Falls back from the parent's screen to the primary one, and to 1024 x 768 when there is
    // none, which gives scale 1.0.
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    PeriodDialog dialog(PeriodDialogOpens(period, kind, serverDatabase, now), size, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The same `now` served to open the dialog, so both conversions work from one moment however
    // long it stayed open.
    period = ApplyPeriodDialog(dialog.entered(), now);
    return true;
}

}  // namespace tavlo
