/*
 * Runs the discount and service charge commands of an order, and the permanent discount of a list
 * of dishes, against a scripted host and a recording log. A test queues the typed text in the
 * host, the command asks for the password and then the value through it, and the expectations read
 * the slot, the log entries, the display lines and the refresh events. Slot, settings, host and
 * log live in the fixture and keep their state between commands, so the loops reset what they
 * compare before each case. The last test puts a file log in place of the recording one and
 * decodes what was written.
 */
#include "billing/DiscountCommands.h"
#include "billing/BillTotals.h"
#include "i18n/TextIds.h"
#include "model/Settings.h"

#include <gtest/gtest.h>

#include <deque>

using namespace tavlo;

namespace {

// Stands in for the order screen: answers from a script and keeps what it was asked to do.
class RecordingHost final : public OrderCommandHost {
public:
    // Set to false to play a refused password; the guard is recorded either way.
    bool passwordAllowed = true;
    std::deque<std::optional<QString>> answers;  // typed texts; nullopt = cancel

    std::vector<PasswordGuard> guards;
    std::vector<ValueRequest> requests;
    QStringList display;
    QStringList notices;
    // Refresh calls, list updates and beeps share one list, so a test can check their order
    // relative to each other.
    QStringList events;

    bool CheckPassword(const PasswordGuard& guard) override
    {
        guards.push_back(guard);
        return passwordAllowed;
    }
    std::optional<QString> AskValue(const ValueRequest& request) override
    {
        // Recorded before the script is looked at, so the caption and initial text of a cancelled
        // prompt can be checked too.
        requests.push_back(request);
        // An empty script means cancel. The check is also needed because front() on an empty deque
        // is undefined.
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowOnCustomerDisplay(const QString& line1, const QString& line2) override { display << line1 << line2; }
    void ShowNotice(const QString& text, bool) override { notices << text; }
    void StopRefresh() override { events << QStringLiteral("stop"); }
    void RestartRefresh(bool synchroniseFirst) override
    {
        events << (synchroniseFirst ? QStringLiteral("sync+restart") : QStringLiteral("restart"));
    }
    void RefreshOrderList() override { events << QStringLiteral("list"); }
    void Beep() override { events << QStringLiteral("beep"); }
};

class RecordingLog final : public OperationLogSink {
public:
    // One log call as the tests compare it. The value carries the order's id or, for a service
    // charge on an order without one, the amount. The last text argument of Write() is not kept.
    struct Entry {
        int code;
        bool withTable;
        double value;
        QString text;
    };
    std::vector<Entry> entries;
    void Write(int code, bool withTable, double value, const QString& text, const QString&) override
    {
        entries.push_back({code, withTable, value, text});
    }
};

AListStolB Line(double kol, double cena, bool notSkid = false)
{
    AListStolB l;
    l.Kol = kol;
    l.Cena = cena;
    l.NotSkid = notSkid;
    return l;
}

// A quarter above the 45500.0 that the fixture puts into the slot, so a new change time can be
// told from the old one.
constexpr DateTime kNow = 45500.25;

class OrderCommands : public testing::Test {
protected:
    OrderCommands()
    {
        clock.setFixed(kNow);
        slot.DAT_SOZD = slot.DAT_IZM = 45500.0;
        // These flags start as true because an applied command is expected to clear ZapBD and
        // BPChek; starting from false would hide a missing reset.
        slot.ZapBD = true;
        slot.BPChek = slot.BPChekR = true;
        slot.IDZAK = 31;
        slot.Otvets = 2;
        slot.PLStol = {Line(2, 400), Line(1, 200)};  // gross 1000
        // The service charge command needs both of these settings; with either one off it answers
        // NotAvailable.
        settings.setFlag(SettingId::CheckBox_NadbObsluz, true);
        settings.setFlag(SettingId::CheckBox_IzmNadbObsluz, true);
    }

