// The till of a workstation: deposits, withdrawals, the registrar operations, the cash count and
// emptying the journal and the history, with the real files, operation log and device simulators.

#include "app/CashDesk.h"
#include "app/DeviceDesk.h"
#include "app/WorkstationSteps.h"
#include "devices/DeviceSimulators.h"
#include "i18n/Texts.h"
#include "storage/HallStateFile.h"
#include "storage/OperationLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/LogCodes.h"

using namespace tavlo;

namespace {

using S = SettingId;

// Noon of a fixed day. The constructor of Till sets the clock to this value, so a record's Dat can
// be compared with it exactly.
const DateTime kNow = ToDayCount(QDate(2026, 12, 15), QTime(12, 0));

// One till in a temporary folder of its own, with scripted answers in place of dialogs. The member
// order matters: destruction runs backwards, so the workstation goes before the clock, the
// prompter and the folder it was built with. The callbacks set in the constructor capture this, so
// a Till has to stay where it was built.
struct Till {
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    WorkstationSteps steps;
    std::unique_ptr<Workstation> ws;
    QStringList typed;  // answers of the amount prompt, in order
    QStringList asked;  // titles of the amount prompt
    std::vector<std::pair<QString, QString>> messages;
    CashHost host{steps, {}, {}, {}};

    Till()
    {
        SetActiveTexts(TextTable::Russian());
        clock.setFixed(kNow);
        ws = std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock);
        // The baseline is a till that logs, asks nothing beforehand, permits withdrawals and keeps
        // no history and prints no slip. A test switches on just the parts it checks, so an
        // unexpected prompt or log entry shows up as a failure.
        ws->settings.setFlag(S::CheckBox_VestiLog, true);
        ws->settings.setFlag(S::Pok_Predupr, false);
        ws->settings.setFlag(S::CheckBox_RazrIzyt_Deneg, true);
        ws->settings.setFlag(S::CheckBox_IstorZakz, false);
        ws->settings.setFlag(S::CheckBox_COb, false);
        ws->settings.setFlag(S::CheckBox_COb2, false);
        host.askAmount = [this](bool, const QString& title, const QString&, const QString&) -> std::optional<QString> {
            // The title is noted before the answer is looked up, so a cancelled prompt still
            // counts as asked. Tests tell from this whether the code got as far as the amount.
            asked << title;
            // Running out of typed answers plays the user cancelling. A test that forgets to fill
            // typed therefore gets Cancelled, not BadAmount.
            if (typed.isEmpty())
                return std::nullopt;
            return typed.takeFirst();
        };
        host.showMessage = [this](const QString& title, const QString& text) { messages.emplace_back(title, text); };
    }
    // A bill of `due` paid with `cashIn` cash and `change` given.
    void paidBill(double due, double cashIn, double change)
    {
        // The bill goes straight into the journal, with no log entry and no save of the hall file.
        // What the log holds afterwards comes from the operation under test.
        AListKas r;
        // One second before the fixed clock, so the bill is older than a movement recorded at
        // kNow.
        r.Dat = clock.SharedNow() - kSecond;
        r.NStol = 2;
        r.Sum_Itg = due;
        r.Nalich = cashIn;
        r.Sdacha = change;
        ws->cashJournal.push_back(r);
    }
    std::vector<int> logCodes() const { return test::LoggedCodes(home.path()); }
    bool logged(int code) const { return test::Logged(home.path(), code); }
    QStringList registrarJournal() const
    {
        // Reads the file the simulated registrar writes its calls to. A file that can't be opened
        // gives an empty list, which the test of a registrar that is not open relies on to show
        // that no call was made.
        QFile f(DeviceJournalPath(ws->programFolder(), kRegistrarJournal));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Empty parts are dropped so that a line break at the end of the file adds no entry; the
        // comparison of the last calls depends on that.
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The hall file as the next start reads it.
    std::vector<AListKas> savedJournal()
    {
        // The file is loaded into local variables, not into ws, so the result shows what is on
        // disk and the running workstation stays as it was.
        Hall hall;
        std::vector<AListKas> journal;
        std::int32_t bill = 0;
        bool dirty = false;
        HallStateOptions o;
        o.keepCashJournal = true;
        LoadHallState(HallStateData{hall, journal, bill, dirty}, o, {}, FileContext{ws->programFolder(), clock});
        return journal;
    }
};

TEST(CashDeposit, RefusedAmountsRecordNothing)
{
    struct Case {
        const char* typed;
        bool told;  // "Неверно указана сумма внесения"
    };
    for (const Case& c : {Case{"0", true}, Case{"-5", true}, Case{"abc", true}, Case{"0,001", true}}) {
        // A new Till per case, so that the journal, the messages and the log of one amount can't
        // satisfy or spoil the checks of the next.
        Till t;
        t.typed << QString::fromUtf8(c.typed);
        const CashMoveResult r = Deposit(*t.ws, t.host);
        EXPECT_EQ(r.outcome, CashMoveOutcome::BadAmount) << c.typed;
        EXPECT_TRUE(t.ws->cashJournal.empty()) << c.typed;
        EXPECT_EQ(t.prompter.texts(), QStringList{QStringLiteral("Неверно указана сумма внесения")}) << c.typed;
        EXPECT_FALSE(t.logged(kLogCodeCashDeposit)) << c.typed;
    }
    // Nothing was typed, so the prompt returns no value. The one title in asked shows that the
    // deposit did reach the prompt before it ended.
    Till cancelled;
    EXPECT_EQ(Deposit(*cancelled.ws, cancelled.host).outcome, CashMoveOutcome::Cancelled);
    EXPECT_EQ(cancelled.asked, QStringList{QStringLiteral("Внесение денег в кассу")});
    EXPECT_TRUE(cancelled.ws->cashJournal.empty());
}

// 500 deposited and a bill of 1200 paid with 1500 (300 change): 1700 cash. Exactly that may go;
// one unit more is refused with nothing recorded.
TEST(CashWithdrawal, UpToTheCashInTheTill)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The limit itself is allowed: 1700 passes and 1700.01 does not. The case with a comma shows
    // that it is read as a decimal separator, giving the same 1700. Zero is refused although the
    // till could cover it.
    for (const Case& c : {Case{"1700", true}, Case{"1700.01", false}, Case{"1700,00", true}, Case{"0", false}}) {
        Till t;
        t.paidBill(1200, 1500, 300);
        t.typed << QStringLiteral("500");
        ASSERT_EQ(Deposit(*t.ws, t.host).outcome, CashMoveOutcome::Recorded);
        ASSERT_EQ(TillTotals(*t.ws)->cash, 1700);
        // Drops whatever the deposit put to the prompter, because the check below compares the
        // whole list of texts with the withdrawal's single message.
        t.prompter.clear();
        t.typed << QString::fromLatin1(c.typed);
        const CashMoveResult r = Withdraw(*t.ws, t.host);
        EXPECT_EQ(r.outcome, c.accepted ? CashMoveOutcome::Recorded : CashMoveOutcome::BadAmount) << c.typed;
        // Three records are the bill, the deposit and the withdrawal; a refused withdrawal leaves
        // the first two.
        EXPECT_EQ(t.ws->cashJournal.size(), c.accepted ? 3u : 2u) << c.typed;
        EXPECT_EQ(t.logged(kLogCodeCashWithdrawal), c.accepted) << c.typed;
        if (!c.accepted) {
            EXPECT_EQ(t.prompter.texts(), QStringList{QStringLiteral("Неверно указана сумма изъятия")});
        }
    }
}

