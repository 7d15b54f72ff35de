// The order header on the real window: the staff and guest pickers show the order on screen and
// its tickets, bill and payment take what they show, table after table; choosing a waiter without
// personal log-in gives him the order (logs 50 and 51) and a cashier may pay but not edit; staff
// added on the staff page are each credited with their own orders. Tickets and bills go to the
// test print server (skipped without it, scripts/printer-up).

#include "WindowFixture.h"

#include "app/KitchenDesk.h"
#include "app/ui/StaffPage.h"
#include "app/ui/WaiterPage.h"
#include "hall/ui/TableButtons.h"
#include "support/LogCodes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

AListOB Member(std::int32_t id, const char* name, std::uint8_t role)
{
    AListOB m;
    m.ID = id;
    m.Naim_OB = QString::fromUtf8(name);
    m.Otvets = role;
    return m;
}

// The waiter's screen at 1024x768 with the settings a restaurant charging 100 per guest uses:
// staff and guest counts on orders, one dish of 250, tickets and bills on the test queue.
struct Header {
    QString queue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    Window f;

    explicit Header(std::function<void(Settings&)> more = {}, std::vector<AListOB> staff = {})
        : f(
              [this, more](Settings& s) {
                  s.setFlag(S::Panel_IspDanBO, true);
                  s.setFlag(S::CheckBox_Klient, true);
                  s.setFlag(S::CheckBox_NadbObsluz, true);
                  s.setInteger(S::RadioBox_Nadb, 2);  // per guest
                  s.setNumber(S::SpinEdit_NadbObsluz, 100);
                  s.setInteger(S::RadioBox_KolKlik, 1);  // one tap adds
                  s.setFlag(S::CheckBox_CK, true);
                  s.setText(S::Button_PrinterK, queue);
                  s.setFlag(S::CheckBox_COb, true);
                  s.setText(S::Button_PrinterOb, queue);
                  if (more)
                      more(s);
              },
              [staff](Workstation& ws) {
                  ws.refs.AListOB = staff;
                  AListTip hot;
                  hot.ID = 1;
                  hot.Naim_Tip = QStringLiteral("Горячее");
                  hot.Bludi = {MenuDish(10, "Стейк", 250)};
                  ws.refs.AListTip = {hot};
              })
    {
        f.w->resize(1024, 768);
        f.w->show();
        f.w->OpenMode(WorkModeId::Waiter);
        page()->typeList()->setCurrentRow(0);
    }
    WaiterPage* page() { return f.w->waiterPage(); }
    QComboBox* staff() { return page()->staffPicker(); }
    QComboBox* guests() { return page()->guestPicker(); }
    AListStol& order(int table) { return f.ws().hall[static_cast<std::size_t>(table)].PLStol[0]; }

