/*
 * Fills the receipt's variables from one movement record and a single print line, blanking or
 * hiding what belongs to an order. The amount becomes text once, through SlipAmountText, and that
 * text feeds the line, the sums and shtrih_kod alike; the currency suffix goes only on summa1,
 * obschay_cena and Nal. The data set is made last because it is built from the lines already
 * stored in the slip.
 */
#include "cash/CashMovementSlip.h"

#include "billing/Money.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "kitchen/KitchenTickets.h"

#include <QLocale>

namespace tavlo {

using S = SettingId;

// The 'g' format drops trailing zeros: 1500.50 prints as 1500.5. Negative zero compares equal to
// 0, so the assignment swaps it for plain zero.
QString SlipAmountText(double amount)
{
    // No "-0" for an amount that rounds to nothing.
    if (amount == 0)
        amount = 0;
    return QString::number(amount, 'g', 15);
}

CashMovementSlip BuildCashMovementSlip(const AListKas& record, const Settings& s, DateTime now)
{
    CashMovementSlip slip;
    const double amount = record.Sum_Itg;
    const QString amountText = SlipAmountText(amount);
    const QString withCurrency = amountText + CurrencySuffix(s);

    AListZakPr line;
    line.FIO = record.Naim_OB;
    line.Kol = 1;
    line.Dat = amountText;
    line.Sum = amountText;
    slip.lines.push_back(line);

    DocumentData& d = slip.data;
    d.setVariable(QStringLiteral("Name_Firm"), s.text(S::Edit_Name_Firm));
    d.setVariable(QStringLiteral("Name_Zavd"), s.text(S::Edit_Name_Zavd));
    d.setVariable(QStringLiteral("INN_Zavd"), s.text(S::Edit_INN_Zavd));
    d.setVariable(QStringLiteral("Adr_Zavd"), s.text(S::Edit_Adr_Zavd));
    d.setVariable(QStringLiteral("Nstol"), QString());
    d.setVariable(QStringLiteral("Nchet"), QString());
    d.setVariable(QStringLiteral("TipSchet"), QString());
    // This time comes from the record and uses the Russian locale whatever the system's is; times
    // and datas below follow the printing time instead.
    d.setVariable(QStringLiteral("Vrem_sozd_zakaz"),
                  QLocale(QLocale::Russian, QLocale::Russia).toString(FromDayCount(record.Dat), QLocale::ShortFormat));
    const QDateTime printed = FromDayCount(now);
    d.setVariable(QStringLiteral("times"), printed.time().toString(QStringLiteral("hh:mm")));
    d.setVariable(QStringLiteral("datas"), TicketDateText(printed.date(), Tx(kTextYearWord)));
    d.setVariable(QStringLiteral("SumKolBl"), QStringLiteral("0"));
    d.setVariable(QStringLiteral("NumKlient"), QString());
    d.setVariable(QStringLiteral("dolznost"), Tx(kTextAdministrator));
    d.setVariable(QStringLiteral("rabotnik"), Tx(kTextAdministrator));
    d.setVariable(QStringLiteral("summa1"), withCurrency);
    d.setVariable(QStringLiteral("obschay_cena"), withCurrency);
    // A withdrawal is never shown as cash handed over.
    const bool cashShown = s.flag(S::CheckBox_IspSposOpl) && amount >= 0.01;
    d.setVariable(QStringLiteral("Nal"), cashShown ? withCurrency : QString());
    d.hide(QStringLiteral("Memo16"), !cashShown);
    d.setVariable(QStringLiteral("shtrih_kod"), amountText);
    for (const char* v : {"procent", "summa2", "KodDK", "FIODK", "AdresDK", "TelDK", "EmailDK", "TelDostav", "FIODostav",
                          "AdresDostav", "SpDost", "PrimDost", "summaA", "proc_obsluz", "obsluz", "Sdacha",
                          "poslednya_nadpis", "Prim_Stol"})
        d.setVariable(QString::fromLatin1(v), QString());
    // The discount, card and service lines, the advance and change lines and the totals band.
    for (const char* o : {"Memo18", "Memo19", "Memo9", "Memo23", "Memo24", "Footer1"})
        d.hide(QString::fromLatin1(o));
    d.dataSets.insert(QStringLiteral("Chek"), PrintLinesDataSet(slip.lines));
    return slip;
}

}  // namespace tavlo
