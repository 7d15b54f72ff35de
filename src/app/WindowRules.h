#pragma once
// Rules of the main window that need no widgets: work-mode timings and texts, the welcome page's
// password choice, the waiter page's button row, splitter limits and the status-bar clock.

#include "app/Workstation.h"
#include "staff/Passwords.h"
#include "staff/StaffSession.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace tavlo {

// ---- work modes

// Database refresh interval of a mode, in ms.
int SyncIntervalMs(WorkModeId mode, const Settings& s);
// Whether the synchronisation timer may run: only with the shared database, in waiter mode with
// automatic adding, in kitchen mode with automatic refresh.
bool SyncAllowed(bool serverMode, WorkModeId mode, const Settings& s);
// How long the pop-up alert shows each message in waiter and kitchen mode, in ms (0: unchanged).
int AlertDisplayMs(WorkModeId mode, const Settings& s);
// Text of status panel 1 set by a mode switch.
QString ModeStatusText(WorkModeId mode);
// "Tavlo 2.09", with " - " and the establishment name in server mode when one is set.
QString ApplicationTitle(const Settings& s, bool serverMode);
QString KitchenTitle();

// The protection of a toolbar mode (administrator, cash close, settings); nullptr when none.
const Protection* ProtectionOfMode(WorkModeId mode);

// Welcome page: with all three mode protections on, one entry decides the mode. nullopt keeps
// the page (empty entry or cancelled prompt). The service code (Value_ServiceCode) opens Settings.
std::optional<WorkModeId> WelcomeModeFor(const Settings& s, const std::optional<QString>& entry);

// ---- waiter page button row (Panel_KnopBO), in its order
enum class RowButton {
    SensorPM, TabelVrem, Stoli, Chek, ZakKuh, DobZak, Dostup, Dostavka, DK, Oplat, Count_
};
constexpr int kRowButtonCount = static_cast<int>(RowButton::Count_);
const char* RowButtonName(RowButton b);     // ButtonLabel_SensorPM ...
QString RowButtonCaption(RowButton b);      // "Доп. функции" ...

struct RowContext {
    bool staffExist = false;  // at least one staff member is defined
};
std::array<bool, kRowButtonCount> RowButtonsVisible(const Settings& s, const RowContext& ctx);
// Every visible button gets the whole part of the row width over their number.
int RowButtonWidth(int rowWidth, int visibleCount);
// Staff picker: half the row width minus half the guest picker's width.
int StaffPickerWidth(int rowWidth, int guestPickerWidth);
// Items the staff and guest pickers drop down for a window of this height.
int PickerDropDownItems(int windowHeight);

// ---- splitters; each returns the size to use, and whether a limit was hit
struct Limited {
    int size;
    bool hit;
};
Limited LimitTypeListWidth(int width);          // SplitterEx1 / SplitterEx2
Limited LimitDishPanelWidth(int width);         // SplitterEx3
int TableGridMinHeight(int tableCount);         // SplitterExH
constexpr int kTableGridMaxHeight = 541;
Limited LimitTableGridHeight(int height, int tableCount);
Limited LimitTotalLabelHeight(int height);      // SplitterExH2
// Height of the separate total label: the stored one, at least 41 under a low order panel.
int TotalLabelHeight(int stored, int orderPanelHeight);

// ---- status bar clock: " Сегодня  вторник  15 декабря 2026 г.  12:00:00"
QString ClockText(const QDateTime& now, const QString& yearWord);

// A support address from tavlo.ini, trimmed; empty when there is none or it is a placeholder
// (a domain reserved for examples and tests: example, example.com/.net/.org, .invalid, .test,
// .localhost), so that no item leads to an address that reaches nobody.
QString RealSupportAddress(const QString& value);

}  // namespace tavlo
