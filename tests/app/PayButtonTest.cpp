// "Оплачено" on the order screen: Ctrl+Shift+O pays the current order, the journal gains its
// record and the screen moves on to the table's other order; with the button hidden nothing is paid.

#include "WindowFixture.h"

#include "app/ui/WaiterPage.h"
#include "hall/ui/TableButtons.h"
#include "receipts/ui/PaymentDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

constexpr int kTable = 2;

AListStolB Line(std::int32_t id, const char* name, double qty, double price)
{
    AListStolB l;
    l.ID = id;
    l.Naim = l.Naim_nBl = QString::fromUtf8(name);
    l.Kol = qty;
    l.Cena = price;
    return l;
}

// Table 3 with two orders: 500 in slot 1 and 950 in slot 2, slot 2 on screen.
struct PayScreen {
    Window f;
    explicit PayScreen(std::function<void(Settings&)> more = {})
        : f([more](Settings& s) {
              s.setFlag(S::Panel_IspDanBO, false);
              s.setFlag(S::CheckBox_Klient, false);
              s.setFlag(S::CheckBox_ParolOpZak, false);
              s.setFlag(S::CheckBox_COb, false);
              s.setFlag(S::CheckBox_COb2, false);
              s.setFlag(S::CheckBox_ChekOplatZal, false);
              s.setFlag(S::CheckBox_NadbObsluz, false);
              s.setFlag(S::CheckBox_IspSposOpl, false);
              if (more)
                  more(s);
          })
    {
        f.w->resize(1024, 768);
        f.w->show();
        f.w->OpenMode(WorkModeId::Waiter);
        AListStolK& t = f.ws().hall[kTable];
        t.PLStol[0].PLStol = {Line(1, "Борщ", 2, 250)};
        t.PLStol[0].NChek = 11;
        t.PLStol[1].PLStol = {Line(2, "Стейк", 1, 700), Line(3, "Чай", 2, 125)};
        t.PLStol[1].NChek = 12;
        f.w->SelectTable(kTable);
        f.w->ChooseSlot(1);
    }
    const AListStolK& table() { return f.ws().hall[kTable]; }
    SlotTabBar* tabs() { return f.w->waiterPage()->slotTabs(); }
    void payKey() { f.w->action(QStringLiteral("ActionShift_O"))->trigger(); }
    // Every cell of the order list, for what it names.
    QString listText()
    {
        QTreeWidget* list = f.w->waiterPage()->orderList();
        QStringList cells;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
        return cells.join(QLatin1Char('|'));
    }
};

TEST(PayButton, ShiftOPaysTheOrderAndShowsTheTablesOtherOrder)
{
    PayScreen p;
    ASSERT_EQ(p.tabs()->count(), 2);
    ASSERT_TRUE(p.listText().contains(QStringLiteral("Стейк")));

    p.payKey();
    ASSERT_EQ(p.f.ws().cashJournal.size(), 1u);
    const AListKas& paid = p.f.ws().cashJournal.back();
    EXPECT_EQ(paid.NChek, 12);
    EXPECT_DOUBLE_EQ(paid.Sum_Itg, 950);
    EXPECT_DOUBLE_EQ(paid.Nalich, 950);
    EXPECT_DOUBLE_EQ(paid.Sdacha, 0);
    EXPECT_EQ(paid.PLStol.size(), 2u);
    EXPECT_TRUE(p.table().PLStol[1].PLStol.empty());

    // The first order of the table left is on screen, its tab the only one and the strip hidden.
    EXPECT_EQ(p.f.ws().CurrentSlot, 0);
    EXPECT_EQ(p.tabs()->count(), 1);
    EXPECT_EQ(p.tabs()->slotOfTab(0), 0);
    EXPECT_FALSE(p.tabs()->isVisible());
    EXPECT_EQ(p.table().PLStol[0].PLStol.size(), 1u);
    EXPECT_TRUE(p.listText().contains(QStringLiteral("Борщ")));
    EXPECT_FALSE(p.listText().contains(QStringLiteral("Стейк")));

    // Paying the last order empties the table.
    p.payKey();
    ASSERT_EQ(p.f.ws().cashJournal.size(), 2u);
    EXPECT_EQ(p.f.ws().cashJournal.back().NChek, 11);
    EXPECT_TRUE(p.table().PLStol[0].PLStol.empty());
    EXPECT_FALSE(p.listText().contains(QStringLiteral("Борщ")));
}

TEST(PayButton, HiddenButtonPaysNothing)
{
    PayScreen p([](Settings& s) { s.setFlag(S::CheckBox_UbrKnOpl, true); });
    QPushButton* button = p.f.w->waiterPage()->button(RowButton::Oplat);
    ASSERT_FALSE(button->isVisibleTo(p.f.w->waiterPage()));
    p.payKey();
    button->click();  // even a click that reaches the hidden button
    EXPECT_TRUE(p.f.ws().cashJournal.empty());
    EXPECT_EQ(p.table().PLStol[1].PLStol.size(), 2u);
    EXPECT_EQ(p.tabs()->count(), 2);
}

// With the dialog on, what the cashier types is what the journal records; the card chosen is
// where the next payment's dialog starts.
TEST(PayButton, DialogSplitReachesTheJournal)
{
    PayScreen p([](Settings& s) { s.setFlag(S::CheckBox_IspSposOpl, true); });
    auto whenShown = [](std::function<void(PaymentDialog*)> work) {
        QTimer::singleShot(0, [work] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<PaymentDialog*>(w); d && d->isVisible()) {
                    work(d);
                    return;
                }
            ADD_FAILURE() << "the payment dialog is not shown";
        });
    };
    whenShown([](PaymentDialog* d) {
        EXPECT_EQ(d->totalField()->text(), QStringLiteral("950.00"));
        d->cashField()->selectAll();
        QTest::keyClick(d->cashField(), Qt::Key_Backspace);
        QTest::keyClicks(d->cashField(), QStringLiteral("1000"));
        EXPECT_EQ(d->cardField()->text(), QString());
        EXPECT_EQ(d->changeField()->text(), QStringLiteral("50.00"));
        d->cardButton()->click();  // then back to cash: the card stays the remembered method
        d->cashField()->selectAll();
        QTest::keyClick(d->cashField(), Qt::Key_Backspace);
        QTest::keyClicks(d->cashField(), QStringLiteral("1000"));
        QTest::mouseClick(d->payButton(), Qt::LeftButton);
    });
    p.payKey();
    ASSERT_EQ(p.f.ws().cashJournal.size(), 1u);
    EXPECT_DOUBLE_EQ(p.f.ws().cashJournal.back().Nalich, 1000);
    EXPECT_DOUBLE_EQ(p.f.ws().cashJournal.back().Sdacha, 50);

    // Cancelled: nothing recorded, the order stays; the dialog started on the card.
    whenShown([](PaymentDialog* d) {
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("500.00"));
        EXPECT_EQ(d->cashField()->text(), QStringLiteral("0.00"));
        d->cancelButton()->click();
    });
    p.payKey();
    EXPECT_EQ(p.f.ws().cashJournal.size(), 1u);
    EXPECT_EQ(p.table().PLStol[0].PLStol.size(), 1u);
}

}  // namespace