    // Queues one typed text and runs the command. A command that stops before its prompt leaves
    // the text in the queue, where the next prompt would take it first.
    CommandOutcome Discount(const QString& typed)
    {
        host.answers.push_back(typed);
        return SkidkM(ctx);
    }
    CommandOutcome Service(const QString& typed)
    {
        host.answers.push_back(typed);
        return ObsluzhM(ctx);
    }
    // Compares the whole slot and expects no log entry and no display text at all, so after an
    // applied command the log and display must be cleared before this is used.
    void ExpectUntouched(const AListStol& before)
    {
        EXPECT_EQ(slot, before);
        EXPECT_TRUE(log.entries.empty());
        EXPECT_TRUE(host.display.isEmpty());
    }

    Settings settings;
    Clock clock;
    AListStol slot;
    RecordingHost host;
    RecordingLog log;
    // Members are initialised in declaration order, so the context comes after the five objects it
    // is built from. Tests change those objects between calls and the commands see the changes.
    OrderCommandContext ctx{slot, settings, clock, log, host};
};

}  // namespace

TEST_F(OrderCommands, DiscountAcceptsPercentsAndAmounts)
{
    // Up to 100 the number is a percent; above that it is an amount, turned into a whole percent
    // of the gross: 999 × 100 / 1000 = 99.9 gives 99. The order of the arithmetic matters for 290:
    // dividing first gives 0.29 × 100 = 28.999999999999996 in doubles, which would be cut to 28.
    const struct {
        const char* typed;
        int percent;
    } cases[] = {
        {"25", 25},
        {"100", 100},   // 100 is a percent
        {"0", 0},
        {"12,9", 12},   // truncated
        {"250", 25},    // an amount: 250 of 1000
        {"290", 29},    // 290 × 100 / 1000 = 29 exactly
        {"999", 99},
        {"1000", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starting from 7 makes the case that types 0 a visible change as well.
        slot.Skidka = 7;
        slot.ZapBD = true;
        slot.BPChek = true;
        log.entries.clear();
        host.display.clear();
        ASSERT_EQ(Discount(QString::fromLatin1(c.typed)), CommandOutcome::Applied);
        EXPECT_EQ(slot.Skidka, c.percent);
        EXPECT_EQ(slot.DAT_IZM, kNow);
        EXPECT_FALSE(slot.ZapBD);
        EXPECT_FALSE(slot.BPChek);
        // Only BPChek is cleared; BPChekR must survive a discount.
        EXPECT_TRUE(slot.BPChekR);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].code, 40);
        EXPECT_EQ(log.entries[0].text, QString::number(c.percent));
        EXPECT_EQ(host.display, (QStringList{QStringLiteral("Установлена"), QStringLiteral("Скидка: ") + QString::number(c.percent)}));
    }
    // The prompt offers the discount in force, which the loop had set to 7 before its last case.
    const ValueRequest& asked = host.requests.back();
    EXPECT_EQ(asked.caption, QStringLiteral("Скидка"));
    EXPECT_EQ(asked.prompt, QStringLiteral("Введите скидку:"));
    EXPECT_EQ(asked.initial, QStringLiteral("7"));
}

TEST_F(OrderCommands, DiscountRefusalsChangeNothing)
{
    const AListStol before = slot;
    // Above the gross, unreadable, cancelled.
    EXPECT_EQ(Discount(QStringLiteral("1500")), CommandOutcome::Rejected);
    EXPECT_EQ(Discount(QStringLiteral("десять")), CommandOutcome::Rejected);
    // A number parser may read this as a NaN. Comparisons such as greater-than are false for it,
    // so a range check alone would let it pass.
    EXPECT_EQ(Discount(QStringLiteral("nan")), CommandOutcome::Rejected);
    // The earlier prompts used up their answers, so the queue is empty and the host reports a
    // cancel.
    EXPECT_EQ(SkidkM(ctx), CommandOutcome::Cancelled);
    ExpectUntouched(before);

    // An amount on an empty order.
    slot.PLStol.clear();
    const AListStol empty = slot;
    // 150 is above 100 and so an amount, but a gross of 0 gives nothing to take a percent of; the
    // division must not be reached.
    EXPECT_EQ(Discount(QStringLiteral("150")), CommandOutcome::Rejected);
    EXPECT_EQ(slot, empty);

    // A refused password asks nothing more.
    slot = before;
    host.passwordAllowed = false;
    // The prompts of the refusals above are still recorded, and would spoil the check that no
    // value was asked for.
    host.requests.clear();
    EXPECT_EQ(Discount(QStringLiteral("10")), CommandOutcome::PasswordRefused);
    EXPECT_TRUE(host.requests.empty());
    ExpectUntouched(before);
}

