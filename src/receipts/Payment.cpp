/*
 * Works out a payment on values handed in and returns new values, so nothing here writes to an
 * order. StartPayment copies the slot into a draft and lets RecomputePayment fill in the amounts.
 * The tender functions work on plain numbers: the Couple functions serve the fields while somebody
 * types, SettleTender gives the final split. PaymentRecord then turns the draft into a journal
 * record, and HistoryCopy derives the history's version from that.
 */
#include "receipts/Payment.h"

#include "model/Settings.h"
#include "receipts/Receipt.h"

#include <algorithm>

namespace tavlo {

using S = SettingId;

double PaymentDraft::cardPart(int rounding) const
{
    // The upper bound is held at zero or more because std::clamp needs low <= high, and a
    // prepayment above the bill makes amountToPay negative.
    return std::clamp(RoundMoney(amountToPay - cash, rounding), 0.0, std::max(0.0, amountToPay));
}

PaymentDraft StartPayment(const AListStol& slot, const Settings& s, DateTime paidAt)
{
    PaymentDraft d;
    d.paidAt = paidAt;
    d.slot = slot;
    double quantity = 0;
    for (const AListStolB& l : slot.PLStol)
        quantity = RoundQuantity(quantity + l.Kol);
    d.quantitySum = quantity;
    RecomputePayment(d, s);
    return d;
}

// Resets cash and change as well, so a tender must be put into the draft after this call. Due 1000
// with 300 prepaid gives 700 to pay and 700 in cash.
void RecomputePayment(PaymentDraft& d, const Settings& s)
{
    const BillRules rules = BillRules::FromSettings(s);
    d.amounts = BillTotals(d.slot, rules, TotalsUse::Payment);
    d.amountToPay = RoundMoney(d.amounts.due - d.slot.Avans, rules.rounding);
    d.cash = d.amountToPay;
    d.change = 0;
}

// For 1000 to pay: cash 1200 gives card 0 and change 200; cash 400 gives card 600; card 300 alone
// gives cash 700.
std::optional<Tender> SettleTender(double amountToPay, std::optional<double> cashField,
                                   std::optional<double> cardField, int rounding)
{
    if (!cashField && !cardField)
        return std::nullopt;
    const double amount = std::max(0.0, amountToPay);
    Tender t;
    if (cashField)
        t.cash = std::max(0.0, RoundMoney(*cashField, rounding));
    else
        t.cash = std::max(0.0, RoundMoney(amount - std::max(0.0, *cardField), rounding));
    // Derived from the cash, not from the typed card: 1200 typed on the card for 1000 ends as
    // 1000.
    t.card = std::clamp(RoundMoney(amount - t.cash, rounding), 0.0, amount);
    t.change = std::max(0.0, RoundMoney(t.cash - amount, rounding));
    return t;
}

TenderFields CoupleFromCash(double amountToPay, std::optional<double> cash, int rounding)
{
    TenderFields f;
    if (!cash)
        return f;
    const double c = RoundMoney(*cash, rounding);
    const double rest = RoundMoney(amountToPay - c, rounding);
    if (rest > 0)
        f.other = rest;
    if (c > amountToPay)
        f.change = RoundMoney(c - amountToPay, rounding);
    return f;
}

TenderFields CoupleFromCard(double amountToPay, std::optional<double> card, int rounding)
{
    TenderFields f;
    if (!card)
        return f;
    const double c = RoundMoney(*card, rounding);
    const double rest = RoundMoney(amountToPay - c, rounding);
    // The card pays at most the amount: no change is ever given from a card.
    if (rest > 0)
        f.other = rest;
    return f;
}

bool ReceiptQuestionNeeded(const PaymentDraft& d, const Settings& s)
{
    // A printed bill settles the question only while there is no change to show.
    if (d.change < 0.01 && d.slot.BPChek)
        return false;
    if (s.flag(S::CheckBox_ChekOplatZal))
        return false;
    return BillsEnabled(s);
}

AListKas PaymentRecord(const PaymentDraft& d, int tableIndex, const PaymentStaff& staff, bool serverMode,
                       std::vector<AListStolB> lines)
{
    AListKas r;
    r.ID = serverMode ? d.slot.IDZAK : 0;
    r.ID_OB = serverMode ? d.slot.ID_OB : 0;
    r.Naim_OB = staff.picked ? staff.name.trimmed() : QString();
    r.Otvets = staff.picked ? staff.role : 1;
    r.Dat = d.paidAt;
    r.NStol = tableIndex;
    r.NChek = d.slot.NChek;
    r.Klient = d.slot.Klient;
    r.Skidka = d.slot.Skidka;
    r.Obsluz = d.amounts.service;
    r.Avans = d.slot.Avans;
    r.Nalich = d.cash;
    r.Sdacha = d.change;
    r.Summa = d.amounts.gross;
    r.SumSkid = d.amounts.discount;
    r.Sum_Itg = d.amounts.due;
    r.KolBl = d.quantitySum;
    r.Kod = d.slot.Kod;
    r.ID_Dost = d.slot.ID_Dost;
    r.PLStol = SharedLines(std::move(lines));
    r.Udal = 0;
    return r;
}

AListKas HistoryCopy(const AListKas& record)
{
    AListKas copy;
    CopyCashRecord(copy, record);
    // Renaming works on a separate vector, so the journal record's lines keep their names.
    std::vector<AListStolB> lines(record.PLStol.begin(), record.PLStol.end());
    for (AListStolB& l : lines)
        l.Naim = l.Naim_nBl;
    copy.PLStol = SharedLines(std::move(lines));
    return copy;
}

QString CleanContact(const QString& text)
{
    QString t = text;
    // Apostrophes go before the trim, so spaces just inside them are trimmed too.
    t.remove(QLatin1Char('\''));
    return t.trimmed();
}

}  // namespace tavlo