    void tapTable(int table)
    {
        QTest::mouseClick(page()->tableGrid()->button(table), Qt::LeftButton);
    }
    void tapDish(int row = 0)
    {
        QListWidget* list = page()->dishList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Opens the picker's list and taps the entry. (The list opened by a tap ignores a second tap
    // within the double-click time, and F4 is a quick key here, so the test opens it as the tap
    // does, through showPopup.)
    static void pick(QComboBox* box, const QString& text)
    {
        const int row = box->findText(text, Qt::MatchContains);
        ASSERT_GE(row, 0) << text.toStdString();
        box->showPopup();
        QAbstractItemView* view = box->view();
        ASSERT_TRUE(view->isVisible());
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(box->currentIndex(), row);
    }
    void click(RowButton b)
    {
        QPushButton* button = page()->button(b);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString shownStaff() { return staff()->currentText().trimmed(); }
    QString shownGuests() { return guests()->currentText().trimmed(); }
};

TEST(OrderHeader, EachTableKeepsItsWaiterAndGuestsThroughTicketsBillAndPayment)
{
    Header h({}, {Member(1, "Анна", 2), Member(2, "Борис", 2)});
    if (h.queue.isEmpty())
        GTEST_SKIP() << "no test print queue (scripts/printer-up)";

    // Анна's table 1 for four guests, Борис's table 2 for one.
    h.tapTable(0);
    Header::pick(h.staff(), QStringLiteral("Анна"));
    Header::pick(h.guests(), QStringLiteral("4"));
    h.tapDish();
    h.tapTable(1);
    EXPECT_EQ(h.shownStaff(), QString());  // a new order shows nobody yet
    Header::pick(h.staff(), QStringLiteral("Борис"));
    Header::pick(h.guests(), QStringLiteral("1"));
    h.tapDish();
    EXPECT_DOUBLE_EQ(h.f.w->orderView().total, 350);

    struct Case {
        int table;
        const char* staff;
        int guests;
        double due;
    };
    const Case cases[] = {{0, "Анна", 4, 650}, {1, "Борис", 1, 350}};
    // Back and forth: each table shows its own order's member and guests, and its tickets and
    // bill leave them as they are.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        h.tapTable(c.table);
        EXPECT_EQ(h.shownStaff(), QString::fromUtf8(c.staff));
        EXPECT_EQ(h.shownGuests(), QString::number(c.guests));
        h.click(RowButton::ZakKuh);
        h.click(RowButton::Chek);
        const AListStol& o = h.order(c.table);
        ASSERT_EQ(o.PLStol.size(), 1u);
        EXPECT_DOUBLE_EQ(o.PLStol[0].BilPet, 1);
        EXPECT_TRUE(o.BPChek);
        EXPECT_EQ(o.Naim_OB, QString::fromUtf8(c.staff));
        EXPECT_EQ(o.Klient, c.guests);
        EXPECT_DOUBLE_EQ(h.f.w->orderView().total, c.due);
    }
    // The other table's order is untouched by what was printed here.
    EXPECT_EQ(h.order(0).Naim_OB, QStringLiteral("Анна"));
    EXPECT_EQ(h.order(0).Klient, 4);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        h.tapTable(c.table);
        h.click(RowButton::Oplat);
        ASSERT_FALSE(h.f.ws().cashJournal.empty());
        const AListKas& paid = h.f.ws().cashJournal.back();
        EXPECT_DOUBLE_EQ(paid.Sum_Itg, c.due);
        EXPECT_EQ(paid.Naim_OB, QString::fromUtf8(c.staff));
        EXPECT_EQ(paid.Klient, c.guests);
    }
    EXPECT_EQ(h.f.ws().cashJournal.size(), 2u);
}

TEST(OrderHeader, ChoosingAWaiterGivesHimTheOrderAndACashierMayNotEdit)
{
    Header h([](Settings& s) { s.setFlag(S::CheckBox_ZaprKasZakz, true); },
             {Member(1, "Анна", 2), Member(2, "Борис", 2), Member(3, "Галина", 3)});
    h.tapTable(2);
    h.tapDish();
    AListStol& o = h.order(2);
    ASSERT_EQ(o.PLStol.size(), 1u);
    o.ZapBD = true;
    const DateTime before = o.DAT_IZM;
    h.f.clock.setFixed(h.f.clock.LocalNow() + 1.0 / 1440);
    Header::pick(h.staff(), QStringLiteral("Анна"));
    EXPECT_EQ(o.ID_OB, 1);
    EXPECT_EQ(o.Naim_OB, QStringLiteral("Анна"));
    EXPECT_EQ(o.Otvets, 2);
    EXPECT_FALSE(o.ZapBD);
    EXPECT_GT(o.DAT_IZM, before);
    Header::pick(h.staff(), QStringLiteral("Борис"));
    EXPECT_EQ(o.ID_OB, 2);
    std::vector<int> codes = LoggedCodes(h.f.home.path());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kLogCodeStaffAssigned), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kLogCodeStaffChanged), 1);

    // The cashier may pay, not edit: the menus are locked while she is the order's member.
    Header::pick(h.staff(), QStringLiteral("Галина"));
    EXPECT_FALSE(h.page()->dishList()->isEnabled());
    // Neither the discount (Ctrl+S) nor a new bill slot (Ctrl+Insert) opens anything.
    QApplication::setActiveWindow(h.f.w.get());
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            opened = true;
            d->close();
        }
    });
    QTest::keyClick(h.f.w.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(h.f.w.get(), Qt::Key_Insert, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(o.Skidka, 0);
    EXPECT_EQ(h.f.ws().CurrentSlot, 0) << "no bill slot was added";
    EXPECT_EQ(h.f.ws().hall[2].PozZak, 0);
    h.f.ws().frontOffice.menusEnabled = true;  // even a tap that reaches the list adds nothing
    h.page()->dishList()->setEnabled(true);
    h.tapDish();
    EXPECT_DOUBLE_EQ(o.PLStol[0].Kol, 1);
    Header::pick(h.staff(), QStringLiteral("Анна"));
    EXPECT_TRUE(h.page()->dishList()->isEnabled());
    h.tapDish();
    EXPECT_DOUBLE_EQ(o.PLStol[0].Kol, 2);
}

// Staff added on the staff page of a fresh local installation: each order is credited to the one
// picked, not to the last one added.
TEST(OrderHeader, StaffAddedLocallyAreEachCreditedWithTheirOrders)
{
    Header h([](Settings& s) {
        s.setFlag(S::CheckBox_Klient, false);
        s.setFlag(S::CheckBox_NadbObsluz, false);
    });
    h.f.w->OpenMode(WorkModeId::SettingsMode);
    StaffPage* staffPage = h.f.w->staffPage();
    for (const char* name : {"Анна", "Борис", "Вера"}) {
        staffPage->nameEdit()->setText(QString::fromUtf8(name));
        staffPage->rolePicker()->setCurrentIndex(2);
        QTest::mouseClick(staffPage->addButton(), Qt::LeftButton);
    }
    ASSERT_EQ(h.f.ws().refs.AListOB.size(), 3u);
    h.f.w->OpenMode(WorkModeId::Waiter);
    h.page()->typeList()->setCurrentRow(0);
    const char* names[] = {"Анна", "Борис", "Вера"};
    for (int t = 0; t < 3; ++t) {
        h.tapTable(t);
        Header::pick(h.staff(), QString::fromUtf8(names[t]));
        h.tapDish();
    }
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(names[t]);
        h.tapTable(t);
        EXPECT_EQ(h.order(t).Naim_OB, QString::fromUtf8(names[t]));
        EXPECT_EQ(h.order(t).ID_OB, h.f.ws().refs.AListOB[static_cast<std::size_t>(t)].ID);
        EXPECT_EQ(h.shownStaff(), QString::fromUtf8(names[t]));
    }
}

