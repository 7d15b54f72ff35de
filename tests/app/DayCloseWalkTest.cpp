// The day close walked as a cashier does it, in the real window on a fresh install's settings:
// real message boxes and the real close dialog, real mouse clicks and typed keys, at 1024x768 and
// 1920x1080 and in touch mode. Each question must be the window on top when it is asked (a
// progress window once covered it and its buttons stopped answering); the progress window comes
// only once the questions are answered and names its steps; the summary says what was closed,
// to the kopeck. What the close wrote is what a restart (after quit, or after a kill right after
// the close) finds.
#include "app/WorkstationSteps.h"
#include "app/ui/MainWindow.h"
#include "app/ui/Program.h"
#include "app/ui/WidgetPrompter.h"
#include "cash/CashJournal.h"
#include "cash/ui/DayCloseDialog.h"
#include "cash/ui/DayCloseSummaryDialog.h"
#include "i18n/TextIds.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using S = SettingId;

// 15 December 2026, 23:00 (a constant: the clock helpers are not ready before main).
constexpr DateTime kNow = 46371 + 23.0 / 24;

// The evening's takings as the hall file keeps them: a bill of 1250 paid with 1500 cash, a bill
// of 600 paid by card.
AListKas PaidBill(int number, double amount, double cash, double change, DateTime at)
{
    AListKas r;
    r.Dat = at;
    r.NStol = 3;
    r.NChek = number;
    r.Klient = 2;
    r.Nalich = cash;
    r.Sdacha = change;
    r.Summa = r.Sum_Itg = amount;
    AListStolB l;
    l.Naim = l.Naim_nBl = QStringLiteral("Ужин");
    l.Kol = 1;
    l.Cena = amount;
    r.PLStol = SharedLines(std::vector<AListStolB>{l});
    return r;
}

// A program folder with the fresh install's settings (touch mode where asked) and the takings.
void PrepareFolder(const QString& folder, bool touch, Clock& clock)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ScriptedPrompter quiet;
    Workstation ws(folder, quiet, clock);
    ws.settings.setFlag(S::CheckBox_IspSensor, touch);
    ws.settings.setFlag(S::Check_NNomChetaZK, true);
    ws.settings.setInteger(S::SpinEdit_NomCheta, 41);
    ws.cashJournal = {PaidBill(40, 1250, 1500, 250, kNow - 0.2), PaidBill(41, 600, 0, 0, kNow - 0.1)};
    // The cashier on shift: the close offers her name.
    AListOB cashier;
    cashier.ID = 1;
    cashier.Naim_OB = QStringLiteral("Ольга Петрова");
    cashier.Otvets = 3;
    ws.refs.AListOB = {cashier};
    ws.HallDirty = true;
    WorkstationSteps steps;
    ASSERT_TRUE(SaveSettings(ws, false));
    steps.SaveHallState(ws);
}

// Sends a key with its text, as a keyboard does (QTest::keyClicks refuses Cyrillic).
void Type(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// A progress window made before the questions stands over them once its delay is over.
bool AnyProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(w))
            return true;
    return false;
}

QProgressDialog* VisibleProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Plays the cashier while the close runs its nested dialogs: answers what is on top, with clicks.
class Cashier : public QObject {
public:
    explicit Cashier(QString tag) : tag_(std::move(tag))
    {
        // At every turn of the event loop: the close turns it once per step.
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }

    QStringList seen;          // what came up, in order
    QStringList progressSteps; // the steps the progress window named
    QStringList summary;
    QString nameOffered;       // the name field as the dialog opened
    bool coveredQuestion = false;
    int answerHeight = 0;        // the question's button the cashier taps
    QWidget* window_ = nullptr;  // the main window, once it exists

private:
    void shoot(const QString& name)
    {
        if (window_)
            test::SaveWindowScreenshot(window_, name);
    }

