/*
 * Drives log-in and log-out of staff and the password prompts that guard single operations.
 * `LogIn` changes the session, the office state and the hall's slots together, and `LogOut` takes
 * the same objects back, so the session tests set up the hall first and then check all three plus
 * what the host recorded. `GuardOf` turns the settings, the session and facts about the order into
 * a check, and `PasswordGate` puts that check to a scripted prompter, with a throttle counting
 * refusals. The last two tests cover decisions made from settings alone or from given times: the
 * mode chosen by one entry, and the automatic log-out.
 */
#include "staff/Passwords.h"
#include "staff/StaffSession.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using S = SettingId;
using G = GuardedOperation;

// Names are read as UTF-8 because they are Cyrillic; passwords go through Latin-1, so keep them to
// plain digits or Latin letters.
AListOB Member(std::int32_t id, const char* name, int role, const char* password)
{
    AListOB m;
    m.ID = id;
    m.Naim_OB = QString::fromUtf8(name);
    m.Otvets = static_cast<std::uint8_t>(role);
    m.Parol = QString::fromLatin1(password);
    return m;
}

// One order line is enough to make a slot count as occupied: at log-out a slot with lines keeps or
// gains a member, one without lines is cleared.
AListStolB Line()
{
    AListStolB l;
    l.Naim = QStringLiteral("Суп");
    l.Kol = 1;
    return l;
}

// Keeps the calls in order instead of acting on them. The text of a log entry is dropped, so tests
// can compare only its code and the member's ID.
struct RecordingHost final : SessionHost {
    int refreshes = 0;
    std::vector<std::pair<int, int>> sent;
    std::vector<std::pair<int, std::int32_t>> log;
    void RefreshOrders() override { ++refreshes; }
    void SendSlotToKitchen(int table, int slot) override { sent.emplace_back(table, slot); }
    void WriteLog(int code, std::int32_t id, const QString&) override { log.emplace_back(code, id); }
};

// Personal log-in with three waiters (two sharing a password), a cashier and a cook; a hall of 5
// tables in use.
struct Front : ::testing::Test {
    Settings s;
    Hall hall;
    Clock clock;
    StaffSession session;
    // The 5 here has to agree with the table count in the settings and with the 5 handed to
    // `LogIn` and `LogOut`, or `tableEnabled` would not have the length the tests compare with.
    FrontOfficeState office = LoggedOutState(5);
    RecordingHost host;
    // The order matters: "300" belongs to both ID 3 and ID 4, and the search stops at the first,
    // so swapping them would change who logs in.
    std::vector<AListOB> staff = {Member(1, "Повар", kStaffRoleKitchen, "100"), Member(2, "Анна", kStaffRoleWaiter, "200"),
                                  Member(3, "Борис", kStaffRoleBarman, "300"), Member(4, "Вера", kStaffRoleWaiter, "300"),
                                  Member(5, "Касса", kStaffRoleCashier, "500")};

    Front()
    {
        ResetHall(hall);
        // A clock that stands still lets a test compare the session's start with an exact value.
        clock.setFixed(46000.5);
        s.setFlag(S::Panel_IspDanBO, true);
        s.setFlag(S::CheckBox_IspCvOfPar, true);
        s.setInteger(S::SpinEdit_KolStolik, 5);
    }
    // Works on the fixture's shared state, so hall and settings must be prepared before the call;
    // a successful log-in also writes the member into free slots.
    LogInResult logIn(const char* entry)
    {
        return LogIn(session, office, QString::fromLatin1(entry), hall, 5, staff, s, clock, host);
    }
    // Writes both passwords on each call, so leaving out `p2` empties the second one rather than
    // keeping an earlier value.
    void payment(const char* p1, const char* p2 = "")
    {
        s.setFlag(S::CheckBox_ParolOpZak, true);
        s.setText(S::Password_ParolOpZak, QString::fromLatin1(p1));
        s.setText(S::Password_ParolOpZak2, QString::fromLatin1(p2));
    }
};

}  // namespace

