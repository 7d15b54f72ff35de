#include "app/WorkstationSteps.h"

#include "i18n/Texts.h"
#include "storage/SettingsFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tavlo {

void WorkstationSteps::ApplyInterfaceLanguage(Workstation&)
{
    // Only the built-in Russian table exists so far; other languages replace it here.
    SetActiveTexts(TextTable::Russian());
}

void WorkstationSteps::LoadSettings(Workstation& ws)
{
    SettingsFileHooks hooks;
    // A fresh installation has no settings file yet: the "cannot open" notice waits two days.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (program.exists())
        hooks.programFileTime = ToDayCount(program.lastModified());
    tavlo::LoadSettings(ws, hooks);
}
void WorkstationSteps::LoadHistory(Workstation&) {}
void WorkstationSteps::LoadHallState(Workstation&) {}
void WorkstationSteps::WriteOperationLog(Workstation&, int) {}
void WorkstationSteps::SaveSettings(Workstation& ws)
{
    tavlo::SaveSettings(ws, false);
}
void WorkstationSteps::SaveHallState(Workstation&) {}

}  // namespace tavlo
