/*
 * Decides which password guards an operation, asks for it, and logs staff in and out of the front
 * office. GuardOf turns the settings, the session and a few facts about the order into a
 * PasswordCheck; PasswordGate then asks and judges the entry, with growing waits after repeated
 * refusals. LogIn and LogOut keep the session, the front office state and the staff fields of the
 * hall's slots in step. The entry kept in the session feeds back into GuardOf, where a log-in can
 * lift the order and payment protections.
 */
#include "staff/StaffSession.h"

#include "i18n/TextIds.h"
#include "staff/Passwords.h"

#include <algorithm>
#include <cmath>

namespace tavlo {

namespace {

using S = SettingId;

bool SameName(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }

// The slot belongs to the member: by id when both have one, else by name.
bool SlotOf(const AListStol& slot, const AListOB& member)
{
    // Ids decide when both sides have one: a slot stays with a member who was renamed, and a
    // namesake with another id does not get it.
    if (slot.ID_OB != 0 && member.ID != 0)
        return slot.ID_OB == member.ID;
    // The blank test is needed because SameName would otherwise give an unnamed slot to a member
    // whose name is blank too.
    return !slot.Naim_OB.trimmed().isEmpty() && SameName(slot.Naim_OB, member.Naim_OB);
}

bool TableAssignedTo(const AListStolK& t, const AListOB& member)
{
    // Matches like SlotOf, but on the table's own staff fields; who is named in its slots plays no
    // part.
    if (t.ID_OB != 0 && member.ID != 0)
        return t.ID_OB == member.ID;
    return !t.Naim_OB.trimmed().isEmpty() && SameName(t.Naim_OB, member.Naim_OB);
}

// Free for the member: no slot carries another member's name.
bool TableFreeFor(const AListStolK& t, const AListOB& member)
{
    // One slot in another member's name rules out the whole table, while blank slots do not count
    // against it. Without table assignment, LogIn relies on this before it writes the member into
    // the table's first slot.
    return std::none_of(t.PLStol.begin(), t.PLStol.end(), [&](const AListStol& slot) {
        return !slot.Naim_OB.trimmed().isEmpty() && !SameName(slot.Naim_OB, member.Naim_OB);
    });
}

void TakeSlot(AListStol& slot, const AListOB& member)
{
    // The slot holds its own copy of id, name and role, so a later change to the member's entry
    // does not reach it by itself.
    slot.ID_OB = member.ID;
    slot.Naim_OB = member.Naim_OB.trimmed();
    slot.Otvets = member.Otvets;
}

PasswordCheck Protected(const Settings& s, S flag, S p1, S p2, GuardedOperation op)
{
    return {s.flag(flag), s.text(p1), s.text(p2), QString(), op};
}

PasswordCheck OrderProtection(const Settings& s, const StaffSession& session, GuardedOperation op)
{
    // An exempt session only switches the check off; passwords and operation stay filled in.
    PasswordCheck c = Protected(s, S::CheckBox_ParolZakaz, S::Password_ParolZakaz, S::Password_ParolZakaz2, op);
    if (OrderProtectionExempt(s, session))
        c.on = false;
    return c;
}

PasswordCheck FlagOrOrder(const Settings& s, const StaffSession& session, S flag, S p1, S p2, GuardedOperation op)
{
    // The operation's own protection wins when it is on, otherwise the order protection stands in.
    // Both carry `op`, so a refusal is logged under the operation attempted.
    if (s.flag(flag))
        return Protected(s, flag, p1, p2, op);
    return OrderProtection(s, session, op);
}

bool PaymentPassword(const Settings& s, const QString& entry)
{
    // CheckBox_ParolOpZak is not looked at here; the callers that depend on it test it themselves.
    return PasswordMatches(entry, s.text(S::Password_ParolOpZak), s.text(S::Password_ParolOpZak2));
}

bool OrderPassword(const Settings& s, const QString& entry)
{
    // The flag counts here: with the order protection off, typing its stored password gives
    // neither the Order kind nor the staff picker.
    return s.flag(S::CheckBox_ParolZakaz) &&
           PasswordMatches(entry, s.text(S::Password_ParolZakaz), s.text(S::Password_ParolZakaz2));
}

}  // namespace

bool PersonalLogInInForce(const Settings& s)
{
    return s.flag(S::Panel_IspDanBO) && s.flag(S::CheckBox_IspCvOfPar);
}

bool FrontOfficeNeedsLogIn(const Settings& s, const std::vector<AListOB>& staff)
{
    // With an empty staff list there is no member whose password could be matched, so no log-in is
    // demanded.
    return PersonalLogInInForce(s) && !staff.empty();
}

bool TableAssignmentOn(const Settings& s)
{
    return s.flag(S::Panel_IspDopStol) && s.flag(S::CheckBox_ZapOBStol);
}

bool StaffSession::LoggedInWithPaymentPassword(const Settings& s) const
{
    // Compared with the current settings on each call, so changing the payment password also ends
    // the exemption of a session opened with the old one.
    return loggedIn() && PaymentPassword(s, entry_);
}

void StaffSession::Open(const AListOB& member, LoginKind kind, const QString& entry, DateTime now)
{
    member_ = member;
    kind_ = kind;
    entry_ = entry;
    since_ = now;
}

void StaffSession::Close()
{
    member_ = AListOB{};
    kind_ = LoginKind::None;
    entry_.clear();
    since_ = 0;
}

// ---- guarded operations

bool OrderProtectionExempt(const Settings& s, const StaffSession& session)
{
    return PersonalLogInInForce(s) && session.loggedIn();
}

PasswordCheck GuardOf(GuardedOperation op, const Settings& s, const StaffSession& session, const GuardFacts& facts,
                      const QString& serviceCode)
{
    using G = GuardedOperation;
    switch (op) {
    case G::EnterAdmin:
        return Protected(s, S::CheckBox_ParolA, S::PasEdit_ParolA, S::PasEdit_ParolA2, op);
    case G::EnterCash:
        return Protected(s, S::CheckBox_ParolZ, S::PasEdit_ParolZ, S::PasEdit_ParolZ2, op);
    case G::EnterSettings: {
        PasswordCheck c = Protected(s, S::CheckBox_ParolN, S::PasEdit_ParolN, S::PasEdit_ParolN2, op);
        // Cut to digits because PasswordGate::Check compares it with an entry cut the same way. A
        // code without digits becomes empty and is then ignored.
        c.alsoAccepted = NormalizeDigits(serviceCode);
        return c;
    }
    case G::OrderEdit:
        return OrderProtection(s, session, op);
    case G::QuantityLower: {
        // Unlike DeleteLines, this asks nothing while CheckBox_ParolUdalBl is off, not even the
        // order password.
        if (!s.flag(S::CheckBox_ParolUdalBl))
            return {false, {}, {}, {}, op};
        if (facts.sentOrPrinted)
            return Protected(s, S::CheckBox_ParolUdalBl, S::Password_ParolUdalBl, S::Password_ParolUdalBl2, op);
        return OrderProtection(s, session, op);
    }
    case G::DeleteLines:
        if (facts.sentOrPrinted)
            return FlagOrOrder(s, session, S::CheckBox_ParolUdalBl, S::Password_ParolUdalBl, S::Password_ParolUdalBl2, op);
        return OrderProtection(s, session, op);
    case G::MoveDishes:
        if (facts.sentOrPrinted)
            return FlagOrOrder(s, session, S::CheckBox_ParolPerenosBl, S::Password_ParolPerenosBl,
                               S::Password_ParolPerenosBl2, op);
        return OrderProtection(s, session, op);
    case G::DiscountService:
        return FlagOrOrder(s, session, S::CheckBox_ParolSkidkObsl, S::Password_ParolSkidkObsl,
                           S::Password_ParolSkidkObsl2, op);
    case G::SetNote:
        return FlagOrOrder(s, session, S::CheckBox_ParolUstPrim, S::Password_ParolUstPrim, S::Password_ParolUstPrim2, op);
    case G::PrintBill: {
        PasswordCheck c = Protected(s, S::CheckBox_ParolPetChek, S::Password_ParolPetChek, S::Password_ParolPetChek2, op);
        // With CheckBox_VtorPechParol set, the first print of a bill is free and only a repeat
        // asks for the password.
        if (s.flag(S::CheckBox_VtorPechParol) && !facts.billPrintedBefore)
            c.on = false;
        return c;
    }
    case G::PayOrder: {
        PasswordCheck c = Protected(s, S::CheckBox_ParolOpZak, S::Password_ParolOpZak, S::Password_ParolOpZak2, op);
        // This also covers a cashier who typed a personal password, because LogIn stores payment
        // password 1 in the session for them.
        if (PersonalLogInInForce(s) && session.LoggedInWithPaymentPassword(s))
            c.on = false;
        return c;
    }
    case G::IgnoreFiscal:
        return Protected(s, S::Check_IgnorFisReg, S::Password_IgnorFisReg, S::Password_IgnorFisReg2, op);
    case G::DayClose:
        return Protected(s, S::CheckBox_ParolZakDen, S::Password_ParolZakDen, S::Password_ParolZakDen2, op);
    case G::Returns:
        return Protected(s, S::CheckBox_ParolVozvrBl, S::Password_ParolVozvrBl, S::Password_ParolVozvrBl2, op);
    case G::Reserve:
        return {s.flag(S::CheckBox_ParolBron), s.text(S::Password_ParolBron), QString(), QString(), op};
    }
    return {};
}

QString OperationName(GuardedOperation op)
{
    // Indexed by the enumerator's value, so the names must follow the order of GuardedOperation. A
    // new enumerator needs its name at the same position, or the lookup picks a wrong one or reads
    // past the end.
    static const char* const names[] = {"admin mode", "cash mode", "settings mode", "order", "lower quantity",
                                        "delete",     "move",      "discount",      "note",  "print bill",
                                        "payment",    "fiscal off", "day close",    "return", "reservation"};
    return QString::fromLatin1(names[static_cast<int>(op)]);
}

// ---- slow-down

int PasswordThrottle::WaitSeconds(int refusalsInARow)
{
    if (refusalsInARow < kFreeRefusals)
        return 0;
    // The refusal that reaches kFreeRefusals gives step 1 and 2 seconds, the next ones 4, 8 and so
    // on. Limiting the steps to 6 keeps the shift small however many refusals follow;
    // kMaxWaitSeconds caps the result as well.
    const int steps = std::min(refusalsInARow - kFreeRefusals + 1, 6);
    return std::min(1 << steps, kMaxWaitSeconds);
}

void PasswordThrottle::Refused(DateTime now)
{
    ++refusals_;
    // The wait counts from this refusal and replaces the earlier end instead of adding to it.
    until_ = now + WaitSeconds(refusals_) * kSecond;
}

int PasswordThrottle::SecondsLeft(DateTime now) const
{
    if (!Waiting(now))
        return 0;
    // Rounds up, so 1.2 seconds left shows as 2. The small subtraction keeps a floating-point
    // remainder from turning an exact 2 into 3, and the lower bound keeps a running wait from
    // showing 0.
    return std::max(1, static_cast<int>(std::ceil((until_ - now) / kSecond - 1e-6)));
}

QString PasswordThrottle::WaitText(DateTime now) const
{
    return Waiting(now) ? Tx(kTextRetryPasswordIn).arg(SecondsLeft(now)) : QString();
}

bool PasswordGate::toldToWait()
{
    const QString wait = throttle_.WaitText(clock_.LocalNow());
    if (wait.isEmpty())
        return false;
    prompter_.ShowNotice(wait, true);
    return true;
}

bool PasswordGate::Check(const PasswordCheck& check)
{
    // A protection that is on but has no password lets everyone pass; otherwise no entry could
    // ever satisfy it. This also comes before the wait, so unguarded operations are not held up by
    // it.
    if (!check.on || (check.password1.isEmpty() && check.password2.isEmpty()))
        return true;
    // During the wait nothing is asked, so nothing typed then can lengthen it.
    if (toldToWait())
        return false;
    const std::optional<QString> typed = prompter_.AskPassword(Tx(kTextEnterPassword));
    if (!typed)
        return false;  // cancelled: refused, but not a wrong password
    const QString entry = NormalizeDigits(*typed);
    // An entry without digits is treated like a cancel: refused, but neither counted nor logged.
    if (entry.isEmpty())
        return false;
    const bool matches = PasswordMatches(entry, check.password1, check.password2) ||
                         (!check.alsoAccepted.isEmpty() && entry == check.alsoAccepted);
    if (matches) {
        throttle_.Accepted();
        return true;
    }
    // The clock is read again because the dialog may have been open for a while; the wait must
    // start at the refusal.
    throttle_.Refused(clock_.LocalNow());
    if (log_)
        log_(check.operation);
    return false;
}

QString PasswordGate::AskIdentification()
{
    // A running wait, a cancel and an entry without digits all give an empty string, which LogIn
    // answers with Empty. Nothing is counted here, as the entry has not been compared with
    // anything yet.
    if (toldToWait())
        return QString();
    const std::optional<QString> typed = prompter_.AskPassword(Tx(kTextEnterPassword));
    return typed ? NormalizeDigits(*typed) : QString();
}

// ---- log-in and log-out

FrontOfficeState LoggedOutState(int tableCount)
{
    FrontOfficeState o;
    // A negative count is raised to 0 first, since converting it to size_t would ask for a huge
    // list.
    o.tableEnabled.assign(static_cast<std::size_t>(std::max(tableCount, 0)), false);
    return o;
}

FrontOfficeState OpenState(int tableCount)
{
    FrontOfficeState o;
    o.tableEnabled.assign(static_cast<std::size_t>(std::max(tableCount, 0)), true);
    o.pickerEnabled = true;
    o.editingLocked = false;
    o.orderListEnabled = true;
    return o;
}

LogInResult LogIn(StaffSession& session, FrontOfficeState& office, const QString& entry, Hall& hall, int tableCount,
                  const std::vector<AListOB>& staff, const Settings& s, const Clock& clock, SessionHost& host)
{
    tableCount = std::clamp(tableCount, 0, static_cast<int>(hall.size()));
    // Locked from the start, so every early return below leaves editing locked.
    office.editingLocked = true;
    if (entry.isEmpty())
        return LogInResult::Empty;
    host.RefreshOrders();
    // Closed before anyone is matched, so NoMember and NoTable leave nobody logged in. An empty
    // entry has already returned and keeps the earlier session.
    session.Close();

    // A cashier's own password stands for payment password 1.
    QString used = entry;
    AListOB member;
    for (const AListOB& m : staff) {
        if (m.Otvets == kStaffRoleCashier && PasswordMatches(entry, m.Parol, QString())) {
            member = m;
            used = s.text(S::Password_ParolOpZak);
            break;
        }
    }

    LoginKind kind = LoginKind::Personal;
    // Tests `used`, so a cashier's own password leads here when payment password 1 is set. Someone
    // typing the payment password itself gets in with an empty member unless a cashier has the
    // same password.
    if (s.flag(S::CheckBox_ParolOpZak) && PaymentPassword(s, used)) {
        kind = LoginKind::Payment;
        office.tableEnabled.assign(static_cast<std::size_t>(tableCount), true);
        office.pickerEnabled = OrderPassword(s, entry);
        office.currentTable = 0;
        office.currentSlot = 0;
    } else {
        // Drops a cashier matched above whose log-in did not count as a payment one; only barmen
        // and waiters are searched from here.
        member = AListOB{};
        const auto found = std::find_if(staff.begin(), staff.end(), [&](const AListOB& m) {
            return (m.Otvets == kStaffRoleBarman || m.Otvets == kStaffRoleWaiter) && PasswordMatches(entry, m.Parol, QString());
        });
        if (found == staff.end())
            return LogInResult::NoMember;
        member = *found;
        if (OrderPassword(s, entry))
            kind = LoginKind::Order;
        const bool assignment = TableAssignmentOn(s);
        office.tableEnabled.assign(static_cast<std::size_t>(tableCount), false);
        int serving = -1;
        int firstFree = -1;
        for (int t = 0; t < tableCount; ++t) {
            AListStolK& table = hall[static_cast<std::size_t>(t)];
            const bool usable = assignment ? TableAssignedTo(table, member) : TableFreeFor(table, member);
            if (!usable)
                continue;
            office.tableEnabled[static_cast<std::size_t>(t)] = true;
            if (firstFree < 0)
                firstFree = t;
            // Remembers the first usable table where the member already has an order. If tables 0,
            // 2 and 3 are usable and only 3 holds such an order, 3 becomes current; with no such
            // order it is 0.
            if (serving < 0)
                for (const AListStol& slot : table.PLStol)
                    if (!slot.PLStol.empty() && SlotOf(slot, member))
                        serving = t;
        }
        const int current = serving >= 0 ? serving : firstFree;
        if (current < 0) {
            office.tableEnabled.assign(static_cast<std::size_t>(tableCount), false);
            return LogInResult::NoTable;
        }
        // Slots are written only once a current table is certain, so a NoTable result leaves the
        // hall unchanged.
        for (int t = 0; t < tableCount; ++t)
            if (office.tableEnabled[static_cast<std::size_t>(t)])
                TakeSlot(hall[static_cast<std::size_t>(t)].PLStol[0], member);
        office.pickerEnabled = false;
        office.currentTable = current;
        office.currentSlot = 0;
    }

    // Stores `used` rather than the typed entry, which is what LoggedInWithPaymentPassword later
    // compares.
    session.Open(member, kind, used, clock.LocalNow());
    host.WriteLog(kLogCodeStaffLogIn, member.ID, member.Naim_OB.trimmed());
    office.orderListEnabled = true;
    // Goes by the kind of log-in, not the role, so it also locks a payment log-in that has no
    // member behind it.
    const bool cashierLocked = kind == LoginKind::Payment && s.flag(S::CheckBox_ZaprKasZakz);
    office.menusEnabled = !cashierLocked;
    office.editingLocked = cashierLocked;
    return LogInResult::LoggedIn;
}

void LogOut(StaffSession& session, FrontOfficeState& office, Hall& hall, int tableCount, const Settings& s,
            SessionHost& host, bool forced)
{
    tableCount = std::clamp(tableCount, 0, static_cast<int>(hall.size()));
    // Copied because the session is closed at the end, while the steps between still need to know
    // who is leaving.
    const AListOB member = session.member();
    const LoginKind kind = session.kind();
    if (!forced)
        host.WriteLog(kLogCodeStaffLogOut, member.ID, member.Naim_OB.trimmed());
    host.RefreshOrders();
    office = LoggedOutState(tableCount);

    // Runs before the slots are released below. The other way round, unnamed orders that the
    // member takes over there would be sent too.
    if (s.flag(S::CheckBox_VihPechChek) && PersonalLogInInForce(s) && kind == LoginKind::Personal)
        for (int t = 0; t < tableCount; ++t)
            for (int sl = 0; sl < kSlotCount; ++sl) {
                const AListStol& slot = hall[static_cast<std::size_t>(t)].PLStol[static_cast<std::size_t>(sl)];
                if (!slot.PLStol.empty() && SlotOf(slot, member))
                    host.SendSlotToKitchen(t, sl);
            }

    if (!TableAssignmentOn(s))
        for (int t = 0; t < tableCount; ++t)
            for (AListStol& slot : hall[static_cast<std::size_t>(t)].PLStol) {
                // Empty slots are freed for the next member. A slot with an order but no staff
                // goes to the one leaving, unless the session had no named member; slots in
                // anyone's name stay as they are.
                if (slot.PLStol.empty()) {
                    slot.ID_OB = 0;
                    slot.Naim_OB.clear();
                } else if (slot.ID_OB == 0 && slot.Naim_OB.trimmed().isEmpty() && !member.Naim_OB.isEmpty()) {
                    TakeSlot(slot, member);
                }
            }
    session.Close();
}

// ---- the staff picker

SlotStaffChange AssignSlotStaff(AListStol& slot, const AListOB& member, DateTime now)
{
    SlotStaffChange change;
    const QString name = member.Naim_OB.trimmed();
    const bool hadNone = slot.ID_OB == 0 && slot.Naim_OB.trimmed().isEmpty();
    // A slot known only by name counts as the same member when the names agree, so TakeSlot fills
    // in its id without a log code or a new change time.
    const bool same = !hadNone && (slot.ID_OB != 0 && member.ID != 0 ? slot.ID_OB == member.ID : SameName(slot.Naim_OB, name));
    // Read before TakeSlot overwrites the name.
    change.previous = slot.Naim_OB.trimmed();
    if (!same) {
        change.logCode = hadNone ? kLogCodeStaffAssigned : kLogCodeStaffChanged;
        slot.DAT_IZM = now;
        slot.ZapBD = false;
    }
    TakeSlot(slot, member);
    return change;
}

bool CashierMayNotEdit(const Settings& s, const AListOB& member)
{
    return member.Otvets == kStaffRoleCashier && s.flag(S::CheckBox_ZaprKasZakz);
}

// ---- welcome page, automatic log-out

bool WelcomeAsksPassword(const Settings& s)
{
    return s.flag(S::CheckBox_ParolA) && s.flag(S::CheckBox_ParolZ) && s.flag(S::CheckBox_ParolN);
}

WelcomeChoice WelcomeDecision(const Settings& s, const std::optional<QString>& entry, const QString& serviceCode)
{
    // Asks only when all three modes are protected; with one of them open the answer is Waiter at
    // once.
    if (!WelcomeAsksPassword(s))
        return WelcomeChoice::Waiter;
    const QString digits = entry ? NormalizeDigits(*entry) : QString();
    if (digits.isEmpty())
        return WelcomeChoice::Stay;
    // Later matches replace earlier ones: a password shared by admin and settings mode gives
    // Settings. Digits that match nothing give Waiter, while a cancel or an empty entry has
    // already returned Stay.
    WelcomeChoice choice = WelcomeChoice::Waiter;
    if (PasswordMatches(digits, s.text(S::PasEdit_ParolA), s.text(S::PasEdit_ParolA2)))
        choice = WelcomeChoice::Admin;
    if (PasswordMatches(digits, s.text(S::PasEdit_ParolZ), s.text(S::PasEdit_ParolZ2)))
        choice = WelcomeChoice::Cash;
    if (PasswordMatches(digits, s.text(S::PasEdit_ParolN), s.text(S::PasEdit_ParolN2)) ||
        PasswordMatches(digits, NormalizeDigits(serviceCode), QString()))
        choice = WelcomeChoice::Settings;
    return choice;
}

bool AutoLogOutDue(const Settings& s, const StaffSession& session, DateTime lastActivity, DateTime now,
                   bool modalDialogOpen)
{
    if (modalDialogOpen || !session.loggedIn() || !PersonalLogInInForce(s) || !s.flag(S::CheckBox_AutVihStols))
        return false;
    const DateTime interval = static_cast<double>(s.integer(S::SpinEdit_AutVihStolsI)) * kSecond;
    // The millisecond of tolerance absorbs rounding in the time values, so a check made exactly at
    // the interval's end is not missed.
    return now - lastActivity >= interval - kSecond / 1000;
}

}  // namespace tavlo
