/*
 * Checks how the settings decide which devices a workstation opens, and that shutdown lets them
 * go. The first test opens devices twice, with default and with changed settings, then reads the
 * journal files that the simulated devices write in the program folder. The second looks at the
 * derived options alone, with no device opened.
 */
#include "app/DeviceDesk.h"
#include "app/Workstation.h"
#include "app/WorkstationSteps.h"
#include "devices/DeviceSimulators.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using S = SettingId;

// A file that cannot be opened reads as an empty string, so a missing journal shows up as a text
// mismatch.
QString ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The start-up step creates what the settings ask for; the workstation's customer display then
// drives the display device, and the shutdown step lets every device go.
TEST(WorkstationDevices, OpenedPerTheSettingsAndReleasedAtShutdown)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ScriptedPrompter prompter;
    Clock clock;
    Workstation ws(home.path() + QLatin1Char('/'), prompter, clock);
    WorkstationSteps steps;

    steps.OpenDevices(ws);
    EXPECT_FALSE(ws.devices.any());
    EXPECT_NE(dynamic_cast<RecordingCustomerDisplay*>(ws.customerDisplay.get()), nullptr)
        << "no display device while the display is off";
    EXPECT_FALSE(QDir(home.path()).exists(QString::fromLatin1(kDeviceFolderName)));

    ws.settings.setFlag(S::Check_IspFisReg, true);
    ws.settings.setInteger(S::Radio_VibFisReg, 1);
    ws.settings.setFlag(S::Check_IspPayCARD, true);  // without the payment dialog: no terminal
    ws.settings.setFlag(S::Check_IspDispPok, true);
    ws.settings.setInteger(S::Radio_VibDispPok, 1);
    ws.settings.setText(S::Value_FisRegPassword1, QStringLiteral("45"));
    // The second call reads the changed settings, so devices can be opened after a first call that
    // opened none.
    steps.OpenDevices(ws);
    ASSERT_TRUE(ws.devices.registrar);
    EXPECT_EQ(ws.devices.registrar->family(), 1);
    EXPECT_FALSE(ws.devices.terminal);
    // The two texts become rows 0 and 1 in the journal, after the display has been enabled and
    // cleared.
    ws.customerDisplay->Show(QStringLiteral("Итого:"), QStringLiteral("100"));
    EXPECT_EQ(ReadAll(DeviceJournalPath(ws.programFolder(), kDisplayJournal)),
              QStringLiteral("Enable := 1\nClearDispl\nEnterStr(0, \"Итого:\")\nEnterStr(1, \"100\")\n"));
    DeviceContext ctx = DeviceContextOf(ws);
    // The report sends the password from Value_FisRegPassword1 before its own command, so the
    // journal holds both lines in that order.
    EXPECT_TRUE(ws.devices.registrar->ZReport(ctx).done());
    EXPECT_EQ(ReadAll(DeviceJournalPath(ws.programFolder(), kRegistrarJournal)),
              QStringLiteral("Password := \"45\"\nPrintReportWithCleaning\n"));

    steps.ReleaseDevices(ws);
    EXPECT_FALSE(ws.devices.any());
    EXPECT_NE(dynamic_cast<RecordingCustomerDisplay*>(ws.customerDisplay.get()), nullptr);
    EXPECT_TRUE(prompter.asked().empty());
}

// Turning on CheckBox_IspSposOpl alone gives no terminal; Check_IspPayCARD must be on as well. The
// test above covers the opposite half, with the card flag on and the dialog flag off.
TEST(WorkstationDevices, TheTerminalNeedsThePaymentDialog)
{
    ScriptedPrompter prompter;
    Clock clock;
    Workstation ws(QString(), prompter, clock);
    ws.settings.setFlag(S::CheckBox_IspSposOpl, true);
    EXPECT_FALSE(DeviceOptionsOf(ws).terminal);
    ws.settings.setFlag(S::Check_IspPayCARD, true);
    EXPECT_TRUE(DeviceOptionsOf(ws).terminal);
    EXPECT_EQ(DeviceOptionsOf(ws).passwords.zeroOperator, QStringLiteral("30"));
}

}  // namespace
