// "Печать Заказа" on the order screen: the button and Ctrl+Shift+Z print the tickets due on the test
// print server and the order list's lines count as sent; with tickets left to payment the key
// does nothing. Skipped without the print server (scripts/printer-up).

#include "WindowFixture.h"

#include "app/ui/WaiterPage.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include "hall/ui/TableButtons.h"
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

TEST(KitchenButton, PrintsTheTicketsDueAndMarksTheLinesSent)
{
    const QString queue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    if (queue.isEmpty())
        GTEST_SKIP() << "no test print queue (scripts/printer-up)";
    Window f([&](Settings& s) {
        s.setInteger(SettingId::RadioBox_KolKlik, 1);
        s.setFlag(SettingId::CheckBox_CK, true);
        s.setText(SettingId::Button_PrinterK, queue);
        s.setInteger(SettingId::SpinEdit_KolCopChek, 1);
        s.setFlag(SettingId::Panel_IspDanBO, false);
        s.setFlag(SettingId::CheckBox_Klient, false);
    });
    AListTip soups;
    soups.ID = 1;
    soups.Naim_Tip = QStringLiteral("Супы");
    soups.Bludi = {MenuDish(101, "Борщ", 250), MenuDish(102, "Солянка", 300)};
    f.ws().refs.AListTip = {soups};
    f.w->resize(1024, 768);
    f.w->show();
    f.w->OpenMode(WorkModeId::Waiter);
    f.w->SelectTable(2);
    f.w->waiterPage()->typeList()->setCurrentRow(0);
    QListWidget* dishes = f.w->waiterPage()->dishList();
    auto tap = [&](int row) {
        QTest::mouseClick(dishes->viewport(), Qt::LeftButton, {}, dishes->visualItemRect(dishes->item(row)).center());
    };
    tap(0);
    tap(0);
    const AListStol& order = f.ws().hall[2].PLStol[0];
    ASSERT_EQ(order.PLStol.size(), 1u);

    QPushButton* button = f.w->waiterPage()->button(RowButton::ZakKuh);
    ASSERT_TRUE(button->isVisible());
    button->click();
    EXPECT_DOUBLE_EQ(order.PLStol[0].BilPet, 2);

    // The key shares the button's work.
    tap(1);
    f.w->action(QStringLiteral("ActionShift_Z"))->trigger();
    ASSERT_EQ(order.PLStol.size(), 2u);
    EXPECT_DOUBLE_EQ(order.PLStol[1].BilPet, 1);

    // Tickets left to payment: the key prints nothing.
    f.ws().settings.setFlag(SettingId::CheckBox_ChekOplatKuh, true);
    tap(1);
    f.w->action(QStringLiteral("ActionShift_Z"))->trigger();
    EXPECT_DOUBLE_EQ(order.PLStol[1].Kol, 2);
    EXPECT_DOUBLE_EQ(order.PLStol[1].BilPet, 1);
}

// A fresh install with kitchen stations on their own printers and nothing else set: "Печать
// Заказа" is there; a station's dish goes to its printer, a dish of no station to the kitchen's
// group ticket on the default queue; a station whose printer takes nothing leaves its line unsent
// and the waiter is told.
TEST(KitchenButton, StationsOnTheirPrintersAndTheGroupOnTheDefaultQueue)
{
    const QString queue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    const QString spare = qEnvironmentVariable("TAVLO_TEST_PRINTER_SPARE");
    if (queue.isEmpty() || spare.isEmpty())
        GTEST_SKIP() << "no test print queue (scripts/printer-up)";
    Window f(
        [](Settings& s) { s.setFlag(SettingId::Panel_SpisKuh, true); },
        [&](Workstation& ws) {
            AListKuh hot;
            hot.ID = 5;
            hot.Povar = QStringLiteral("Горячий цех");
            hot.Printr = spare;
            AListKuh cold;
            cold.ID = 10;
            cold.Povar = QStringLiteral("Холодный цех");
            cold.Printr = QStringLiteral("NoSuchQueue");
            ws.refs.AListKuh = {hot, cold};
            AListTip menu;
            menu.ID = 1;
            menu.Naim_Tip = QStringLiteral("Кухня");
            AListBl soup = MenuDish(101, "Борщ", 250);
            soup.OtvKuh = 5;
            AListBl salad = MenuDish(102, "Салат", 200);
            salad.OtvKuh = 10;
            AListBl bread = MenuDish(103, "Хлеб", 30);
            menu.Bludi = {soup, salad, bread};
            ws.refs.AListTip = {menu};
        });
    ASSERT_TRUE(f.ws().settings.text(SettingId::Button_PrinterK).isEmpty());
    ASSERT_TRUE(f.ws().settings.flag(SettingId::CheckBox_CK));
    f.w->resize(1024, 768);
    f.w->show();
    f.w->OpenMode(WorkModeId::Waiter);
    QTest::mouseClick(f.w->waiterPage()->tableGrid()->button(2), Qt::LeftButton);
    f.w->waiterPage()->typeList()->setCurrentRow(0);
    QListWidget* dishes = f.w->waiterPage()->dishList();
    for (int row : {0, 1, 2})
        QTest::mouseClick(dishes->viewport(), Qt::LeftButton, {}, dishes->visualItemRect(dishes->item(row)).center());
    const AListStol& order = f.ws().hall[2].PLStol[0];
    ASSERT_EQ(order.PLStol.size(), 3u);

    QPushButton* button = f.w->waiterPage()->button(RowButton::ZakKuh);
    ASSERT_TRUE(button->isVisible());
    f.prompter.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(order.PLStol[0].BilPet, 1) << "the hot station's printer took it";
    EXPECT_DOUBLE_EQ(order.PLStol[1].BilPet, 0) << "no printer took the cold station's ticket";
    EXPECT_DOUBLE_EQ(order.PLStol[2].BilPet, 1) << "the kitchen's ticket went to the default queue";
    ASSERT_EQ(f.prompter.texts().size(), 1);
    EXPECT_TRUE(f.prompter.texts()[0].contains(QStringLiteral("NoSuchQueue"))) << f.prompter.texts()[0].toStdString();
    EXPECT_TRUE(f.prompter.texts()[0].contains(QStringLiteral("Салат")));
}

}  // namespace
