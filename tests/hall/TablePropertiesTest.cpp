// The table properties list on the settings page, inside the main window.
#include "app/ui/MainWindow.h"
#include "hall/ui/HallScheme.h"
#include "hall/ui/TableButtons.h"
#include "app/ui/WaiterPage.h"
#include "hall/ui/TableProperties.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;
using S = SettingId;

namespace {

// The hall and staff are filled in before the window takes over the workstation; afterwards they
// are reached through ws().
struct SettingsWindow {
    SettingsWindow()
    {
        auto ws = std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock);
        // Without this flag the panel is hidden on the settings page.
        ws->settings.setFlag(S::Panel_IspDopStol, true);
        // Two entries share the name Борис and differ in ID and in the third field, 2 against 1.
        // Choosing that name must give ID 5, so a lookup that ends at the last match would fail.
        ws->refs.AListOB = {{4, QStringLiteral("Анна"), 2, 0, {}, {}, false},
                            {5, QStringLiteral("Борис"), 2, 0, {}, {}, false},
                            {6, QStringLiteral("Борис"), 1, 0, {}, {}, false}};
        ws->hall[2].NameStol = QStringLiteral("Бар");
        ws->hall[2].Naim_OB = QStringLiteral("Анна");
        ws->hall[2].ID_OB = 4;
        w = std::make_unique<MainWindow>(std::move(ws), std::make_unique<StartupSteps>());
        w->resize(1024, 768);
        w->show();
        w->OpenMode(WorkModeId::SettingsMode);
        QApplication::processEvents();
    }
    Workstation& ws() { return w->workstation(); }
    TablePropertiesPanel* panel() { return w->tableProperties(); }

    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    std::unique_ptr<MainWindow> w;
};

}  // namespace

TEST(TablePropertiesPanel, RowsShowTheTablesAndChoosingFillsTheEditors)
{
    SettingsWindow f;
    ASSERT_FALSE(f.panel()->isHidden());
    QTreeWidget* list = f.panel()->list();
    ASSERT_EQ(list->topLevelItemCount(), 25);
    // Rows are in hall order and numbered from one, so index 2 shows 3.
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("3"));
    EXPECT_EQ(list->topLevelItem(2)->text(1), QStringLiteral("Бар"));
    EXPECT_EQ(list->topLevelItem(2)->text(2), QStringLiteral("Анна"));
    // A table without a discount shows an empty cell rather than a zero.
    EXPECT_EQ(list->topLevelItem(2)->text(3), QString());

    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_EQ(f.panel()->nameEdit()->text(), QStringLiteral("Бар"));
    EXPECT_EQ(f.panel()->staffPicker()->currentText(), QStringLiteral("Анна"));
    // Choosing a table with no name or staff must empty the editors, or the values of the previous
    // table could be applied to this one.
    list->setCurrentItem(list->topLevelItem(5));
    EXPECT_EQ(f.panel()->nameEdit()->text(), QString());
    EXPECT_EQ(f.panel()->staffPicker()->currentText(), QString());

    // Only with the extra table properties in use.
    f.ws().settings.setFlag(S::Panel_IspDopStol, false);
    f.w->OpenMode(WorkModeId::SettingsMode);
    // isHidden() tells the panel's own state, whether or not the page around it is showing.
    EXPECT_TRUE(f.panel()->isHidden());
}

TEST(TablePropertiesPanel, ApplyWritesTheTableAndRedrawsIt)
{
    SettingsWindow f;
    QTreeWidget* list = f.panel()->list();
    list->setCurrentItem(list->topLevelItem(6));
    // The outer spaces and the apostrophes are dropped on applying, which leaves Терраса Юг.
    f.panel()->nameEdit()->setText(QStringLiteral("  Терраса 'Юг' "));
    // The colour is stored as this same number and goes through ColorFromWin only for drawing, as
    // the background check below does.
    f.panel()->setColour(0x00FFCC);
    f.panel()->discountEdit()->setValue(10);
    f.panel()->staffPicker()->setCurrentText(QStringLiteral("Борис"));
    QTest::mouseClick(f.panel()->applyButton(), Qt::LeftButton);

    // A reference, so the checks after the second Apply() read the updated record.
    const AListStolK& t = f.ws().hall[6];
    EXPECT_EQ(t.NameStol, QStringLiteral("Терраса Юг"));
    EXPECT_EQ(t.Color, 0x00FFCCu);
    EXPECT_EQ(t.Skidka, 10);
    EXPECT_EQ(t.Naim_OB, QStringLiteral("Борис"));
    EXPECT_EQ(t.ID_OB, 5);
    EXPECT_TRUE(f.ws().SettingsDirty);
    EXPECT_EQ(list->topLevelItem(6)->text(1), QStringLiteral("Терраса Юг"));
    EXPECT_EQ(list->topLevelItem(6)->text(3), QStringLiteral("10"));
    EXPECT_EQ(list->topLevelItem(6)->background(0).color(), ColorFromWin(0x00FFCC));
    // The table's button carries the new name at once.
    EXPECT_EQ(f.w->waiterPage()->tableGrid()->button(6)->face().caption, QStringLiteral("Терраса Юг"));

    // No staff chosen clears both.
    f.panel()->staffPicker()->setCurrentIndex(0);
    // Entry 0 of the picker is the empty one. The name and the ID have to be cleared together, or
    // the table would keep an ID with no name to show for it.
    f.panel()->Apply();
    EXPECT_EQ(t.ID_OB, 0);
    EXPECT_TRUE(t.Naim_OB.isEmpty());
}

// The button must open the scheme with editing on, the state in which a click on a table does not
// select it.
TEST(TablePropertiesPanel, LayoutButtonOpensTheSchemeForEditing)
{
    SettingsWindow f;
    QTest::mouseClick(f.panel()->layoutButton(), Qt::LeftButton);
    EXPECT_EQ(f.w->currentPage(), Page::HallScheme);
    EXPECT_TRUE(f.w->hallScheme()->editing());
    EXPECT_EQ(f.w->statusText(0), QStringLiteral("Столики"));
}
