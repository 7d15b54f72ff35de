/*
 * Checks the customer display from text to driver: how a caption and an amount share one line, how
 * two lines are sent to either driver family, and how devices are created from the options.
 * Simulators note each driver call in a journal, which is compared with the expected calls in
 * order. Driver failures must reach the operator through the prompter. In the factory test the
 * journals are files in the program folder, read once the devices are gone.
 */
#include "devices/CustomerDisplayDevice.h"
#include "devices/DeviceFactory.h"
#include "devices/DeviceSimulators.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "platform/Prompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// The caption stands left and the amount right. A caption that is too long is cut to leave one
// space before the amount: 12 digits leave 7 characters, 7 + 1 + 12 = 20. An amount that rounds to
// zero, such as 0.004, leaves its place blank.
TEST(CustomerDisplayLine, CaptionAndAmountFillExactlyTwentyCharacters)
{
    struct Case {
        const char* caption;
        double amount;
        // Mode 1 writes two decimals; modes 3 to 6 write whole numbers, so 0.5 in mode 3 is shown
        // as 1.
        int rounding;
        const char* line;
    } cases[] = {
        {"Итого:", 1234.5, 1, "Итого:       1234.50"},
        {"Итого:", 0.004, 1, "Итого:              "},
        {"Сдача:", 0, 3, "Сдача:              "},
        {"Очень длинное название блюда", 5, 3, "Очень длинное назв 5"},
        {"Очень длинное название блюда", 99.99, 1, "Очень длинное  99.99"},
        // Whole-number modes: the rounded amount as an integer, never with decimals.
        {"Итого:", 1250, 3, "Итого:          1250"},
        {"Итого:", 1250, 4, "Итого:          1250"},
        {"Итого:", 1300, 5, "Итого:          1300"},
        {"Итого:", 2000, 6, "Итого:          2000"},
        {"Итого:", 0.5, 3, "Итого:             1"},
        {"", 7, 1, "                7.00"},
        {"Кол. блюд:", 123456789012.0, 3, "Кол. бл 123456789012"},
    };
    for (const Case& c : cases) {
        const QString line = CaptionAmountLine(QString::fromUtf8(c.caption), c.amount, c.rounding);
        EXPECT_EQ(line, QString::fromUtf8(c.line)) << c.caption << " " << c.amount << " " << c.rounding;
        // Counted in characters of the QString; in UTF-8 the Cyrillic lines would be longer.
        EXPECT_EQ(line.size(), kDisplayWidth);
    }
}

// The same Show() call must come out as each family's own driver calls: enable, clear, then the
// two lines.
TEST(CustomerDisplayDevice, BothFamiliesShowTwoLinesCutToTheWidth)
{
    ScriptedPrompter prompter;
    const QString longLine = QStringLiteral("Солянка сборная мясная");
    {
        // The display takes ownership; the raw pointer is kept to read the journal and is valid
        // only inside this block.
        auto* d = new SimulatedDisplayZero;
        DeviceCustomerDisplay display(std::unique_ptr<DisplayZero>(d), prompter);
        display.Show(longLine, QStringLiteral("Итого: 5"));
        // The long text keeps its first 20 characters, and the short one is sent without padding.
        EXPECT_EQ(d->journal().lines(),
                  (QStringList{QStringLiteral("DeviceEnabled := 1"), QStringLiteral("ClearTExt"),
                               QStringLiteral("DisplayTextAt(0, 0, \"Солянка сборная мясн\", 0)"),
                               QStringLiteral("DisplayTextAt(1, 0, \"Итого: 5\", 0)")}));
    }
    {
        auto* d = new SimulatedDisplayOne;
        DeviceCustomerDisplay display(std::unique_ptr<DisplayOne>(d), prompter);
        // An empty second line is still sent as a call of its own.
        display.Show(longLine, QString());
        EXPECT_EQ(d->journal().lines(),
                  (QStringList{QStringLiteral("Enable := 1"), QStringLiteral("ClearDispl"),
                               QStringLiteral("EnterStr(0, \"Солянка сборная мясн\")"), QStringLiteral("EnterStr(1, \"\")")}));
    }
    // A display that answers 0 tells the operator nothing.
    EXPECT_TRUE(prompter.asked().empty());
}