TEST_F(Front, LogInTransitions)
{
    // A name without an ID is enough to make table 1 Вера's. The slot has no lines, which matters
    // again at log-out.
    hall[1].PLStol[3].Naim_OB = QStringLiteral("Вера");
    hall[2].PLStol[2].Naim_OB = QStringLiteral("Анна");
    hall[2].PLStol[2].ID_OB = 2;
    // The line makes this slot an open order, so it must still be Анна's after she logs out.
    hall[2].PLStol[2].PLStol = {Line()};

    ASSERT_EQ(logIn("200"), LogInResult::LoggedIn);
    EXPECT_TRUE(session.loggedIn());
    EXPECT_EQ(session.member().ID, 2);
    EXPECT_EQ(session.kind(), LoginKind::Personal);
    EXPECT_EQ(session.since(), 46000.5);
    // Only table 1 is closed to her, because of Вера's name in slot 3; tables without any member
    // are open as well as table 2, where she already serves.
    EXPECT_EQ(office.tableEnabled, (std::vector<bool>{true, false, true, true, true}));
    EXPECT_EQ(office.currentTable, 2) << "the first table where she already serves";
    EXPECT_FALSE(office.editingLocked);
    EXPECT_FALSE(office.pickerEnabled);
    EXPECT_EQ(hall[0].PLStol[0].ID_OB, 2);
    EXPECT_EQ(hall[1].PLStol[0].ID_OB, 0) << "a table of another member is not taken";
    EXPECT_EQ(host.log, (std::vector<std::pair<int, std::int32_t>>{{kLogCodeStaffLogIn, 2}}));
    EXPECT_EQ(host.refreshes, 1);

    // Log-out: empty slots lose the member, a slot with lines and nobody takes her.
    hall[4].PLStol[5].PLStol = {Line()};
    // The last argument tells whether the system itself logs the member out; with false the
    // log-out is written to the log.
    LogOut(session, office, hall, 5, s, host, false);
    EXPECT_FALSE(session.loggedIn());
    EXPECT_EQ(office.tableEnabled, std::vector<bool>(5, false));
    EXPECT_TRUE(office.editingLocked);
    EXPECT_EQ(hall[0].PLStol[0].ID_OB, 0);
    // The clean-up is not limited to the slots of the member who leaves: Вера's name goes too,
    // since her slot has no lines.
    EXPECT_TRUE(hall[1].PLStol[3].Naim_OB.isEmpty());
    EXPECT_EQ(hall[2].PLStol[2].ID_OB, 2);
    EXPECT_EQ(hall[4].PLStol[5].Naim_OB, QStringLiteral("Анна"));
    EXPECT_EQ(host.log.back(), (std::pair<int, std::int32_t>{kLogCodeStaffLogOut, 2}));

    // The system's own log-out on entering the front office writes no entry.
    ASSERT_EQ(logIn("200"), LogInResult::LoggedIn);
    // Counted after the second log-in, whose own entry would otherwise hide whether the log-out
    // wrote one.
    const auto entries = host.log.size();
    LogOut(session, office, hall, 5, s, host, true);
    EXPECT_EQ(host.log.size(), entries);
}

