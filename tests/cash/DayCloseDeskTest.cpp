// The whole day close on a workstation: what it keeps, writes, logs and mails, the history file
// that cannot be written, and the closes of the shared database (real Firebird).
#include "XlsxReader.h"
#include "app/CashDesk.h"
#include "app/DayCloseDesk.h"
#include "app/Startup.h"
#include "app/WorkstationSteps.h"
#include "billing/BillNumber.h"
#include "devices/DeviceSimulators.h"
#include "app/Workstation.h"
#include "billing/Money.h"
#include "cash/CashJournal.h"
#include "i18n/TextIds.h"
#include "integration/FirebirdTestDatabase.h"
#include "storage/FirebirdQuery.h"
#include "storage/HistoryFile.h"
#include "storage/OperationLog.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

using S = SettingId;

// 15 December 2026 as a day count (a constant: the clock helpers are not ready before main).
constexpr DateTime kDay = 46371;
// The minutes since midnight as a fraction of a day: At(12) is kDay + 720 / 1440 = kDay + 0.5.
// Dividing by 1440.0 keeps the fraction that an integer division would lose.
DateTime At(int hour, int minute = 0) { return kDay + (hour * 60 + minute) / 1440.0; }

// A bill of two lines: 200 that takes no order discount and the rest that does. With price 1000
// and 10 percent the lines come to 800 − 80 + 200 = 920, the amount the closes below expect. The
// price has to be at least 200, or the first line turns negative. Without `cash` nothing is
// recorded as paid in cash.
AListKas Bill(DateTime when, double price, int percent = 0, double cash = 0)
{
    // Shared by all calls in the process, so each bill gets a number of its own, starting at 101.
    // The numbers depend on which tests ran before, so a test should read `NChek` from the bill
    // and not write it out.
    static int number = 100;
    AListKas r;
    r.Dat = when;
    r.NChek = ++number;
    r.NStol = 2;
    r.Klient = 2;
    r.Skidka = static_cast<std::uint8_t>(percent);
    r.Nalich = cash;
    r.Naim_OB = QStringLiteral("Пётр");
    AListStolB a;
    a.Naim = QStringLiteral("Борщ");
    a.Cena = price - 200;
    a.NotSkid = false;
    AListStolB b;
    b.Naim = QStringLiteral("Хлеб");
    b.Cena = 200;
    b.NotSkid = true;
    r.PLStol = SharedLines(std::vector<AListStolB>{a, b});
    // The stored sums keep the price before the discount. A close that gives 920 for such a bill
    // has therefore worked from its lines and percent.
    r.Summa = price;
    r.Sum_Itg = price;
    return r;
}

