/*
 * Runs PayOrder for one known order and checks what it leaves in the slot, cash journal, history,
 * device journals, operation log and prompter. A test builds a Till with its own settings, scripts
 * the prompter or a simulated device, and then calls pay(), whose callback stands in for the
 * payment dialog. Simulated devices write journals under the workstation's folder, so tests read
 * device calls back as lines of text. Scripting comes after the Till is built, because its
 * constructor opens the devices, and before pay(), which uses up the queued answers.
 */
#include "app/PayDesk.h"
#include "app/BillDesk.h"
#include "app/DeviceDesk.h"
#include "app/Workstation.h"
#include "app/WorkstationSteps.h"
#include "devices/DeviceSimulators.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "storage/OperationLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/LogCodes.h"

using namespace tavlo;

namespace {

using S = SettingId;

// Zero-based indexes into the hall: 2 is the table called 3 and slot 0 is its first. The journal
// record is later expected to hold the index 2 as well.
constexpr int kTable = 2;
constexpr int kSlot = 0;

// The two names differ on purpose of the checks: the cash journal must carry the first ("Soup")
// and the history the second ("Суп"), so a mix-up shows.
AListStolB Line(int id, const char* name, const char* baseName, double qty, double price, std::uint8_t role = 0)
{
    AListStolB l;
    l.ID = id;
    l.Naim = QString::fromUtf8(name);
    l.Naim_nBl = QString::fromUtf8(baseName);
    l.Kol = qty;
    l.Cena = price;
    l.Otvets = role;
    l.NotSkid = false;
    return l;
}

// A file that can't be opened gives an empty list, so a device that wrote nothing reads as one
// with no calls. Blank lines are dropped, and positions in the list count written lines only.
QStringList JournalLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A workstation in local-file mode with one order of 1000 on table 3, slot 1: two dishes with
// their menu-language names, bill number 17. Devices are the recording simulators.
struct Till {
    // Members are destroyed in reverse order, so the workstation goes before the clock, the
    // prompter and the folder it was built on. Keep ws below them.
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    std::unique_ptr<Workstation> ws;
    WorkstationSteps steps;

    explicit Till(const std::function<void(Settings&)>& configure = {})
    {
        // The time is fixed before the workstation exists, so its start already sees it. The
        // order's stamps of 46000.25 lie a quarter of a day, six hours, earlier.
        clock.setFixed(46000.5);
        ws = std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock);
        Settings& s = ws->settings;
        s.setFlag(S::CheckBox_VestiLog, true);
        s.setFlag(S::CheckBox_COb, false);
        s.setFlag(S::CheckBox_COb2, false);
        s.setFlag(S::CheckBox_ChekOplatZal, false);
        s.setFlag(S::CheckBox_Klient, false);
        s.setFlag(S::Panel_IspDanBO, false);
        s.setFlag(S::CheckBox_ParolOpZak, false);
        s.setFlag(S::CheckBox_NadbObsluz, false);
        // Runs after the defaults, so a test's own flags win over them, and before the devices are
        // opened, because the registrar family and the terminal are chosen through settings.
        if (configure)
            configure(s);
        steps.OpenDevices(*ws);
        ws->CurrentTable = kTable;
        ws->CurrentSlot = kSlot;
        AListStol& o = slot();
        o.DAT_SOZD = 46000.25;
        o.DAT_IZM = 46000.25;
        o.NChek = 17;
        // 2 × 250 + 1 × 500 = 1000, the amount due throughout, with 3 portions on 2 lines.
        o.PLStol = {Line(101, "Soup", "Суп", 2, 250), Line(102, "Steak", "Стейк", 1, 500, 3)};
    }

    // A reference into the hall, not a copy: it shows the slot as it is now, so after a payment it
    // reads as the emptied slot.
    AListStol& slot() { return ws->hall[kTable].PLStol[kSlot]; }

    // Calls the real PayOrder. The callback is only a candidate: with CheckBox_IspSposOpl off, as
    // it is unless a test sets it, the payment goes through without calling it.
    PayResult pay(ChoosePayment choose = {}, OrderPickers pickers = {})
    {
        PayHooks hooks;
        hooks.choose = std::move(choose);
        return PayOrder(*ws, kTable, kSlot, pickers, steps, hooks);
    }

