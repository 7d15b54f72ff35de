// The menu on the main window: the admin page carries the menu panel, and the order-taking lists
// show what the panel leaves in use.
#include "app/WorkstationSteps.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WaiterPage.h"
#include "catalogue/ui/MenuPanel.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;
using S = SettingId;

namespace {

// Builds a small menu in memory, opens the administrator mode on a real main window, changes check
// boxes on the menu panel and then reads the waiter page's lists. Both pages belong to one window
// over the same workstation, so the test never refreshes or reopens the waiter page: each change
// has to arrive there by itself. The menu has to be in place before the mode is opened, because
// the panel is checked right after that. This helper gives a dish the same text in both name
// fields.
AListBl MenuDish(std::int32_t id, const QString& name, double price)
{
    AListBl d;
    d.ID = id;
    d.Naim_Bl = d.Naim_nBl = name;
    d.Cena = price;
    return d;
}

TEST(MenuPages, WaiterListsFollowTheAdministratorsChanges)
{
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    auto steps = std::make_unique<WorkstationSteps>();
    auto ws = std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock);
    // The window takes ownership of the workstation below, so this plain pointer is how the test
    // still reaches it; it is valid only while the window lives.
    Workstation* w = ws.get();
    MainWindow window(std::move(ws), std::move(steps));
    AListTip soups;
    soups.Naim_Tip = QStringLiteral("Супы");
    soups.Bludi = {MenuDish(10, QStringLiteral("Борщ"), 250), MenuDish(13, QStringLiteral("Солянка"), 300)};
    AListTip drinks;
    drinks.Naim_Tip = QStringLiteral("Напитки");
    drinks.Bludi = {MenuDish(22, QStringLiteral("Чай"), 50)};
    w->refs.AListTip = {soups, drinks};
    w->settings.setFlag(S::CheckBox_DobCenaLB, true);
    w->settings.setFlag(S::Pok_Predupr, false);

    ASSERT_TRUE(window.OpenMode(WorkModeId::Admin));
    MenuPanel* panel = window.menuPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->typeList()->count(), 2);
    // Two rows, not three: the panel lists the dishes of the selected type, here the soups.
    EXPECT_EQ(panel->dishList()->topLevelItemCount(), 2);
    // The first type is switched off, and a soup too.
    panel->typeList()->item(0)->setCheckState(Qt::Unchecked);
    panel->selectType(0);
    panel->dishList()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);

    QListWidget* types = window.waiterPage()->typeList();
    QListWidget* dishes = window.waiterPage()->dishList();
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->item(0)->text(), QStringLiteral("Напитки"));
    ASSERT_EQ(dishes->count(), 1);
    EXPECT_EQ(dishes->item(0)->text(), QStringLiteral("Чай - 50.00"));
    EXPECT_EQ(dishes->currentRow(), 0);

    // A type that is switched off keeps its place in the panel, so row 0 is still the soups,
    // although the waiter list had dropped them.
    panel->typeList()->item(0)->setCheckState(Qt::Checked);
    ASSERT_EQ(types->count(), 2);
    types->setCurrentRow(0);
    ASSERT_EQ(dishes->count(), 1);  // Солянка stays off
    EXPECT_EQ(dishes->item(0)->text(), QStringLiteral("Борщ - 250.00"));
    EXPECT_TRUE(w->SettingsDirty);
}

}  // namespace