TEST_F(OrderCommands, DeliveryOrdersTakeNeitherCommand)
{
    slot.ID_Dost = 5;
    const AListStol before = slot;
    EXPECT_EQ(Discount(QStringLiteral("10")), CommandOutcome::NotAvailable);
    EXPECT_EQ(Service(QStringLiteral("10")), CommandOutcome::NotAvailable);
    // The command gives up before asking for a password and before stopping the refresh, so there
    // is nothing to restart.
    EXPECT_TRUE(host.guards.empty());
    EXPECT_TRUE(host.events.isEmpty());
    ExpectUntouched(before);
}

TEST_F(OrderCommands, RefreshStopsAndSynchronisesAroundTheCommand)
{
    settings.setFlag(SettingId::CheckBox_AvtoDobav, true);
    Discount(QStringLiteral("10"));
    // The refresh stays stopped while the slot changes and the list is redrawn, and starts again
    // last.
    EXPECT_EQ(host.events, (QStringList{"stop", "list", "beep", "sync+restart"}));
    host.events.clear();
    settings.setFlag(SettingId::CheckBox_AvtoDobav, false);
    host.passwordAllowed = false;
    ObsluzhM(ctx);
    // A refused password takes the restart path as well; without it the refresh would stay stopped
    // after the command.
    EXPECT_EQ(host.events, (QStringList{"stop", "restart"}));
}

TEST_F(OrderCommands, PasswordGuardFollowsTheProtections)
{
    settings.setFlag(SettingId::CheckBox_ParolZakaz, true);
    settings.setText(SettingId::Password_ParolZakaz, QStringLiteral("11"));
    settings.setText(SettingId::Password_ParolZakaz2, QStringLiteral("12"));
    PasswordGuard g = DiscountPasswordGuard(settings);
    EXPECT_TRUE(g.on);
    EXPECT_EQ(g.password1, QStringLiteral("11"));
    EXPECT_EQ(g.password2, QStringLiteral("12"));

    // Personal log-in alone does not switch the order password off: the guard stays on, marked as
    // the order protection, and the host's session decides whether a member is logged in.
    settings.setFlag(SettingId::Panel_IspDanBO, true);
    settings.setFlag(SettingId::CheckBox_IspCvOfPar, true);
    EXPECT_TRUE(DiscountPasswordGuard(settings).on);
    EXPECT_TRUE(DiscountPasswordGuard(settings).orderProtection);

    // ... but the discount protection applies to everyone.
    settings.setFlag(SettingId::CheckBox_ParolSkidkObsl, true);
    settings.setText(SettingId::Password_ParolSkidkObsl, QStringLiteral("21"));
    // Both protections are on now and the discount one wins: its single password replaces the two
    // order passwords, and the guard is no longer marked as the order protection, so a personal
    // log-in does not count for it.
    g = DiscountPasswordGuard(settings);
    EXPECT_TRUE(g.on);
    EXPECT_FALSE(g.orderProtection);
    EXPECT_EQ(g.password1, QStringLiteral("21"));
    EXPECT_TRUE(g.password2.isEmpty());
}