    void look()
    {
        if (QProgressDialog* p = VisibleProgress()) {
            const QString step = p->labelText().section(QLatin1Char('\n'), 1);
            if (progressSteps.isEmpty() || progressSteps.back() != step) {
                progressSteps << step;
                if (progressSteps.size() == 3)
                    shoot( QStringLiteral("day-close-progress-") + tag_);
            }
        }
        QWidget* top = QApplication::activeModalWidget();
        if (!top || top == handled_ || qobject_cast<QProgressDialog*>(top))
            return;
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            handled_ = top;
            coveredQuestion = coveredQuestion || AnyProgress();
            seen << QStringLiteral("question: ") + box->text().trimmed();
            if (seen.size() == 1)
                shoot( QStringLiteral("day-close-question-") + tag_);
            QAbstractButton* yes = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes) : box->button(QMessageBox::Ok);
            answerHeight = yes->height();
            QTest::mouseClick(yes, Qt::LeftButton);
        } else if (auto* dialog = qobject_cast<DayCloseDialog*>(top)) {
            handled_ = top;
            coveredQuestion = coveredQuestion || AnyProgress();
            seen << QStringLiteral("dialog");
            nameOffered = dialog->nameEdit()->text();
            QTest::mouseClick(dialog->nameEdit(), Qt::LeftButton);
            dialog->nameEdit()->selectAll();
            Type(dialog->nameEdit(), QStringLiteral("Анна Смирнова"));
            shoot( QStringLiteral("day-close-walk-dialog-") + tag_);
            QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        } else if (auto* done = qobject_cast<DayCloseSummaryDialog*>(top)) {
            handled_ = top;
            seen << QStringLiteral("summary");
            summary = done->lines();
            shoot( QStringLiteral("day-close-summary-") + tag_);
            QTest::mouseClick(done->okButton(), Qt::LeftButton);
        } else if (window_ && top != window_) {
            // Nothing else belongs in this walk: say what it was and get out of it.
            handled_ = top;
            seen << QStringLiteral("unexpected: ") + QString::fromLatin1(top->metaObject()->className());
            top->close();
        }
    }

    QString tag_;
    QTimer timer_;
    QPointer<QWidget> handled_;
};

struct Case {
    QSize size;
    bool touch;
    const char* tag;
};

// The case's name in test listings, not its bytes (which differ from run to run).
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.tag;
}

class DayCloseWalk : public ::testing::TestWithParam<Case> {};