// Reads the log from the disk, so the tests see what was really written. A file that can't be
// opened gives an empty list, and a count of 0 may then also mean that there is no log.
std::vector<LogRecord> LogOf(const Workstation& ws)
{
    QFile f(QDir(ws.programFolder()).filePath(QString::fromLatin1(kOperationLogFileName)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return DecodeLog(f.readAll());
}

int CountCode(const std::vector<LogRecord>& log, int code)
{
    return static_cast<int>(std::count_if(log.begin(), log.end(), [code](const LogRecord& r) { return r.code == code; }));
}

// Runs a close without a person or a real clock: the folder is temporary, the time is fixed, the
// questions get queued answers and a hook stands in for the dialog. The tests change the settings
// and the journal of `ws`, close, and then compare the result, the journal, the history and the
// files.
class DayCloseRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works without its
        // folder.
        ASSERT_TRUE(home.isValid());
        // The close happens at 23:00. Bills dated later stay out of it until a test moves the
        // clock on.
        clock.setFixed(At(23));
        ws = std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock);
        ws->settings.setFlag(S::CheckBox_VestiLog, true);
        ws->settings.setFlag(S::CheckBox_IstorZakz, true);
        // The working day starts at 9:00, stored as the fraction 9 / 24 = 0.375 of a day. The
        // first close takes its beginning from here.
        ws->settings.setNumber(S::TimeEdit_NachRab, 9.0 / 24);
        // Both folders lie inside the temporary home, so the spreadsheets disappear with it and
        // the user's own folders are not touched.
        hooks.sheetPlace = {home.filePath(QStringLiteral("Documents")), home.filePath(QStringLiteral("Desktop"))};
        // The dialog as the cashier fills it: a name, the offered day, the shift of `shift`; a
        // refused choice is noted and the dialog then cancelled.
        hooks.dialog = [this](std::int32_t day, const DayCloseCheck& check) -> std::optional<DayCloseChoice> {
            // Kept for the test, which checks the day that the close proposed.
            offeredDay = day;
            // The spaces around the name are deliberate: the stored close must hold it without
            // them.
            const DayCloseChoice c{QStringLiteral(" Анна Смирнова "), day, shift};
            // An empty message means that the choice is accepted. Any other text is the reason for
            // the refusal.
            const QString message = check(c);
            if (!message.isEmpty()) {
                dialogMessages << message;
                return std::nullopt;
            }
            return c;
        };
    }

    // Queues one answer, for the confirmation. A close that asks more, such as the reminder to
    // withdraw a deposit, needs its answers queued in the order of the questions and a direct call
    // of `CloseDay`.
    DayCloseResult Close()
    {
        prompter.queueAnswer(Answer::Yes);  // "Вы уверены ...?"
        return CloseDay(*ws, steps, hooks);
    }

    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    // Declared after the folder, the prompter and the clock, so it is destroyed before them. Keep
    // this order, since the workstation is built on all three.
    std::unique_ptr<Workstation> ws;
    StartupSteps steps;
    DayCloseHooks hooks;
    // Read by the dialog hook when it is called, so a test sets it before the close that should
    // use it.
    int shift = 1;
    std::int32_t offeredDay = 0;
    QStringList dialogMessages;
};

