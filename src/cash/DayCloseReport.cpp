/*
 * Groups the records of a closed period into rows by dish, staff member and responsibility, and
 * turns them with the close's summary into a printable document. DishSales feeds
 * ResponsibilitySales, which merges its rows further; all the rows then go through
 * DayCloseReportInput into DayCloseReport. That yields named variables and data sets whose cells
 * are produced on request, and ReportDocumentData asks for them and stores them as text.
 * TemplateReportRenderer lays this text out in a template for the preview callback or the printer.
 */
#include "cash/DayCloseReport.h"

#include "billing/Money.h"
#include "cash/CashJournal.h"
#include "cash/DayClose.h"
#include "documents/DocumentPrint.h"
#include "documents/TemplateStore.h"
#include "i18n/TextIds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace tavlo {

// Price is not part of the key, so a dish sold at two prices makes one row. The amount is price
// times quantity before any bill discount, so the rows need not add up to the discounted sums of
// the summary.
std::vector<DishSalesRow> DishSales(const std::vector<AListKas>& records, int rounding)
{
    std::vector<DishSalesRow> rows;
    // Name, responsibility and station make a row; the map keeps the lookup cheap on long days.
    std::map<std::tuple<QString, int, int>, std::size_t> index;
    for (const AListKas& r : records) {
        // Records whose NChek is not positive are skipped here and in StaffSales, while
        // SummariseRecords counts them; the rows can therefore cover fewer bills than its Chekov.
        if (IsCashMovement(r) || r.NChek <= 0)
            continue;
        for (const AListStolB& l : r.PLStol) {
            const auto key = std::make_tuple(l.Naim, int(l.Otvets), int(l.OtvKuh));
            // The size is read before the row is added, so it is the position the new row will
            // get. Positions are kept rather than pointers because push_back may move the rows.
            auto [it, added] = index.try_emplace(key, rows.size());
            if (added)
                rows.push_back({l.Naim, l.Otvets, l.OtvKuh, 0, 0});
            DishSalesRow& row = rows[it->second];
            row.quantity = RoundQuantity(row.quantity + l.Kol);
            row.amount = RoundMoney(row.amount + RoundMoney(l.Cena * l.Kol, rounding), rounding);
        }
    }
    // Dishes of equal quantity stay in order of first sale. The positions in `index` no longer fit
    // after this, so no lookup may follow the sort.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DishSalesRow& a, const DishSalesRow& b) { return a.quantity > b.quantity; });
    return rows;
}

// The name is the only key: two members of staff entered under the same name share a row. The
// amount is the bill's Sum_Itg, unlike the line prices that DishSales adds.
std::vector<StaffSalesRow> StaffSales(const std::vector<AListKas>& records, int rounding)
{
    std::vector<StaffSalesRow> rows;
    for (const AListKas& r : records) {
        if (IsCashMovement(r) || r.NChek <= 0)
            continue;
        auto it = std::find_if(rows.begin(), rows.end(), [&](const StaffSalesRow& s) { return s.name == r.Naim_OB; });
        // insert returns an iterator to the new row that is valid even if the vector had to move
        // its rows.
        if (it == rows.end())
            it = rows.insert(rows.end(), StaffSalesRow{r.Naim_OB, 0, 0, 0});
        it->orders += 1;
        it->guests += r.Klient;
        it->amount = RoundMoney(it->amount + r.Sum_Itg, rounding);
    }
    return rows;
}

std::vector<AListUdalBl> DeletedInPeriod(const std::vector<AListUdalBl>& deleted, DateTime from, DateTime to)
{
    std::vector<AListUdalBl> out;
    for (const AListUdalBl& d : deleted)
        if (from <= d.DatUdl && d.DatUdl <= to)
            out.push_back(d);
    return out;
}

