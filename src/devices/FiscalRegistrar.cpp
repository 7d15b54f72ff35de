/*
 * Carries out sales, returns, cash movements, reports and the driver's settings window on a fiscal
 * registrar of either family. FiscalRegistrar holds one device, and a null zero_ sends the work to
 * one_. Apart from the settings window, an operation creates a ZeroRun or OneRun, which checks
 * result codes, logs and shows the first failure and keeps the outcome to return. Guard surrounds
 * the device work and turns a vanished driver into an outcome. Family 0 must be enabled and put
 * into a mode by prepare() first; family 1 needs only its password.
 */
#include "devices/FiscalRegistrar.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "platform/Prompts.h"

#include <QThread>

namespace tavlo {

namespace {

constexpr double kMinAmount = 0.01;  // a smaller amount counts as none
// The attribute number SaleZero selects before it writes the customer's contact.
constexpr int kContactAttribute = 1008;
// A shorter contact is treated as none: "a@b" has 3 characters and is not sent.
constexpr int kMinContactLength = 5;
// Result codes of a port that is busy or cannot be opened.
constexpr int kPortBusy = -3;
constexpr int kPortUnavailable = -14;
// First pause before asking about a busy port, and how much each further pause adds.
constexpr int kFirstBusyPause = 10;
// In milliseconds, with the first pause: 10, then 1010, then 2010.
constexpr int kBusyPauseStep = 1000;

// The mode is entered in prepare(), before the operation itself is called.
enum RegistrarMode : int { ModeRegistration = 1, ModeReportWithoutClearing = 2, ModeReportWithClearing = 3 };
// PrintReport pairs these with the modes: ReportZ goes with clearing, ReportX without.
enum ReportKind : int { ReportZ = 1, ReportX = 2 };

// The wording for the user; CodedText below gives the shorter form written to the log.
QString ErrorNotice(int code, const QString& text)
{
    return Tx(kTextRegistrarError) + QStringLiteral(": ") + QString::number(code) + QStringLiteral(" - ") + text;
}

QString CodedText(int code, const QString& description)
{
    return QStringLiteral("(%1) %2").arg(code).arg(description);
}

// One run of a family-0 sequence: the first failing call ends it with the error report.
class ZeroRun {
public:
    // Keeps references only, so the device and the context must outlive the run.
    ZeroRun(RegistrarZero& r, DeviceContext& ctx) : r_(r), ctx_(ctx) {}

    // The device call has already been made when its code arrives here, so callers chain with &&
    // or return at once to stop further calls. After a failure this stays false even for code 0,
    // and the first outcome is not overwritten.
    bool ok(int code)
    {
        if (failed())
            return false;
        if (code != 0)
            report(code);
        return code == 0;
    }
    // True after a device error and also after the user gave up on a busy port.
    bool failed() const { return out_.kind != DeviceOutcome::Kind::Done; }
    DeviceOutcome outcome() const { return out_; }

    // Enables the device (asking again while its port is busy), reads the status and enters `mode`.
    bool prepare(const QString& password, int mode)
    {
        // A property set returns nothing, so whether enabling worked is read from ResultCode.
        r_.setDeviceEnabled(true);
        int code = r_.ResultCode();
        int pause = kFirstBusyPause;
        // Only the two port codes lead to another try; any other code leaves the loop and is
        // reported by ok() below.
        while (code == kPortBusy || code == kPortUnavailable) {
            // Switched off before the pause, so that each try enables the device afresh and giving
            // up leaves it disabled.
            r_.setDeviceEnabled(false);
            ctx_.wait(pause);
            pause += kBusyPauseStep;
            // Asked after the pause, not before it; a yes leads straight to the next try.
            if (!ctx_.prompter.AskYesNo(Tx(kTextPortBusy))) {
                // Giving up is a failed operation: logged, nothing more shown.
                out_ = {DeviceOutcome::Kind::Abandoned, code, Tx(kTextPortBusy)};
                ctx_.log(kLogDeviceError, CodedText(code, Tx(kTextPortBusy)));
                return false;
            }
            r_.setDeviceEnabled(true);
            code = r_.ResultCode();
        }
        if (!ok(code) || !ok(r_.GetStatus()))
            return false;
        // Password and mode are only properties; the SetMode call is what makes the switch, so
        // both must be set before it.
        r_.setPassword(password);
        r_.setMode(mode);
        return ok(r_.SetMode());
    }