TEST_F(DayCloseRun, SummarisesTheWindowKeepsTheRestAndResetsTheCounter)
{
    // With this flag the close resets the bill counter, which is why 57 is expected to become 0
    // further down.
    ws->settings.setFlag(S::Check_NNomChetaZK, true);
    ws->settings.setInteger(S::SpinEdit_NomCheta, 57);
    ws->cashJournal = {MakeCashMovement(QStringLiteral("Внесение"), 500, At(10)), Bill(At(12), 1000, 10, 920),
                       Bill(At(23, 30), 300)};  // paid after the close's moment: not this close's
    prompter.queueAnswer(Answer::Yes);  // the close
    prompter.queueAnswer(Answer::Yes);  // withdraw the 500 deposited
    const DayCloseResult r = CloseDay(*ws, steps, hooks);

    ASSERT_EQ(r.outcome, DayCloseOutcome::Closed) << prompter.texts().join(u'|').toStdString();
    EXPECT_TRUE(prompter.texts().contains(Tx(kTextDepositedAmount) + QStringLiteral("  ") + MoneyText(500, kRoundCents) +
                                          CurrencySuffix(ws->settings) + QStringLiteral(".  ") +
                                          Tx(kTextWithdrawBeforeClose) + QStringLiteral(" ?")))
        << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(offeredDay, static_cast<std::int32_t>(kDay));
    const AListZDen& z = r.close;
    EXPECT_EQ(z.Zakril, QStringLiteral("Анна Смирнова"));
    EXPECT_EQ(z.Chekov, 1);
    EXPECT_DOUBLE_EQ(z.Summa, 920);
    // The reminder's withdrawal is part of the closed day: the deposit and it cancel out.
    EXPECT_EQ(z.ChekVnes, 1);
    EXPECT_EQ(z.ChekIzyt, 1);
    EXPECT_DOUBLE_EQ(z.IzyatDn, 500);
    // The deposit and the withdrawal cancel out: 500 + 920 − 500 = 920, the cash of the one bill.
    EXPECT_DOUBLE_EQ(z.Nalich, 920);
    EXPECT_DOUBLE_EQ(z.SummaZkr, 920);
    // There is no earlier close, so the window begins at the set start of the working day. The
    // second close below begins where this one ended, at 23:00.
    EXPECT_DOUBLE_EQ(z.VremNach, At(9));
    EXPECT_DOUBLE_EQ(z.VremZkr, At(23));
    ASSERT_EQ(ws->history.dayCloses.size(), 1u);
    EXPECT_EQ(ws->history.dayCloses.back(), z);
    // The bill of 23:30 is left for the next close. Dropping it here would lose its 300 from every
    // close.
    ASSERT_EQ(ws->cashJournal.size(), 1u);
    EXPECT_DOUBLE_EQ(ws->cashJournal.front().Dat, At(23, 30));
    EXPECT_EQ(ws->settings.integer(S::SpinEdit_NomCheta), 0);
    const auto log = LogOf(*ws);
    EXPECT_EQ(CountCode(log, kLogDayClose), 1);
    EXPECT_EQ(CountCode(log, kLogCodeCashWithdrawal), 1);
    // The history file holds the close for the next run.
    HistoryLists reread;
    // The file is read into a fresh list, so the check does not depend on what the workstation
    // still holds in memory.
    HistoryOptions o;
    o.historyOn = true;
    o.historyDays = 10;
    ASSERT_EQ(LoadHistory(reread, o, FileContext{ws->programFolder(), clock}), LoadStatus::Loaded);
    ASSERT_EQ(reread.dayCloses.size(), 1u);
    EXPECT_EQ(reread.dayCloses[0].Zakril, z.Zakril);

    const test::XlsxSheet sheet = test::ReadXlsx(r.sheetPath);
    ASSERT_TRUE(sheet.ok) << r.sheetPath.toStdString();
    EXPECT_TRUE(r.sheetPath.endsWith(QStringLiteral("/Закрытие кассового дня 15.12.2026.xlsx")));
    // What the cashier reads at the end, to the kopeck.
    int mailLine = -1;
    EXPECT_EQ(DayCloseSummaryLines(r, ws->settings, &mailLine),
              (QStringList{QStringLiteral("Кассовый день: 15.12.2026 - 1"), QStringLiteral("Счетов: 1"),
                           QStringLiteral("Сумма: 920.00"), QStringLiteral("Наличные: 920.00"),
                           QStringLiteral("Безналичные: 0.00"),
                           QStringLiteral("Файл отчёта: Закрытие кассового дня 15.12.2026.xlsx"),
                           Tx(kTextZReportNotUsed), Tx(kTextCloseMailOff)}));
    // The index counts from 0, so 7 is the last of the eight lines, the one about the mail.
    EXPECT_EQ(mailLine, 7);
    EXPECT_EQ(sheet.value(QStringLiteral("A13")), QStringLiteral("Закрыл кассу: Анна Смирнова"));

    // The same day and shift again is refused in the dialog; the next shift closes what is left.
    clock.setFixed(At(23, 45));
    EXPECT_EQ(Close().outcome, DayCloseOutcome::DialogCancelled);
    EXPECT_EQ(dialogMessages, QStringList{Tx(kTextDayAlreadyClosed)});
    shift = 2;
    const DayCloseResult second = Close();
    ASSERT_EQ(second.outcome, DayCloseOutcome::Closed);
    // The remaining bill has no discount: 100 + 200 = 300.
    EXPECT_DOUBLE_EQ(second.close.Summa, 300);
    EXPECT_DOUBLE_EQ(second.close.VremNach, At(23));
    EXPECT_TRUE(ws->cashJournal.empty());

    // Shown again: the copy beside the original.
    const QString copy = ShowEarlierClose(*ws, static_cast<std::int32_t>(kDay), 1, hooks);
    EXPECT_TRUE(copy.endsWith(QStringLiteral("/Закрытие кассового дня 15.12.2026_copy.xlsx"))) << copy.toStdString();
    // The copy is built from the stored close, and the same cell must give the same value as in
    // the first sheet.
    EXPECT_EQ(test::ReadXlsx(copy).value(QStringLiteral("D13")), sheet.value(QStringLiteral("D13")));
    // Clears the earlier messages, so the comparison below sees just the one about the missing
    // close.
    prompter.clear();
    EXPECT_TRUE(ShowEarlierClose(*ws, static_cast<std::int32_t>(kDay), 3, hooks).isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{Tx(kTextNoSuchClosedDay)});
}

