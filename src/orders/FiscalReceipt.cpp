/*
 * Turns a paid order slot into the data of a fiscal receipt. BuildFiscalSale collects the lines
 * and sums their net amounts, adds the service charge, writes the header and finally splits the
 * payments. That order matters, because the split is capped by the registered sum, which is
 * complete only after the service charge. All sums use one rounding value taken from the settings.
 */
#include "orders/FiscalReceipt.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "model/Settings.h"
#include "staff/StaffList.h"

#include <algorithm>

namespace tavlo {

namespace {

using S = SettingId;
constexpr std::uint8_t kCashierRole = 3;

QString Joined(int text, const QString& value) { return Tx(text) + QLatin1Char(' ') + value; }

}  // namespace

int FiscalLinePercent(const AListStolB& line, int orderPercent)
{
    // An excluded line with PostSkid 0 yields 0, so the order's discount cannot reach it; PostSkid
    // 15 against an order discount of 10 yields 15.
    const int percent = (line.PostSkid > 0 || line.NotSkid) ? line.PostSkid : orderPercent;
    return std::clamp(percent, 0, 100);
}

FiscalPayments SplitFiscalPayments(double registered, double advance, double amountToPay, double cash, int rounding)
{
    FiscalPayments p;
    // The upper bound is held at zero or above because std::clamp needs its limits in order.
    p.prepayment = RoundMoney(std::clamp(advance, 0.0, std::max(registered, 0.0)), rounding);
    const double rest = std::max(0.0, RoundMoney(registered - p.prepayment, rounding));
    p.card = std::clamp(RoundMoney(amountToPay - cash, rounding), 0.0, rest);
    const double change = std::max(0.0, RoundMoney(cash - amountToPay, rounding));
    // Cash may exceed what is left by the change alone: with 80 registered, no advance, 80 to pay
    // and 100 in cash, card is 0, change 20 and cash 100. With 40 registered, 100 to pay and 50 in
    // cash, card takes the 40 and cash is 0.
    p.cash = std::clamp(RoundMoney(cash, rounding), 0.0, RoundMoney(rest - p.card + change, rounding));
    return p;
}

std::optional<FiscalSale> BuildFiscalSale(const AListStol& slot, const BillAmounts& totals, const Settings& s,
                                          const FiscalPaymentFacts& pay)
{
    const int r = PriceRounding(s);
    const bool cashierOnly = s.flag(S::CheckBox_PechFisRegKasir);
    FiscalSale sale;
    double registered = 0;
    for (const AListStolB& line : slot.PLStol) {
        if (cashierOnly && line.Otvets != kCashierRole)
            continue;
        FiscalLine f;
        f.name = line.Naim;
        f.price = line.Cena;
        f.quantity = line.Kol;
        const int percent = FiscalLinePercent(line, slot.Skidka);
        f.discountPercent = percent;
        const double amount = RoundMoney(line.Kol * line.Cena, r);
        const double net = RoundMoney(LineNetAmount(line, slot.Skidka, r), r);
        // Taken as the difference of two rounded amounts, so that amount less discount matches the
        // net added to registered.
        f.discountAmount = percent > 0 ? RoundMoney(amount - net, r) : 0;
        registered = RoundMoney(registered + net, r);
        sale.lines.push_back(f);
    }
    if (sale.lines.empty())
        return std::nullopt;

    if (!cashierOnly && s.flag(S::CheckBox_NadbObsluz) && totals.service >= 0.01) {
        sale.service = totals.service;
        registered = RoundMoney(registered + sale.service, r);
    }
    sale.serviceCaption = Tx(kTextServiceCharge);
    sale.serviceCaptionOne = sale.serviceCaption;
    // A charge set by hand or read from the database need not match the configured percentage, so
    // none is shown for it.
    if (static_cast<ServiceKind>(s.integer(S::RadioBox_Nadb)) == ServiceKind::Percent && !slot.IzmObsl)
        sale.serviceCaptionOne += QLatin1Char(' ') + QString::number(s.number(S::SpinEdit_NadbObsluz), 'g', 15) +
                                  QLatin1Char('%');

    const bool staff = s.flag(S::Panel_IspDanBO);
    // Department 1 stands in when staff data is off or nobody is assigned.
    sale.department = staff && slot.ID_OB >= 1 ? slot.ID_OB : 1;
    auto add = [&sale](const QString& text, bool bold = false, bool centred = false) {
        sale.header.push_back({text, bold, centred});
    };
    add(s.text(S::Edit_Name_Zavd));
    add(Joined(kTextTaxNumber, s.text(S::Edit_INN_Zavd)));
    add(s.text(S::Edit_Adr_Zavd));
    add(Joined(kTextBillNumber, QString::number(slot.NChek)));
    add(Joined(kTextTableNumber, pay.tableName), true, true);
    if (s.flag(S::CheckBox_Klient))
        add(Joined(kTextGuestsCount, QString::number(slot.Klient)));
    add(FromDayCount(pay.paidAt).toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    if (staff)
        add(StaffRoleName(slot.Otvets) + QStringLiteral(": ") + slot.Naim_OB);
    add(QString());

    const FiscalPayments p = SplitFiscalPayments(registered, slot.Avans, pay.amountToPay, pay.cash, r);
    sale.prepayment = p.prepayment;
    sale.card = p.card;
    sale.cash = p.cash;
    sale.contact = pay.contact;
    if (s.flag(S::CheckBox_PoslNadpB))
        sale.closingLine = s.text(S::Edit_PoslNadp);
    return sale;
}

}  // namespace tavlo
