/*
 * Drives a two-line guest display of either device family and lays out caption–amount lines for
 * it. A constructor stores one device and switches it on; after that ShowLines and
 * ShowDriverSettings use zero_ when it is set and one_ otherwise. Show drops the outcome of
 * ShowLines, so its callers learn of a failure only through the operator's notice.
 */
#include "devices/CustomerDisplayDevice.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "platform/Prompts.h"

#include <cmath>

namespace tavlo {

namespace {

constexpr int kFirstWholeRounding = 3;
constexpr int kLastWholeRounding = 6;

QString AmountText(double amount, int rounding)
{
    // Zero, negative and non-finite amounts give an empty text; llround has no meaningful result
    // for the last.
    if (!std::isfinite(amount) || amount < 0.01)
        return {};
    if (rounding >= kFirstWholeRounding && rounding <= kLastWholeRounding)
        return QString::number(std::llround(amount));
    return QString::number(amount, 'f', 2);
}

}  // namespace

QString CaptionAmountLine(const QString& caption, double amount, int rounding)
{
    // For a caption of 26 letters and 250.00, the right part takes 7 characters with its space and
    // the caption keeps 13. An amount left out still costs the space, so the caption then keeps
    // 19.
    QString right = QLatin1Char(' ') + AmountText(amount, rounding);
    // An overlong amount keeps its last 20 characters and pushes the caption out; uncut, it would
    // make the length below negative, and left() would return the whole caption.
    if (right.size() > kDisplayWidth)
        right = right.right(kDisplayWidth);
    const QString left = caption.left(kDisplayWidth - right.size());
    return left + right.rightJustified(kDisplayWidth - left.size(), QLatin1Char(' '));
}

DeviceCustomerDisplay::DeviceCustomerDisplay(std::unique_ptr<DisplayZero> device, Prompter& prompter)
    : zero_(std::move(device)), prompter_(prompter)
{
    // The device is used at once, so it must not be null.
    zero_->setDeviceEnabled(true);
}

DeviceCustomerDisplay::DeviceCustomerDisplay(std::unique_ptr<DisplayOne> device, Prompter& prompter)
    : one_(std::move(device)), prompter_(prompter)
{
    one_->setEnable(1);
}

DeviceCustomerDisplay::~DeviceCustomerDisplay() = default;

void DeviceCustomerDisplay::Show(const QString& line1, const QString& line2) { (void)ShowLines(line1, line2); }

DeviceOutcome DeviceCustomerDisplay::ShowLines(const QString& line1, const QString& line2)
{
    const QString a = line1.left(kDisplayWidth);
    const QString b = line2.left(kDisplayWidth);
    try {
        // The first failing call is the one reported: a later success must not hide it.
        int code = 0;
        auto keep = [&code](int r) {
            if (code == 0)
                code = r;
        };
        QString text;
        if (zero_) {
            keep(zero_->ClearTExt());
            keep(zero_->DisplayTextAt(0, 0, a, 0));
            keep(zero_->DisplayTextAt(1, 0, b, 0));
            // Asked last, to catch an error that the calls themselves did not return.
            keep(zero_->ResultCode());
            if (code != 0)
                text = Tx(kTextDeviceError) + QStringLiteral(": ") + zero_->ResultDescription();
        } else {
            keep(one_->ClearDispl());
            keep(one_->EnterStr(0, a));
            keep(one_->EnterStr(1, b));
            keep(one_->ResultCode());
            // Only a failure is shown: a message box after every update would stop the cashier
            // at each added dish.
            if (code != 0)
                text = one_->ResultCodeDescriptor();
        }
        if (code == 0)
            return {};
        prompter_.ShowNotice(text, true);
        return {DeviceOutcome::Kind::DeviceError, code, text};
    } catch (const DriverUnreachable&) {
        prompter_.ShowNotice(Tx(kTextDriverMissing), true);
        return {DeviceOutcome::Kind::Unreachable, 0, Tx(kTextDriverMissing)};
    }
}

DeviceOutcome DeviceCustomerDisplay::ShowDriverSettings()
{
    try {
        // A device error here is returned without a notice; only an unreachable driver is shown.
        const int code = zero_ ? zero_->ShowProperties() : one_->ShowVisual();
        return {code == 0 ? DeviceOutcome::Kind::Done : DeviceOutcome::Kind::DeviceError, code, {}};
    } catch (const DriverUnreachable&) {
        prompter_.ShowNotice(Tx(kTextDriverMissing), true);
        return {DeviceOutcome::Kind::Unreachable, 0, Tx(kTextDriverMissing)};
    }
}

}  // namespace tavlo
