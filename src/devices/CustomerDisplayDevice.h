#pragma once
// The customer display of either family behind the CustomerDisplay interface, and the layout of
// its caption–amount lines (two lines of 20 characters).

#include "devices/CustomerDisplay.h"
#include "devices/DeviceInterfaces.h"
#include "devices/FiscalRegistrar.h"

#include <memory>

namespace tavlo {

class Prompter;

inline constexpr int kDisplayWidth = 20;

// `caption`, a space and `amount`, exactly kDisplayWidth characters: the caption is cut so that
// the amount fits, the amount stands at the right. The amount is a whole number for the rounding
// modes 3 to 6 (units and coarser), else written with two decimals and "."; below 0.01 it is left
// out.
QString CaptionAmountLine(const QString& caption, double amount, int rounding);

class DeviceCustomerDisplay final : public CustomerDisplay {
public:
    // The display is switched on here (family 0: DeviceEnabled, family 1: Enable).
    DeviceCustomerDisplay(std::unique_ptr<DisplayZero> device, Prompter& prompter);
    DeviceCustomerDisplay(std::unique_ptr<DisplayOne> device, Prompter& prompter);
    ~DeviceCustomerDisplay() override;

    // Both lines, each cut to the display's width; a failure is shown to the operator.
    void Show(const QString& line1, const QString& line2) override;
    DeviceOutcome ShowLines(const QString& line1, const QString& line2);
    DeviceOutcome ShowDriverSettings();

    DisplayZero* zero() { return zero_.get(); }
    DisplayOne* one() { return one_.get(); }

private:
    std::unique_ptr<DisplayZero> zero_;
    std::unique_ptr<DisplayOne> one_;
    Prompter& prompter_;
};

}  // namespace tavlo