// The records as the journal, the hall file and the history keep them.
TEST(CashMovement, RecordsKeptInTheJournalTheHallFileAndTheHistory)
{
    Till t;
    t.ws->settings.setFlag(S::CheckBox_IstorZakz, true);
    t.typed << QStringLiteral("500") << QStringLiteral("200.5");
    ASSERT_EQ(Deposit(*t.ws, t.host).outcome, CashMoveOutcome::Recorded);
    ASSERT_EQ(Withdraw(*t.ws, t.host).outcome, CashMoveOutcome::Recorded);
    ASSERT_EQ(t.ws->cashJournal.size(), 2u);
    // A withdrawal is stored as a negative amount, here in Nalich, Summa and Sum_Itg alike. Both
    // values are exact in binary, so they can be compared with EXPECT_EQ even after the trip
    // through the file.
    const double signedAmounts[] = {500, -200.5};
    const QString captions[] = {QStringLiteral("Внесение денег в кассу"), QStringLiteral("Изъятие денег из кассы")};
    for (std::size_t i = 0; i < 2; ++i) {
        const AListKas& r = t.ws->cashJournal[i];
        EXPECT_EQ(r.NStol, -1);
        EXPECT_EQ(r.Naim_OB, captions[i]);
        EXPECT_EQ(r.Nalich, signedAmounts[i]);
        EXPECT_EQ(r.Summa, signedAmounts[i]);
        EXPECT_EQ(r.Sum_Itg, signedAmounts[i]);
        EXPECT_EQ(r.Dat, kNow);
    }
    // Read back from disk without any explicit save in the test, so the movements themselves must
    // have written it.
    const std::vector<AListKas> saved = t.savedJournal();
    ASSERT_EQ(saved.size(), 2u) << "the hall file is saved with each movement";
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(saved[i].NStol, -1);
        EXPECT_EQ(saved[i].Sum_Itg, signedAmounts[i]);
        EXPECT_EQ(saved[i].Nalich, signedAmounts[i]);
        EXPECT_EQ(saved[i].Naim_OB, captions[i]);
    }
    ASSERT_EQ(t.ws->history.history.size(), 2u);
    EXPECT_EQ(t.ws->history.history[1].Sum_Itg, -200.5);
    // The journal and the history must not share this line object: the same movement has portion 0
    // here and 100 in the journal. If the copy were shallow, changing the portion in one would
    // change it in the other.
    EXPECT_EQ(t.ws->history.history[1].PLStol[0].Porc, 0) << "the history copy has its own line, portion 0";
    EXPECT_EQ(t.ws->cashJournal[1].PLStol[0].Porc, 100);
    EXPECT_FALSE(t.ws->HistoryDirty) << "the history file is saved";
    // The whole list is compared, so this also fixes the order and rules out further entries such
    // as a device error.
    EXPECT_EQ(t.logCodes(), (std::vector<int>{kLogCodeCashDeposit, kLogCodeCashWithdrawal}));
}