    QStringList registrar() const { return JournalLines(DeviceJournalPath(ws->programFolder(), kRegistrarJournal)); }
    QStringList terminal() const { return JournalLines(DeviceJournalPath(ws->programFolder(), kTerminalJournal)); }

    std::vector<int> logCodes() const { return test::LoggedCodes(ws->programFolder()); }
    bool logged(int code) const { return test::Logged(ws->programFolder(), code); }

    // Valid only where the settings turned the terminal on, since the result of the cast is
    // dereferenced at once.
    SimulatedCardTerminal& cardTerminal() { return *dynamic_cast<SimulatedCardTerminal*>(ws->devices.terminal.get()); }
};

// The dialog answering with fixed fields, once.
ChoosePayment Typed(std::optional<double> cash, std::optional<double> card, int* shown = nullptr)
{
    // Captures by value, so the returned callback outlives the arguments. The counter is captured
    // as a pointer, so the int behind it must live until the payment ends.
    return [=](const PaymentDraft& d, const std::optional<PaymentChoice>& previous) -> std::optional<PaymentChoice> {
        if (shown)
            ++*shown;
        // A previous choice means the dialog is back after a refused card. Answering with nothing
        // cancels it; repeating the same split would only meet the same refusal.
        if (previous)
            return std::nullopt;
        // The fields go through the same settling rule as real input: 1200 cash for 1000 due gives
        // 200 change, and a split the rule rejects counts as a cancel.
        const std::optional<Tender> t = SettleTender(d.amountToPay, cash, card, kRoundCents);
        if (!t)
            return std::nullopt;
        return PaymentChoice{*t, true, QString()};
    };
}

// Every way out before the money is taken leaves the order, the till, the devices and the log
// as they were.
TEST(PayOrder, EveryCancelPointChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(Settings&)> configure;
        std::function<void(Till&)> script;
        ChoosePayment choose;
        PayOutcome outcome;
        int dialogShown;
    };
    // The dialog count tells how far a payment got. It is 0 when it is refused at an earlier gate
    // or the dialog is off, 1 when it stops at or after the dialog, and 2 when a refused card
    // brings the dialog back.
    const std::vector<Case> cases = {
        {"payment password refused",
         [](Settings& s) {
             s.setFlag(S::CheckBox_ParolOpZak, true);
             s.setText(S::Password_ParolOpZak, QStringLiteral("1234"));
         },
         [](Till& t) { t.prompter.queuePassword(std::nullopt); }, Typed(1000, std::nullopt), PayOutcome::Refused, 0},
        {"staff attribution without a staff member", [](Settings& s) { s.setFlag(S::Panel_IspDanBO, true); }, {},
         Typed(1000, std::nullopt), PayOutcome::Refused, 0},
        {"dialog cancelled", [](Settings& s) { s.setFlag(S::CheckBox_IspSposOpl, true); }, {},
         [](const PaymentDraft&, const std::optional<PaymentChoice>&) { return std::optional<PaymentChoice>(); },
         PayOutcome::Cancelled, 1},
        {"receipt question cancelled",
         [](Settings& s) {
             s.setFlag(S::CheckBox_IspSposOpl, true);
             s.setFlag(S::CheckBox_COb, true);
         },
         [](Till& t) { t.prompter.queueAnswer(Answer::Cancel); }, Typed(1200, std::nullopt), PayOutcome::Cancelled, 1},
        {"receipt password refused",
         [](Settings& s) {
             s.setFlag(S::CheckBox_COb, true);
             s.setFlag(S::CheckBox_ParolPetChek, true);
             s.setText(S::Password_ParolPetChek, QStringLiteral("77"));
         },
         [](Till& t) {
             // Queue order matters: Yes to the receipt question leads to its password prompt,
             // which then gets no password.
             t.prompter.queueAnswer(Answer::Yes);
             t.prompter.queuePassword(std::nullopt);
         },
         Typed(1000, std::nullopt), PayOutcome::Refused, 0},
        {"card refused, then the dialog cancelled",
         [](Settings& s) {
             // Registrar and terminal are both on, so the OpenCheck check below also proves that
             // the card is authorized before a fiscal check is opened.
             s.setFlag(S::CheckBox_IspSposOpl, true);
             s.setFlag(S::Check_IspPayCARD, true);
             s.setFlag(S::Check_IspFisReg, true);
         },
         [](Till& t) { t.cardTerminal().journal().answer(QStringLiteral("OnLineAuthorization"), -1, QStringLiteral("Отказ")); },
         Typed(400, 600), PayOutcome::Cancelled, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Till t(c.configure);
        if (c.script)
            c.script(t);
        // Must be a copy: a reference would follow the slot and compare it with itself.
        const AListStol before = t.slot();
        int shown = 0;
        // Counts here rather than in the callbacks, because the cancelling lambda in the table has
        // no counter of its own.
        const ChoosePayment counted = [&](const PaymentDraft& d, const std::optional<PaymentChoice>& p) {
            ++shown;
            return c.choose(d, p);
        };
        const PayResult r = t.pay(counted);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(shown, c.dialogShown);
        EXPECT_EQ(t.slot(), before);
        EXPECT_TRUE(t.ws->cashJournal.empty());
        EXPECT_TRUE(t.ws->history.history.empty());
        // The lines are joined, so this finds OpenCheck inside a longer line too. An absent
        // journal passes as well.
        EXPECT_FALSE(t.registrar().join(QLatin1Char('\n')).contains(QStringLiteral("OpenCheck")));
        EXPECT_FALSE(t.logged(kLogCodePaid));
    }
}

