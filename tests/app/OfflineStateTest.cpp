// The order screen while the database server does not answer: the waiter works on, the status bar
// says the server is gone and which orders are not saved yet, and a pass neither blocks nor loses
// anything.

#include "WindowFixture.h"

#include "app/ui/WaiterPage.h"
#include "i18n/TextIds.h"
#include "storage/DbCredentials.h"
#include "support/Screenshots.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

TEST(OfflineState, TheWaiterWorksOnAndSeesWhatIsNotSaved)
{
    Window f([](Settings& s) { s.setInteger(SettingId::RadioBox_KolKlik, 1); });  // one tap adds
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

    QLabel* label = f.w->offlineLabel();
    f.w->ClockTick();
    EXPECT_TRUE(label->isHidden());  // local-file mode has no server to miss

    // Server mode with a server that refuses every connection (nothing listens on port 1).
    Settings& s = f.ws().settings;
    s.setInteger(SettingId::RadioBox_Seti, 2);
    s.setText(SettingId::Edit_IPServer, QStringLiteral("127.0.0.1"));
    s.setInteger(SettingId::SpinEdit_Portt, 1);
    s.setText(SettingId::Edit_FileBD, QStringLiteral("/nowhere/tavlo.fdb"));
    PutCredentials(s, {QStringLiteral("SYSDBA"), QStringLiteral("x")});

    QListWidget* dishes = f.w->waiterPage()->dishList();
    QTest::mouseClick(dishes->viewport(), Qt::LeftButton, {}, dishes->visualItemRect(dishes->item(0)).center());
    QTest::mouseClick(dishes->viewport(), Qt::LeftButton, {}, dishes->visualItemRect(dishes->item(1)).center());
    const AListStol& order = f.ws().hall[2].PLStol[0];
    ASSERT_EQ(order.PLStol.size(), 2u);

    f.w->SyncTick();
    f.w->waiterPage()->button(RowButton::DobZak)->click();
    EXPECT_TRUE(f.ws().offline());
    EXPECT_FALSE(order.ZapBD);            // still waiting for the server
    EXPECT_EQ(order.PLStol.size(), 2u);   // nothing lost
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(label->text().startsWith(Tx(kTextOfflineStatus))) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(QStringLiteral("3.1"))) << label->text().toStdString();
    SaveScreenshot(f.w.get(), QStringLiteral("offline-1024x768"));
    f.w->resize(1920, 1080);
    QApplication::processEvents();
    SaveScreenshot(f.w.get(), QStringLiteral("offline-1920x1080"));
}

}  // namespace
