// The period dialog and the report links as widgets: what they show, what a finger can reach,
// and what "Применить" and "Отмена" hand back. With TAVLO_SCREENSHOT_DIR set the dialog is also
// written there at the two usual screen sizes.
#include "reports/ui/PeriodDialog.h"
#include "reports/ui/ReportLinksView.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Builds a moment as a day count, with midnight as the default time.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0) { return ToDayCount(QDate(y, mo, d), QTime(h, mi)); }

// The end has an earlier clock time than the start, 9:30 against 14:00, so mixed-up time fields
// would show. Weeks differs from the grouping picked later in the Apply test, which makes a stored
// change visible.
ReportPeriod Last() { return {At(2026, 3, 10, 14, 0), At(2026, 3, 12, 9, 30), Grouping::Weeks, false}; }

// One way of opening the dialog, by kind and server mode, with the optional controls that should
// then be visible.
struct FaceCase {
    const char* name;
    PeriodDialogKind kind;
    bool server;
    bool groupingShown;
    bool cashDaysShown;
    bool showAllShown;
};

TEST(PeriodDialog, ShowsTheFieldsOfItsKind) {
    // "Show all" follows the server flag. The separate cash-days box belongs to the plain kind;
    // the grouped kind offers cash days as one of its grouping buttons instead.
    const FaceCase cases[] = {
        {"plain, file mode", PeriodDialogKind::Plain, false, false, true, false},
        {"plain, server", PeriodDialogKind::Plain, true, false, true, true},
        {"grouped, server", PeriodDialogKind::Grouped, true, true, false, true},
        {"operation log", PeriodDialogKind::WithoutCashDays, false, false, false, false},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PeriodDialog d(PeriodDialogOpens(Last(), c.kind, c.server, At(2026, 3, 15)), QSize(1024, 768));
        // Needed before the checks, because a widget does not count as visible until its window is
        // shown.
        d.show();
        EXPECT_EQ(d.groupingButton(Grouping::Days)->isVisible(), c.groupingShown);
        EXPECT_EQ(d.cashDays()->isVisible(), c.cashDaysShown);
        EXPECT_EQ(d.showAll()->isVisible(), c.showAllShown);
        EXPECT_EQ(d.startDate()->date(), QDate(2026, 3, 10));
        EXPECT_EQ(d.startTime()->time(), QTime(14, 0));
        EXPECT_EQ(d.endDate()->date(), QDate(2026, 3, 12));
        EXPECT_EQ(d.endTime()->time(), QTime(9, 30));
        if (c.groupingShown) {
            EXPECT_TRUE(d.groupingButton(Grouping::Weeks)->isChecked());
        }
    }
}

TEST(PeriodDialog, CashDaysSwitchTheTimesOff) {
    // In the grouped kind, cash days are one choice among the groupings, so picking Hours leaves
    // that mode and gives the times back. In the plain kind below, a second click on the box does
    // the same.
    PeriodDialog grouped(PeriodDialogOpens(Last(), PeriodDialogKind::Grouped, false, At(2026, 3, 15)), QSize(1024, 768));
    EXPECT_TRUE(grouped.startTime()->isEnabled());
    grouped.groupingButton(Grouping::CashDays)->click();
    EXPECT_FALSE(grouped.startTime()->isEnabled());
    EXPECT_FALSE(grouped.endTime()->isEnabled());
    grouped.groupingButton(Grouping::Hours)->click();
    EXPECT_TRUE(grouped.endTime()->isEnabled());

    PeriodDialog plain(PeriodDialogOpens(Last(), PeriodDialogKind::Plain, false, At(2026, 3, 15)), QSize(1024, 768));
    plain.cashDays()->click();
    EXPECT_FALSE(plain.startTime()->isEnabled());
    plain.cashDays()->click();
    EXPECT_TRUE(plain.startTime()->isEnabled());
}

// Answers the modal dialog once it is up.
void AnswerDialog(const std::function<void(PeriodDialog&)>& answer) {
    QTimer::singleShot(0, [answer] {
        auto* d = qobject_cast<PeriodDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        answer(*d);
    });
}