// The worked cases on both registrar families: 1000 paid with 1200 cash (change 200), and 1000
// paid with 400 cash and 600 by card.
TEST(PayOrder, RegistrarAndTerminalCallsOfTheWorkedCases)
{
    struct Case {
        int family;
        double cash;
        std::optional<double> card;
        QStringList expected;    // in this order, among the registrar's lines
        QStringList absent;
        double change;
        double cardPart;
    };
    // Family 0 gets one Payment per tender, each with its own Summ and TypeClose, while family 1
    // gets both sums and then a single CloseCheck. In both, the cash sent is what the guest handed
    // over, 1200, not the 1000 due.
    const std::vector<Case> cases = {
        {0, 1200, std::nullopt, {"Summ := 1200", "TypeClose := 0", "Payment", "CloseCheck"}, {"TypeClose := 1"}, 200, 0},
        {0, 400, 600, {"Summ := 400", "TypeClose := 0", "Payment", "Summ := 600", "TypeClose := 1", "Payment", "CloseCheck"}, {}, 0, 600},
        {1, 1200, std::nullopt, {"Summ1 := 1200", "Summ2 := 0", "CloseCheck"}, {}, 200, 0},
        {1, 400, 600, {"Summ1 := 400", "Summ2 := 600", "CloseCheck"}, {}, 0, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("family %1, cash %2").arg(c.family).arg(c.cash).toStdString());
        Till t([&](Settings& s) {
            s.setFlag(S::CheckBox_IspSposOpl, true);
            s.setFlag(S::Check_IspFisReg, true);
            s.setInteger(S::Radio_VibFisReg, c.family);
            s.setFlag(S::Check_IspPayCARD, true);
        });
        const PayResult r = t.pay(Typed(c.cash, c.card));
        ASSERT_EQ(r.outcome, PayOutcome::Paid);
        EXPECT_DOUBLE_EQ(r.change, c.change);
        EXPECT_DOUBLE_EQ(r.card, c.cardPart);

        const QStringList reg = t.registrar();
        qsizetype at = 0;
        for (const QString& want : c.expected) {
            // The search compares whole lines and starts after the last match, so the second
            // "Payment" of a split must be a later line than "TypeClose := 1". After a miss the
            // position stays put and the remaining lines are still checked.
            const qsizetype found = reg.indexOf(want, at);
            EXPECT_GE(found, 0) << want.toStdString() << " after line " << at << "\n" << reg.join('\n').toStdString();
            if (found >= 0)
                at = found + 1;
        }
        for (const QString& never : c.absent)
            EXPECT_FALSE(reg.contains(never)) << never.toStdString();
        // The terminal is asked for the card part only, once.
        const QStringList term = t.terminal();
        EXPECT_EQ(term.count(QStringLiteral("OnLineAuthorization")), c.card ? 1 : 0);
        if (c.card) {
            EXPECT_TRUE(term.contains(QStringLiteral("Sum := 600")));
        }

        // The journal record and the history copy; the slot is free again.
        ASSERT_EQ(t.ws->cashJournal.size(), 1u);
        const AListKas& k = t.ws->cashJournal[0];
        EXPECT_EQ(k.NStol, kTable);
        EXPECT_EQ(k.NChek, 17);
        // Nalich is the cash handed over before change, so 1200 is stored next to a Sdacha of 200
        // and a Summa of 1000. In the split case it is 400.
        EXPECT_DOUBLE_EQ(k.Nalich, c.cash);
        EXPECT_DOUBLE_EQ(k.Sdacha, c.change);
        EXPECT_DOUBLE_EQ(k.Summa, 1000);
        EXPECT_DOUBLE_EQ(k.Sum_Itg, 1000);
        // Portions, not lines: 2 soups and 1 steak make 3.
        EXPECT_DOUBLE_EQ(k.KolBl, 3);
        EXPECT_EQ(k.Otvets, 1);
        ASSERT_EQ(k.PLStol.size(), 2u);
        EXPECT_EQ(k.PLStol[0].Naim, QStringLiteral("Soup"));
        ASSERT_EQ(t.ws->history.history.size(), 1u);
        // The journal and the history hold different names for the same dish, so their line lists
        // must not share storage; otherwise renaming in one would show in the other.
        EXPECT_EQ(t.ws->history.history[0].PLStol[0].Naim, QStringLiteral("Суп"));
        EXPECT_FALSE(t.ws->history.history[0].PLStol.sharesWith(k.PLStol));
        EXPECT_TRUE(t.slot().empty());
        EXPECT_EQ(t.slot().DAT_SOZD, 0);
        EXPECT_TRUE(t.logged(kLogCodePaid));
    }
}

