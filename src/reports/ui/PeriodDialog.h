#pragma once
// The report period dialog ("Период"), made for fingers: large fields with wide step arrows, a
// large calendar, large choices and buttons. Its rules live in reports/ReportPeriod.h.

#include "reports/ReportPeriod.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace tavlo {

class PeriodDialog : public QDialog {
    Q_OBJECT
public:
    // `screen`: the size of the screen it is shown on, which sets the size of its controls.
    PeriodDialog(const PeriodDialogFace& face, QSize screen, QWidget* parent = nullptr);

    // What the dialog shows now, in the form the rules read.
    PeriodDialogFace entered() const;

    QDateEdit* startDate() const { return startDate_; }
    QTimeEdit* startTime() const { return startTime_; }
    QDateEdit* endDate() const { return endDate_; }
    QTimeEdit* endTime() const { return endTime_; }
    QRadioButton* groupingButton(Grouping g) const;
    QCheckBox* cashDays() const { return cashDays_; }
    QCheckBox* showAll() const { return showAll_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void updateTimes();

    PeriodDialogFace face_;
    QDateEdit* startDate_ = nullptr;
    QTimeEdit* startTime_ = nullptr;
    QDateEdit* endDate_ = nullptr;
    QTimeEdit* endTime_ = nullptr;
    QGroupBox* grouping_ = nullptr;
    std::array<QRadioButton*, 6> groupings_{};
    QCheckBox* cashDays_ = nullptr;
    QCheckBox* showAll_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Shows the dialog over `period`; on "Применить" the period takes what was entered and true is
// returned, on "Отмена" it stays as it was.
bool AskReportPeriod(QWidget* parent, ReportPeriod& period, PeriodDialogKind kind, bool serverDatabase, DateTime now);

}  // namespace tavlo