TEST(AskReportPeriod, ApplyStoresWhatWasEnteredCancelKeepsThePeriod) {
    ReportPeriod period = Last();
    // Changes two fields before cancelling, so the checks prove that edits are dropped and not
    // merely that nothing was entered.
    AnswerDialog([](PeriodDialog& d) {
        d.endDate()->setDate(QDate(2026, 3, 14));
        d.groupingButton(Grouping::Months)->click();
        d.cancelButton()->click();
    });
    EXPECT_FALSE(AskReportPeriod(nullptr, period, PeriodDialogKind::Grouped, false, At(2026, 3, 15)));
    EXPECT_EQ(period.end, Last().end);
    EXPECT_EQ(period.grouping, Grouping::Weeks);

    // Starts from the period the cancelled call left alone, so the stored values can only come
    // from this answer. The start is not touched and has to come back unchanged.
    AnswerDialog([](PeriodDialog& d) {
        d.endDate()->setDate(QDate(2026, 3, 14));
        d.endTime()->setTime(QTime(23, 15));
        d.groupingButton(Grouping::Months)->click();
        d.applyButton()->click();
    });
    EXPECT_TRUE(AskReportPeriod(nullptr, period, PeriodDialogKind::Grouped, false, At(2026, 3, 15)));
    EXPECT_EQ(period.start, Last().start);
    EXPECT_EQ(period.end, At(2026, 3, 14, 23, 15));
    EXPECT_EQ(period.grouping, Grouping::Months);
}

// Every control a finger uses is at least 9 mm (56 px on a 768-line screen) high, and no text is
// cut, at both screen sizes. The dialog is drawn onto a screen-sized picture when asked.
TEST(PeriodDialog, IsTouchSizedAtBothScreenSizes) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        PeriodDialog d(PeriodDialogOpens(Last(), PeriodDialogKind::Grouped, true, At(2026, 3, 15)), screen);
        // Gives the dialog the size its layout asks for, so the measurements below are those of
        // the natural size.
        d.adjustSize();
        d.show();
        EXPECT_LE(d.width(), screen.width());
        EXPECT_LE(d.height(), screen.height());
        // Scales with the screen height in whole pixels: 56 at 768 lines, and 56 × 1080 / 768 =
        // 78.75 cut to 78 at 1080.
        const int finger = 56 * screen.height() / 768;
        int checked = 0;
        for (QWidget* w : d.findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            // Date and time edits are spin boxes, and push buttons, check boxes and radio buttons
            // are abstract buttons, so these two casts cover them.
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w);
            if (control) {
                ++checked;
                // One pixel of tolerance is allowed, so the limits are 55 and 77.
                EXPECT_GE(w->height(), finger - 1) << w->objectName().toStdString();
            }
            const bool text = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w);
            if (text) {
                // A widget narrower than its size hint would have to cut its text. Labels are held
                // to this rule but not to the finger height.
                EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
            }
        }
        // Guards against a loop that passes because it found few controls or none.
        EXPECT_GE(checked, 12);

        // An unset variable reads as an empty string, and then no picture is made.
        const QString dir = qEnvironmentVariable("TAVLO_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QImage shot(screen, QImage::Format_RGB32);
            shot.fill(QColor(0x5a, 0x6b, 0x7c));
            QPainter p(&shot);
            const QPoint at((screen.width() - d.width()) / 2, (screen.height() - d.height()) / 2);
            // Reaches one pixel beyond the dialog on each side, which leaves a thin black frame
            // once the dialog is drawn over it.
            p.fillRect(QRect(at - QPoint(1, 1), d.size() + QSize(2, 2)), Qt::black);
            d.render(&p, at);
            // Painting has to be finished before the image is saved.
            p.end();
            QDir().mkpath(dir);
            EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("period-dialog-%1x%2.png")
                                                         .arg(screen.width())
                                                         .arg(screen.height()))));
        }
    }
}

TEST(ReportLinksView, LinksOfReportsNotBuiltStayDisabledWhateverTheSettings) {
    ReportLinksView v;
    for (const ReportLink& l : ReportCatalogue()) {
        SCOPED_TRACE(static_cast<int>(l.id));
        QPushButton* b = v.link(l.id);
        ASSERT_NE(b, nullptr);
        v.setAllowed(l.id, true);
        // Permission alone does not enable a link: its report must be built as well. Withdrawing
        // permission disables it in either case.
        EXPECT_EQ(b->isEnabled(), l.built);
        v.setAllowed(l.id, false);
        EXPECT_FALSE(b->isEnabled());
    }
    // Together with the lookups above, this shows that the view has no push buttons beyond those
    // of the catalogue.
    EXPECT_EQ(v.findChildren<QPushButton*>().size(), static_cast<qsizetype>(ReportCatalogue().size()));
}

}  // namespace
}  // namespace tavlo