TEST(CashMovement, TheQuestionAndTheDayCloseProtectionComeFirst)
{
    Till t;
    t.ws->settings.setFlag(S::Pok_Predupr, true);
    t.ws->settings.setFlag(S::CheckBox_ParolZakDen, true);
    t.ws->settings.setText(S::Password_ParolZakDen, QStringLiteral("77"));
    // Three rounds walk through the order question, password, amount. "No" ends the first as
    // Cancelled, a wrong password ends the second as Refused, and only the third reaches the
    // amount prompt.
    t.prompter.queueAnswer(Answer::No);
    EXPECT_EQ(Deposit(*t.ws, t.host).outcome, CashMoveOutcome::Cancelled);
    EXPECT_TRUE(t.asked.isEmpty()) << "no amount asked after \"no\"";
    t.prompter.queueAnswer(Answer::Yes);
    t.prompter.queuePassword(QStringLiteral("12"));
    EXPECT_EQ(Deposit(*t.ws, t.host).outcome, CashMoveOutcome::Refused);
    EXPECT_TRUE(t.asked.isEmpty());
    t.prompter.queueAnswer(Answer::Yes);
    t.prompter.queuePassword(QStringLiteral("77"));
    t.typed << QStringLiteral("10");
    EXPECT_EQ(Deposit(*t.ws, t.host).outcome, CashMoveOutcome::Recorded);
    EXPECT_TRUE(t.prompter.texts().contains(QStringLiteral("Вы уверены, что хотите внести денежные средства в кассу ?")));
    EXPECT_EQ(t.ws->cashJournal.size(), 1u);
}

