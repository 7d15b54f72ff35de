// The kitchen-station list on the settings page's kitchen tab of a real main window: it shows the
// workstation's stations, follows the tab's check boxes before they are applied, and fits the
// screen at both sizes.
#include "WindowFixture.h"
#include "support/Screenshots.h"

#include "kitchen/ui/KitchenStationsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Builds a station record from plain literals. The texts are read as UTF-8 because the names are
// Cyrillic, and all stations share one password.
AListKuh Station(std::int32_t id, const char* name, std::uint32_t colour, const char* printer, const char* tpl)
{
    AListKuh s;
    s.ID = id;
    s.Povar = QString::fromUtf8(name);
    s.Color = colour;
    s.Printr = QString::fromUtf8(printer);
    s.FilChk = QString::fromUtf8(tpl);
    s.Parol = QStringLiteral("4321");
    return s;
}

// Hands the base window one function for the settings and one for the workstation's data. box()
// returns null when the control is missing or is no check box, so a test should check it before
// use.
struct KitchenWindow : Window {
    KitchenWindow()
        : Window(
              [](Settings& s) {
                  s.setFlag(S::Panel_SpisKuh, true);
                  s.setFlag(S::CheckBox_IspCvKuh, true);
              },
              [](Workstation& ws) {
                  // The IDs go up in fives, which the check on the added station's ID relies on.
                  // The last station has neither printer nor template.
                  ws.refs.AListKuh = {Station(5, "Горячий цех", 0xCCE5FF, "Kitchen-Hot", "hot.tpl"),
                                      Station(10, "Холодный цех", 0xFFF0CC, "Kitchen-Cold", ""),
                                      Station(15, "Кондитерская", 0xD8F5D8, "", "")};
              })
    {
    }
    KitchenStationsPage& page() { return *w->kitchenStationsPage(); }
    QCheckBox* box(SettingId id) { return qobject_cast<QCheckBox*>(w->settingsPage()->control(id)); }
};

}  // namespace

TEST(KitchenStations, PageShowsTheStationsAndFollowsTheKitchenTab)
{
    KitchenWindow f;
    f.w->OpenMode(WorkModeId::SettingsMode);
    KitchenStationsPage& p = f.page();
    ASSERT_EQ(p.list()->topLevelItemCount(), 3);
    EXPECT_EQ(p.list()->topLevelItem(0)->text(1), QStringLiteral("Горячий цех"));
    EXPECT_EQ(p.list()->topLevelItem(0)->text(3), QStringLiteral("Kitchen-Hot"));
    // A default brush has the style NoBrush, so another style means the cell was given a colour.
    EXPECT_NE(p.list()->topLevelItem(0)->background(1).style(), Qt::NoBrush) << "station colours are on";
    EXPECT_TRUE(p.isEnabled());
    EXPECT_TRUE(p.colourButton()->isEnabled());
    // The password field depends on CheckBox_IspCvKuhPar, which the fixture does not switch on.
    EXPECT_FALSE(p.passwordEdit()->isEnabled());

    ASSERT_NE(f.box(S::CheckBox_IspCvKuh), nullptr);
    // Nothing is applied in this test, so the page can learn of the change just from the check box
    // itself.
    f.box(S::CheckBox_IspCvKuh)->setChecked(false);
    EXPECT_FALSE(p.colourButton()->isEnabled());
    EXPECT_EQ(p.list()->topLevelItem(0)->background(1).style(), Qt::NoBrush) << "repainted at once";
    f.box(S::CheckBox_IspCvKuhPar)->setChecked(true);
    EXPECT_TRUE(p.passwordEdit()->isEnabled());
    f.box(S::Panel_SpisKuh)->setChecked(false);
    EXPECT_FALSE(p.isEnabled()) << "no stations in use: nothing to edit";

    // An added station reaches the workstation's list and the settings are to be saved.
    f.box(S::Panel_SpisKuh)->setChecked(true);
    // Cleared here so that the flag checked at the end can come from adding the station alone.
    f.ws().SettingsDirty = false;
    p.nameEdit()->setText(QStringLiteral("Бар"));
    p.addButton()->click();
    ASSERT_EQ(f.ws().refs.AListKuh.size(), 4u);
    // The highest ID so far is 15, and the new station gets 20, the next step of five.
    EXPECT_EQ(f.ws().refs.AListKuh.back().ID, 20);
    EXPECT_TRUE(f.ws().SettingsDirty);
}

// Brings the station list into view at both screen sizes and checks that its controls are big
// enough to touch and to read.
TEST(KitchenStations, KitchenTabAtBothSizes)
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        KitchenWindow f;
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        f.w->resize(size);
        f.w->show();
        f.w->OpenMode(WorkModeId::SettingsMode);
        QTabWidget* tabs = f.w->settingsPage()->tabs();
        // The tab is found by looking for the page among its descendants, so reordering tabs does
        // not break the test. If none holds the page, -1 stops the test below.
        int tab = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(&f.page()))
                tab = i;
        ASSERT_GE(tab, 0);
        tabs->setCurrentIndex(tab);
        KitchenStationsPage& p = f.page();
        p.SelectRow(0);
        // The newly chosen tab needs its layout before the scroll area can work out where the page
        // lies; the second call lets the scrolling take effect.
        QApplication::processEvents();
        f.w->settingsPage()->scrollArea(tab)->ensureWidgetVisible(&p);
        QApplication::processEvents();
        ASSERT_TRUE(p.isVisible());
        // The accessors return different widget types, and a braced list in a range loop needs a
        // single one, hence the casts.
        for (QWidget* b : {static_cast<QWidget*>(p.addButton()), static_cast<QWidget*>(p.editButton()),
                           static_cast<QWidget*>(p.deleteButton()), static_cast<QWidget*>(p.templateButton()),
                           static_cast<QWidget*>(p.printerPicker()), static_cast<QWidget*>(p.nameEdit())}) {
            EXPECT_GE(b->height(), 40) << tag.toStdString() << " " << b->objectName().toStdString();
            EXPECT_GE(b->width(), b->minimumSizeHint().width()) << tag.toStdString() << " " << b->objectName().toStdString();
        }
        // These captions must fit at full size, so they are held to sizeHint, a stricter measure
        // than the minimum used above.
        for (QPushButton* b : {p.addButton(), p.editButton(), p.deleteButton()})
            EXPECT_GE(b->width(), b->sizeHint().width()) << "the caption fits: " << tag.toStdString();
        EXPECT_GE(p.list()->visualItemRect(p.list()->topLevelItem(0)).height(), 30) << tag.toStdString();
        // The whole page lies within the window.
        const QRect onWindow(p.mapTo(f.w.get(), QPoint(0, 0)), p.size());
        // Just the right edge is checked, since the page sits in a scroll area and may run on
        // below the window.
        EXPECT_LE(onWindow.right(), f.w->width()) << tag.toStdString();
        SaveScreenshot(f.w.get(), QStringLiteral("kitchen-stations-") + tag);
        f.w->hide();
    }
}