TEST_F(OrderCommands, ServiceChargeByAmountOrPercent)
{
    // Gross 1000 of which a 200 NotSkid line stands outside the base in the second fixture line.
    slot.PLStol = {Line(2, 400), Line(1, 200, true)};
    settings.setInteger(SettingId::Radio_MetdRashObs, 1);  // of the gross: base 1000 − 200 = 800
    // Here the percent sign decides, not the size of the number: 150 is an amount, while 150% is
    // cut to 100 % of the base of 800. Comma and point both work as the decimal separator. An
    // unreadable percent is applied as 0, unlike an unreadable amount, which is refused.
    const struct {
        const char* typed;
        double service;
        const char* shown;
    } cases[] = {
        {"150", 150, "150.00"},
        {"12,345", 12.35, "12.35"},  // 12.345 × 1000 = 12345 → 12.35
        {"12%", 96, "96.00"},        // 12 / 100 × 800
        {"12.9%", 96, "96.00"},      // percent truncated
        {"150%", 800, "800.00"},     // at most 100 %
        {"много%", 0, "0.00"},       // unreadable percent: 0 %
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared each time so that every case proves that the command marks the charge as set by
        // hand. That mark makes the totals use the typed amount.
        slot.IzmObsl = false;
        slot.ZapBD = slot.BPChek = true;
        log.entries.clear();
        host.display.clear();
        ASSERT_EQ(Service(QString::fromUtf8(c.typed)), CommandOutcome::Applied);
        EXPECT_EQ(slot.Obsluz, c.service);
        EXPECT_TRUE(slot.IzmObsl);
        EXPECT_EQ(slot.DAT_IZM, kNow);
        EXPECT_FALSE(slot.ZapBD);
        EXPECT_FALSE(slot.BPChek);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].code, 54);
        EXPECT_EQ(log.entries[0].text, QString::fromLatin1(c.shown));
        // The order has an id, so the log value is that id and the amount appears only in the
        // text.
        EXPECT_EQ(log.entries[0].value, 31);
        EXPECT_EQ(host.display, (QStringList{QStringLiteral("Установлено"), QStringLiteral("Обслуживание: ") + c.shown}));
    }
    // The hand-set charge stands in the totals in place of the configured one (a fixed 25).
    settings.setNumber(SettingId::SpinEdit_NadbObsluz, 25);
    settings.setInteger(SettingId::RadioBox_Nadb, 0);
    ASSERT_EQ(Service(QStringLiteral("150")), CommandOutcome::Applied);
    EXPECT_EQ(BillTotals(slot, BillRules::FromSettings(settings), TotalsUse::OrderScreen).service, 150);
    // Taken after the last prompt, because a further push_back could move the vector's elements
    // and leave the reference dangling.
    const ValueRequest& asked = host.requests.back();
    EXPECT_EQ(asked.caption, QStringLiteral("Обслуживание"));
    EXPECT_EQ(asked.prompt, QStringLiteral("Введите стоимость за обслуживание:"));
}

TEST_F(OrderCommands, ServicePercentOfTheBaseAfterDiscounts)
{
    // Order 10 %: 800 → 720, 200 NotSkid → 200; base after discounts = 920 − 200 = 720; 12 % → 86.4.
    slot.PLStol = {Line(2, 400), Line(1, 200, true)};
    slot.Skidka = 10;
    settings.setInteger(SettingId::Radio_MetdRashObs, 0);
    ASSERT_EQ(Service(QStringLiteral("12%")), CommandOutcome::Applied);
    EXPECT_EQ(slot.Obsluz, 86.4);

    // Order not yet saved: the log carries the amount in place of the id.
    slot.IDZAK = 0;
    ASSERT_EQ(Service(QStringLiteral("10")), CommandOutcome::Applied);
    EXPECT_EQ(log.entries.back().value, 10);
}

