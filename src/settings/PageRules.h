#pragma once
// Which settings the settings page lays out together and enables, from the page's current
// values. Headless, so the rules run in tests without the page.

#include "model/Settings.h"

#include <map>
#include <span>

namespace tavlo {

// Values edited beside a check box: they share its row and work only while it is on.
const std::map<SettingId, SettingId>& SettingCompanions();

// Settings used only with the shared database.
std::span<const SettingId> ServerOnlySettings();

// Whether the control of `id` is enabled while the page shows `page`.
bool EnabledOnPage(SettingId id, const Settings& page);

}  // namespace tavlo