// The counter reset reaches both files that keep it: the next start numbers the first bill 1
// (the hall file once kept the old counter, and the larger one won).
TEST_F(DayCloseRun, TheCounterResetSurvivesARestart)
{
    // These steps write and read the real files, which a test of a restart needs. The fixture's
    // own `steps` are not used here.
    WorkstationSteps real;
    ws->settings.setFlag(S::Check_NNomChetaZK, true);
    ws->settings.setInteger(S::SpinEdit_NomCheta, 57);
    ws->HallDirty = true;
    // Both files hold the old counter 57 before the close. The test thus fails if the reset
    // reaches just one of them.
    real.SaveSettings(*ws);
    real.SaveHallState(*ws);
    ws->cashJournal = {Bill(At(12), 1000)};
    prompter.queueAnswer(Answer::Yes);
    ASSERT_EQ(CloseDay(*ws, real, hooks).outcome, DayCloseOutcome::Closed);

    // A second workstation on the same folder plays the restarted program: it knows nothing but
    // what the files tell it.
    Workstation next(ws->programFolder(), prompter, clock);
    real.LoadSettings(next);
    real.LoadHallState(next);
    EXPECT_EQ(next.settings.integer(S::SpinEdit_NomCheta), 0);
    AListStol order;
    // The next number is the counter plus one, so a counter of 0 gives bill 1. An old counter of
    // 57 would give 58.
    AssignBillNumber(order, next.settings);
    EXPECT_EQ(order.NChek, 1);
}

// The Z report at the close: not asked for, done, failed (then offered again), or the registrar
// switched on but not open for this run (nothing sent, the close stands).
TEST_F(DayCloseRun, TheZReportsResultIsToldAndAFailureIsOfferedAgain)
{
    struct Case {
        const char* name;
        bool registrarOn;
        bool open;
        bool fails;
        ZReportResult expected;
    };
    // The failing case stands last, so no other case begins with a Z report still pending on the
    // shared workstation.
    const Case cases[] = {
        {"no registrar", false, false, false, ZReportResult::NotUsed},
        {"not open", true, false, false, ZReportResult::NotConnected},
        {"done", true, true, false, ZReportResult::Done},
        {"failed", true, true, true, ZReportResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws->settings.setFlag(S::Check_IspFisReg, c.registrarOn);
        // Removes the registrar of the previous case. "not open" differs from "done" by having the
        // setting on but no device here.
        ws->devices = DeviceSet{};
        if (c.open) {
            // The answer has to be scripted before the device is moved into the registrar, because
            // the pointer is empty afterwards. The simulator then answers the Z report command
            // with error 136.
            auto device = std::make_unique<SimulatedRegistrarOne>();
            if (c.fails)
                device->journal().answer(QStringLiteral("PrintReportWithCleaning"), 136, QStringLiteral("Смена превысила 24 часа"));
            ws->settings.setInteger(S::Radio_VibFisReg, 1);
            ws->devices.registrar = std::make_unique<FiscalRegistrar>(std::move(device), RegistrarPasswords{});
        }
        // Each case closes the same day and shift, which would be refused while the previous close
        // is still in the history.
        ws->history.dayCloses.clear();
        ws->cashJournal = {Bill(At(12), 1000)};
        const DayCloseResult r = Close();
        // The outcome is the same in all four cases: a failed or unsent Z report does not undo the
        // close.
        ASSERT_EQ(r.outcome, DayCloseOutcome::Closed);
        EXPECT_EQ(r.zReport, c.expected);
        EXPECT_EQ(ws->zReportPending, c.fails);
        // A repeat is needed exactly when the report failed. A registrar that was not open leaves
        // nothing to repeat.
        EXPECT_EQ(RepeatZReport(*ws) == RepeatZOutcome::NotNeeded, !c.fails);
    }
}

TEST_F(DayCloseRun, HistoryThatCannotBeWrittenKeepsTheJournal)
{
    // A folder where the history file belongs: the file cannot be written.
    ASSERT_TRUE(QDir(ws->programFolder()).mkdir(QString::fromLatin1(kHistoryFileName)));
    ws->cashJournal = {Bill(At(12), 1000, 0, 1000), Bill(At(13), 400, 0, 400)};
    // The day counts as closed and the summary is complete, but both bills stay in the journal.
    // Removing them would leave no saved close that accounts for them.
    const DayCloseResult r = Close();
    ASSERT_EQ(r.outcome, DayCloseOutcome::Closed);
    EXPECT_FALSE(r.historySaved);
    EXPECT_EQ(ws->cashJournal.size(), 2u);
    EXPECT_TRUE(prompter.texts().contains(Tx(kTextCloseHistoryNotSaved))) << prompter.texts().join(u'|').toStdString();
    // 1000 + 400, as neither bill has a discount.
    EXPECT_DOUBLE_EQ(r.close.Summa, 1400);
}

TEST_F(DayCloseRun, StopsBeforeTheCloseChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(Workstation&)> arrange;
        std::vector<Answer> answers;
        DayCloseOutcome expected;
        int message;
    };
    // The cases share one workstation and their order matters. The open order added by the second
    // is still there in the third, which switches that check off to get as far as the question. A
    // message of -1 means that no text is checked.
    const Case cases[] = {
        {"empty till", [](Workstation& w) { w.cashJournal.clear(); }, {Answer::Yes}, DayCloseOutcome::EmptyTill,
         kTextCloseCashEmpty},
        {"open orders", [](Workstation& w) {
             // No answer is queued for this case, since the open order must stop the close before
             // the cashier is asked to confirm.
             w.settings.setFlag(S::CheckBox_ZaprZDpOZ, true);
             w.hall[5].PLStol[1].PLStol.push_back(AListStolB{});
         }, {}, DayCloseOutcome::OpenOrders, kTextDayCloseOpenOrders},
        {"not confirmed", [](Workstation& w) { w.settings.setFlag(S::CheckBox_ZaprZDpOZ, false); }, {Answer::No}, DayCloseOutcome::NotConfirmed, -1},
    };
    for (const Case& c : cases) {
        // Refilled before `arrange`, because the first case empties the journal and the others
        // need a bill in it.
        ws->cashJournal = {Bill(At(12), 1000)};
        c.arrange(*ws);
        prompter.clear();
        for (Answer a : c.answers)
            prompter.queueAnswer(a);
        EXPECT_EQ(CloseDay(*ws, steps, hooks).outcome, c.expected) << c.name;
        if (c.message >= 0) {
            EXPECT_TRUE(prompter.texts().contains(Tx(c.message))) << c.name;
        }
        EXPECT_TRUE(ws->history.dayCloses.empty()) << c.name;
    }
}