// The registrar's calls for a deposit and a withdrawal, family 0 and family 1.
TEST(CashMovement, RegistrarOperationsOfBothFamilies)
{
    struct Case {
        int family;
        bool deposit;
        QStringList tail;  // the journal after the family's opening
    };
    // The amount is positive in both directions; the method called tells which way the money goes.
    // The names are compared exactly, and the families differ in them: CashIncome with Summ for
    // family 0, CashInCome with Summ1 after a password for family 1.
    const Case cases[] = {
        {0, true, {QStringLiteral("Summ := 500"), QStringLiteral("CashIncome")}},
        {0, false, {QStringLiteral("Summ := 120"), QStringLiteral("CashOutcome")}},
        {1, true, {QStringLiteral("Password := \"30\""), QStringLiteral("Summ1 := 500"), QStringLiteral("CashInCome")}},
        {1, false, {QStringLiteral("Password := \"30\""), QStringLiteral("Summ1 := 120"), QStringLiteral("CashOutCome")}},
    };
    for (const Case& c : cases) {
        Till t;
        t.ws->settings.setFlag(S::Check_IspFisReg, true);
        t.ws->settings.setInteger(S::Radio_VibFisReg, c.family);
        t.ws->settings.setFlag(S::CheckBox_COb, true);  // the registrar replaces the slip
        // Puts 300 in cash into the till, so that the withdrawal of 120 stays within the limit.
        t.paidBill(300, 300, 0);
        // Has to follow the settings above, since they decide whether a registrar is opened and of
        // which family.
        OpenWorkstationDevices(*t.ws);
        ASSERT_TRUE(t.ws->devices.registrar);
        t.typed << (c.deposit ? QStringLiteral("500") : QStringLiteral("120"));
        const CashMoveResult r = c.deposit ? Deposit(*t.ws, t.host) : Withdraw(*t.ws, t.host);
        EXPECT_EQ(r.outcome, CashMoveOutcome::Recorded);
        EXPECT_FALSE(r.deviceFailed);
        const QStringList journal = t.registrarJournal();
        // Guards the next check: with fewer entries than the expected tail, the start index passed
        // to mid would be negative.
        ASSERT_GE(journal.size(), c.tail.size()) << journal.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(journal.mid(journal.size() - c.tail.size()), c.tail)
            << c.family << ' ' << c.deposit << ": " << journal.join(QLatin1Char('|')).toStdString();
        if (c.family == 0) {
            EXPECT_EQ(journal.first(), QStringLiteral("DeviceEnabled := 1")) << "the common opening first";
        }
        EXPECT_TRUE(t.prompter.asked().empty()) << t.prompter.texts().join(QLatin1Char('|')).toStdString();
    }
}

// A registrar that refuses leaves the movement in the journal: the cash did move.
TEST(CashMovement, RegistrarErrorKeepsTheRecordAndIsLogged)
{
    for (const int family : {0, 1}) {
        Till t;
        t.ws->settings.setFlag(S::Check_IspFisReg, true);
        t.ws->settings.setInteger(S::Radio_VibFisReg, family);
        OpenWorkstationDevices(*t.ws);
        ASSERT_TRUE(t.ws->devices.registrar);
        // The error is scripted on the simulator behind the family's own interface, under that
        // family's spelling of the method. It must be set after the devices are opened and before
        // the deposit.
        if (family == 0)
            dynamic_cast<SimulatedRegistrarZero*>(t.ws->devices.registrar->zero())
                ->journal()
                .answer(QStringLiteral("CashIncome"), 17, QStringLiteral("нет бумаги"));
        else
            dynamic_cast<SimulatedRegistrarOne*>(t.ws->devices.registrar->one())
                ->journal()
                .answer(QStringLiteral("CashInCome"), 17, QStringLiteral("нет бумаги"));
        t.typed << QStringLiteral("250");
        const CashMoveResult r = Deposit(*t.ws, t.host);
        EXPECT_EQ(r.outcome, CashMoveOutcome::Recorded) << family;
        EXPECT_TRUE(r.deviceFailed) << family;
        ASSERT_EQ(t.ws->cashJournal.size(), 1u) << family;
        EXPECT_EQ(t.ws->cashJournal[0].Sum_Itg, 250);
        // The deposit's entry comes before the device error, so a registrar failure adds to the
        // log without replacing the record of the movement.
        EXPECT_EQ(t.logCodes(), (std::vector<int>{kLogCodeCashDeposit, kLogDeviceError})) << family;
        ASSERT_EQ(t.prompter.asked().size(), 1u);
        EXPECT_TRUE(t.prompter.asked()[0].text.startsWith(QStringLiteral("Ошибка ККМ: 17"))) << t.prompter.asked()[0].text.toStdString();
    }
}

