#pragma once
// Taking over the settings page: the page's values are checked and corrected by the apply rules
// and then put in force all at once. Side effects that belong to other subsystems (operation
// log, language, hall, window, timers, connection) are returned for the caller to run.

#include "model/Settings.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavlo {

class Prompter;

struct ApplyContext {
    bool serverMode = false;  // the workstation currently works with the shared database
    // Raw texts of the two work-hour fields as typed, when the page has them; otherwise the
    // candidate's time values are used.
    std::optional<QString> startTimeText;
    std::optional<QString> endTimeText;
};

enum class ApplyOutcome {
    Applied,
    Refused,    // a check failed (message shown); nothing changed
    Cancelled,  // the table-count question was cancelled; nothing changed
};

struct ApplyResult {
    ApplyOutcome outcome = ApplyOutcome::Refused;
    // After a refusal: the field to put the cursor in (on the main sub-page).
    std::optional<SettingId> focus;

    // Side effects for the caller, in force only when outcome is Applied.
    std::vector<int> logEntries;        // operation-log actions in order (kLogCodeLoggingOff or On, then kLogCodeSettingsApplied)
    bool establishmentChanged = false;  // write names and officials into the current establishment entry
    bool languageChanged = false;       // apply the interface language now
    bool tableCountChanged = false;     // SpinEdit_KolStolik differs: rebuild the hall map
    bool clearOrders = false;           // file mode: hide table panels, empty every order slot first
    bool borderIconChanged = false;     // apply CheckBox_BorderIcon to the window now
    bool connectionChanged = false;     // storage mode, server, port, file or login differs
    // Mode buttons of the main tool bar: only this one stays enabled (1 establishment,
    // 2 kitchen); nullopt enables all four.
    std::optional<int> dedicatedMode;
    int refreshIntervalMs = 0;          // database refresh timer interval
    int refreshGaugeMax = 0;            // maximum of the refresh gauge of the status bar
};

// Checks candidate (the values taken from the page) and, when every check passes, replaces
// current with it after the apply rules. On refusal or cancel, current is left untouched.
// Values the page does not edit (window layout, establishment id, mode, skin, keyboard window,
// quick keys, ...) are kept from current.
ApplyResult ApplySettings(Settings& current, const Settings& candidate, const ApplyContext& ctx,
                          Prompter& prompter);

// Settings the page edits (controls and the font and printer buttons).
bool EditedOnSettingsPage(SettingId id);

// Switches a protection off when all its passwords are empty (one set password keeps it on).
// Called on apply, after the digit filter, and after loading the settings file, which keeps the
// stored passwords as they are.
void NormalizeProtections(Settings& s);

// Reads a work-hour field "HH:MM" or "HH:MM:SS" (blanks read as zeros) as a fraction of a day;
// nullopt when unreadable.
std::optional<double> ParseWorkTime(const QString& text);

// What the page shows in file mode: kitchen marks and closing off, automatic adding on.
void PrepareForPage(Settings& s, bool serverMode);

}  // namespace tavlo