// A registrar that fails does not stop the payment: the money was taken, so it is recorded, and
// the failure is logged (71) and shown.
TEST(PayOrder, RegistrarErrorStillRecordsThePayment)
{
    Till t([](Settings& s) {
        s.setFlag(S::Check_IspFisReg, true);
        s.setInteger(S::Radio_VibFisReg, 1);
    });
    // Family 1 is set above, and one() gives its driver. The error comes at CloseCheck, after the
    // sums have been sent, when the money is already in the till.
    dynamic_cast<SimulatedRegistrarOne*>(t.ws->devices.registrar->one())
        ->journal()
        .answer(QStringLiteral("CloseCheck"), 115, QStringLiteral("Смена превысила 24 часа"));
    const PayResult r = t.pay();
    EXPECT_EQ(r.outcome, PayOutcome::Paid);
    ASSERT_EQ(t.ws->cashJournal.size(), 1u);
    EXPECT_DOUBLE_EQ(t.ws->cashJournal[0].Nalich, 1000);
    EXPECT_TRUE(t.logged(kLogDeviceError));
    EXPECT_TRUE(t.prompter.texts().join('\n').contains(Tx(kTextRegistrarError)));
    EXPECT_TRUE(t.slot().empty());
}

// Without the dialog the whole amount is cash with no change; the guest display shows each step
// on lines of exactly 20 characters, and the closing line at the end.
TEST(PayOrder, WithoutTheDialogCashIsTheAmountAndTheDisplayFollows)
{
    Till t([](Settings& s) {
        s.setFlag(S::Check_IspDispPok, true);
        s.setFlag(S::CheckBox_PoslNadpB, true);
        // The carriage return splits the closing text into the display's two lines, as the last
        // check expects.
        s.setText(S::Edit_PoslNadp, QStringLiteral("Спасибо!\rЖдём снова"));
    });
    auto display = std::make_unique<RecordingCustomerDisplay>();
    // Taken before the move: the workstation then owns the display, and this pointer stays good as
    // long as the workstation keeps it.
    RecordingCustomerDisplay* shown = display.get();
    t.ws->customerDisplay = std::move(display);
    int dialog = 0;
    // The 5000 is bait: had the callback been used, the journal would show 5000 cash and 4000
    // change instead of 1000 and 0.
    const PayResult r = t.pay(Typed(5000, std::nullopt, &dialog));
    ASSERT_EQ(r.outcome, PayOutcome::Paid);
    EXPECT_EQ(dialog, 0);
    EXPECT_DOUBLE_EQ(t.ws->cashJournal.at(0).Nalich, 1000);
    EXPECT_DOUBLE_EQ(t.ws->cashJournal.at(0).Sdacha, 0);
    ASSERT_EQ(shown->shown().size(), 3u);
    // The 10-character caption plus a field of 10 makes 20, and "Итого:" with 6 plus 14 does too.
    // The 2 counts order lines, not the 3 portions.
    EXPECT_EQ(shown->shown()[0].first, QStringLiteral("Кол. блюд:%1").arg(QStringLiteral("2"), 10));
    EXPECT_EQ(shown->shown()[0].second, QStringLiteral("Итого:%1").arg(QStringLiteral("1000.00"), 14));
    EXPECT_EQ(shown->shown()[1].first, Tx(kTextCash));
    // Stops before the closing text, which is shown as typed, without padding to 20.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(shown->shown()[static_cast<std::size_t>(i)].second.size(), 20);
    EXPECT_EQ(shown->shown()[2], std::make_pair(QStringLiteral("Спасибо!"), QStringLiteral("Ждём снова")));
}