// --- mail -------------------------------------------------------------------------------------

const char* const kDecoder = R"PY(
import base64, email, email.policy, json, sys
m = email.message_from_bytes(open(sys.argv[1], "rb").read(), policy=email.policy.default)
body = m.get_body(("plain",))
print(json.dumps({
    "subject": str(m["Subject"]), "body": body.get_content().replace("\r\n", "\n"),
    "charset": body.get_content_charset(),
    "attachments": [{"name": p.get_filename(), "data": base64.b64encode(p.get_payload(decode=True)).decode()}
                    for p in m.iter_attachments()],
}))
)PY";

// Python's mail parser reads the message independently of the code that wrote it. A failed start,
// a run over 60 seconds or an exit code other than 0 gives an empty object, so the comparisons in
// the test then fail on empty values.
QJsonObject DecodeMail(const QString& file)
{
    QProcess p;
    // With `-c` the script text is not counted as an argument, so the file is `sys.argv[1]` in the
    // script.
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kDecoder), file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Finds the message by its id, since the folder may hold mail from other runs. An empty result
// means that it has not arrived.
QString StoredMail(const QByteArray& messageId)
{
    const QDir dir(qEnvironmentVariable("TAVLO_MAIL_OUT"));
    for (const QString& name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        // The line end is part of the search, so an id that is merely the beginning of a longer
        // one does not match.
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains("Message-ID: " + messageId + "\r\n"))
            return dir.filePath(name);
    }
    return {};
}