TEST_F(Front, RefusedLogInsStayLoggedOut)
{
    EXPECT_EQ(logIn(""), LogInResult::Empty);
    // An empty entry is turned away before the host is asked to redraw anything.
    EXPECT_EQ(host.refreshes, 0);
    EXPECT_EQ(logIn("999"), LogInResult::NoMember);
    EXPECT_EQ(logIn("100"), LogInResult::NoMember) << "kitchen staff never log in here";
    EXPECT_EQ(logIn("500"), LogInResult::NoMember) << "with payment protection off a cashier cannot log in";
    // Вера in one slot of each table leaves Анна nowhere to work, so her password is right and the
    // log-in still fails, with `NoTable` instead of `NoMember`.
    for (int t = 0; t < 5; ++t)
        hall[t].PLStol[1].Naim_OB = QStringLiteral("Вера");
    EXPECT_EQ(logIn("200"), LogInResult::NoTable);
    EXPECT_EQ(office.tableEnabled, std::vector<bool>(5, false));
    EXPECT_FALSE(session.loggedIn());
    EXPECT_TRUE(office.editingLocked);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(Front, TwoMembersWithOnePasswordTheFirstWins)
{
    ASSERT_EQ(logIn("300"), LogInResult::LoggedIn);
    EXPECT_EQ(session.member().Naim_OB, QStringLiteral("Борис"));
}

// With both flags on, the member written on the table itself decides, not the names in its slots:
// tables 0, 2 and 4 are free and still stay disabled, because nobody is assigned to them.
TEST_F(Front, TableAssignmentEnablesOnlyTheMembersTables)
{
    s.setFlag(S::Panel_IspDopStol, true);
    s.setFlag(S::CheckBox_ZapOBStol, true);
    hall[3].ID_OB = 2;
    hall[3].Naim_OB = QStringLiteral("Анна");
    hall[1].PLStol[0].Naim_OB = QStringLiteral("Кто-то");
    hall[1].PLStol[0].PLStol = {Line()};
    ASSERT_EQ(logIn("200"), LogInResult::LoggedIn);
    EXPECT_EQ(office.tableEnabled, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(office.currentTable, 3);
    EXPECT_EQ(hall[3].PLStol[0].ID_OB, 2);
    LogOut(session, office, hall, 5, s, host, false);
    // Compare `LogInTransitions`, where the same kind of empty slot loses its member at log-out.
    EXPECT_EQ(hall[3].PLStol[0].ID_OB, 2) << "assigned tables keep their member";
    EXPECT_EQ(hall[1].PLStol[0].Naim_OB, QStringLiteral("Кто-то"));
    EXPECT_EQ(logIn("300"), LogInResult::NoTable) << "no table assigned to him";
}

TEST_F(Front, CashierLogInByPaymentOrOwnPassword)
{
    // Two different passwords, so that the case with "901" shows the second one opening a log-in
    // too.
    payment("900", "901");
    s.setFlag(S::CheckBox_ZaprKasZakz, true);
    // For a waiter this name would close table 1, as in `LogInTransitions`; the cashier must get
    // the table all the same.
    hall[1].PLStol[1].Naim_OB = QStringLiteral("Вера");

    // "901" is a payment password and belongs to nobody on the staff list, so the session has
    // member ID 0. "500" is the cashier's own and gives ID 5. Both end as a payment log-in, and
    // "500" works only because payment protection is on here.
    const struct {
        const char* entry;
        std::int32_t member;
    } cases[] = {{"901", 0}, {"500", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_EQ(logIn(c.entry), LogInResult::LoggedIn);
        EXPECT_EQ(session.kind(), LoginKind::Payment);
        EXPECT_EQ(session.member().ID, c.member);
        EXPECT_EQ(office.tableEnabled, std::vector<bool>(5, true)) << "every table, other members' too";
        EXPECT_EQ(office.currentTable, 0);
        EXPECT_TRUE(office.editingLocked) << "the cashier may pay but not edit";
        EXPECT_FALSE(office.menusEnabled);
        EXPECT_FALSE(office.pickerEnabled);
        // The protection is switched on in the settings, so it is the kind of session that lifts
        // the prompt.
        EXPECT_FALSE(GuardOf(G::PayOrder, s, session).on) << "a cashier pays without a prompt";
        LogOut(session, office, hall, 5, s, host, false);
    }

    // A waiter who logged in is asked for the payment password but not for the order password.
    s.setFlag(S::CheckBox_ParolZakaz, true);
    s.setText(S::Password_ParolZakaz, QStringLiteral("700"));
    // Both protections are on now, and the personal session lifts only the order one: having
    // logged in stands in for the order password, never for the payment password.
    ASSERT_EQ(logIn("200"), LogInResult::LoggedIn);
    EXPECT_TRUE(GuardOf(G::PayOrder, s, session).on);
    EXPECT_FALSE(GuardOf(G::OrderEdit, s, session).on);
    EXPECT_FALSE(office.editingLocked);
}

TEST_F(Front, LogOutSendsThePersonalMembersOrdersToTheKitchen)
{
    s.setFlag(S::CheckBox_VihPechChek, true);
    payment("900");
    // Starts from a default slot, so nothing left by the hall's reset can influence whether the
    // order is sent.
    hall[2].PLStol[4] = AListStol{};
    hall[2].PLStol[4].ID_OB = 2;
    hall[2].PLStol[4].Naim_OB = QStringLiteral("Анна");
    hall[2].PLStol[4].PLStol = {Line()};
    // Вера's open order is the counter-example: Анна's log-out must send table 2, slot 4 and leave
    // this one alone.
    hall[3].PLStol[0].ID_OB = 4;
    hall[3].PLStol[0].Naim_OB = QStringLiteral("Вера");
    hall[3].PLStol[0].PLStol = {Line()};

    ASSERT_EQ(logIn("200"), LogInResult::LoggedIn);
    LogOut(session, office, hall, 5, s, host, false);
    EXPECT_EQ(host.sent, (std::vector<std::pair<int, int>>{{2, 4}}));

    // Without this the order sent by the first log-out would still be in the record and fail the
    // last check.
    host.sent.clear();
    ASSERT_EQ(logIn("900"), LogInResult::LoggedIn);
    LogOut(session, office, hall, 5, s, host, false);
    EXPECT_TRUE(host.sent.empty()) << "not after a log-in with a payment password";
}

// ---- the guarded operations ----

TEST(GuardedOperations, EveryProtectionWithOneTwoOrNoPasswords)
{
    // The first fact says that the lines were already sent to the kitchen. Lowering a quantity and
    // deleting lines need it true here, because for untouched lines they use the order password
    // instead of their own.
    const struct {
        G op;
        S flag, p1;
        std::optional<S> p2;
        GuardFacts facts;
    } table[] = {
        {G::EnterAdmin, S::CheckBox_ParolA, S::PasEdit_ParolA, S::PasEdit_ParolA2, {}},
        {G::EnterCash, S::CheckBox_ParolZ, S::PasEdit_ParolZ, S::PasEdit_ParolZ2, {}},
        {G::EnterSettings, S::CheckBox_ParolN, S::PasEdit_ParolN, S::PasEdit_ParolN2, {}},
        {G::OrderEdit, S::CheckBox_ParolZakaz, S::Password_ParolZakaz, S::Password_ParolZakaz2, {}},
        {G::QuantityLower, S::CheckBox_ParolUdalBl, S::Password_ParolUdalBl, S::Password_ParolUdalBl2, {true, false}},
        {G::DeleteLines, S::CheckBox_ParolUdalBl, S::Password_ParolUdalBl, S::Password_ParolUdalBl2, {true, false}},
        {G::MoveDishes, S::CheckBox_ParolPerenosBl, S::Password_ParolPerenosBl, S::Password_ParolPerenosBl2, {true, false}},
        {G::DiscountService, S::CheckBox_ParolSkidkObsl, S::Password_ParolSkidkObsl, S::Password_ParolSkidkObsl2, {}},
        {G::SetNote, S::CheckBox_ParolUstPrim, S::Password_ParolUstPrim, S::Password_ParolUstPrim2, {}},
        {G::PrintBill, S::CheckBox_ParolPetChek, S::Password_ParolPetChek, S::Password_ParolPetChek2, {}},
        {G::PayOrder, S::CheckBox_ParolOpZak, S::Password_ParolOpZak, S::Password_ParolOpZak2, {}},
        {G::IgnoreFiscal, S::Check_IgnorFisReg, S::Password_IgnorFisReg, S::Password_IgnorFisReg2, {}},
        {G::DayClose, S::CheckBox_ParolZakDen, S::Password_ParolZakDen, S::Password_ParolZakDen2, {}},
        {G::Returns, S::CheckBox_ParolVozvrBl, S::Password_ParolVozvrBl, S::Password_ParolVozvrBl2, {}},
        {G::Reserve, S::CheckBox_ParolBron, S::Password_ParolBron, std::nullopt, {}},
    };
    Clock clock;
    // Never opened, so no log-in can lift a prompt: a payment session would switch the `PayOrder`
    // guard off and a personal one the `OrderEdit` guard.
    StaffSession nobody;
    for (const auto& row : table) {
        SCOPED_TRACE(OperationName(row.op).toStdString());
        const struct {
            bool flag;
            const char* p1;
            const char* p2;
            const char* typed;
            bool asked, allowed;
        } cases[] = {
            {false, "11", "12", "99", false, true},  // flag off: no prompt
            {true, "", "", "99", false, true},       // no password: nothing to ask
            {true, "11", "", "1 1", true, true},     // one password, typed with a blank
            {true, "11", "", "12", true, false},
            {true, "", "12", "12", true, true},      // password 2 alone
            {true, "11", "12", "12", true, true},
            {true, "11", "12", "", true, false},     // an empty entry never matches
        };
        for (const auto& c : cases) {
            // For `Reserve` this leaves the second, third and fourth case, the ones with an empty
            // second password.
            if (!row.p2 && !QByteArray(c.p2).isEmpty())
                continue;  // the reservation has one password only
            // New settings for each case: an order protection left on by the `OrderEdit` row would
            // make `DeleteLines` prompt even with its own flag off, since it falls back to that
            // password.
            Settings s;
            s.setFlag(row.flag, c.flag);
            s.setText(row.p1, QString::fromLatin1(c.p1));
            if (row.p2)
                s.setText(*row.p2, QString::fromLatin1(c.p2));
            ScriptedPrompter prompter;
            prompter.queuePassword(QString::fromLatin1(c.typed));
            // Refusals are counted in the throttle, so a new one keeps a wrong entry in one case
            // from delaying the next.
            PasswordThrottle throttle;
            PasswordGate gate(prompter, clock, throttle, {});
            const bool allowed = gate.Check(GuardOf(row.op, s, nobody, row.facts));
            EXPECT_EQ(allowed, c.allowed) << c.flag << " " << c.p1 << "/" << c.p2 << " typed " << c.typed;
            // `asked()` records warnings as well as password prompts, so a size of one also shows
            // that a refusal brings neither a second try nor a message.
            EXPECT_EQ(prompter.asked().size(), c.asked ? 1u : 0u) << c.flag << " " << c.p1 << "/" << c.p2;
        }
    }
}

// The order password is "7" and the deletion password "8", so `password1` tells which protection
// `GuardOf` picked.
TEST(GuardedOperations, FallBackToTheOrderProtection)
{
    Settings s;
    s.setFlag(S::CheckBox_ParolZakaz, true);
    s.setText(S::Password_ParolZakaz, QStringLiteral("7"));
    s.setFlag(S::CheckBox_ParolUdalBl, true);
    s.setText(S::Password_ParolUdalBl, QStringLiteral("8"));
    StaffSession nobody;
    // Untouched lines are deleted with the order password, sent ones with the deletion password.
    EXPECT_EQ(GuardOf(G::DeleteLines, s, nobody, {false, false}).password1, QStringLiteral("7"));
    EXPECT_EQ(GuardOf(G::DeleteLines, s, nobody, {true, false}).password1, QStringLiteral("8"));
    EXPECT_EQ(GuardOf(G::QuantityLower, s, nobody, {false, false}).password1, QStringLiteral("7"));
    EXPECT_EQ(GuardOf(G::QuantityLower, s, nobody, {true, false}).password1, QStringLiteral("8"));
    // Notes and moved dishes have their own flags, which are off here, so both fall back to "7";
    // moving sent lines does not borrow the deletion password.
    EXPECT_EQ(GuardOf(G::SetNote, s, nobody).password1, QStringLiteral("7"));
    EXPECT_EQ(GuardOf(G::MoveDishes, s, nobody, {true, false}).password1, QStringLiteral("7"));
    // With the deletion flag off the two operations part: lowering the quantity of sent lines
    // needs no password, while deleting them goes back to the order password.
    s.setFlag(S::CheckBox_ParolUdalBl, false);
    EXPECT_FALSE(GuardOf(G::QuantityLower, s, nobody, {true, false}).on) << "no second prompt";
    EXPECT_EQ(GuardOf(G::DeleteLines, s, nobody, {true, false}).password1, QStringLiteral("7"));
    // The receipt protection with "only after the first": the first print goes without.
    s.setFlag(S::CheckBox_ParolPetChek, true);
    s.setText(S::Password_ParolPetChek, QStringLiteral("9"));
    s.setFlag(S::CheckBox_VtorPechParol, true);
    EXPECT_FALSE(GuardOf(G::PrintBill, s, nobody, {false, false}).on);
    // The second fact is true once the bill has been printed, so only the repeated print is
    // guarded.
    EXPECT_TRUE(GuardOf(G::PrintBill, s, nobody, {false, true}).on);
}

// The settings ask for personal log-in, but an empty list has nobody who could do it, so the front
// office opens without one. `GuardOf` must therefore go by the session actually open, not by the
// settings, or orders would be left without any password.
TEST(GuardedOperations, AnEmptyStaffListKeepsTheOrderProtectionOn)
{
    Settings s;
    s.setFlag(S::Panel_IspDanBO, true);
    s.setFlag(S::CheckBox_IspCvOfPar, true);
    s.setFlag(S::CheckBox_ParolZakaz, true);
    s.setText(S::Password_ParolZakaz, QStringLiteral("7"));
    StaffSession nobody;
    EXPECT_FALSE(FrontOfficeNeedsLogIn(s, {}));
    EXPECT_TRUE(GuardOf(G::OrderEdit, s, nobody).on) << "nobody logged in: the order password is asked";
    EXPECT_TRUE(GuardOf(G::DiscountService, s, nobody).on);
    StaffSession waiter;
    // Opens the session directly, without `LogIn`, since only the member and the kind of log-in
    // matter to the guard.
    waiter.Open(Member(2, "Анна", kStaffRoleWaiter, "200"), LoginKind::Personal, QStringLiteral("200"), 1);
    EXPECT_FALSE(GuardOf(G::OrderEdit, s, waiter).on);
}

// Both protections share the password "900" on purpose: if the gate or the session remembered an
// accepted entry, the payment prompt would be skipped.
TEST(GuardedOperations, APasswordTypedAtOnePromptUnlocksNothingElse)
{
    Settings s;
    s.setFlag(S::Panel_IspDanBO, true);
    s.setFlag(S::CheckBox_IspCvOfPar, true);
    s.setFlag(S::CheckBox_ParolOpZak, true);
    s.setText(S::Password_ParolOpZak, QStringLiteral("900"));
    s.setFlag(S::CheckBox_ParolSkidkObsl, true);
    s.setText(S::Password_ParolSkidkObsl, QStringLiteral("900"));
    StaffSession session;
    session.Open(Member(2, "Анна", kStaffRoleWaiter, "200"), LoginKind::Personal, QStringLiteral("200"), 1);
    Clock clock;
    ScriptedPrompter prompter;
    prompter.queuePassword(QStringLiteral("900"));
    PasswordThrottle throttle;
    PasswordGate gate(prompter, clock, throttle, {});
    ASSERT_TRUE(gate.Check(GuardOf(G::DiscountService, s, session)));
    // The payment password typed for the discount does not make her a cashier.
    EXPECT_TRUE(GuardOf(G::PayOrder, s, session).on);
    prompter.queuePassword(QStringLiteral("123"));
    EXPECT_FALSE(gate.Check(GuardOf(G::PayOrder, s, session)));
    // The second prompt really appeared; the refusal did not come from anything kept from the
    // first.
    EXPECT_EQ(prompter.asked().size(), 2u);
}

TEST(GuardedOperations, TheSettingsModeAcceptsTheServiceCode)
{
    Settings s;
    s.setFlag(S::CheckBox_ParolN, true);
    s.setText(S::PasEdit_ParolN, QStringLiteral("1"));
    s.setText(S::PasEdit_ParolN2, QStringLiteral("2"));
    StaffSession nobody;
    Clock clock;
    PasswordThrottle throttle;
    ScriptedPrompter prompter;
    PasswordGate gate(prompter, clock, throttle, {});
    // Nothing in the test sets this value, so it is the settings' default, which the comparison
    // below pins. Neither "1" nor "2" is typed, so the code is accepted beside the two passwords.
    prompter.queuePassword(s.text(S::Value_ServiceCode));
    EXPECT_TRUE(gate.Check(GuardOf(G::EnterSettings, s, nobody, {}, s.text(S::Value_ServiceCode))));
    EXPECT_EQ(s.text(S::Value_ServiceCode), QStringLiteral("2791804153729"));
    s.setFlag(S::CheckBox_ParolA, true);
    s.setText(S::PasEdit_ParolA, QStringLiteral("5"));
    prompter.queuePassword(s.text(S::Value_ServiceCode));
    // The code is passed for `EnterAdmin` as well, and `GuardOf` has to ignore it for that
    // operation.
    EXPECT_FALSE(gate.Check(GuardOf(G::EnterAdmin, s, nobody, {}, s.text(S::Value_ServiceCode))))
        << "the code opens the settings only";
}

// The clock moves only through `advance`, so the waits are exact and the test does not sleep.
TEST(GuardedOperations, RepeatedWrongEntriesSlowDown)
{
    Clock clock;
    clock.setFixed(46000.0);
    PasswordThrottle throttle;
    ScriptedPrompter prompter;
    std::vector<G> refused;
    PasswordGate gate(prompter, clock, throttle, [&](G op) { refused.push_back(op); });
    const PasswordCheck check{true, QStringLiteral("42"), {}, {}, G::DayClose};
    // Queues one answer for each check. During a wait no password is asked and the answer would
    // stay queued for the next prompt, which is why the check inside the wait calls the gate
    // directly.
    auto attempt = [&](const char* typed) {
        prompter.queuePassword(QString::fromLatin1(typed));
        return gate.Check(check);
    };
    EXPECT_FALSE(attempt("1"));
    EXPECT_FALSE(attempt("2"));
    // The right entry also sets the count back to zero, so the next three wrong ones bring it to
    // exactly 3 and not 5.
    EXPECT_TRUE(attempt("42")) << "two wrong entries cost nothing";
    for (const char* typed : {"1", "2", "3"})
        EXPECT_FALSE(attempt(typed));
    EXPECT_EQ(PasswordThrottle::WaitSeconds(3), 2);
    // Within the wait nothing is asked, so nothing typed can lengthen it; the wait is told.
    prompter.clear();
    clock.advance(0.5 * kSecond);
    EXPECT_FALSE(gate.Check(check));
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].kind, QStringLiteral("warning"));
    // Half a second of the 2 s has passed, and the remaining 1.5 s is told as 2.
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Повторите через 2 с"));
    // Being turned away during the wait does not count as another refusal.
    EXPECT_EQ(throttle.refusals(), 3);
    // 0.5 + 1.5 s makes exactly the 2 s of the wait, whose end already lets the member try again.
    clock.advance(1.5 * kSecond);
    EXPECT_TRUE(attempt("42")) << "after the wait the right password is taken";
    EXPECT_EQ(throttle.refusals(), 0);
    // Two wrong entries before the correct one and three after it; the check turned away during
    // the wait is not reported.
    EXPECT_EQ(refused.size(), 5u);
    EXPECT_EQ(refused.front(), G::DayClose);
    EXPECT_EQ(PasswordThrottle::WaitSeconds(100), PasswordThrottle::kMaxWaitSeconds);
}

TEST(WelcomePage, OneEntryDecidesTheMode)
{
    Settings s;
    // Three protections with passwords 1/4, 2/4 and 3/5: "4" is shared by administrator and cash,
    // to show which of two matches counts.
    for (auto [flag, p1, p2, a, b] : {std::tuple{S::CheckBox_ParolA, S::PasEdit_ParolA, S::PasEdit_ParolA2, "1", "4"},
                                      std::tuple{S::CheckBox_ParolZ, S::PasEdit_ParolZ, S::PasEdit_ParolZ2, "2", "4"},
                                      std::tuple{S::CheckBox_ParolN, S::PasEdit_ParolN, S::PasEdit_ParolN2, "3", "5"}}) {
        s.setFlag(flag, true);
        s.setText(p1, QString::fromLatin1(a));
        s.setText(p2, QString::fromLatin1(b));
    }
    const QString code = QStringLiteral("2791804153729");
    const struct {
        // No value means that the prompt was cancelled. An entry without digits, such as "x", is
        // treated like an empty one and stays on the page, while "9" has a digit but matches
        // nothing and leads to the waiters' mode.
        std::optional<QString> entry;
        WelcomeChoice choice;
    } cases[] = {
        {std::nullopt, WelcomeChoice::Stay},
        {QStringLiteral(""), WelcomeChoice::Stay},
        {QStringLiteral("x"), WelcomeChoice::Stay},
        {QStringLiteral("1"), WelcomeChoice::Admin},
        {QStringLiteral("2"), WelcomeChoice::Cash},
        {QStringLiteral("3"), WelcomeChoice::Settings},
        {QStringLiteral("4"), WelcomeChoice::Cash},  // administrator and cash: the later match wins
        {QStringLiteral("2791-8041-53729"), WelcomeChoice::Settings},
        {QStringLiteral("9"), WelcomeChoice::Waiter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WelcomeDecision(s, c.entry, code), c.choice) << c.entry.value_or(QStringLiteral("<cancel>")).toStdString();
    // "1" is still the administrator's password and its flag is still on, yet with the cash
    // protection off it no longer opens that mode.
    s.setFlag(S::CheckBox_ParolZ, false);
    EXPECT_EQ(WelcomeDecision(s, QStringLiteral("1"), code), WelcomeChoice::Waiter);
}

// The last activity and the present are passed in as times, so the limit of 30 seconds is tested
// at its edge: 29 is too early and 30 is enough.
TEST(AutoLogOut, FiresAfterInactivityButNeverInsideADialog)
{
    Settings s;
    s.setFlag(S::Panel_IspDanBO, true);
    s.setFlag(S::CheckBox_IspCvOfPar, true);
    s.setInteger(S::SpinEdit_AutVihStolsI, 30);
    StaffSession session;
    const DateTime t0 = 46000.0;
    EXPECT_FALSE(AutoLogOutDue(s, session, t0, t0 + 60 * kSecond, false)) << "nobody logged in";
    session.Open(Member(2, "Анна", kStaffRoleWaiter, "200"), LoginKind::Personal, QStringLiteral("200"), t0);
    EXPECT_FALSE(AutoLogOutDue(s, session, t0, t0 + 29 * kSecond, false));
    EXPECT_TRUE(AutoLogOutDue(s, session, t0, t0 + 30 * kSecond, false));
    EXPECT_FALSE(AutoLogOutDue(s, session, t0, t0 + 300 * kSecond, true)) << "a prompt is open";
    // The flag was not set before, and the log-out at 30 seconds was due, so it is on by default;
    // off, it wins over any length of inactivity.
    s.setFlag(S::CheckBox_AutVihStols, false);
    EXPECT_FALSE(AutoLogOutDue(s, session, t0, t0 + 300 * kSecond, false));
}
