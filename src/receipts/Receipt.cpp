/*
 * Turns an order slot into everything the receipt document needs. BuildReceipt reads the slot, the
 * table and the settings without changing them. It first makes the print lines, then has
 * BillTotals compute the amounts, and from these fills the document's variables and decides which
 * objects are hidden. The rounded amount to pay and the finished lines come last. The two small
 * rules beside it tell other code whether bills are printed and whether the bill button shows.
 */
#include "receipts/Receipt.h"

#include "billing/Money.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "kitchen/KitchenTickets.h"

#include <QLocale>
#include <algorithm>

namespace tavlo {

namespace {

using S = SettingId;

// The result points into the caller's vector, so it holds only while that vector is unchanged. The
// first card with the code wins; no list, an empty code or no match gives nullptr.
const AListKlSkid* CardOf(const std::vector<AListKlSkid>* cards, const QString& code)
{
    if (!cards || code.isEmpty())
        return nullptr;
    const auto it = std::find_if(cards->begin(), cards->end(), [&](const AListKlSkid& k) { return k.Kod == code; });
    return it == cards->end() ? nullptr : &*it;
}

}  // namespace

// BillButtonVisible and ReceiptQuestionNeeded both end on this rule, so a change here moves the
// button and the question at payment together.
bool BillsEnabled(const Settings& s)
{
    return (s.flag(S::CheckBox_COb) || s.flag(S::CheckBox_COb2)) && s.integer(S::SpinEdit_KolCopChek) > 0;
}

bool BillButtonVisible(const Settings& s)
{
    return BillsEnabled(s) && !s.flag(S::CheckBox_ChekOplatZal);
}

// in.slot and in.table must be set, as both are dereferenced; in.cards may be null, and then no
// holder details are filled.
Receipt BuildReceipt(const ReceiptInput& in, const Settings& s)
{
    Receipt r;
    const AListStol& slot = *in.slot;
    const BillRules rules = BillRules::FromSettings(s);
    const int mode = rules.rounding;
    const QString suffix = CurrencySuffix(s);
    auto amount = [&](double x) { return MoneyText(x, mode) + suffix; };

    // Print lines: the receipt-language name, the portion as one portion or as the line's sum.
    double portions = 0;
    const bool portionSum = s.integer(S::RadioBox_PorcOtr) == 2;  // "сумма"
    for (const AListStolB& l : slot.PLStol) {
        portions += RoundQuantity(l.Kol);
        AListZakPr p;
        p.FIO = l.Naim;
        p.Kol = l.Kol;
        // A portion of 150 ordered twice prints as 300 when the sum is chosen, otherwise as 150.
        p.Porc = QuantityText(portionSum ? RoundQuantity(l.Porc * l.Kol) : l.Porc);
        p.EdIzm = l.EdIzm;
        // The print line's Dat field carries the unit price here.
        p.Dat = MoneyText(l.Cena, mode);
        p.Prim = l.Prim;
        p.Modif = l.Modif;
        p.IDModif = l.IDModif;
        // This sum is only text for the line. The totals below come from BillTotals, not from
        // adding these up.
        p.Sum = MoneyText(RoundMoney(l.Cena * l.Kol, mode), mode);
        r.lines.push_back(std::move(p));
    }
    r.amounts = BillTotals(slot, rules, in.journalRecord ? TotalsUse::DayClose : TotalsUse::Receipt);
    const BillAmounts& a = r.amounts;

    DocumentData& d = r.data;
    // Two lines with quantities 2 and 3 give "2" with the flag on (number of lines) and "5" with
    // it off (sum of quantities).
    d.setVariable(QStringLiteral("SumKolBl"), s.flag(S::CheckBox_NeSumBlDoZk) ? QString::number(slot.PLStol.size())
                                                                              : QuantityText(portions));
    d.setVariable(QStringLiteral("Name_Firm"), s.text(S::Edit_Name_Firm));
    d.setVariable(QStringLiteral("Name_Zavd"), s.text(S::Edit_Name_Zavd));
    d.setVariable(QStringLiteral("INN_Zavd"), s.text(S::Edit_INN_Zavd));
    d.setVariable(QStringLiteral("Adr_Zavd"), s.text(S::Edit_Adr_Zavd));
    d.setVariable(QStringLiteral("Nstol"), TicketTableText(s, in.tableIndex, *in.table));
    // The locale is fixed, so the date format does not follow the language of the machine.
    d.setVariable(QStringLiteral("Vrem_sozd_zakaz"),
                  QLocale(QLocale::Russian, QLocale::Russia).toString(FromDayCount(slot.DAT_SOZD), QLocale::ShortFormat));
    d.setVariable(QStringLiteral("TipSchet"), in.title.isEmpty() ? Tx(kTextBillNumber) : in.title);
    d.setVariable(QStringLiteral("Nchet"), QString::number(slot.NChek));
    const QDateTime changed = FromDayCount(slot.DAT_IZM);
    d.setVariable(QStringLiteral("times"), changed.time().toString(QStringLiteral("hh:mm")));
    d.setVariable(QStringLiteral("datas"), TicketDateText(changed.date(), Tx(kTextYearWord)));
    d.setVariable(QStringLiteral("NumKlient"), QString::number(slot.Klient));
    SetStaffVariables(d, s, slot);
    d.setVariable(QStringLiteral("summa1"), amount(a.gross));
    d.setVariable(QStringLiteral("procent"), QString::number(slot.Skidka));
    d.setVariable(QStringLiteral("summa2"), amount(a.discount));
    d.setVariable(QStringLiteral("KodDK"), slot.Kod);

    // Any one of three reasons is enough: a percentage, a discount amount of at least 0.01 even at
    // zero percent, or, in server mode with the flag on, just a card code.
    const bool discountShown = slot.Skidka != 0 || a.discount >= 0.01 ||
                               (in.serverMode && s.flag(S::CheckBox_RabAntiKafe) && !slot.Kod.isEmpty());
    d.hide(QStringLiteral("Memo18"), !discountShown);
    // Depends on the code alone, so it can show while Memo18 is hidden.
    d.hide(QStringLiteral("Memo19"), slot.Kod.isEmpty());
    // The holder's name, address, phone and e-mail only where the card data may be printed.
    const AListKlSkid* card = discountShown && s.flag(S::CheckBox_IspDK) && s.flag(S::CheckBox_PetDanDK)
                                  ? CardOf(in.cards, slot.Kod)
                                  : nullptr;
    // Without a usable card the four variables are still set, to empty text.
    d.setVariable(QStringLiteral("FIODK"), card ? card->FIO : QString());
    d.setVariable(QStringLiteral("AdresDK"), card ? card->Adres : QString());
    d.setVariable(QStringLiteral("TelDK"), card ? card->Tel : QString());
    d.setVariable(QStringLiteral("EmailDK"), card ? card->Email : QString());
    for (const char* v : {"TelDostav", "FIODostav", "AdresDostav", "SpDost", "PrimDost"})
        d.setVariable(QString::fromLatin1(v), QString());

    // Prints the prepayment, a zero amount in brackets and then the currency suffix. Below 0.01
    // the text is empty and Memo23 is hidden with it.
    d.setVariable(QStringLiteral("summaA"),
                  slot.Avans >= 0.01 ? MoneyText(slot.Avans, mode) + QStringLiteral(" (") + MoneyText(0, mode) +
                                           QStringLiteral(")") + suffix
                                     : QString());
    d.hide(QStringLiteral("Memo23"), slot.Avans < 0.01);
    d.setVariable(QStringLiteral("proc_obsluz"), QString::number(ServicePercent(a)));
    // The || binds before the ?:, so a journal record shows its service amount even when the
    // service charge is switched off in the settings now.
    d.setVariable(QStringLiteral("obsluz"), rules.serviceOn || in.journalRecord ? amount(a.service) : QString());
    d.hide(QStringLiteral("Memo9"), a.service < 0.01);
    // Cash needs both the setting and an amount; the change below looks at its amount only.
    const bool cashShown = s.flag(S::CheckBox_IspSposOpl) && slot.Nalich >= 0.01;
    d.setVariable(QStringLiteral("Nal"), cashShown ? amount(slot.Nalich) : QString());
    d.hide(QStringLiteral("Memo16"), !cashShown);
    d.setVariable(QStringLiteral("Sdacha"), slot.Sdacha >= 0.01 ? amount(slot.Sdacha) : QString());
    d.hide(QStringLiteral("Memo24"), slot.Sdacha < 0.01);

    // Rounded once here, so that the two variables built from it and the toPay handed back agree.
    r.toPay = RoundMoney(a.toPay, mode);
    const bool staffNamed = s.flag(S::Panel_IspDanBO) && !slot.Naim_OB.trimmed().isEmpty();
    // The amount stands here without the currency suffix, after the staff name and a space when
    // staff are named.
    d.setVariable(QStringLiteral("shtrih_kod"),
                  (staffNamed ? slot.Naim_OB.trimmed() + QLatin1Char(' ') : QString()) + MoneyText(r.toPay, mode));
    d.setVariable(QStringLiteral("obschay_cena"), amount(r.toPay));
    d.setVariable(QStringLiteral("poslednya_nadpis"), s.text(S::Edit_PoslNadp));
    d.setVariable(QStringLiteral("Prim_Stol"), in.table->Prim);
    d.hide(QStringLiteral("Footer1"), false);

    // The data set is built from r.lines, so it has to follow the loop that fills them.
    d.dataSets.insert(QStringLiteral("Chek"), PrintLinesDataSet(r.lines));
    return r;
}

}  // namespace tavlo