// The dishes are taken by value because they are sorted here; the caller's list keeps its order by
// quantity. Sorting brings equal pairs together, which the single pass below depends on: the pairs
// (0,2), (0,1), (0,2) become (0,1), (0,2), (0,2) and give two rows.
std::vector<ResponsibilityRow> ResponsibilitySales(std::vector<DishSalesRow> dishes, int rounding,
                                                   const std::function<QString(std::int32_t)>& stationNames)
{
    std::stable_sort(dishes.begin(), dishes.end(), [](const DishSalesRow& a, const DishSalesRow& b) {
        return std::tie(a.responsibility, a.station) < std::tie(b.responsibility, b.station);
    });
    const int roleTexts[4] = {kTextKitchen, kTextBarman, kTextWaiter, kTextCashier};
    std::vector<ResponsibilityRow> rows;
    // The outer loop has no step of its own. The inner loop moves `i` past the whole run, and at
    // least by one, since `first` matches itself.
    for (std::size_t i = 0; i < dishes.size();) {
        const DishSalesRow& first = dishes[i];
        ResponsibilityRow row;
        // The bound protects `roleTexts`; a responsibility from 4 up gets an empty name, to which
        // a station may still be added.
        row.name = first.responsibility < 4 ? Tx(roleTexts[first.responsibility]) : QString();
        if (stationNames && first.station != 0) {
            const QString station = stationNames(first.station);
            if (!station.isEmpty())
                row.name += QStringLiteral(" - ") + station;
        }
        for (; i < dishes.size() && dishes[i].responsibility == first.responsibility && dishes[i].station == first.station;
             ++i) {
            row.quantity = RoundQuantity(row.quantity + dishes[i].quantity);
            row.amount = RoundMoney(row.amount + dishes[i].amount, rounding);
        }
        rows.push_back(row);
    }
    return rows;
}

ReportOutput DayCloseReport(const DayCloseReportInput& in)
{
    const AListZDen& z = in.close;
    auto money = [&](double x) { return MoneyText(x, in.rounding); };
    ReportOutput out;
    out.templateName = QString::fromLatin1(builtin::kDayClose);
    out.reportName = Tx(kTextBalanceReport);
    out.variables = in.header;
    // The names are the keys by which a template finds its values, so renaming one here leaves its
    // place in the template without a value. ZakKsSumbn is what remains of the closing sum without
    // the cash: 1500 with 900 in cash gives 600.
    auto set = [&](const char* name, const QString& value) { out.variables.push_back({QString::fromLatin1(name), value}); };
    const QStringList captions = Tx(kTextReportCaptions).split(QLatin1Char('|'));
    set("KassDen", captions.value(17) + QStringLiteral(": ") + CashDayText(z.KasDen));
    set("KassSmena", QString::number(z.Smena));
    set("DatZ", DayClosePeriodText(z.VremNach, z.VremZkr));
    set("Chekov", QString::number(z.Chekov));
    set("Gostey", QString::number(z.Gostey));
    set("ChekSkid", QString::number(z.ChekSkid));
    set("GostSkid", QString::number(z.GostSkid));
    set("ChekObsl", QString::number(z.ChekObsl));
    set("GostObsl", QString::number(z.GostObsl));
    set("ChekVnesen", QString::number(z.ChekVnes));
    set("ChekIzyat", QString::number(z.ChekIzyt));
    set("Summa", money(z.Summa));
    set("SummSkid", money(z.SummSkid));
    set("SummObsl", money(z.SummObsl));
    set("SummVnesen", money(z.VnesenDn));
    set("SummIzyat", money(z.IzyatDn));
    set("ZakKs", z.Zakril);
    set("ZakKsSum", money(z.SummaZkr));
    set("ZakKsSumnn", money(z.Nalich));
    set("ZakKsSumbn", money(z.SummaZkr - z.Nalich));
    set("ZakKsSumAB", money(z.Avans));

    const int rounding = in.rounding;
    const QString suffix = in.currencySuffix;
    // The cell functions below run after this function has returned, when `in` may be gone. They
    // therefore hold a shared copy of the rows and capture the rounding and suffix by value;
    // capturing `in` or `money` by reference would leave them dangling.
    auto dishes = std::make_shared<std::vector<DishSalesRow>>(in.dishes);
    out.dataSets.push_back({QStringLiteral("Bludo"), int(dishes->size()), [dishes, rounding, suffix](const QString& f, int i) {
                                const DishSalesRow& r = dishes->at(std::size_t(i));
                                if (f == QLatin1String("Naim")) return r.name;
                                if (f == QLatin1String("Kol")) return QuantityText(r.quantity);
                                if (f == QLatin1String("Cena")) return MoneyText(r.amount, rounding);
                                if (f == QLatin1String("CenaS")) return MoneyText(r.amount, rounding) + suffix;
                                return QString();
                            }});
    auto roles = std::make_shared<std::vector<ResponsibilityRow>>(in.responsibilities);
    out.dataSets.push_back({QStringLiteral("Otvetstv"), int(roles->size()), [roles, rounding](const QString& f, int i) {
                                const ResponsibilityRow& r = roles->at(std::size_t(i));
                                if (f == QLatin1String("Naim")) return r.name;
                                // Quantities are shown here as whole numbers, halves rounded away
                                // from zero: 12.5 prints as 13. The dish rows keep their fractions
                                // through QuantityText.
                                if (f == QLatin1String("Kol")) return QString::number(std::llround(r.quantity));
                                if (f == QLatin1String("Cena")) return MoneyText(r.amount, rounding);
                                return QString();
                            }});
    auto staff = std::make_shared<std::vector<StaffSalesRow>>(in.staff);
    out.dataSets.push_back({QStringLiteral("Rabotn"), int(staff->size()), [staff, rounding](const QString& f, int i) {
                                const StaffSalesRow& r = staff->at(std::size_t(i));
                                if (f == QLatin1String("Naim")) return r.name;
                                if (f == QLatin1String("Kol")) return QuantityText(r.orders);
                                if (f == QLatin1String("Gost")) return QString::number(r.guests);
                                if (f == QLatin1String("Cena")) return MoneyText(r.amount, rounding);
                                return QString();
                            }});
    auto deleted = std::make_shared<std::vector<AListUdalBl>>(in.deleted);
    out.dataSets.push_back({QStringLiteral("UdalBl"), int(deleted->size()), [deleted](const QString& f, int i) {
                                const AListUdalBl& d = deleted->at(std::size_t(i));
                                if (f == QLatin1String("Naim")) return d.NaimBl;
                                if (f == QLatin1String("Kol")) return QuantityText(d.Kol);
                                if (f == QLatin1String("Kto")) return d.Kto;
                                if (f == QLatin1String("Prim")) return d.Prim;
                                if (f == QLatin1String("Stol")) return QString::number(d.Stol);
                                return QString();
                            }});
    return out;
}