// The day close's reminder withdraws without a question, a password or the cash check.
TEST(CashMovement, WithdrawalWithoutChecks)
{
    Till t;
    t.ws->settings.setFlag(S::Pok_Predupr, true);
    t.ws->settings.setFlag(S::CheckBox_ParolZakDen, true);
    t.ws->settings.setText(S::Password_ParolZakDen, QStringLiteral("77"));
    // The till is empty and no answer or password is queued. An ordinary withdrawal of 40 would be
    // over the limit of 0; this one is recorded and leaves the journal at -40.
    const CashMoveResult r = WithdrawWithoutChecks(*t.ws, t.steps, 40);
    EXPECT_EQ(r.outcome, CashMoveOutcome::Recorded);
    ASSERT_EQ(t.ws->cashJournal.size(), 1u);
    EXPECT_EQ(t.ws->cashJournal[0].Sum_Itg, -40);
    EXPECT_TRUE(t.prompter.asked().empty());
    EXPECT_EQ(t.logCodes(), std::vector<int>{kLogCodeCashWithdrawal});
}

TEST(CashCount, MessageAndTheXReport)
{
    Till t;
    t.ws->settings.setFlag(S::CheckBox_IspSposOpl, true);
    t.ws->settings.setText(S::Edit_Dob_DE, QStringLiteral("руб."));
    t.paidBill(1200, 1500, 300);
    t.ws->cashJournal.push_back(MakeCashMovement(QStringLiteral("x"), 500, kNow - kSecond));
    // An advance on the movement's record. It is shown on its own line of the message and not
    // added to the total, which stays 1200 + 500 = 1700.
    t.ws->cashJournal.back().Avans = 50;
    ASSERT_TRUE(CashCount(*t.ws, t.host));
    // The message is compared character by character, including these 15 leading spaces and the
    // double space before each amount.
    const QString pad(15, QLatin1Char(' '));
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_EQ(t.messages[0].first, QStringLiteral("Касса"));
    EXPECT_EQ(t.messages[0].second, pad + QStringLiteral("Касса составляет  1700.00 руб.\n\n") + pad +
                                        QStringLiteral("Наличные  1700.00 руб.\n\n") + pad +
                                        QStringLiteral("Аванс / Бонус  50.00 руб."));

    // A failed X report: the error is reported and no message follows.
    t.ws->settings.setFlag(S::Check_IspFisReg, true);
    t.ws->settings.setInteger(S::Radio_VibFisReg, 1);
    OpenWorkstationDevices(*t.ws);
    // The scripted error serves one call: the first count below fails, and the second, with
    // nothing changed in between, prints the report and shows its message.
    dynamic_cast<SimulatedRegistrarOne*>(t.ws->devices.registrar->one())
        ->journal()
        .answer(QStringLiteral("PrintReportWithoutCleaning"), 3);
    EXPECT_FALSE(CashCount(*t.ws, t.host));
    EXPECT_EQ(t.messages.size(), 1u);
    EXPECT_TRUE(t.logged(kLogDeviceError));
    EXPECT_TRUE(CashCount(*t.ws, t.host));
    EXPECT_EQ(t.messages.size(), 2u);
    EXPECT_TRUE(t.registrarJournal().contains(QStringLiteral("PrintReportWithoutCleaning")));

    // Switched on but not open for this run: counted as without a registrar, never silence.
    ReleaseWorkstationDevices(*t.ws);
    EXPECT_TRUE(CashCount(*t.ws, t.host));
    EXPECT_EQ(t.messages.size(), 3u);
}

