/*
 * Writes the day close as an .xlsx workbook into a folder under the user's documents, using
 * libxlsxwriter. WriteDayCloseSheet settles the folder and a file name, creates the workbook under
 * a temporary name, lets Fill put in the cells through the thin Sheet wrapper, and gives the file
 * its final name only once the library has closed it without error. Fill works from top to bottom:
 * a block at fixed rows with the summary, then optional parts that move down as rows are added.
 * The folder and file names and the period text come from small functions that can also be called
 * on their own.
 */
#include "cash/DayCloseSheet.h"

#include "billing/Money.h"
#include "cash/DayClose.h"
#include "i18n/TextIds.h"
#include "kitchen/KitchenTickets.h"
#include "platform/Version.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <optional>
#include <xlsxwriter.h>

namespace tavlo {

namespace {

// Positions in the joined report captions (ReportHeader.cpp).
QString Caption(int i) { return Tx(kTextReportCaptions).split(QLatin1Char('|')).value(i); }
// These are zero-based places in one text split at "|", so inserting a caption in the middle of
// that text shifts all that follow. A missing place gives an empty caption, not an error.
// DayCloseReport reads the cash day caption by the same number 17, written out there.
constexpr int kCapQuantity = 2;        // "Кол."
constexpr int kCapOrders = 11;         // "Кол. Заказов"
constexpr int kCapCashDay = 17;        // "Кассовый день"
constexpr int kCapCash = 20;           // "Наличные"
constexpr int kCapCashless = 21;       // "Безналичные"
constexpr int kCapAdvance = 23;        // "Аванс / Бонус"
constexpr int kCapStaff = 4;           // "Работник"

// The library takes UTF-8 C strings. The returned array must outlive the pointer taken from it;
// used inside the call's own expression, it lives until the call ends.
QByteArray U(const QString& s) { return s.toUtf8(); }

// Margins of the printed sheet: 12 points on every side, in inches as the library takes them.
constexpr double kMarginInches = 12.0 / 72.0;
// Widths are in characters, as the library counts them. The first four columns serve the summary
// and the staff table; the last four are used only by the deleted dishes.
constexpr double kColumnWidths[8] = {34, 16, 10, 16, 8, 20, 22, 10};

// Holds the workbook and worksheet without owning them: both belong to the library and are freed
// by workbook_close, as are the formats made here. No Sheet may be used after that call.
class Sheet {
public:
    Sheet(lxw_workbook* wb, lxw_worksheet* ws) : wb_(wb), ws_(ws) {}

    lxw_format* format(bool bold, int size, lxw_format_alignments align, bool border)
    {
        lxw_format* f = workbook_add_format(wb_);
        if (bold)
            format_set_bold(f);
        // Size 0 leaves the library's default font size.
        if (size > 0)
            format_set_font_size(f, size);
        format_set_align(f, static_cast<uint8_t>(align));
        if (border)
            format_set_border(f, LXW_BORDER_THIN);
        return f;
    }
    void text(int row, int col, const QString& s, lxw_format* f)
    {
        worksheet_write_string(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), U(s).constData(), f);
    }
    void number(int row, int col, double v, lxw_format* f)
    {
        worksheet_write_number(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), v, f);
    }
    // `last` must be greater than `first`, as the library refuses to merge a single cell.
    void merge(int row, int first, int last, const QString& s, lxw_format* f)
    {
        worksheet_merge_range(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(first), static_cast<lxw_row_t>(row),
                              static_cast<lxw_col_t>(last), U(s).constData(), f);
    }
    // An empty cell has to be written with its format, or its border would be missing from the
    // table.
    void blank(int row, int col, lxw_format* f)
    {
        worksheet_write_blank(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), f);
    }

private:
    lxw_workbook* wb_;
    lxw_worksheet* ws_;
};