class DayCloseMail : public DayCloseRun {
protected:
    void SetUp() override
    {
        // Has to come first: the base creates the workstation whose settings are filled in below.
        DayCloseRun::SetUp();
        Settings& s = ws->settings;
        s.setFlag(S::CheckBox_OtprOtchMail, true);
        // The spaces around the address are deliberate, and the mail must still be sent.
        s.setText(S::Edit_OtchMail, QStringLiteral(" owner@example.org "));
        s.setText(S::Edit_PNEmail, QStringLiteral("cafe@example.org"));
        // A variable that is not set gives an empty text, or 0 for the port. The tests that need
        // the server look at TAVLO_MAIL_HOST before they rely on these.
        s.setText(S::Edit_PNHost, qEnvironmentVariable("TAVLO_MAIL_HOST"));
        s.setInteger(S::SpinEdit_PNPort, qEnvironmentVariableIntValue("TAVLO_MAIL_PORT_STARTTLS"));
        s.setText(S::Edit_PNLogin, qEnvironmentVariable("TAVLO_MAIL_USER"));
        s.setText(S::PasswordEdit_PNParol, qEnvironmentVariable("TAVLO_MAIL_PASSWORD"));
        hooks.mailCaFile = qEnvironmentVariable("TAVLO_MAIL_CA");
        ws->cashJournal = {Bill(At(12), 1000, 10, 920)};
    }
};

TEST_F(DayCloseMail, SpreadsheetArrivesWithACyrillicSubject)
{
    if (qEnvironmentVariableIsEmpty("TAVLO_MAIL_HOST"))
        GTEST_SKIP() << "TAVLO_MAIL_HOST is not set (scripts/mail-sink-up)";
    const DayCloseResult r = Close();
    ASSERT_EQ(r.outcome, DayCloseOutcome::Closed);
    ASSERT_TRUE(r.mail.has_value());
    ASSERT_TRUE(r.mail->sent()) << r.mail->reason.toStdString();
    // The id from the close leads to the stored message, so what is checked is the mail as the
    // server received it.
    const QString stored = StoredMail(r.mail->messageId);
    ASSERT_FALSE(stored.isEmpty());
    const QJsonObject m = DecodeMail(stored);
    EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), QStringLiteral("Закрытие кассового дня 15.12.2026 - 1"));
    EXPECT_EQ(m.value(QStringLiteral("charset")).toString(), QStringLiteral("utf-8"));
    EXPECT_TRUE(m.value(QStringLiteral("body")).toString().contains(QStringLiteral("Закрыл кассу: Анна Смирнова")));
    EXPECT_TRUE(m.value(QStringLiteral("body")).toString().contains(QStringLiteral("920.00")));
    const QJsonArray att = m.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(att.size(), 1);
    EXPECT_EQ(att[0][QStringLiteral("name")].toString(), QStringLiteral("Закрытие кассового дня 15.12.2026.xlsx"));
    QFile sheet(r.sheetPath);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // Compared byte for byte with the file on the disk: the owner gets the same spreadsheet that
    // the cashier has.
    EXPECT_EQ(QByteArray::fromBase64(att[0][QStringLiteral("data")].toString().toLatin1()), sheet.readAll());
    const auto log = LogOf(*ws);
    EXPECT_EQ(CountCode(log, kLogCloseMailSent), 1);
    EXPECT_EQ(CountCode(log, kLogCloseMailNotSent), 0);
}

TEST_F(DayCloseMail, FailedMailWarnsAndLogsNotSent)
{
    // A port nobody listens on.
    QTcpServer probe;
    // Without a port given, the system picks a free one. After the server is closed, connections
    // to it are refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Read while the server is listening, since `serverPort()` gives 0 once it is closed.
    const int deadPort = probe.serverPort();
    probe.close();
    struct Case {
        const char* name;
        bool needsSink;
        QString host;
        int port;
        QString password;
    };
    const Case cases[] = {
        {"unreachable server", false, QStringLiteral("127.0.0.1"), deadPort, QStringLiteral("x")},
        {"wrong password", true, qEnvironmentVariable("TAVLO_MAIL_HOST"),
         qEnvironmentVariableIntValue("TAVLO_MAIL_PORT_STARTTLS"), QStringLiteral("not-the-password")},
    };
    for (const Case& c : cases) {
        // The unreachable server needs no mail sink, so that case runs everywhere and just the
        // wrong password is left out.
        if (c.needsSink && qEnvironmentVariableIsEmpty("TAVLO_MAIL_HOST"))
            continue;
        ws->settings.setText(S::Edit_PNHost, c.host);
        ws->settings.setInteger(S::SpinEdit_PNPort, c.port);
        ws->settings.setText(S::PasswordEdit_PNParol, c.password);
        ws->history.dayCloses.clear();
        ws->cashJournal = {Bill(At(12), 1000, 10, 920)};
        prompter.clear();
        // The cases write to the same log file, so the test looks for one more entry and not for a
        // fixed count.
        const int before = CountCode(LogOf(*ws), kLogCloseMailNotSent);
        const DayCloseResult r = Close();
        // The mail comes after the close and can't undo it. The cashier gets a warning, and the
        // day stays closed.
        ASSERT_EQ(r.outcome, DayCloseOutcome::Closed) << c.name;
        ASSERT_TRUE(r.mail.has_value()) << c.name;
        EXPECT_FALSE(r.mail->sent()) << c.name;
        EXPECT_TRUE(prompter.texts().contains(Tx(kTextMailFailed))) << c.name;
        EXPECT_EQ(CountCode(LogOf(*ws), kLogCloseMailNotSent), before + 1) << c.name;
        EXPECT_EQ(CountCode(LogOf(*ws), kLogCloseMailSent), 0) << c.name;
    }
}

