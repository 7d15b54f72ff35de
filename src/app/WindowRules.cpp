/*
 * Turns settings, work mode and window sizes into decisions for the user interface: how often to
 * synchronise, which title, caption or start mode to use, which row buttons show, and how far
 * panels may be resized. The functions keep no changing state and touch no widgets; they return a
 * value for the caller to apply, so they need no order of calls. The row-button functions are tied
 * together by the numeric value of RowButton, which indexes names, captions and visibility alike.
 * Size limiters return the size to use plus a flag telling whether it differs from the one passed
 * in.
 */
#include "app/WindowRules.h"

#include <QUrl>

#include "i18n/TextIds.h"
#include "kitchen/KitchenDispatch.h"
#include "receipts/Receipt.h"
#include "platform/Version.h"
#include "staff/Passwords.h"

#include <QLocale>
#include <algorithm>

namespace tavlo {

using S = SettingId;

// Both settings count in seconds and the result is in milliseconds. The table count stretches the
// waiter and kitchen intervals: a waiter delay of 5 with 20 tables gives 5000 + 800 = 5800 ms.
// Other modes wait five times the waiter delay, here 25000 ms, whatever the number of tables.
int SyncIntervalMs(WorkModeId mode, const Settings& s)
{
    const auto delay = s.integer(S::SpinEdit_MVremZaderzh);
    const auto tables = s.integer(S::SpinEdit_KolStolik);
    switch (mode) {
    case WorkModeId::Waiter:
        return static_cast<int>(delay * 1000 + tables * 40);
    case WorkModeId::Kitchen:
        return static_cast<int>(s.integer(S::SpinEdit_AvtoObovKI) * 1000 + tables * 50);
    default:
        return static_cast<int>(delay * 5000);
    }
}

bool SyncAllowed(bool serverMode, WorkModeId mode, const Settings& s)
{
    if (!serverMode)
        return false;
    // Each mode has its own switch; other modes get false even on a server. The waiter's switch
    // also hides the DobZak button in RowButtonsVisible, so either the timer or the button is
    // offered.
    return (mode == WorkModeId::Waiter && s.flag(S::CheckBox_AvtoDobav))
        || (mode == WorkModeId::Kitchen && s.flag(S::CheckBox_AvtoObovK));
}

// One second less than the mode's base delay, but with a floor: a waiter delay of 30 gives 29000
// ms, while 10 gives 20000 ms rather than 9000. Modes without alerts get 0.
int AlertDisplayMs(WorkModeId mode, const Settings& s)
{
    switch (mode) {
    case WorkModeId::Waiter:
        return static_cast<int>(std::max<std::int64_t>(s.integer(S::SpinEdit_MVremZaderzh) * 1000 - 1000, 20000));
    case WorkModeId::Kitchen:
        return static_cast<int>(std::max<std::int64_t>(s.integer(S::SpinEdit_AvtoObovKI) * 1000 - 1000, 30000));
    default:
        return 0;
    }
}

QString ModeStatusText(WorkModeId mode)
{
    switch (mode) {
    case WorkModeId::Kitchen:
        return Tx(kTextModeKitchen).trimmed();
    case WorkModeId::CashClose:
        return Tx(kTextModeCashClose).trimmed();
    case WorkModeId::SettingsMode:
        return Tx(kTextModeSettings).trimmed();
    default:
        return {};
    }
}

QString ApplicationTitle(const Settings& s, bool serverMode)
{
    QString title = QString::fromLatin1(kProgramTitle);
    const QString name = s.text(S::Edit_Name_Zavd);
    if (serverMode && !name.isEmpty())
        title += QStringLiteral(" - ") + name;
    return title;
}

QString KitchenTitle()
{
    return QString::fromLatin1(kProgramTitle) + QStringLiteral(" - ") + Tx(kTextKitchen) + QStringLiteral("  ");
}

// Null means the mode has no password setting, so callers must test the result before using it.
const Protection* ProtectionOfMode(WorkModeId mode)
{
    switch (mode) {
    case WorkModeId::Admin:
        return FindProtection(S::CheckBox_ParolA);
    case WorkModeId::CashClose:
        return FindProtection(S::CheckBox_ParolZ);
    case WorkModeId::SettingsMode:
        return FindProtection(S::CheckBox_ParolN);
    default:
        return nullptr;
    }
}

// An empty result means staying on the welcome screen, not a failure. The waiter case leaves the
// switch and shares the final return.
std::optional<WorkModeId> WelcomeModeFor(const Settings& s, const std::optional<QString>& entry)
{
    switch (WelcomeDecision(s, entry, s.text(S::Value_ServiceCode))) {
    case WelcomeChoice::Stay:
        return std::nullopt;
    case WelcomeChoice::Admin:
        return WorkModeId::Admin;
    case WelcomeChoice::Cash:
        return WorkModeId::CashClose;
    case WelcomeChoice::Settings:
        return WorkModeId::SettingsMode;
    case WelcomeChoice::Waiter:
        break;
    }
    return WorkModeId::Waiter;
}

const char* RowButtonName(RowButton b)
{
    // Indexed by enumerator value, so the order must follow RowButton; reordering the enum means
    // reordering this list and the captions below.
    static const char* const names[] = {"ButtonLabel_SensorPM", "Button_TabelVrem",  "ButtonLabel_Stoli",
                                        "ButtonLabel_Chek",     "ButtonLabel_ZakKuh", "ButtonLabel_DobZak",
                                        "ButtonLabel_Dostup",   "ButtonLabel_Dostavka", "ButtonLabel_DK",
                                        "ButtonLabel_Oplat"};
    return names[static_cast<int>(b)];
}

QString RowButtonCaption(RowButton b)
{
    // Holds text ids rather than texts, so Tx is asked anew on each call.
    static const int captions[] = {kTextExtraFunctions, kTextTimeSheet, kTextTables,    kTextPrintBill,
                                   kTextPrintOrder,     kTextSendOrder, kTextAccess,    kTextDelivery,
                                   kTextDiscountCard,   kTextPaid};
    return Tx(captions[static_cast<int>(b)]);
}

std::array<bool, kRowButtonCount> RowButtonsVisible(const Settings& s, const RowContext& ctx)
{
    // Starts all false, so a button without a line below stays hidden.
    std::array<bool, kRowButtonCount> v{};
    auto set = [&v](RowButton b, bool on) { v[static_cast<int>(b)] = on; };
    set(RowButton::SensorPM, s.flag(S::CheckBox_IspSensor));
    set(RowButton::TabelVrem, s.flag(S::Check_TabelVrem));
    set(RowButton::Stoli, s.flag(S::Check_PokStoli));
    // The bill prints where payment prints its receipt (the default queue without a named one).
    set(RowButton::Chek, BillButtonVisible(s));
    set(RowButton::ZakKuh, KitchenButtonVisible(s));
    set(RowButton::DobZak, !s.flag(S::CheckBox_AvtoDobav));
    set(RowButton::Dostup, s.flag(S::Panel_IspDanBO) && s.flag(S::CheckBox_IspCvOfPar) && ctx.staffExist);
    set(RowButton::Dostavka, s.flag(S::CheckBox_IspDostavka));
    set(RowButton::DK, s.flag(S::CheckBox_IspDK));
    set(RowButton::Oplat, !s.flag(S::CheckBox_UbrKnOpl));
    // A button with nothing behind it yet stays hidden, whatever the settings say.
    for (RowButton unbuilt : {RowButton::SensorPM, RowButton::TabelVrem, RowButton::Dostavka, RowButton::DK})
        set(unbuilt, false);
    return v;
}

int RowButtonWidth(int rowWidth, int visibleCount)
{
    // The check also prevents a division by zero. Division rounds down: 1000 pixels for 6 buttons
    // gives 166 each, leaving 4 unused.
    return visibleCount > 0 ? std::max(0, rowWidth) / visibleCount : 0;
}

int StaffPickerWidth(int rowWidth, int guestPickerWidth)
{
    // Half the row less half the guest picker: 1000 and 200 give 400, so a guest picker placed
    // right after it sits in the middle.
    return std::max(0, rowWidth / 2 - guestPickerWidth / 2);
}

int PickerDropDownItems(int windowHeight)
{
    return std::max(1, (windowHeight - 140) / 27);
}

Limited LimitTypeListWidth(int width)
{
    if (width > 300)
        return {300, true};
    // Too narrow a list goes to 160, not to the 150 threshold, so the corrected width lies inside
    // the accepted range and passes unchanged next time.
    if (width < 150)
        return {160, true};
    return {width, false};
}

Limited LimitDishPanelWidth(int width)
{
    // Widths from 105 to 405 pass as they are; beyond them the panel snaps a little inside, so 406
    // becomes 400 and 104 becomes 110.
    if (width > 405)
        return {400, true};
    if (width < 105)
        return {110, true};
    return {width, false};
}

int TableGridMinHeight(int tableCount)
{
    // Small halls may have a lower grid: 1 to 4 tables give 150, 162, 183 and 225. The range check
    // also keeps the divisor at 2 or more; any other count, zero included, gets 251.
    if (tableCount >= 1 && tableCount <= 4)
        return 251 / (6 - tableCount) + 100;
    return 251;
}

Limited LimitTableGridHeight(int height, int tableCount)
{
    if (height > kTableGridMaxHeight)
        return {kTableGridMaxHeight, true};
    // The floor depends on the hall: a height of 200 passes with one table but is raised to 225
    // with four.
    const int low = TableGridMinHeight(tableCount);
    if (height < low)
        return {low, true};
    return {height, false};
}

Limited LimitTotalLabelHeight(int height)
{
    if (height > 201)
        return {200, true};
    if (height < 40)
        return {41, true};
    return {height, false};
}

int TotalLabelHeight(int stored, int orderPanelHeight)
{
    // Only a low order panel imposes the minimum: a stored 20 becomes 41 when the panel is 90
    // high, and stays 20 when it is 100.
    if (orderPanelHeight < 100)
        return std::max(stored, 41);
    return stored;
}

QString ClockText(const QDateTime& now, const QString& yearWord)
{
    // A fixed locale keeps day and month names Russian whatever the system language.
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    QString date = ru.toString(now.date(), QStringLiteral("d MMMM yyyy"));
    // A word longer than 8 characters is dropped whole, not cut.
    if (!yearWord.isEmpty() && yearWord.size() <= 8)
        date += QLatin1Char(' ') + yearWord;
    return QStringLiteral(" ") + Tx(kTextToday) + QStringLiteral("  ") + ru.dayName(now.date().dayOfWeek())
        + QStringLiteral("  ") + date + QStringLiteral("  ") + now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString RealSupportAddress(const QString& value)
{
    // With "://" present the text is parsed as a URL even if it contains "@", so a user name in it
    // isn't mistaken for a mail address. A bare host name without a scheme yields no host and is
    // refused below.
    const QString v = value.trimmed();
    // The host: after "@" in a mail address, else the URL's.
    const QString host = (v.contains(u'@') && !v.contains(QLatin1String("://")) ? v.section(u'@', -1) : QUrl(v).host()).toLower();
    if (host.isEmpty() || !host.contains(u'.'))
        return {};
    for (const char* reserved : {"example", "example.com", "example.net", "example.org", "invalid", "test", "localhost"}) {
        const QString r = QString::fromLatin1(reserved);
        // The added dot limits the match to whole labels: a host ending in ".test" is refused, one
        // whose last label merely ends in those letters is not.
        if (host == r || host.endsWith(u'.' + r))
            return {};
    }
    return v;
}

}  // namespace tavlo