// Puts a link of the desktop entry kind on the desktop. It is a convenience: any failure is passed
// over silently, and the close sheet is written all the same.
void MakeDesktopLink(const QString& desktop, const QString& folder)
{
    if (desktop.isEmpty() || !QDir(desktop).exists())
        return;
    const QString name = QDir(folder).dirName();
    QSaveFile f(QDir(desktop).filePath(name + QStringLiteral(".desktop")));
    // An existing file of that name is left alone, whatever it holds.
    if (QFile::exists(f.fileName()) || !f.open(QIODevice::WriteOnly))
        return;
    f.write("[Desktop Entry]\nType=Link\nName=" + U(name) + "\nURL=" + QUrl::fromLocalFile(folder).toEncoded() +
            "\nIcon=folder\n");
    // QSaveFile puts the file in place only on commit, so a half-written link never appears.
    f.commit();
}

// Rows 0 to 4 hold the heading, row 4 staying empty without a notice; row 5 has the column
// captions and rows 6 to 10 the five summary lines. Counts are written as numbers, but money as
// formatted text, so a spreadsheet formula will not add up the sums.
void Fill(Sheet& s, const DayCloseSheetInput& in, lxw_worksheet* ws)
{
    const AListZDen& z = in.close;
    auto money = [&](double x) { return MoneyTextLocal(x, in.rounding); };
    auto withSuffix = [&](double x) { return money(x) + in.currencySuffix; };

    lxw_format* title = s.format(true, 12, LXW_ALIGN_CENTER, false);
    lxw_format* centre = s.format(false, 0, LXW_ALIGN_CENTER, false);
    lxw_format* left = s.format(false, 0, LXW_ALIGN_LEFT, false);
    lxw_format* right = s.format(false, 0, LXW_ALIGN_RIGHT, false);
    lxw_format* headB = s.format(true, 0, LXW_ALIGN_CENTER, true);
    lxw_format* leftB = s.format(false, 0, LXW_ALIGN_LEFT, true);
    lxw_format* rightB = s.format(false, 0, LXW_ALIGN_RIGHT, true);
    lxw_format* big = s.format(true, 14, LXW_ALIGN_LEFT, false);
    lxw_format* bigRight = s.format(true, 14, LXW_ALIGN_RIGHT, false);
    lxw_format* sectionTitle = s.format(true, 12, LXW_ALIGN_LEFT, false);

    // Rows are numbered from 0 here: row 1 of the sheet is index 0.
    s.merge(0, 0, 3, in.establishment, title);
    s.merge(1, 0, 3, Tx(kTextBalanceReport), centre);
    s.merge(2, 0, 3, Caption(kCapCashDay) + QStringLiteral(": ") + CashDayText(z.KasDen) + QStringLiteral(" №") +
                         QString::number(z.Smena), centre);
    s.merge(3, 0, 3, DayClosePeriodText(z.VremNach, z.VremZkr), centre);
    if (!in.notice.isEmpty())
        s.merge(4, 0, 3, QString(in.notice).replace(QLatin1Char('\n'), QStringLiteral("; ")), title);

    s.blank(5, 0, headB);
    s.text(5, 1, Caption(kCapOrders), headB);
    s.text(5, 2, Tx(kTextCloseGuests), headB);
    s.text(5, 3, Tx(kTextSum), headB);
    struct Line {
        QString caption;
        int count;
        // Empty for deposits and withdrawals, which have no guests; the cell then stays blank
        // instead of showing 0.
        std::optional<int> guests;
        double sum;
    };
    const Line lines[] = {
        {Tx(kTextPaid), z.Chekov, z.Gostey, z.Summa},
        {Tx(kTextBillDiscounts), z.ChekSkid, z.GostSkid, z.SummSkid},
        {Tx(kTextServiceCharge), z.ChekObsl, z.GostObsl, z.SummObsl},
        {Tx(kTextDepositToTill), z.ChekVnes, std::nullopt, z.VnesenDn},
        {Tx(kTextKeypadWithdrawal), z.ChekIzyt, std::nullopt, z.IzyatDn},
    };
    int row = 6;
    for (const Line& l : lines) {
        s.text(row, 0, l.caption, leftB);
        s.number(row, 1, l.count, rightB);
        if (l.guests)
            s.number(row, 2, *l.guests, rightB);
        else
            s.blank(row, 2, rightB);
        s.text(row, 3, money(l.sum), rightB);
        ++row;
    }

    // A fixed row, one below the gap after the five lines. Only one more line would fit above; a
    // second would be overwritten here.
    row = 12;
    s.text(row, 0, Tx(kTextClosedBy) + QLatin1Char(' ') + z.Zakril, big);
    s.text(row, 3, withSuffix(z.SummaZkr), bigRight);
    ++row;
    // The cashless part is not stored but is the rest of the closing sum: 1500 with 900 in cash
    // leaves 600. With less than 0.01 in cash neither line is printed.
    if (in.splitPayments && z.Nalich >= 0.01) {
        s.text(row, 0, Caption(kCapCash), left);
        s.text(row, 3, withSuffix(z.Nalich), right);
        ++row;
        s.text(row, 0, Caption(kCapCashless), left);
        s.text(row, 3, withSuffix(RoundMoney(z.SummaZkr - z.Nalich, in.rounding)), right);
        ++row;
    }
    if (z.Avans > 0) {
        s.text(row, 0, Caption(kCapAdvance), left);
        s.text(row, 3, withSuffix(z.Avans), right);
        ++row;
    }
    // From here on `row` is the next free row, so the tables close up when the lines above them
    // are left out.
    if (!in.staff.empty()) {
        ++row;
        s.text(row++, 0, Tx(kTextOrdersByStaff), sectionTitle);
        s.text(row, 0, Caption(kCapStaff), headB);
        s.text(row, 1, Caption(kCapOrders), headB);
        s.text(row, 2, Tx(kTextCloseGuests), headB);
        s.text(row, 3, Tx(kTextSum), headB);
        ++row;
        for (const StaffSalesRow& r : in.staff) {
            s.text(row, 0, r.name, leftB);
            s.text(row, 1, QuantityText(r.orders), rightB);
            s.number(row, 2, r.guests, rightB);
            s.text(row, 3, money(r.amount), rightB);
            ++row;
        }
    }
    if (!in.deleted.empty()) {
        ++row;
        s.text(row++, 0, Tx(kTextDeletedDishesReport), sectionTitle);
        s.text(row, 0, Tx(kTextCloseDishNames), headB);
        s.text(row, 1, Tx(kTextTable) + QStringLiteral("   ") + Tx(kTextCloseBillNumber), headB);
        // The time takes two columns so that the first four keep the widths the summary needs.
        s.merge(row, 2, 3, Tx(kTextCloseTimeDate), headB);
        s.text(row, 4, Caption(kCapQuantity), headB);
        s.text(row, 5, Caption(kCapStaff), headB);
        s.text(row, 6, Tx(kTextNote), headB);
        s.text(row, 7, Tx(kTextWrittenOff), headB);
        ++row;
        for (const AListUdalBl& d : in.deleted) {
            const QDateTime when = FromDayCount(d.DatUdl);
            s.text(row, 0, d.NaimBl, leftB);
            s.text(row, 1, QString::number(d.Stol) + QStringLiteral(" - ") + QString::number(d.NChet), centre);
            s.merge(row, 2, 3, when.date().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') +
                                   when.time().toString(QStringLiteral("hh:mm")), leftB);
            s.text(row, 4, QuantityText(d.Kol), rightB);
            s.text(row, 5, d.Kto, leftB);
            s.text(row, 6, d.Prim, leftB);
            s.text(row, 7, d.Spis ? Tx(kTextCloseYes) : Tx(kTextNone), centre);
            ++row;
        }
    }
    for (int c = 0; c < 8; ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), kColumnWidths[c], nullptr);
    worksheet_set_margins(ws, kMarginInches, kMarginInches, kMarginInches, kMarginInches);
}

}  // namespace

