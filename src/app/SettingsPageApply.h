#pragma once
// Taking the settings page over into the workstation: the apply rules, the hall when the table
// count changed, the operation log and the settings file, in that order.

#include "app/Startup.h"
#include "settings/SettingsApply.h"

namespace tavlo {

// Index of the first table a hall of `newCount` tables leaves out (index `newCount` on) that holds
// an open order (a slot with lines), or -1.
int FirstOpenTableAbove(const Hall& hall, int newCount);

// On refusal or cancel nothing changes and nothing is saved.
ApplyResult ApplySettingsPage(Workstation& ws, const Settings& candidate, const ApplyContext& ctx,
                              StartupSteps& steps);

}  // namespace tavlo