// The receipt at payment follows the one bills rule (a guest printer flag and copies above 0):
// copies 0 print nothing and ask nothing; the question says what is true (no bill yet, or the
// bill printed and change due); the operation log names a receipt only when a printer took it,
// and the pause for slow printers follows a printed one. The change stays in sight.
TEST(PayOrder, TheReceiptFollowsTheBillsRule)
{
    const QString testQueue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    struct Case {
        const char* name;
        int copies;
        bool billPrinted;
        double cash;        // the dialog's cash for 1000 due
        const char* queue;  // nullptr: the test print queue (skipped without one)
        int question;       // -1: none asked
        bool printed;
    };
    const Case cases[] = {
        {"copies 0: bills off", 0, false, 1000, "TavloNoSuchQueue", -1, false},
        {"no bill yet", 1, false, 1000, "TavloNoSuchQueue", kTextPrintReceiptBeforePayment, false},
        {"bill printed, change due", 1, true, 1200, "TavloNoSuchQueue", kTextPrintReceiptWithChange, false},
        {"bill printed, no change", 1, true, 1000, "TavloNoSuchQueue", -1, false},
        {"printed on a queue", 1, false, 1200, nullptr, kTextPrintReceiptBeforePayment, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skips just this case when the variable is unset; the cases on the missing queue still
        // run.
        if (!c.queue && testQueue.isEmpty())
            continue;
        Till t([&](Settings& s) {
            s.setFlag(S::CheckBox_IspSposOpl, true);
            s.setFlag(S::CheckBox_COb, true);
            s.setText(S::Button_PrinterOb, c.queue ? QString::fromLatin1(c.queue) : testQueue);
            s.setInteger(S::SpinEdit_KolCopChek, c.copies);
            s.setInteger(S::SpinEdit_PausMChek, 200);
        });
        std::vector<int> pauses;
        // Records the pause length instead of waiting, so the test can compare it with the 200 set
        // above.
        t.ws->printPause = [&pauses](int ms) { pauses.push_back(ms); };
        t.slot().BPChek = c.billPrinted;
        // Queued even where no question is expected; there the answer stays unused, and the list
        // of asked questions shows that nothing was asked.
        t.prompter.queueAnswer(Answer::Yes);
        // Paid is required for the missing queue too: a receipt that fails to print does not undo
        // the payment.
        ASSERT_EQ(t.pay(Typed(c.cash, std::nullopt)).outcome, PayOutcome::Paid);
        std::vector<QString> questions;
        // The prompter also records messages such as the change notice, so only the yes/no/cancel
        // entries count as questions.
        for (const auto& e : t.prompter.asked())
            if (e.kind == QLatin1String("yesnocancel"))
                questions.push_back(e.text);
        if (c.question < 0)
            EXPECT_TRUE(questions.empty());
        else
            EXPECT_EQ(questions, std::vector<QString>{Tx(c.question)});
        // A question answered Yes leads to a print attempt. On the missing queue the attempt ends
        // in a message naming that queue; with no question the name must not appear.
        const bool attempted = c.question >= 0;
        EXPECT_EQ(t.prompter.texts().join('\n').contains(QStringLiteral("TavloNoSuchQueue")), attempted && !c.printed);
        EXPECT_EQ(t.logged(kLogCodeBillPrinted), c.printed);
        EXPECT_EQ(pauses, c.printed ? std::vector<int>{200} : std::vector<int>{});
        // Built with the program's own money format, so it follows the settings. Cash of 1200 must
        // show these 200, whether or not a receipt was printed, and 1000 must not.
        const QString change = Tx(kTextChangeToGive).arg(MoneyText(200, t.ws->settings) + CurrencySuffix(t.ws->settings));
        EXPECT_EQ(t.prompter.texts().contains(change), c.cash > 1000);
    }
}

}  // namespace

