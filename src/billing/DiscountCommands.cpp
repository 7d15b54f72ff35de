/*
 * Runs the hand-set discount and service charge as a chain: availability, refresh pause, password,
 * typed value, range check, and only then the change to the slot. An early return therefore leaves
 * the slot as it was. Once a value is accepted, the slot is stamped as changed, the action is
 * logged and shown to the customer, and the order list is redrawn. The permanent discount takes a
 * shorter path, with no password or pause, and writes to catalogue dishes instead of a slot.
 */
#include "billing/DiscountCommands.h"

#include "billing/BillTotals.h"
#include "billing/Money.h"
#include "i18n/TextIds.h"
#include "model/Settings.h"

#include <cmath>

namespace tavlo {

namespace {

// A typed number; one beyond the money limit is refused out loud, since taking it as unreadable
// would leave the user believing it was set.
TypedNumber ReadTyped(const QString& text, OrderCommandHost& host)
{
    // The notice is shown here, but the reading is returned unchanged, so each caller still has to
    // turn down a value that is not Ok.
    const TypedNumber n = ReadNumber(text);
    if (n.reading == TypedNumber::Reading::TooLarge)
        host.ShowNotice(Tx(kTextNumberTooLarge).arg(QString::number(kMaxAmount, 'f', 0)), true);
    return n;
}

bool Readable(const TypedNumber& n) { return n.reading == TypedNumber::Reading::Ok; }

bool IsDelivery(const AListStol& slot) { return slot.ID_Dost >= 1; }

// A local change that the database and the printed bill have not seen yet.
void StampChanged(AListStol& slot, const Clock& clock)
{
    slot.DAT_IZM = clock.SharedNow();
    slot.ZapBD = false;
    slot.BPChek = false;
}

}  // namespace

PasswordGuard OrderPasswordGuard(const Settings& s)
{
    // The values are matched to the fields of PasswordGuard by position, so reordering that struct
    // means reordering this list. The fourth value marks the order protection.
    return {s.flag(SettingId::CheckBox_ParolZakaz), s.text(SettingId::Password_ParolZakaz),
            s.text(SettingId::Password_ParolZakaz2), true, GuardedOperation::OrderEdit};
}

PasswordGuard DiscountPasswordGuard(const Settings& s)
{
    // This guard has orderProtection off, so the exemption for a member with personal log-in does
    // not apply to it.
    if (s.flag(SettingId::CheckBox_ParolSkidkObsl))
        return {true, s.text(SettingId::Password_ParolSkidkObsl), s.text(SettingId::Password_ParolSkidkObsl2), false,
                GuardedOperation::DiscountService};
    // The fallback keeps the order protection's switch, passwords and exemption; only the
    // operation named in the log differs. If the order protection is off too, the guard is off.
    PasswordGuard g = OrderPasswordGuard(s);
    g.operation = GuardedOperation::DiscountService;
    return g;
}

CommandOutcome SkidkM(OrderCommandContext& ctx)
{
    AListStol& slot = ctx.slot;
    if (IsDelivery(slot))
        return CommandOutcome::NotAvailable;
    // Created before the first prompt, so the refresh stays stopped while the user types, and its
    // destructor restarts it on every return below.
    RefreshPause pause(ctx.host, ctx.settings.flag(SettingId::CheckBox_AvtoDobav));
    if (!ctx.host.CheckPassword(DiscountPasswordGuard(ctx.settings)))
        return CommandOutcome::PasswordRefused;

    const std::optional<QString> typed = ctx.host.AskValue(
        {KeypadMode::Discount, Tx(kTextDiscount), Tx(kTextEnterDiscount), QString::number(slot.Skidka)});
    if (!typed)
        return CommandOutcome::Cancelled;
    const TypedNumber amount = ReadTyped(*typed, ctx.host);
    if (!Readable(amount))
        return CommandOutcome::Rejected;
    // The sign and the fraction are dropped before the value is classified: -12.7 becomes 12, and
    // 100.5 becomes 100, which is still a percent.
    double d = std::trunc(std::fabs(amount.value));

    if (d > 100) {
        // An amount of money: the percent it makes of the order's gross. Multiplying first keeps
        // round cases exact (290 of 1000 is 29 %, not 28.999… → 28 %).
        const double gross = BillTotals(slot, BillRules::FromSettings(ctx.settings), TotalsUse::OrderScreen).gross;
        // An empty or free order has nothing to take a percent of, and the division below needs a
        // gross above 0. Refusing more than the gross keeps the result within 100.
        if (gross <= 0 || d > gross)
            return CommandOutcome::Rejected;
        // The percent is cut to a whole number, so 155 on a gross of 1000 is stored as 15, which
        // is worth 150.
        d = std::trunc(d * 100 / gross);
    }
    if (d < 0 || d > 100)
        return CommandOutcome::Rejected;

    const int percent = static_cast<int>(d);
    // The range check above makes this narrowing lossless. Lines with their own PostSkid, or with
    // NotSkid, do not follow this percent.
    slot.Skidka = static_cast<std::uint8_t>(percent);
    StampChanged(slot, ctx.clock);
    ctx.log.Write(kLogCodeDiscountSet, true, slot.IDZAK, QString::number(percent), QString());
    ctx.host.ShowOnCustomerDisplay(Tx(kTextSetFeminine), Tx(kTextDiscount) + QStringLiteral(": ") + QString::number(percent));
    ctx.host.RefreshOrderList();
    ctx.host.Beep();
    return CommandOutcome::Applied;
}

bool ServiceCommandAvailable(const AListStol& slot, const Settings& s)
{
    return s.flag(SettingId::CheckBox_NadbObsluz) && s.flag(SettingId::CheckBox_IzmNadbObsluz) && !IsDelivery(slot);
}

CommandOutcome ObsluzhM(OrderCommandContext& ctx)
{
    AListStol& slot = ctx.slot;
    if (!ServiceCommandAvailable(slot, ctx.settings))
        return CommandOutcome::NotAvailable;
    RefreshPause pause(ctx.host, ctx.settings.flag(SettingId::CheckBox_AvtoDobav));
    if (!ctx.host.CheckPassword(DiscountPasswordGuard(ctx.settings)))
        return CommandOutcome::PasswordRefused;

    const BillRules rules = BillRules::FromSettings(ctx.settings);
    const std::optional<QString> typed =
        ctx.host.AskValue({KeypadMode::ServiceCharge, Tx(kTextServiceCharge),
                           Tx(kTextEnterServiceCharge), MoneyTextLocal(slot.Obsluz, rules.rounding)});
    if (!typed)
        return CommandOutcome::Cancelled;
    // Trimmed first, so that a space after the percent sign does not make the text look like a
    // plain amount.
    const QString text = typed->trimmed();

    double amount = 0;
    if (text.endsWith(QLatin1Char('%'))) {
        // An unreadable percent counts as 0 %; one beyond the money limit is refused.
        const TypedNumber p = ReadTyped(text.chopped(1), ctx.host);
        if (p.reading == TypedNumber::Reading::TooLarge)
            return CommandOutcome::Rejected;
        // A negative charge would lower the bill behind the discount's protection: refused.
        if (Readable(p) && p.value < 0)
            return CommandOutcome::Rejected;
        // Cut to a whole percent and capped: 12.9 counts as 12, and 150 as 100.
        const double percent = Readable(p) ? std::min(std::trunc(p.value), 100.0) : 0.0;
        const BillAmounts totals = BillTotals(slot, rules, TotalsUse::OrderScreen);
        // The base comes from the lines and the discount, not from the charge now in the slot, so
        // repeating the command does not compound. 10 % of a base of 450 gives 45.
        amount = percent / 100 * totals.serviceBase;
    } else {
        const TypedNumber typedAmount = ReadTyped(text, ctx.host);
        if (!Readable(typedAmount) || typedAmount.value < 0)
            return CommandOutcome::Rejected;
        amount = typedAmount.value;
    }

    const double service = RoundMoney(amount, rules.rounding);
    const QString serviceText = MoneyText(service, rules.rounding);
    ctx.host.ShowOnCustomerDisplay(Tx(kTextSetNeuter), Tx(kTextServiceCharge) + QStringLiteral(": ") + serviceText);
    slot.Obsluz = service;
    // From here on BillTotals uses the stored amount instead of computing one. A charge typed as a
    // percent is thus fixed as money and does not follow lines added later; a typed 0 also counts
    // as set by hand.
    slot.IzmObsl = true;
    StampChanged(slot, ctx.clock);
    // An order not yet in the database has no id to log; the amount stands in for it.
    ctx.log.Write(kLogCodeServiceChargeSet, true, slot.IDZAK != 0 ? slot.IDZAK : service, serviceText, QString());
    ctx.host.RefreshOrderList();
    ctx.host.Beep();
    return CommandOutcome::Applied;
}

std::optional<std::uint8_t> AskPermanentDiscount(const Settings& s, bool backOffice, OrderCommandHost& host)
{
    // With one menu shared by all establishments the catalogue is locked here.
    if (!backOffice || s.flag(SettingId::CheckBox_IspEdinMenu))
        return std::nullopt;
    const std::optional<QString> typed =
        host.AskValue({KeypadMode::Discount, Tx(kTextPermanentDiscount), Tx(kTextEnterDiscount), QStringLiteral("0")});
    if (!typed)
        return std::nullopt;
    const TypedNumber value = ReadTyped(*typed, host);
    if (!Readable(value))
        return std::nullopt;
    const double whole = std::trunc(value.value);
    // Tested after the fraction is cut, so 0.9 changes nothing. A negative value is turned down
    // here, whereas SkidkM takes its magnitude.
    if (whole <= 0)
        return std::nullopt;
    // The cap comes before the cast because a larger value, such as 300, would not fit in 8 bits.
    return static_cast<std::uint8_t>(std::min(whole, 100.0));
}

bool IzmSkidka_Tip(std::vector<AListBl>& dishes, const Settings& s, bool backOffice, OrderCommandHost& host)
{
    // Asked once before the loop, so a cancelled or unusable answer leaves the whole list
    // untouched.
    const std::optional<std::uint8_t> percent = AskPermanentDiscount(s, backOffice, host);
    if (!percent)
        return false;
    for (auto& dish : dishes) {
        dish.PostSkid = *percent;
        dish.Blud_Izm = true;
    }
    return true;
}

}  // namespace tavlo