// A registrar switched on but not open for this run: a deposit or withdrawal prints its slip as
// without one (it once did nothing at all).
TEST(CashMovement, ARegistrarNotOpenLeavesTheSlip)
{
    // The variable may name a real print queue for the test. Without it a made-up queue name is
    // used, so the slip can't be printed and the prompter's text has to name that queue.
    const QString queue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    Till t;
    t.ws->settings.setFlag(S::Check_IspFisReg, true);
    t.ws->settings.setFlag(S::CheckBox_COb, true);
    t.ws->settings.setText(S::Button_PrinterOb, queue.isEmpty() ? QStringLiteral("TavloNoSuchQueue") : queue);
    // OpenWorkstationDevices is deliberately not called: the setting is on, yet there is no
    // registrar object.
    ASSERT_FALSE(t.ws->devices.registrar);
    t.typed << QStringLiteral("250");
    const CashMoveResult r = Deposit(*t.ws, t.host);
    EXPECT_EQ(r.outcome, CashMoveOutcome::Recorded);
    EXPECT_FALSE(r.deviceFailed);
    EXPECT_TRUE(t.registrarJournal().isEmpty());
    // The slip went to the printer: taken by the test queue, or named as not taken.
    EXPECT_EQ(t.prompter.texts().join('\n').contains(QStringLiteral("TavloNoSuchQueue")), queue.isEmpty());
}

TEST(CashClearing, JournalAndHistoryWithTheirLogEntries)
{
    Till t;
    t.ws->settings.setFlag(S::CheckBox_ParolZakDen, true);
    t.ws->settings.setText(S::Password_ParolZakDen, QStringLiteral("77"));
    t.paidBill(100, 100, 0);
    // The same bill in the history, plus a day close, so that each clearing has something to
    // remove and something it must leave alone.
    t.ws->history.history.push_back(t.ws->cashJournal[0]);
    t.ws->history.dayCloses.push_back(AListZDen{});

    // The password comes before the question. After the wrong one no answer is queued, and the
    // call must return false without needing one.
    t.prompter.queuePassword(QStringLiteral("1"));
    EXPECT_FALSE(ClearCash(*t.ws, t.host));
    t.prompter.queuePassword(QStringLiteral("77"));
    t.prompter.queueAnswer(Answer::No);
    EXPECT_FALSE(ClearCash(*t.ws, t.host));
    EXPECT_EQ(t.ws->cashJournal.size(), 1u);

    t.prompter.queuePassword(QStringLiteral("77"));
    t.prompter.queueAnswer(Answer::Yes);
    EXPECT_TRUE(ClearCash(*t.ws, t.host));
    EXPECT_TRUE(t.ws->cashJournal.empty());
    EXPECT_TRUE(t.savedJournal().empty()) << "the hall file is saved empty";
    EXPECT_EQ(t.ws->history.history.size(), 1u) << "the history stays";

    // The password is asked again for this clearing; the one accepted for the journal a moment ago
    // does not carry over.
    t.prompter.queuePassword(QStringLiteral("77"));
    t.prompter.queueAnswer(Answer::Yes);
    EXPECT_TRUE(ClearHistory(*t.ws, t.host));
    EXPECT_TRUE(t.ws->history.history.empty());
    EXPECT_TRUE(t.ws->history.dayCloses.empty());
    EXPECT_TRUE(t.prompter.texts().contains(QStringLiteral("Вы хотите очистить историю заказов?")));
    const auto codes = t.logCodes();
    EXPECT_TRUE(t.logged(kLogCodeCashCleared));
    EXPECT_EQ(codes.back(), kLogCodeHistoryCleared);
}

}  // namespace
