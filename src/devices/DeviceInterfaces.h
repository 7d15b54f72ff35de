#pragma once
// The fiscal registrars, the card terminal and the customer displays, each as the set of
// properties and methods the program uses of its driver. Every method returns the driver's result
// code (0 success); a property set leaves its outcome in ResultCode. Backends: the simulators of
// DeviceSimulators.h now; drivers of real devices plug in behind the same interfaces.
//
// Two families of each registrar and display exist, picked by Radio_VibFisReg / Radio_VibDispPok:
// family 0 drives its registrar through modes and printed fields, family 1 through passwords and
// printed strings.

#include <QString>
#include <exception>

namespace tavlo {

// Thrown by a backend whose driver cannot be reached any more (the device vanished, the driver
// was removed). The sequences turn it into the "driver not installed" notice.
class DriverUnreachable : public std::exception {
public:
    const char* what() const noexcept override { return "device driver unreachable"; }
};

// Alignment of a printed field (family 0).
enum FieldAlignment : int { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
// How a payment is taken (family 0 TypeClose): cash, card, prepayment made earlier.
enum PaymentType : int { PayCash = 0, PayCard = 1, PayPrepayment = 2 };

// Registrar, family 0.
class RegistrarZero {
public:
    virtual ~RegistrarZero() = default;
    virtual void setDeviceEnabled(bool on) = 0;
    virtual void setPassword(const QString& password) = 0;
    virtual void setMode(int mode) = 0;
    virtual void setAttrNumber(int number) = 0;
    virtual void setAttrValue(const QString& value) = 0;
    virtual void setFontBold(bool on) = 0;
    virtual void setFontUnderline(bool on) = 0;
    virtual void setAlignment(int alignment) = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setTextWrap(int wrap) = 0;
    virtual void setName(const QString& name) = 0;
    virtual void setPrice(double price) = 0;
    virtual void setQuantity(double quantity) = 0;
    virtual void setDepartment(int department) = 0;
    virtual void setDiscountType(int type) = 0;
    virtual void setDiscountValue(double value) = 0;
    virtual void setSumm(double sum) = 0;
    virtual void setTypeClose(int type) = 0;
    virtual void setReportType(int type) = 0;
    virtual int ResultCode() = 0;
    virtual QString ResultDescription() = 0;

    virtual int GetStatus() = 0;
    virtual int SetMode() = 0;
    virtual int OpenCheck() = 0;
    virtual int WriteAttribute() = 0;
    virtual int AddField() = 0;
    virtual int PrintField() = 0;
    virtual int Registration() = 0;
    virtual int Return() = 0;
    virtual int Payment() = 0;
    virtual int CloseCheck() = 0;
    virtual int CashIncome() = 0;
    virtual int CashOutcome() = 0;
    virtual int Report() = 0;
    virtual int ShowProperties() = 0;
};

// Registrar, family 1.
class RegistrarOne {
public:
    virtual ~RegistrarOne() = default;
    virtual void setPassword(const QString& password) = 0;
    virtual void setCustomerEmail(const QString& contact) = 0;
    virtual void setUseReceiptRibbon(bool on) = 0;
    virtual void setUseJournalRibbon(bool on) = 0;
    virtual void setStringForPrinting(const QString& text) = 0;
    virtual void setPrice(double price) = 0;
    virtual void setQuantity(double quantity) = 0;
    virtual void setDepartment(int department) = 0;
    virtual void setTax(int n, int tax) = 0;      // Tax1..Tax4
    virtual void setSumm(int n, double sum) = 0;  // Summ1..Summ4
    virtual void setDiscountOnCheck(double percent) = 0;
    virtual int ResultCode() = 0;
    virtual QString ResultCodeDescription() = 0;

    virtual int FNSendCustomerEmail() = 0;
    virtual int PrintString() = 0;
    virtual int Sale() = 0;
    // A discount of Summ1 on the line registered last.
    virtual int Discount() = 0;
    virtual int Charge() = 0;
    virtual int CloseCheck() = 0;
    virtual int CashInCome() = 0;
    virtual int CashOutCome() = 0;
    virtual int PrintReportWithCleaning() = 0;
    virtual int PrintReportWithoutCleaning() = 0;
    virtual int ShowProperties() = 0;
};

// The card-payment terminal.
class CardTerminal {
public:
    virtual ~CardTerminal() = default;
    virtual void setOperationType(int type) = 0;  // 0 sale, 1 refund
    virtual void setCurrency(const QString& code) = 0;
    virtual void setSum(double sum) = 0;
    virtual QString ResultDescription() = 0;

    virtual int PrepareOnLineAuthorization() = 0;
    virtual int OnLineAuthorization() = 0;
    virtual int ShowProperties() = 0;
};

// Customer display, family 0.
class DisplayZero {
public:
    virtual ~DisplayZero() = default;
    virtual void setDeviceEnabled(bool on) = 0;
    virtual int ResultCode() = 0;
    virtual QString ResultDescription() = 0;

    virtual int ClearTExt() = 0;
    virtual int DisplayTextAt(int row, int column, const QString& text, int mode) = 0;
    virtual int ShowProperties() = 0;
};

// Customer display, family 1.
class DisplayOne {
public:
    virtual ~DisplayOne() = default;
    virtual void setEnable(int on) = 0;
    virtual int ResultCode() = 0;
    virtual QString ResultCodeDescriptor() = 0;

    virtual int ClearDispl() = 0;
    virtual int EnterStr(int row, const QString& text) = 0;
    virtual int ShowVisual() = 0;
};

}  // namespace tavlo