// A failing call is shown even when a later call of the same update succeeds.
TEST(CustomerDisplayDevice, AFailureIsShownOnce)
{
    ScriptedPrompter prompter;
    {
        auto* d = new SimulatedDisplayZero;
        DeviceCustomerDisplay display(std::unique_ptr<DisplayZero>(d), prompter);
        // Only the clearing fails; both text calls after it succeed, and the first failure must
        // still be the outcome.
        d->journal().answer(QStringLiteral("ClearTExt"), -1, QStringLiteral("Нет связи"));
        const DeviceOutcome out = display.ShowLines(QStringLiteral("a"), QStringLiteral("b"));
        EXPECT_EQ(out.kind, DeviceOutcome::Kind::DeviceError);
        EXPECT_EQ(out.code, -1);
        EXPECT_EQ(d->journal().lines().size(), 4) << "the update is still sent whole";
    }
    {
        auto* d = new SimulatedDisplayOne;
        DeviceCustomerDisplay display(std::unique_ptr<DisplayOne>(d), prompter);
        d->journal().answer(QStringLiteral("EnterStr"), 2, QStringLiteral("Порт закрыт"), 2);
        EXPECT_EQ(display.ShowLines(QStringLiteral("a"), QStringLiteral("b")).kind, DeviceOutcome::Kind::DeviceError);
    }
    // Two failed updates, one notice each. The check also guards the two elements read below.
    ASSERT_EQ(prompter.texts().size(), 2);
    // The families word it differently: the first puts the general device error text in front, the
    // second shows the driver's text alone.
    EXPECT_TRUE(prompter.texts()[0].startsWith(Tx(kTextDeviceError) + QStringLiteral(": ")));
    EXPECT_EQ(prompter.texts()[1], QStringLiteral("Порт закрыт"));
}

TEST(DeviceFactory, CreatesWhatTheOptionsAskForAndJournalsIntoTheProgramFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScriptedPrompter prompter;
    DeviceOptions o;
    o.programFolder = folder.path();
    // With no device switched on the set is empty, and that is no error.
    EXPECT_FALSE(CreateDevices(o, prompter).any());

    o.registrar = true;
    o.registrarFamily = 1;
    o.terminal = true;
    o.display = true;
    o.displayFamily = 0;
    DeviceSet set = CreateDevices(o, prompter);
    ASSERT_TRUE(set.registrar && set.terminal && set.display);
    EXPECT_EQ(set.registrar->family(), 1);
    // Family 0 is seen by its driver: zero() is set.
    EXPECT_NE(set.display->zero(), nullptr);
    std::vector<std::pair<int, QString>> log;
    DeviceContext ctx{prompter, [&log](int k, const QString& t) { log.emplace_back(k, t); }, [](int) {}};
    EXPECT_TRUE(set.registrar->CashDeposit(300, ctx).done());
    // Lets go of the devices before their journals are read back from disk.
    set = DeviceSet{};

    QFile journal(DeviceJournalPath(folder.path(), kRegistrarJournal));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    // The deposit of 300 appears as a property set first and the command after it.
    EXPECT_EQ(QString::fromUtf8(journal.readAll()), QStringLiteral("Password := \"30\"\nSumm1 := 300\nCashInCome\n"));
    QFile display(DeviceJournalPath(folder.path(), kDisplayJournal));
    ASSERT_TRUE(display.open(QIODevice::ReadOnly));
    // Creating the display already enables it; nothing was shown on it, so no other call follows.
    EXPECT_EQ(QString::fromUtf8(display.readAll()), QStringLiteral("DeviceEnabled := 1\n"));
    EXPECT_TRUE(prompter.asked().empty());
}

// A backend that cannot be loaded is told once, not once per device.
TEST(DeviceFactory, AnUnknownBackendLeavesEveryDeviceOffWithTheDriverNotice)
{
    ScriptedPrompter prompter;
    DeviceOptions o;
    // Two devices are asked for, so a notice per device would give two texts where one is
    // expected.
    o.registrar = true;
    o.display = true;
    o.backend = QStringLiteral("serial");
    EXPECT_FALSE(CreateDevices(o, prompter).any());
    EXPECT_EQ(prompter.texts(), QStringList{Tx(kTextDriverMissing)});
}

}  // namespace