TEST_F(OrderCommands, ServiceRefusals)
{
    slot.Obsluz = 12.5;
    const AListStol before = slot;
    EXPECT_EQ(Service(QStringLiteral("двенадцать")), CommandOutcome::Rejected);
    EXPECT_EQ(Service(QStringLiteral("inf")), CommandOutcome::Rejected);
    // A negative charge typed by hand would lower the bill: refused, as an amount or a percent.
    EXPECT_EQ(Service(QStringLiteral("-50")), CommandOutcome::Rejected);
    EXPECT_EQ(Service(QStringLiteral("-5%")), CommandOutcome::Rejected);
    EXPECT_EQ(ObsluzhM(ctx), CommandOutcome::Cancelled);
    // The prompt starts with the charge now in the slot, formatted by the same function as
    // expected here.
    EXPECT_EQ(host.requests.back().initial, MoneyTextLocal(12.5, kRoundCents));
    ExpectUntouched(before);

    // Switched off unless both settings allow it.
    settings.setFlag(SettingId::CheckBox_IzmNadbObsluz, false);
    EXPECT_EQ(Service(QStringLiteral("10")), CommandOutcome::NotAvailable);
    // Switched back on so that the next refusal comes from the other setting alone.
    settings.setFlag(SettingId::CheckBox_IzmNadbObsluz, true);
    settings.setFlag(SettingId::CheckBox_NadbObsluz, false);
    EXPECT_EQ(Service(QStringLiteral("10")), CommandOutcome::NotAvailable);
    ExpectUntouched(before);
}

// A number beyond the money limit is refused with a notice and changes nothing; the limit itself
// is taken.
TEST_F(OrderCommands, NumbersBeyondTheMoneyLimitAreRefusedOutLoud)
{
    enum class Command { Discount, Service, Permanent };
    const struct {
        Command command;
        const char* typed;
        // Tells whether the notice is expected, not whether the command is refused: a discount of
        // 999999999999.99 is within the limit and still rejected, but without a notice. The limit
        // applies to the size of the number, so negative ones beyond it count too.
        bool tooLarge;
    } cases[] = {
        {Command::Service, "1000000000000", false},
        {Command::Service, "1000000000000,01", true},
        {Command::Service, "1000000000001", true},
        {Command::Service, "-1000000000001", true},
        {Command::Service, "1e13", true},
        {Command::Service, "1e400", true},         // beyond any double
        {Command::Service, "1000000000000%", false},
        {Command::Service, "1000000000000.5%", true},
        {Command::Service, "1e13%", true},
        {Command::Discount, "999999999999.99", false},  // read, then refused as above the gross
        {Command::Discount, "1000000000000.01", true},
        {Command::Discount, "1e13", true},
        {Command::Permanent, "1000000000000", false},
        {Command::Permanent, "1000000000000.01", true},
        {Command::Permanent, "-1e13", true},
    };
    const QString notice = Tx(kTextNumberTooLarge).arg(QStringLiteral("1000000000000"));
    // QString::arg() leaves a text without a placeholder unchanged, and the comparisons below
    // would then pass without the limit being named.
    ASSERT_TRUE(notice.contains(QStringLiteral("1000000000000"))) << notice.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Service cases within the limit change the slot, so each case starts again from the same
        // values.
        slot.Obsluz = 12.5;
        slot.IzmObsl = false;
        slot.ZapBD = slot.BPChek = true;
        const AListStol before = slot;
        log.entries.clear();
        host.display.clear();
        host.notices.clear();
        const QString typed = QString::fromLatin1(c.typed);
        switch (c.command) {
        case Command::Discount:
            EXPECT_EQ(Discount(typed), CommandOutcome::Rejected);
            ExpectUntouched(before);
            break;
        case Command::Service:
            EXPECT_EQ(Service(typed), c.tooLarge ? CommandOutcome::Rejected : CommandOutcome::Applied);
            if (c.tooLarge)
                ExpectUntouched(before);
            else
                EXPECT_EQ(slot.Obsluz, typed.endsWith(u'%') ? 1000 : 1e12);  // 100 % of the base, or the limit
            break;
        case Command::Permanent: {
            std::vector<AListBl> dishes(2);
            host.answers = {typed};
            EXPECT_EQ(IzmSkidka_Tip(dishes, settings, true, host), !c.tooLarge);
            // The limit itself is accepted as a number and then cut to 100 %.
            EXPECT_EQ(dishes[0].PostSkid, c.tooLarge ? 0 : 100);
            break;
        }
        }
        // Joining all notices also catches a second one, since the text would then be longer than
        // the expected single notice.
        EXPECT_EQ(host.notices.join(u'\n').toStdString(), c.tooLarge ? notice.toStdString() : std::string());
    }
}