// What the pickers show for an order, and so what its paper takes, in order of precedence: the
// choice made for this very order, the table's bound member, the order's own member (by id, else
// by name), the member logged in; the guest count is the order's own.
TEST(OrderHeader, WhatThePickersShowForAnOrder)
{
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    Workstation ws(home.path() + QLatin1Char('/'), prompter, clock);
    ws.settings.setFlag(S::Panel_IspDanBO, true);
    ws.refs.AListOB = {Member(1, "Анна", 2), Member(2, "Борис", 2), Member(3, "Вера", 2)};
    AListStolK& t = ws.hall[4];
    AListStol& order = t.PLStol[1];
    order.Klient = 3;
    struct Case {
        const char* name;
        std::function<void()> set;
        PickerChoice choice;
        int staff;
    };
    const Case cases[] = {
        {"nobody", [] {}, {}, -1},
        {"the order's member by id", [&] { order.ID_OB = 2; }, {}, 1},
        {"by name when the id is unknown", [&] { order.ID_OB = 77; order.Naim_OB = QStringLiteral(" Вера "); }, {}, 2},
        {"the choice for another order is not this one's", [] {}, {4, 0, 0}, 2},
        {"the choice for this order", [] {}, {4, 1, 0}, 0},
        {"the table's bound member with table assignment", [&] {
             ws.settings.setFlag(S::Panel_IspDopStol, true);
             ws.settings.setFlag(S::CheckBox_ZapOBStol, true);
             t.Naim_OB = QStringLiteral("Анна");
         }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        const OrderPickers p = PickersOfSlot(ws, 4, 1, c.choice);
        EXPECT_EQ(p.staff, c.staff);
        EXPECT_EQ(p.guests, 2);
    }
    // Under personal log-in an order without a member shows the one logged in.
    ws.settings.setFlag(S::CheckBox_IspCvOfPar, true);
    ws.settings.setFlag(S::Panel_IspDopStol, false);
    ws.staffSession.Open(ws.refs.AListOB[1], LoginKind::Personal, QStringLiteral("1"), 0);
    EXPECT_EQ(PickersOfSlot(ws, 4, 5).staff, 1);
    // A guest count beyond the picker's entries shows none.
    t.PLStol[5].Klient = 50;
    EXPECT_EQ(PickersOfSlot(ws, 4, 5).guests, -1);
}

}  // namespace
