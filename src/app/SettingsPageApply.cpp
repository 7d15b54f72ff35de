#include "app/SettingsPageApply.h"

#include "app/DeviceDesk.h"
#include "i18n/TextIds.h"

namespace tavlo {

using S = SettingId;

int FirstOpenTableAbove(const Hall& hall, int newCount)
{
    for (int t = std::max(newCount, 0); t < static_cast<int>(hall.size()); ++t)
        for (const auto& slot : hall[t].PLStol)
            if (!slot.empty())
                return t;
    return -1;
}

ApplyResult ApplySettingsPage(Workstation& ws, const Settings& candidate, const ApplyContext& ctx,
                              StartupSteps& steps)
{
    // In server mode a smaller hall is taken without a question; orders on the tables that would
    // disappear could then be neither seen nor paid. Refuse until they are closed.
    const auto newCount = static_cast<int>(candidate.integer(S::SpinEdit_KolStolik));
    if (ctx.serverMode && newCount < ws.settings.integer(S::SpinEdit_KolStolik)) {
        if (const int t = FirstOpenTableAbove(ws.hall, newCount); t >= 0) {
            ws.prompter().ShowNotice(
                Tx(kTextTableCountKept)
                    .arg(t + 1),  // the number on the table
                true);
            ApplyResult r;
            r.outcome = ApplyOutcome::Refused;
            r.focus = S::SpinEdit_KolStolik;
            return r;
        }
    }

    ApplyResult r = ApplySettings(ws.settings, candidate, ctx, ws.prompter());
    if (r.outcome != ApplyOutcome::Applied)
        return r;

    if (r.clearOrders) {
        for (auto& table : ws.hall)
            for (auto& slot : table.PLStol)
                ClearOrderSlot(slot, true, true, ws.settings);
        // The shown slot of every table goes back to the first: the others are empty now.
        for (auto& table : ws.hall)
            table.PozZak = 0;
        ws.CurrentSlot = 0;
        ws.HallDirty = true;
    }
    if (ws.CurrentTable >= newCount) {  // an index: the table numbered newCount + 1 is gone
        ws.CurrentTable = 0;
        ws.CurrentSlot = 0;
    }
    if (r.languageChanged) {
        ws.languageIndex = static_cast<int>(ws.settings.integer(S::OfficeComboBox_lang));
        steps.ApplyInterfaceLanguage(ws);
    }
    for (int code : r.logEntries)
        steps.WriteOperationLog(ws, code);
    ws.SettingsDirty = true;
    steps.SaveSettings(ws);
    // A device switched on, off or to another family is opened again now, not at the next start.
    ReopenWorkstationDevicesIfChanged(ws);
    return r;
}

}  // namespace tavlo