TEST_F(OrderCommands, PermanentDiscountOfADishType)
{
    // Above 100 the value is cut to 100, whereas an order discount of 250 is read as an amount. A
    // typed 0 changes nothing, so this command does not remove a permanent discount. It also does
    // nothing without the back office argument or with the shared menu on.
    const struct {
        std::optional<QString> typed;
        bool backOffice;
        bool sharedMenu;
        std::optional<int> percent;  // nullopt: nothing changes
    } cases[] = {
        {QStringLiteral("15"), true, false, 15},
        {QStringLiteral("15,7"), true, false, 15},
        {QStringLiteral("250"), true, false, 100},
        {QStringLiteral("0"), true, false, std::nullopt},
        {QStringLiteral("-5"), true, false, std::nullopt},
        {QStringLiteral("x"), true, false, std::nullopt},
        {std::nullopt, true, false, std::nullopt},
        {QStringLiteral("15"), false, false, std::nullopt},
        {QStringLiteral("15"), true, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("<cancel>")).toStdString());
        settings.setFlag(SettingId::CheckBox_IspEdinMenu, c.sharedMenu);
        AListBl dish;
        // A start value of 5 tells an untouched dish from one that was set to 0.
        dish.PostSkid = 5;
        dish.Blud_Izm = false;
        std::vector<AListBl> dishes(3, dish);
        host.answers = {c.typed};
        const bool changed = IzmSkidka_Tip(dishes, settings, c.backOffice, host);
        EXPECT_EQ(changed, c.percent.has_value());
        for (const AListBl& d : dishes) {
            EXPECT_EQ(d.PostSkid, c.percent.value_or(5));
            EXPECT_EQ(d.Blud_Izm, c.percent.has_value());
        }
    }
    EXPECT_EQ(host.requests.front().caption, Tx(821));
    // The prompt starts at 0 although the dishes already hold 5.
    EXPECT_EQ(host.requests.front().initial, QStringLiteral("0"));
}

#include "storage/Cp1251.h"

#include <QFile>
#include <QTemporaryDir>

TEST_F(OrderCommands, EntriesReachTheLocalLogFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OperationLogOptions options;
    options.enabled = true;
    OperationLogFileSink file(dir.path(), options, clock);
    // Shares slot, settings and host with the fixture's context; only the log differs.
    OrderCommandContext fileCtx{slot, settings, clock, file, host};

    // The commands take these in order. The 250 becomes 25 % and lowers the base to 750, so 15 %
    // gives 112.50; run the other way round, the charge would be 150.
    host.answers = {QStringLiteral("250"), QStringLiteral("15%")};
    ASSERT_EQ(SkidkM(fileCtx), CommandOutcome::Applied);
    ASSERT_EQ(ObsluzhM(fileCtx), CommandOutcome::Applied);  // 15 % of (1000 − 250 discount)

    QFile f(dir.filePath(QStringLiteral("log.tv9")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Starts as true, so the check below passes only if decoding clears it.
    bool damaged = true;
    const std::vector<LogRecord> records = DecodeLog(f.readAll(), &damaged);
    EXPECT_FALSE(damaged);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].code, 40);
    EXPECT_EQ(FromCp1251(records[0].text), QStringLiteral("25"));
    // The sink was given the fixed clock, and 45500.25 is exact in binary, so an exact comparison
    // works.
    EXPECT_EQ(records[0].time, kNow);
    EXPECT_EQ(records[1].code, 54);
    EXPECT_EQ(FromCp1251(records[1].text), QStringLiteral("112.50"));
}
