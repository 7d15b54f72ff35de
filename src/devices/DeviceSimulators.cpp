/*
 * Turns calls on the simulated devices into journal lines and scripted answers. Each device method
 * defined here ends in DeviceJournal::use, which takes the next queued answer, records the line in
 * memory and, if one is open, in the file, and keeps the result code and description for a later
 * ResultCode or description query. Scripts are queued with answer and vanish before the use they
 * are meant for. Two macros generate most of the forwarding bodies; members with an index or
 * arguments are written out.
 */
#include "devices/DeviceSimulators.h"

#include <QDir>
#include <QFileInfo>

namespace tavlo {

namespace {

// Fifteen significant digits without trailing zeros: 150.0 gives "150" and 0.1 gives "0.1", free
// of binary rounding noise. Integer properties pass through here too and stay exact.
QString Num(double v) { return QString::number(v, 'g', 15); }
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
// Texts are quoted so that an empty value and trailing spaces stay visible in the journal.
QString Text(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The exact spacing matters: a script for one value is found by comparing whole lines, such as
// "Price := 12.5".
QString SetLine(const char* name, const QString& value)
{
    return QString::fromLatin1(name) + QStringLiteral(" := ") + value;
}

}  // namespace

// With an empty path file_ stays closed, and use() then skips the file.
DeviceJournal::DeviceJournal(const QString& file)
{
    if (file.isEmpty())
        return;
    // Opening a file does not create missing folders, so they are made first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    file_.setFileName(file);
    (void)file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

// Each key has its own queue. Two answers of code 5 followed by one of code 0 make the third use
// succeed; a `times` of 0 or less queues nothing.
void DeviceJournal::answer(const QString& member, int code, const QString& description, int times)
{
    for (int i = 0; i < times; ++i)
        script_[member].push_back({code, description, false});
}

// Shares the queue with answer(), so answers given earlier for the same member are used up before
// the throw.
void DeviceJournal::vanish(const QString& member) { script_[member].push_back({0, {}, true}); }

int DeviceJournal::use(const QString& member, const QString& line)
{
    // With nothing scripted this default stands: code 0 and no description, which also replaces
    // the result of an earlier failure.
    Answer a;
    // A script for the exact line ("DeviceEnabled := 1") comes before one for the member.
    auto it = script_.find(line);
    // A used-up queue stays in the table as an empty one, so emptiness counts as "no script" here
    // and below.
    if (it == script_.end() || it->empty())
        it = script_.find(member);
    if (it != script_.end() && !it->empty()) {
        a = it->front();
        // An answer serves one use only.
        it->pop_front();
    }
    // Thrown before anything is recorded: a vanished use leaves no journal line and the previous
    // result code stays.
    if (a.vanish)
        throw DriverUnreachable();
    lines_ << line;
    if (file_.isOpen()) {
        file_.write(line.toUtf8() + '\n');
        // Flushed line by line, so the file can be followed while the program runs.
        file_.flush();
    }
    // Kept because a property set returns nothing; its outcome is read afterwards.
    code_ = a.code;
    description_ = a.description;
    return code_;
}

QString DeviceJournalPath(const QString& programFolder, const char* name)
{
    // The empty result makes DeviceJournal keep its lines in memory only.
    if (programFolder.isEmpty())
        return {};
    return QDir(programFolder).filePath(QString::fromLatin1(kDeviceFolderName) + QLatin1Char('/') + QString::fromLatin1(name));
}

// A property set journals "Name := value"; a method call journals its name and arguments.
#define TAVLO_SET(Class, Name, Type, Format) \
    void Class::set##Name(Type v) { j_.use(QStringLiteral(#Name), SetLine(#Name, Format(v))); }
// Without arguments, the script key and the journal line are the same text.
#define TAVLO_CALL(Class, Name) \
    int Class::Name() { return j_.use(QStringLiteral(#Name), QStringLiteral(#Name)); }

// Values are only journaled, not stored as properties. Mode and SetMode are separate script keys:
// setMode(1) uses "Mode", the call SetMode() uses "SetMode".
TAVLO_SET(SimulatedRegistrarZero, DeviceEnabled, bool, Flag)
TAVLO_SET(SimulatedRegistrarZero, Password, const QString&, Text)
TAVLO_SET(SimulatedRegistrarZero, Mode, int, Num)
TAVLO_SET(SimulatedRegistrarZero, AttrNumber, int, Num)
TAVLO_SET(SimulatedRegistrarZero, AttrValue, const QString&, Text)
TAVLO_SET(SimulatedRegistrarZero, FontBold, bool, Flag)
TAVLO_SET(SimulatedRegistrarZero, FontUnderline, bool, Flag)
TAVLO_SET(SimulatedRegistrarZero, Alignment, int, Num)
TAVLO_SET(SimulatedRegistrarZero, Caption, const QString&, Text)
TAVLO_SET(SimulatedRegistrarZero, TextWrap, int, Num)
TAVLO_SET(SimulatedRegistrarZero, Name, const QString&, Text)
TAVLO_SET(SimulatedRegistrarZero, Price, double, Num)
TAVLO_SET(SimulatedRegistrarZero, Quantity, double, Num)
TAVLO_SET(SimulatedRegistrarZero, Department, int, Num)
TAVLO_SET(SimulatedRegistrarZero, DiscountType, int, Num)
TAVLO_SET(SimulatedRegistrarZero, DiscountValue, double, Num)
TAVLO_SET(SimulatedRegistrarZero, Summ, double, Num)
TAVLO_SET(SimulatedRegistrarZero, TypeClose, int, Num)
TAVLO_SET(SimulatedRegistrarZero, ReportType, int, Num)
TAVLO_CALL(SimulatedRegistrarZero, GetStatus)
TAVLO_CALL(SimulatedRegistrarZero, SetMode)
TAVLO_CALL(SimulatedRegistrarZero, OpenCheck)
TAVLO_CALL(SimulatedRegistrarZero, WriteAttribute)
TAVLO_CALL(SimulatedRegistrarZero, AddField)
TAVLO_CALL(SimulatedRegistrarZero, PrintField)
TAVLO_CALL(SimulatedRegistrarZero, Registration)
TAVLO_CALL(SimulatedRegistrarZero, Return)
TAVLO_CALL(SimulatedRegistrarZero, Payment)
TAVLO_CALL(SimulatedRegistrarZero, CloseCheck)
TAVLO_CALL(SimulatedRegistrarZero, CashIncome)
TAVLO_CALL(SimulatedRegistrarZero, CashOutcome)
TAVLO_CALL(SimulatedRegistrarZero, Report)
TAVLO_CALL(SimulatedRegistrarZero, ShowProperties)

TAVLO_SET(SimulatedRegistrarOne, Password, const QString&, Text)
TAVLO_SET(SimulatedRegistrarOne, CustomerEmail, const QString&, Text)
TAVLO_SET(SimulatedRegistrarOne, UseReceiptRibbon, bool, Flag)
TAVLO_SET(SimulatedRegistrarOne, UseJournalRibbon, bool, Flag)
TAVLO_SET(SimulatedRegistrarOne, StringForPrinting, const QString&, Text)
TAVLO_SET(SimulatedRegistrarOne, Price, double, Num)
TAVLO_SET(SimulatedRegistrarOne, Quantity, double, Num)
TAVLO_SET(SimulatedRegistrarOne, Department, int, Num)
TAVLO_SET(SimulatedRegistrarOne, DiscountOnCheck, double, Num)
void SimulatedRegistrarOne::setTax(int n, int tax)
{
    // The index is part of the key, so setTax(2, 0) journals "Tax2 := 0" and can be answered apart
    // from Tax1.
    const QString name = QStringLiteral("Tax%1").arg(n);
    j_.use(name, name + QStringLiteral(" := ") + Num(tax));
}
void SimulatedRegistrarOne::setSumm(int n, double sum)
{
    // Keyed by index like the taxes: "Summ1" and "Summ3" have separate scripts.
    const QString name = QStringLiteral("Summ%1").arg(n);
    j_.use(name, name + QStringLiteral(" := ") + Num(sum));
}
TAVLO_CALL(SimulatedRegistrarOne, FNSendCustomerEmail)
TAVLO_CALL(SimulatedRegistrarOne, PrintString)
TAVLO_CALL(SimulatedRegistrarOne, Sale)
TAVLO_CALL(SimulatedRegistrarOne, Discount)
TAVLO_CALL(SimulatedRegistrarOne, Charge)
TAVLO_CALL(SimulatedRegistrarOne, CloseCheck)
TAVLO_CALL(SimulatedRegistrarOne, CashInCome)
TAVLO_CALL(SimulatedRegistrarOne, CashOutCome)
TAVLO_CALL(SimulatedRegistrarOne, PrintReportWithCleaning)
TAVLO_CALL(SimulatedRegistrarOne, PrintReportWithoutCleaning)
TAVLO_CALL(SimulatedRegistrarOne, ShowProperties)

TAVLO_SET(SimulatedCardTerminal, OperationType, int, Num)
TAVLO_SET(SimulatedCardTerminal, Currency, const QString&, Text)
TAVLO_SET(SimulatedCardTerminal, Sum, double, Num)
TAVLO_CALL(SimulatedCardTerminal, PrepareOnLineAuthorization)
TAVLO_CALL(SimulatedCardTerminal, OnLineAuthorization)
TAVLO_CALL(SimulatedCardTerminal, ShowProperties)

TAVLO_SET(SimulatedDisplayZero, DeviceEnabled, bool, Flag)
TAVLO_CALL(SimulatedDisplayZero, ClearTExt)
TAVLO_CALL(SimulatedDisplayZero, ShowProperties)
int SimulatedDisplayZero::DisplayTextAt(int row, int column, const QString& text, int mode)
{
    // The key is the bare name, so one script answers the call whatever its arguments are.
    return j_.use(QStringLiteral("DisplayTextAt"),
                  QStringLiteral("DisplayTextAt(%1, %2, %3, %4)").arg(row).arg(column).arg(Text(text)).arg(mode));
}

TAVLO_SET(SimulatedDisplayOne, Enable, int, Num)
TAVLO_CALL(SimulatedDisplayOne, ClearDispl)
TAVLO_CALL(SimulatedDisplayOne, ShowVisual)
int SimulatedDisplayOne::EnterStr(int row, const QString& text)
{
    // Scripted by name alone too, while the row and the quoted text go into the line.
    return j_.use(QStringLiteral("EnterStr"), QStringLiteral("EnterStr(%1, %2)").arg(row).arg(Text(text)));
}

#undef TAVLO_SET
#undef TAVLO_CALL

}  // namespace tavlo