    // Sets each format property anew, so a bold or centred field does not affect the next one.
    // AddField comes first, and PrintField is skipped if it fails.
    bool field(const FiscalPrintLine& line)
    {
        r_.setFontBold(line.bold);
        r_.setFontUnderline(false);
        r_.setAlignment(line.centred ? AlignCentre : AlignLeft);
        r_.setCaption(line.text);
        return ok(r_.AddField()) && ok(r_.PrintField());
    }

    // Sets a registration's or return's line; the caller calls the method.
    void line(const QString& name, double price, double quantity, int department, double percent)
    {
        r_.setTextWrap(1);
        r_.setName(name);
        r_.setPrice(price);
        r_.setQuantity(quantity);
        // The discount below is sent even when it is 0, so the percentage of the line before does
        // not carry over.
        r_.setDepartment(department);
        r_.setDiscountType(1);
        r_.setDiscountValue(percent);
    }

    bool pay(double sum, int type)
    {
        // An amount under 0.01 is skipped and counts as success, which lets the caller chain its
        // payments.
        if (sum < kMinAmount)
            return true;
        r_.setSumm(sum);
        r_.setTypeClose(type);
        return ok(r_.Payment());
    }

    // Closes the receipt and lets go of the port.
    bool close()
    {
        // On failure report() has already disabled the device, so nothing is left to do here.
        if (!ok(r_.CloseCheck()))
            return false;
        r_.setDeviceEnabled(false);
        // Disabling can fail too, and that also makes the outcome a device error.
        return ok(r_.ResultCode());
    }

private:
    void report(int code)
    {
        // Read before the device is disabled below, because that property set leaves a result of
        // its own in place of this one.
        const QString description = r_.ResultDescription();
        ctx_.log(kLogDeviceError, CodedText(code, description));
        // The port is let go before the notice is shown.
        r_.setDeviceEnabled(false);
        const QString text = ErrorNotice(code, description);
        ctx_.prompter.ShowNotice(text, true);
        out_ = {DeviceOutcome::Kind::DeviceError, code, text};
    }

    RegistrarZero& r_;
    DeviceContext& ctx_;
    DeviceOutcome out_;
};

// Family-1 counterpart of ZeroRun. This interface has no enabling and no modes, so there is
// nothing to prepare and no port to release after an error.
class OneRun {
public:
    OneRun(RegistrarOne& r, DeviceContext& ctx) : r_(r), ctx_(ctx) {}

    // The code passed in only decides whether the call failed; report() asks the driver for the
    // code it shows.
    bool ok(int code)
    {
        if (failed())
            return false;
        if (code != 0)
            report();
        return code == 0;
    }
    bool failed() const { return out_.kind != DeviceOutcome::Kind::Done; }
    DeviceOutcome outcome() const { return out_; }

    bool print(const QString& text)
    {
        // Both ribbons are chosen again for each string, whatever was set before.
        r_.setUseReceiptRibbon(true);
        r_.setUseJournalRibbon(true);
        r_.setStringForPrinting(text);
        return ok(r_.PrintString());
    }
    // Called before each sale, discount, charge and close, so no tax setting left in the driver
    // applies to them.
    void noTaxes()
    {
        for (int n = 1; n <= 4; ++n)
            r_.setTax(n, 0);
    }

private:
    void report()
    {
        const int code = r_.ResultCode();
        const QString text = CodedText(code, r_.ResultCodeDescription());
        ctx_.log(kLogDeviceError, text);
        // The text already carries the code, so the notice for code 5 ends in "5 - (5)
        // description".
        const QString notice = ErrorNotice(code, text);
        ctx_.prompter.ShowNotice(notice, true);
        out_ = {DeviceOutcome::Kind::DeviceError, code, notice};
    }