// --- shared database --------------------------------------------------------------------------

TEST_F(DayCloseRun, ServerCloseRecordsItsRowAndTheDialogReadsIt)
{
    TAVLO_REQUIRE_FIREBIRD();
    test::TestDatabase db;
    ws->db.connection.open(db.params);
    // The workstation lets go of the database before the test drops it.
    const auto detach = qScopeGuard([&] { ws->db.connection.close(); });
    // The number of this till in the database. The row written by the close must carry it, and the
    // count at the end selects by it.
    ws->db.COMP = 3;
    // The value 2 puts the workstation into server mode, as the check below confirms.
    ws->settings.setInteger(S::RadioBox_Seti, 2);
    ASSERT_TRUE(ws->serverMode());
    ws->cashJournal = {Bill(At(12), 1000, 10, 920)};
    const DayCloseResult r = Close();
    ASSERT_EQ(r.outcome, DayCloseOutcome::Closed) << prompter.texts().join(u'|').toStdString();
    {
        FbQuery q(db.connection, QStringLiteral("select COMP, KASDEN, SMENA, VREMZKR, SUMMA from ZAKDEN"));
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.asInt(QStringLiteral("COMP")), 3);
        EXPECT_EQ(q.asInt(QStringLiteral("KASDEN")), static_cast<int>(kDay));
        EXPECT_EQ(q.asInt(QStringLiteral("SMENA")), 1);
        // The moment is compared to within a second, while the sum has to match as a floating
        // point value.
        EXPECT_NEAR(q.asDouble(QStringLiteral("VREMZKR")), At(23), kSecond);
        EXPECT_DOUBLE_EQ(q.asDouble(QStringLiteral("SUMMA")), 920);
        // There must be no second row, so one close writes exactly one.
        q.next();
        EXPECT_TRUE(q.eof());
    }
    // Another run of this workstation knows the close only from the database.
    ws->history.dayCloses.clear();
    // Paid between the first close at 23:00 and the new time of 23:20, so the second shift has a
    // bill to take.
    ws->cashJournal = {Bill(At(23, 10), 500)};
    clock.setFixed(At(23, 20));
    EXPECT_EQ(Close().outcome, DayCloseOutcome::DialogCancelled);
    EXPECT_EQ(dialogMessages, QStringList{Tx(kTextDayAlreadyClosed)});
    shift = 2;
    EXPECT_EQ(Close().outcome, DayCloseOutcome::Closed);
    FbQuery count(db.connection, QStringLiteral("select count(*) as N from ZAKDEN where COMP = 3"));
    count.open();
    // One row for each shift. The refused attempt in between has added none.
    EXPECT_EQ(count.asInt(QStringLiteral("N")), 2);
}

