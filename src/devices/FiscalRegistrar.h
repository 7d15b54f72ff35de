#pragma once
// What the program does with a fiscal registrar: the sale, the return, the cash deposit and
// withdrawal, the X and Z reports, in the call order each registrar family expects, with the busy
// port retried and every failure reported (operation log kind 71 and a notice). The inputs are
// plain values: the order side builds them (orders/FiscalReceipt.h).

#include "devices/DeviceInterfaces.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tavlo {

class Prompter;

// Operation-log kinds the devices write through their caller.
inline constexpr int kLogDeviceError = 71;
inline constexpr int kLogCardEvent = 86;

using DeviceLog = std::function<void(int kind, const QString& text)>;
// A pause of `ms` milliseconds; tests pass one that only records.
using DeviceWait = std::function<void(int ms)>;

// What a device sequence needs of its caller.
struct DeviceContext {
    Prompter& prompter;
    DeviceLog log;
    DeviceWait wait;
};

// The pause that really waits.
DeviceWait RealWait();

struct DeviceOutcome {
    enum class Kind {
        Done,         // every call answered 0
        DeviceError,  // a call failed: `code` and the text shown
        Abandoned,    // the operator gave up on a busy port
        Refused,      // the card was not authorised
        Skipped,      // nothing sent (the device cannot do it, or nothing to send)
        Unreachable,  // the driver vanished
    };
    Kind kind = Kind::Done;
    int code = 0;
    QString text;

    bool done() const { return kind == Kind::Done; }
};

// One printed line of a receipt's header or ending.
struct FiscalPrintLine {
    QString text;
    bool bold = false;
    bool centred = false;
};

// One line registered on the registrar, with its own effective discount.
struct FiscalLine {
    QString name;
    double price = 0;
    double quantity = 0;
    double discountPercent = 0;  // family 0 takes the percent
    double discountAmount = 0;   // family 1 takes the amount (line amount less its net amount)
};

struct FiscalSale {
    std::vector<FiscalPrintLine> header;
    std::vector<FiscalLine> lines;
    double service = 0;
    QString serviceCaption;     // family 0
    QString serviceCaptionOne;  // family 1: with the percent when the charge is by percent
    int department = 1;         // family 1: the serving staff member's id when ≥ 1
    // Payments, never more than what the lines and the service register: a prepayment taken
    // before, the cash handed over (change is given only from it) and the card part.
    double prepayment = 0;
    double cash = 0;
    double card = 0;
    QString contact;             // phone or e-mail for the electronic receipt
    QString closingLine;         // empty: none
};

struct FiscalReturn {
    std::vector<FiscalLine> lines;
    double service = 0;
    QString serviceCaption;
    int department = 1;  // the returned order's staff id when > 0
    double cash = 0;
    double card = 0;
};

struct RegistrarPasswords {
    QString zeroOperator = QStringLiteral("30");
    QString zeroAdministrator = QStringLiteral("30");
    QString one = QStringLiteral("30");

    bool operator==(const RegistrarPasswords&) const = default;
};

// A registrar of either family.
class FiscalRegistrar {
public:
    FiscalRegistrar(std::unique_ptr<RegistrarZero> device, RegistrarPasswords passwords);
    FiscalRegistrar(std::unique_ptr<RegistrarOne> device, RegistrarPasswords passwords);
    ~FiscalRegistrar();

    int family() const { return zero_ ? 0 : 1; }
    RegistrarZero* zero() { return zero_.get(); }
    RegistrarOne* one() { return one_.get(); }

    DeviceOutcome Sale(const FiscalSale& sale, DeviceContext& ctx);
    // Family 1 cannot take a return: nothing is sent (Skipped).
    DeviceOutcome Return(const FiscalReturn& ret, DeviceContext& ctx);
    DeviceOutcome CashDeposit(double amount, DeviceContext& ctx);
    DeviceOutcome CashWithdrawal(double amount, DeviceContext& ctx);
    DeviceOutcome XReport(DeviceContext& ctx);
    DeviceOutcome ZReport(DeviceContext& ctx);
    // The driver's own settings dialog.
    DeviceOutcome ShowDriverSettings(DeviceContext& ctx);

private:
    std::unique_ptr<RegistrarZero> zero_;
    std::unique_ptr<RegistrarOne> one_;
    RegistrarPasswords passwords_;
};

}  // namespace tavlo
