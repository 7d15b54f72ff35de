/* A device backend library that stands for a real driver in tests: not a training backend, loaded
   by TAVLO_DEVICE_BACKEND as any real one would be. TAVLO_FAKE_DEVICES says how it behaves:
   "refuse" (or unset): no device opens, as with the registrar unplugged;
   "z-fails-once": the registrar (family 1) opens, and the first Z report of the process fails. */
#include "devices/DeviceBackend.h"

#include <QByteArray>

namespace {

using namespace tavlo;

class ZFailsOnce final : public RegistrarOne {
public:
    void setPassword(const QString&) override {}
    void setCustomerEmail(const QString&) override {}
    void setUseReceiptRibbon(bool) override {}
    void setUseJournalRibbon(bool) override {}
    void setStringForPrinting(const QString&) override {}
    void setPrice(double) override {}
    void setQuantity(double) override {}
    void setDepartment(int) override {}
    void setTax(int, int) override {}
    void setSumm(int, double) override {}
    void setDiscountOnCheck(double) override {}
    int ResultCode() override { return code_; }
    QString ResultCodeDescription() override { return code_ ? QStringLiteral("Смена превысила 24 часа") : QString(); }
    int FNSendCustomerEmail() override { return done(); }
    int PrintString() override { return done(); }
    int Sale() override { return done(); }
    int Discount() override { return done(); }
    int Charge() override { return done(); }
    int CloseCheck() override { return done(); }
    int CashInCome() override { return done(); }
    int CashOutCome() override { return done(); }
    int PrintReportWithCleaning() override
    {
        static bool failedOnce = false;
        code_ = failedOnce ? 0 : 136;
        failedOnce = true;
        return code_;
    }
    int PrintReportWithoutCleaning() override { return done(); }
    int ShowProperties() override { return done(); }

private:
    int done() { return code_ = 0; }
    int code_ = 0;
};

class FakeBackend final : public DeviceBackend {
public:
    bool training() const override { return false; }
    std::unique_ptr<RegistrarZero> OpenRegistrarZero(QString* error) override { return refuse<RegistrarZero>(error); }
    std::unique_ptr<RegistrarOne> OpenRegistrarOne(QString* error) override
    {
        if (qgetenv("TAVLO_FAKE_DEVICES") == "z-fails-once")
            return std::make_unique<ZFailsOnce>();
        return refuse<RegistrarOne>(error);
    }
    std::unique_ptr<CardTerminal> OpenCardTerminal(QString* error) override { return refuse<CardTerminal>(error); }
    std::unique_ptr<DisplayZero> OpenDisplayZero(QString* error) override { return refuse<DisplayZero>(error); }
    std::unique_ptr<DisplayOne> OpenDisplayOne(QString* error) override { return refuse<DisplayOne>(error); }

private:
    template <typename T>
    std::unique_ptr<T> refuse(QString* error)
    {
        if (error)
            *error = QStringLiteral("port /dev/ttyS0 does not answer");
        return nullptr;
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) tavlo::DeviceBackend* tavlo_device_backend_v1(const char*)
{
    return new FakeBackend;
}