// A start of 40000 or less gives an empty text, which leaves the period line of the sheet and the
// report blank.
QString DayClosePeriodText(DateTime start, DateTime end)
{
    // Only a start that is a real date (after 1909) is printed.
    if (start <= 40000)
        return {};
    auto part = [](DateTime t) {
        const QDateTime d = FromDayCount(t);
        return d.time().toString(QStringLiteral("hh:mm")) + QStringLiteral("  ") + TicketDateText(d.date(), Tx(kTextYearWord));
    };
    return part(start) + QStringLiteral(" - ") + part(end);
}

// WriteDayCloseSheet looks for the folder by this name, so a change to either text starts a new
// folder and leaves the earlier sheets in the old one.
QString DayCloseFolderName()
{
    return Tx(kTextModeCashClose).trimmed() + QLatin1Char(' ') + QString::fromLatin1(kProgramTitle);
}

// Shift 1 is not named; shift 2 of a copy ends in "dd.mm.yyyy №2_copy.xlsx".
QString DayCloseFileName(std::int32_t cashDay, int shift, bool copy)
{
    // An .xlsx workbook: the program writes the open format, not the old binary one.
    return Tx(kTextDayClose) + QLatin1Char(' ') + CashDayText(cashDay) +
           (shift > 1 ? QStringLiteral(" №") + QString::number(shift) : QString()) +
           (copy ? QStringLiteral("_copy") : QString()) + QStringLiteral(".xlsx");
}

