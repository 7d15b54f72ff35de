// "Печать Заказа" on the order screen: the button and Ctrl+Shift+Z print the tickets due on the test
// print server and the order list's lines count as sent; with tickets left to payment the key
// does nothing. Skipped without the print server (scripts/printer-up).

#include "WindowFixture.h"

#include "app/ui/WaiterPage.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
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

}  // namespace