TEST_P(DayCloseWalk, QuestionsThenProgressThenTheSummary)
{
    const Case c = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The spreadsheet goes to the user's documents: this test's own.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.filePath(QStringLiteral("user")).toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (!oldConfig.isEmpty())
            qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    const QString folder = home.filePath(QStringLiteral("tavlo")) + QLatin1Char('/');
    Clock clock;
    clock.setFixed(kNow);
    PrepareFolder(folder, c.touch, clock);

    // Qt's own buttons in the interface language, as the program has them.
    InstallQtTranslations();
    // From the start on: nothing may stop the program with a box nobody asked for.
    Cashier cashier(QString::fromLatin1(c.tag));
    WidgetPrompter prompter;
    auto w = std::make_unique<MainWindow>(std::make_unique<Workstation>(folder, prompter, clock),
                                          std::make_unique<WorkstationSteps>());
    prompter.setParent(w.get());
    QStringList opened;
    w->setUrlOpener([&opened](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    w->resize(c.size);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Workstation& ws = w->workstation();
    ASSERT_EQ(ws.cashJournal.size(), 2u);

    // The cash mode from the tool bar, the close from its button: clicks.
    auto* modeBar = w->findChild<QToolBar*>(QStringLiteral("ToolBarEx1"));
    ASSERT_TRUE(modeBar);
    QWidget* cashMode = modeBar->widgetForAction(w->action(QStringLiteral("ModeItem3")));
    ASSERT_TRUE(cashMode);
    QTest::mouseClick(cashMode, Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), Page::CashClose);
    auto* close = w->findChild<QPushButton*>(QStringLiteral("Zakrit_Kassa"));
    ASSERT_TRUE(close && close->isVisible());
    test::SaveWindowScreenshot(w.get(), QStringLiteral("day-close-cash-page-") + QString::fromLatin1(c.tag));

    EXPECT_TRUE(cashier.seen.isEmpty()) << cashier.seen.join(u'|').toStdString();
    cashier.seen.clear();
    cashier.window_ = w.get();
    QTest::mouseClick(close, Qt::LeftButton);

    EXPECT_EQ(cashier.seen, (QStringList{QStringLiteral("question: ") + Tx(kTextDayCloseConfirm), QStringLiteral("dialog"),
                                         QStringLiteral("summary")}));
    EXPECT_FALSE(cashier.coveredQuestion) << "a progress window stood over a question";
    if (c.touch) {
        EXPECT_GE(cashier.answerHeight, 48) << "a finger's size";
    }
    EXPECT_EQ(cashier.nameOffered, QStringLiteral("Ольга Петрова")) << "the staff member on shift";
    EXPECT_EQ(cashier.progressSteps, (QStringList{Tx(kTextCloseStepSummary), Tx(kTextCloseStepSave), Tx(kTextCloseStepReport),
                                                  Tx(kTextCloseStepZReport), Tx(kTextCloseStepMail)}));
    EXPECT_EQ(VisibleProgress(), nullptr) << "the progress window is gone with the close";
    ASSERT_EQ(opened.size(), 1) << "the spreadsheet is shown";
    EXPECT_TRUE(opened[0].startsWith(home.filePath(QStringLiteral("user")))) << opened[0].toStdString();
    EXPECT_EQ(cashier.summary,
              (QStringList{QStringLiteral("Кассовый день: 15.12.2026 - 1"), QStringLiteral("Счетов: 2"),
                           QStringLiteral("Сумма: 1850.00"), QStringLiteral("Наличные: 1250.00"),
                           QStringLiteral("Безналичные: 600.00"),
                           QStringLiteral("Файл отчёта: Закрытие кассового дня 15.12.2026.xlsx"),
                           Tx(kTextZReportNotUsed), Tx(kTextCloseMailOff)}));
    EXPECT_TRUE(ws.cashJournal.empty());
    ASSERT_EQ(ws.history.dayCloses.size(), 1u);
    EXPECT_EQ(ws.history.dayCloses[0].Zakril, QStringLiteral("Анна Смирнова"));
    EXPECT_EQ(ws.history.dayCloses[0].KasDen, static_cast<std::int32_t>(WholeDay(kNow)));
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("Button_RepeatZ"))->isVisible());

    // Killed right after the close: the files as the close left them.
    {
        ScriptedPrompter quiet;
        Workstation after(folder, quiet, clock);
        WorkstationSteps steps;
        steps.LoadSettings(after);
        steps.LoadHistory(after);
        steps.LoadHallState(after);
        EXPECT_TRUE(after.cashJournal.empty());
        ASSERT_EQ(after.history.dayCloses.size(), 1u);
        EXPECT_DOUBLE_EQ(after.history.dayCloses[0].Summa, 1850);
        EXPECT_EQ(after.settings.integer(S::SpinEdit_NomCheta), 0) << "the next bill is number 1";
    }
    // Quit and started again: the same, and the same day's close is taken as done.
    w->close();
    w.reset();
    ScriptedPrompter quiet;
    MainWindow again(std::make_unique<Workstation>(folder, quiet, clock), std::make_unique<WorkstationSteps>());
    EXPECT_TRUE(again.workstation().cashJournal.empty());
    EXPECT_EQ(again.workstation().history.dayCloses.size(), 1u);
    EXPECT_EQ(again.workstation().settings.integer(S::SpinEdit_NomCheta), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, DayCloseWalk,
                         ::testing::Values(Case{QSize(1024, 768), false, "1024x768"},
                                           Case{QSize(1920, 1080), false, "1920x1080"},
                                           Case{QSize(1024, 768), true, "touch-1024x768"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             QString name = QString::fromLatin1(info.param.tag);
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

}  // namespace