// A server terminal closes what the database holds of its till and what only its journal holds
// (a payment the database never took), the latter once and by name. Without the server nothing
// is closed and nothing changes.
TEST_F(DayCloseRun, ServerCloseTakesWhatOnlyTheJournalHoldsOnce)
{
    TAVLO_REQUIRE_FIREBIRD();
    test::TestDatabase db;
    ws->db.connection.open(db.params);
    const auto detach = qScopeGuard([&] { ws->db.connection.close(); });
    ws->db.COMP = 4;
    ws->settings.setInteger(S::RadioBox_Seti, 2);
    ws->settings.setInteger(S::Value_IDZav, 1);
    // Switched off because the last close of this test has no bills and still has to go through.
    ws->settings.setFlag(S::CheckBox_ZaprZakPustKas, false);
    {
        // Taken by this workstation on an order another one opened, and one it opened but did not take.
        FbQuery q(db.connection, QStringLiteral("insert into STOL (ID, ID_ZAV, COMP, COMP_OPL, NOM, ZAK, NCHET, KLIENT, "
                                                "SUMMA, SUM_ITOGO, NAL, SDACHA, DAT_OPL) values (:f0, 1, :f1, :f2, 1, 0, "
                                                ":f3, 2, :f4, :f4, :f4, 0, :f5)"));
        // The two rows swap the opening and the paying till. Row 41, paid at till 4, belongs to
        // this close, and row 42, opened here but paid at till 7, does not. `bill` and `due` are
        // the bill number and the amount.
        const struct {
            int id, comp, payer, bill;
            double due;
            DateTime paid;
        } rows[] = {{41, 7, 4, 12, 604, At(12)}, {42, 4, 7, 13, 90, At(13)}};
        for (const auto& r : rows) {
            q.bind(0, r.id);
            q.bind(1, r.comp);
            q.bind(2, r.payer);
            q.bind(3, r.bill);
            // The query names `:f4` three times, so this one value fills the sum, the total and
            // the cash.
            q.bind(4, r.due);
            q.bind(5, static_cast<double>(r.paid));
            q.execute();
        }
        // The line matches the row's amount: 2 × 302 = 604.
        FbQuery line(db.connection, QStringLiteral("insert into STOLBARH (ID_STOL, POZ, KOLR, CENA, OTV) values (41, 0, 2, 302, 0)"));
        line.execute();
    }
    const AListKas waiting = Bill(At(14), 300, 0, 300);  // never reached a row: no id
    ws->cashJournal = {waiting};

    // The server gone: refused before anything is asked of the cashier beyond the first question.
    ws->db.connection.close();
    prompter.clear();
    EXPECT_EQ(Close().outcome, DayCloseOutcome::NotStored);
    EXPECT_TRUE(prompter.texts().contains(Tx(kTextCloseNoServer)));
    EXPECT_EQ(ws->cashJournal.size(), 1u);
    EXPECT_TRUE(ws->history.dayCloses.empty());

    ws->db.connection.open(db.params);
    prompter.clear();
    const DayCloseResult r = Close();
    ASSERT_EQ(r.outcome, DayCloseOutcome::Closed) << prompter.texts().join(u'|').toStdString();
    // Row 41 and the waiting bill. Row 42 would have made it 3.
    EXPECT_EQ(r.close.Chekov, 2);
    // 604 from the database and 300 from the journal. Both were paid in cash, so the cash sum is
    // the same.
    EXPECT_DOUBLE_EQ(r.close.Summa, 904);
    EXPECT_DOUBLE_EQ(r.close.Nalich, 904);
    ASSERT_EQ(r.waiting.size(), 1u);
    // The cashier is told by number and amount which bill was taken from the journal alone. The
    // number comes from the bill itself, as it depends on the tests run before.
    EXPECT_EQ(DayCloseSummaryLines(r, ws->settings).constLast(),
              Tx(kTextCloseTookWaiting).arg(Tx(kTextBillNumber) + QString::number(waiting.NChek) + QStringLiteral(" — 300.00")));
    // Emptied by the close. A bill left here would count as waiting and be taken again by the next
    // shift.
    EXPECT_TRUE(ws->cashJournal.empty());

    clock.setFixed(At(23, 30));
    shift = 2;
    const DayCloseResult again = Close();
    ASSERT_EQ(again.outcome, DayCloseOutcome::Closed);
    // Row 41 was paid at 12:00, before the close at 23:00, and nothing waits any more, so the
    // second shift has no bills.
    EXPECT_EQ(again.close.Chekov, 0);
    EXPECT_TRUE(again.waiting.empty());
}

}  // namespace
}  // namespace tavlo