    RegistrarOne& r_;
    DeviceContext& ctx_;
    DeviceOutcome out_;
};

// Runs `body`; a vanished driver ends it with the notice `missingText`.
template <typename Body>
DeviceOutcome Guard(DeviceContext& ctx, int missingText, Body body)
{
    // Only DriverUnreachable is caught; other exceptions pass through. The run inside the body is
    // gone by then, and the device is not called again.
    try {
        return body();
    } catch (const DriverUnreachable&) {
        ctx.prompter.ShowNotice(Tx(missingText), true);
        ctx.log(kLogDeviceError, Tx(missingText));
        // The code is 0 here although the operation failed, so callers must judge by the kind.
        return {DeviceOutcome::Kind::Unreachable, 0, Tx(missingText)};
    }
}

DeviceOutcome SaleZero(RegistrarZero& r, const FiscalSale& s, const QString& password, DeviceContext& ctx)
{
    ZeroRun run(r, ctx);
    // OpenCheck is called only once prepare() has succeeded.
    if (!run.prepare(password, ModeRegistration) || !run.ok(r.OpenCheck()))
        return run.outcome();
    if (s.contact.size() >= kMinContactLength) {
        r.setAttrNumber(kContactAttribute);
        r.setAttrValue(s.contact);
        // Checked by hand and not through run.ok(), which would end the sale with an error report.
        const int code = r.WriteAttribute();
        if (code != 0) {
            // The electronic copy cannot be sent; the paper receipt still closes the sale, so
            // that no receipt is left open on the registrar.
            ctx.log(kLogDeviceError, CodedText(code, r.ResultDescription()));
            r.setAttrValue(QString());
        }
    } else {
        // Clears the attribute value, so the contact of an earlier customer is not left set.
        r.setAttrValue(QString());
    }
    for (const FiscalPrintLine& h : s.header)
        if (!run.field(h))
            return run.outcome();
    for (const FiscalLine& l : s.lines) {
        run.line(l.name, l.price, l.quantity, 1, l.discountPercent);
        if (!run.ok(r.Registration()))
            return run.outcome();
    }
    if (s.service >= kMinAmount) {
        // The service charge is registered like an article: a charge of 120.5 becomes price 120.5,
        // quantity 1, discount 0.
        run.line(s.serviceCaption, s.service, 1, 1, 0);
        if (!run.ok(r.Registration()))
            return run.outcome();
    }
    // One Payment per kind of money. With a prepayment of 300 and 700 by card, Payment runs twice,
    // first as PayPrepayment, then as PayCard; the cash step is skipped.
    if (!run.pay(s.prepayment, PayPrepayment) || !run.pay(s.cash, PayCash) || !run.pay(s.card, PayCard))
        return run.outcome();
    if (!s.closingLine.isEmpty()) {
        // The closing text stands between two empty fields.
        for (const FiscalPrintLine& l : {FiscalPrintLine{}, FiscalPrintLine{s.closingLine, true, true}, FiscalPrintLine{}})
            if (!run.field(l))
                return run.outcome();
    }
    // The return value is not needed: a failed close is already in the outcome.
    run.close();
    return run.outcome();
}

// Family 1 has no call to open a receipt or to take a payment here: the lines are sold directly,
// and the amounts paid are handed over together at CloseCheck.
DeviceOutcome SaleOne(RegistrarOne& r, const FiscalSale& s, const QString& password, DeviceContext& ctx)
{
    OneRun run(r, ctx);
    r.setPassword(password);
    if (s.contact.size() >= kMinContactLength) {
        r.setCustomerEmail(s.contact);
        // As in SaleZero, a failure is only logged and the sale goes on without the contact.
        const int code = r.FNSendCustomerEmail();
        if (code != 0) {
            ctx.log(kLogDeviceError, CodedText(code, r.ResultCodeDescription()));
            r.setCustomerEmail(QString());
        }
    } else {
        r.setCustomerEmail(QString());
    }
    for (const FiscalPrintLine& h : s.header)
        if (!run.print(h.text))
            return run.outcome();
    for (const FiscalLine& l : s.lines) {
        r.setPrice(l.price);
        r.setQuantity(l.quantity);
        r.setStringForPrinting(l.name);
        // Departments start at 1; 0 or a negative number falls back to it.
        r.setDepartment(s.department >= 1 ? s.department : 1);
        run.noTaxes();
        if (!run.ok(r.Sale()))
            return run.outcome();
        // The line's own discount, right after it: the registrar's total is what the bill says.
        if (l.discountAmount >= kMinAmount) {
            // Discount applies to the line registered last, so no other sale may come between. A
            // discountAmount of 20 goes out as Summ1 = 20.
            r.setSumm(1, l.discountAmount);
            run.noTaxes();
            // Empties the text, which still holds the article's name from the sale above.
            r.setStringForPrinting(QString());
            if (!run.ok(r.Discount()))
                return run.outcome();
        }
    }
    if (s.service >= kMinAmount) {
        // Charge takes its sum from Summ1, as Discount does.
        r.setSumm(1, s.service);
        run.noTaxes();
        r.setStringForPrinting(s.serviceCaptionOne);
        if (!run.ok(r.Charge()))
            return run.outcome();
    }
    if (!s.closingLine.isEmpty()) {
        for (const QString& t : {QString(), s.closingLine, QString()})
            if (!run.print(t))
                return run.outcome();
    }
    // All four sums are set, zeros included. Summ1 may still hold a discount or the service
    // charge, which would otherwise be passed on as cash when the bill was paid by card.
    r.setSumm(1, s.cash >= kMinAmount ? s.cash : 0);
    r.setSumm(2, s.card >= kMinAmount ? s.card : 0);
    r.setSumm(3, s.prepayment >= kMinAmount ? s.prepayment : 0);
    r.setSumm(4, 0);
    run.noTaxes();
    // Discounts were already registered line by line, so none is given on the whole receipt.
    r.setDiscountOnCheck(0);
    r.setStringForPrinting(QString());
    run.ok(r.CloseCheck());
    return run.outcome();
}

// Goes from prepare() straight to the Return calls, without OpenCheck or header fields.
DeviceOutcome ReturnZero(RegistrarZero& r, const FiscalReturn& ret, const QString& password, DeviceContext& ctx)
{
    ZeroRun run(r, ctx);
    if (!run.prepare(password, ModeRegistration))
        return run.outcome();
    // Used for the goods and the service charge alike; 0 or less becomes 1.
    const int department = ret.department > 0 ? ret.department : 1;
    for (const FiscalLine& l : ret.lines) {
        run.line(l.name, l.price, l.quantity, department, l.discountPercent);
        if (!run.ok(r.Return()))
            return run.outcome();
    }
    // The service charge goes back as one more returned line, quantity 1.
    if (ret.service >= kMinAmount) {
        run.line(ret.serviceCaption, ret.service, 1, department, 0);
        if (!run.ok(r.Return()))
            return run.outcome();
    }
    if (ret.cash >= kMinAmount)
        r.setTypeClose(PayCash);
    if (ret.card >= kMinAmount)
        r.setTypeClose(PayCard);
    run.close();
    return run.outcome();
}

}  // namespace

// Blocks the calling thread for the whole pause. The milliseconds must not be negative, since the
// cast would turn them into a huge number; prepare() starts at 10 and only adds.
DeviceWait RealWait()
{
    return [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
}

// Takes ownership and leaves one_ null. The device must not be null, because an empty zero_ makes
// the methods use one_.
FiscalRegistrar::FiscalRegistrar(std::unique_ptr<RegistrarZero> device, RegistrarPasswords passwords)
    : zero_(std::move(device)), passwords_(std::move(passwords))
{
}

// Here zero_ stays null, which is how the methods recognise family 1; this device must not be null
// either.
FiscalRegistrar::FiscalRegistrar(std::unique_ptr<RegistrarOne> device, RegistrarPasswords passwords)
    : one_(std::move(device)), passwords_(std::move(passwords))
{
}

FiscalRegistrar::~FiscalRegistrar() = default;

DeviceOutcome FiscalRegistrar::Sale(const FiscalSale& sale, DeviceContext& ctx)
{
    // The lambda may capture by reference because Guard runs it before returning.
    return Guard(ctx, kTextDriverMissing, [&] {
        return zero_ ? SaleZero(*zero_, sale, passwords_.zeroOperator, ctx) : SaleOne(*one_, sale, passwords_.one, ctx);
    });
}

DeviceOutcome FiscalRegistrar::Return(const FiscalReturn& ret, DeviceContext& ctx)
{
    // Returns are sent to family 0 only. For family 1 nothing is sent, logged or shown, and the
    // caller sees Skipped.
    if (!zero_)
        return {DeviceOutcome::Kind::Skipped, 0, {}};
    return Guard(ctx, kTextDriverMissingShort, [&] { return ReturnZero(*zero_, ret, passwords_.zeroOperator, ctx); });
}

namespace {

// Shared by deposit and withdrawal, which differ only in the last device call. The amount is
// passed on as given, without the minimum used for payments.
DeviceOutcome CashMovement(RegistrarZero* zero, RegistrarOne* one, const RegistrarPasswords& pw, double amount,
                           bool deposit, DeviceContext& ctx)
{
    return Guard(ctx, kTextDriverMissing, [&] {
        if (zero) {
            ZeroRun run(*zero, ctx);
            if (run.prepare(pw.zeroOperator, ModeRegistration)) {
                zero->setSumm(amount);
                run.ok(deposit ? zero->CashIncome() : zero->CashOutcome());
            }
            // Also reached when prepare() failed; the outcome then holds its error.
            return run.outcome();
        }
        OneRun run(*one, ctx);
        one->setPassword(pw.one);
        // Family 1 numbers its sums and reads this one from the first; family 0 has a single sum.
        one->setSumm(1, amount);
        run.ok(deposit ? one->CashInCome() : one->CashOutCome());
        return run.outcome();
    });
}

DeviceOutcome PrintReport(RegistrarZero* zero, RegistrarOne* one, const RegistrarPasswords& pw, bool clearing,
                          DeviceContext& ctx)
{
    return Guard(ctx, kTextDriverMissing, [&] {
        if (zero) {
            ZeroRun run(*zero, ctx);
            // Reports need the administrator's password and a mode of their own, unlike sales,
            // which use the operator's.
            if (run.prepare(pw.zeroAdministrator, clearing ? ModeReportWithClearing : ModeReportWithoutClearing)) {
                zero->setReportType(clearing ? ReportZ : ReportX);
                if (run.ok(zero->Report())) {
                    // Lets go of the port after a printed report; after a failed one report() has
                    // already done so.
                    zero->setDeviceEnabled(false);
                    run.ok(zero->ResultCode());
                }
            }
            return run.outcome();
        }
        OneRun run(*one, ctx);
        one->setPassword(pw.one);
        // Family 1 has a separate method for each report and needs no mode or report type.
        run.ok(clearing ? one->PrintReportWithCleaning() : one->PrintReportWithoutCleaning());
        return run.outcome();
    });
}

}  // namespace

DeviceOutcome FiscalRegistrar::CashDeposit(double amount, DeviceContext& ctx)
{
    return CashMovement(zero_.get(), one_.get(), passwords_, amount, true, ctx);
}

DeviceOutcome FiscalRegistrar::CashWithdrawal(double amount, DeviceContext& ctx)
{
    return CashMovement(zero_.get(), one_.get(), passwords_, amount, false, ctx);
}

DeviceOutcome FiscalRegistrar::XReport(DeviceContext& ctx) { return PrintReport(zero_.get(), one_.get(), passwords_, false, ctx); }

DeviceOutcome FiscalRegistrar::ZReport(DeviceContext& ctx) { return PrintReport(zero_.get(), one_.get(), passwords_, true, ctx); }

// Needs no password, mode or enabled device. An error code is returned as DeviceError with an
// empty text and is neither logged nor shown; only a vanished driver gives a notice.
DeviceOutcome FiscalRegistrar::ShowDriverSettings(DeviceContext& ctx)
{
    return Guard(ctx, kTextDriverMissing, [&] {
        const int code = zero_ ? zero_->ShowProperties() : one_->ShowProperties();
        return DeviceOutcome{code == 0 ? DeviceOutcome::Kind::Done : DeviceOutcome::Kind::DeviceError, code, {}};
    });
}

}  // namespace tavlo