// The same field list is asked of every data set, so a cell function must answer an unknown name
// with an empty string, as those in DayCloseReport do. A new field has to be added to this list as
// well, or it never reaches the document.
DocumentData ReportDocumentData(const ReportOutput& report)
{
    DocumentData d;
    for (const ReportVariable& v : report.variables)
        d.setVariable(v.name, v.value);
    d.setVariable(QStringLiteral("Zakr"), report.reportName);
    // The fields every data set of the day-close template asks for.
    const QStringList fields = {QStringLiteral("Naim"), QStringLiteral("Kol"), QStringLiteral("Cena"),
                                QStringLiteral("CenaS"), QStringLiteral("Gost"), QStringLiteral("Kto"),
                                QStringLiteral("Prim"), QStringLiteral("Stol")};
    for (const ReportDataSet& s : report.dataSets) {
        DataSet set;
        set.fields = fields;
        for (int i = 0; i < s.count; ++i) {
            // Cells are matched to fields by position, so the row is filled in the order of
            // `fields`.
            QStringList row;
            for (const QString& f : fields)
                row << s.value(f, i);
            set.addRow(row);
        }
        d.dataSets.insert(s.name, set);
    }
    return d;
}

// Preview and Print both come through here, so the same report is laid out by the same steps for
// either; the template is chosen anew on each call.
LaidOutDocument TemplateReportRenderer::Lay(const ReportOutput& report) const
{
    const TemplateChoice choice = ChooseTemplate(folder_, file_, report.templateName);
    return LayOut(WithNotice(choice.tpl, report.notice), ReportDocumentData(report));
}

void TemplateReportRenderer::Preview(const ReportOutput& report)
{
    // Without a callback the report is not even laid out.
    if (preview_)
        preview_(Lay(report));
}

PrintOutcome TemplateReportRenderer::Print(const ReportOutput& report, const QString& printer, int copies)
{
    return PrintDocument(Lay(report), printer, copies);
}

}  // namespace tavlo