// `ok` is set only after the final rename; each earlier return leaves it unset and puts the reason
// in `error`. Empty folders in `place` stand for the user's standard ones.
SheetResult WriteDayCloseSheet(const DayCloseSheetInput& in, const SheetPlace& place)
{
    SheetResult res;
    const QString documents = place.documentsFolder.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : place.documentsFolder;
    const QString desktop = place.desktopFolder.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                : place.desktopFolder;
    const QString folder = QDir(documents).filePath(DayCloseFolderName());
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder)) {
            res.error = QStringLiteral("cannot create %1").arg(folder);
            return res;
        }
        // The link is made only along with the folder, so a user who deletes it does not get it
        // back at the next close.
        MakeDesktopLink(desktop, folder);
    }
    const QString name = DayCloseFileName(in.close.KasDen, in.close.Smena, in.copy);
    res.path = QDir(folder).filePath(name);
    // An original never replaces an existing sheet but takes the first free number from " (2)" up,
    // while a copy keeps its name and replaces the previous copy. completeBaseName cuts at the
    // last dot only; baseName would stop at the first dot of the date.
    for (int n = 2; !in.copy && QFileInfo::exists(res.path); ++n)
        res.path = QDir(folder).filePath(QFileInfo(name).completeBaseName() + QStringLiteral(" (%1).xlsx").arg(n));
    const QString temp = res.path + QStringLiteral(".part");
    lxw_workbook* wb = workbook_new(QFile::encodeName(temp).constData());
    if (!wb) {
        res.error = QStringLiteral("cannot create %1").arg(temp);
        return res;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    Sheet sheet(wb, ws);
    Fill(sheet, in, ws);
    // Only now is the workbook written out. The call also frees it, on failure too, so `wb`, `ws`
    // and `sheet` are dead from here on.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(temp);
        res.error = QString::fromUtf8(lxw_strerror(rc));
        return res;
    }
    // QFile::rename does not overwrite, so the previous copy has to go first.
    QFile::remove(res.path);
    if (!QFile::rename(temp, res.path)) {
        QFile::remove(temp);
        res.error = QStringLiteral("cannot write %1").arg(res.path);
        return res;
    }
    res.ok = true;
    return res;
}

}  // namespace tavlo
