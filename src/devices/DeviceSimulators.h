#pragma once
// Simulated devices: every property set and method call becomes one line of a journal (kept in
// memory and appended to a file), and chosen members answer with chosen result codes. Tests,
// training and demonstrations run on them.

#include "devices/DeviceInterfaces.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

namespace tavlo {

// Journal file names inside the program folder's device folder.
inline constexpr char kDeviceFolderName[] = "devices";
inline constexpr char kRegistrarJournal[] = "registrar.journal";
inline constexpr char kTerminalJournal[] = "terminal.journal";
inline constexpr char kDisplayJournal[] = "display.journal";

class DeviceJournal {
public:
    // `file` empty: the journal is kept in memory only.
    explicit DeviceJournal(const QString& file = {});

    // The next `times` uses of `member` answer `code` with `description`; answers queue up in the
    // order given. `member` is a property or method name, or a whole journal line
    // ("DeviceEnabled := 1") to answer only that use.
    void answer(const QString& member, int code, const QString& description = {}, int times = 1);
    // The next use of `member` throws DriverUnreachable.
    void vanish(const QString& member);

    // One set or call: journals `line` and returns the result code of `member`.
    int use(const QString& member, const QString& line);
    int resultCode() const { return code_; }
    QString resultDescription() const { return description_; }

    const QStringList& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // False when the journal file could not be opened (the memory journal still works).
    bool fileOpen() const { return file_.isOpen(); }

private:
    struct Answer {
        int code = 0;
        QString description;
        bool vanish = false;
    };
    QHash<QString, std::deque<Answer>> script_;
    QStringList lines_;
    QFile file_;
    int code_ = 0;
    QString description_;
};

// The path of a simulator journal: <program folder>/devices/<name>; empty folder: none.
QString DeviceJournalPath(const QString& programFolder, const char* name);

class SimulatedRegistrarZero final : public RegistrarZero {
public:
    explicit SimulatedRegistrarZero(const QString& journalFile = {}) : j_(journalFile) {}
    DeviceJournal& journal() { return j_; }

    void setDeviceEnabled(bool on) override;
    void setPassword(const QString& password) override;
    void setMode(int mode) override;
    void setAttrNumber(int number) override;
    void setAttrValue(const QString& value) override;
    void setFontBold(bool on) override;
    void setFontUnderline(bool on) override;
    void setAlignment(int alignment) override;
    void setCaption(const QString& caption) override;
    void setTextWrap(int wrap) override;
    void setName(const QString& name) override;
    void setPrice(double price) override;
    void setQuantity(double quantity) override;
    void setDepartment(int department) override;
    void setDiscountType(int type) override;
    void setDiscountValue(double value) override;
    void setSumm(double sum) override;
    void setTypeClose(int type) override;
    void setReportType(int type) override;
    int ResultCode() override { return j_.resultCode(); }
    QString ResultDescription() override { return j_.resultDescription(); }
    int GetStatus() override;
    int SetMode() override;
    int OpenCheck() override;
    int WriteAttribute() override;
    int AddField() override;
    int PrintField() override;
    int Registration() override;
    int Return() override;
    int Payment() override;
    int CloseCheck() override;
    int CashIncome() override;
    int CashOutcome() override;
    int Report() override;
    int ShowProperties() override;

private:
    DeviceJournal j_;
};

class SimulatedRegistrarOne final : public RegistrarOne {
public:
    explicit SimulatedRegistrarOne(const QString& journalFile = {}) : j_(journalFile) {}
    DeviceJournal& journal() { return j_; }

    void setPassword(const QString& password) override;
    void setCustomerEmail(const QString& contact) override;
    void setUseReceiptRibbon(bool on) override;
    void setUseJournalRibbon(bool on) override;
    void setStringForPrinting(const QString& text) override;
    void setPrice(double price) override;
    void setQuantity(double quantity) override;
    void setDepartment(int department) override;
    void setTax(int n, int tax) override;
    void setSumm(int n, double sum) override;
    void setDiscountOnCheck(double percent) override;
    int ResultCode() override { return j_.resultCode(); }
    QString ResultCodeDescription() override { return j_.resultDescription(); }
    int FNSendCustomerEmail() override;
    int PrintString() override;
    int Sale() override;
    int Discount() override;
    int Charge() override;
    int CloseCheck() override;
    int CashInCome() override;
    int CashOutCome() override;
    int PrintReportWithCleaning() override;
    int PrintReportWithoutCleaning() override;
    int ShowProperties() override;

private:
    DeviceJournal j_;
};

class SimulatedCardTerminal final : public CardTerminal {
public:
    explicit SimulatedCardTerminal(const QString& journalFile = {}) : j_(journalFile) {}
    DeviceJournal& journal() { return j_; }

    void setOperationType(int type) override;
    void setCurrency(const QString& code) override;
    void setSum(double sum) override;
    QString ResultDescription() override { return j_.resultDescription(); }
    int PrepareOnLineAuthorization() override;
    int OnLineAuthorization() override;
    int ShowProperties() override;

private:
    DeviceJournal j_;
};

class SimulatedDisplayZero final : public DisplayZero {
public:
    explicit SimulatedDisplayZero(const QString& journalFile = {}) : j_(journalFile) {}
    DeviceJournal& journal() { return j_; }

    void setDeviceEnabled(bool on) override;
    int ResultCode() override { return j_.resultCode(); }
    QString ResultDescription() override { return j_.resultDescription(); }
    int ClearTExt() override;
    int DisplayTextAt(int row, int column, const QString& text, int mode) override;
    int ShowProperties() override;

private:
    DeviceJournal j_;
};

class SimulatedDisplayOne final : public DisplayOne {
public:
    explicit SimulatedDisplayOne(const QString& journalFile = {}) : j_(journalFile) {}
    DeviceJournal& journal() { return j_; }

    void setEnable(int on) override;
    int ResultCode() override { return j_.resultCode(); }
    QString ResultCodeDescriptor() override { return j_.resultDescription(); }
    int ClearDispl() override;
    int EnterStr(int row, const QString& text) override;
    int ShowVisual() override;

private:
    DeviceJournal j_;
};

}  // namespace tavlo
