// The real order screen offscreen: dishes added by a tap and by a quick key, a quantity changed on
// the touch keypad, a line deleted through the reason dialog, and the totals shown.

#include "WindowFixture.h"

#include "app/ui/WaiterPage.h"
#include "hall/ui/TableButtons.h"
#include "catalogue/ui/DishEditorDialog.h"
#include "catalogue/ui/MenuPanel.h"
#include "catalogue/ui/TypeEditorDialog.h"
#include "catalogue/ui/WaiterMenuLists.h"
#include "i18n/TextIds.h"
#include "orders/ui/DeletionReasonDialog.h"
#include "touch/ui/NumericKeypadDialog.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <map>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// A window in waiter mode on table 3 with a menu of two types.
struct OrderScreen {
    // The menu is filled before the waiter mode opens and the table is selected. Choosing type row
    // 0 comes last and puts the soups in the dish list, so in the tests dish row 0 is 101 and row
    // 1 is 102.
    explicit OrderScreen(std::function<void(Settings&)> prepare = {}) : f(std::move(prepare))
    {
        AListTip soups;
        soups.ID = 1;
        soups.Naim_Tip = QStringLiteral("Супы");
        soups.Bludi = {MenuDish(101, "Борщ", 250), MenuDish(102, "Солянка", 300)};
        AListTip drinks;
        drinks.ID = 2;
        drinks.Naim_Tip = QStringLiteral("Напитки");
        drinks.Bludi = {MenuDish(201, "Морс", 90)};
        f.ws().refs.AListTip = {soups, drinks};
        f.w->resize(1024, 768);
        f.w->show();
        f.w->OpenMode(WorkModeId::Waiter);
        // Tables are counted from zero here: index 2 is the table shown as 3, and order() reads
        // the same index.
        f.w->SelectTable(2);
        page()->typeList()->setCurrentRow(0);
    }
    WaiterPage* page() { return f.w->waiterPage(); }
    // Looks the order up again on each call, so a test does not hold a reference across changes to
    // the table's list of orders.
    AListStol& order() { return f.ws().hall[2].PLStol[0]; }
    QListWidgetItem* dishItem(int row) { return page()->dishList()->item(row); }
    void tap(QListWidgetItem* item)
    {
        QListWidget* list = page()->dishList();
        // Item rectangles are in viewport coordinates, and the viewport is the widget that
        // receives an item view's mouse events, so the click goes there and not to the list
        // itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    void doubleTap(QListWidgetItem* item)
    {
        // A double tap is a press and release, then the second press the list sees as the double.
        QListWidget* list = page()->dishList();
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // A negative row collects the column from every row, the total row included when there is one.
    // A row past the end gives an empty list, so a comparison fails without a crash.
    QStringList rowTexts(int row, int column = 1)
    {
        QStringList out;
        auto* list = page()->orderList();
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (r == row || row < 0)
                out << list->topLevelItem(r)->text(column);
        return out;
    }
    void selectRow(int row)
    {
        auto* list = page()->orderList();
        // Clearing first leaves exactly one row selected. The row must exist, since topLevelItem
        // returns null for an index out of range.
        list->clearSelection();
        list->topLevelItem(row)->setSelected(true);
    }
    // Runs `work` on the next modal window of type T once it is shown.
    template <class T>
    void whenShown(std::function<void(T*)> work)
    {
        // The zero timer fires only when an event loop runs. Call this before the action that
        // opens the modal window: that action blocks in the window's own loop, where the work then
        // runs. The work must also close the window, or the action never returns.
        QTimer::singleShot(0, [work] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                    work(d);
                    return;
                }
            ADD_FAILURE() << "no window of the expected kind is shown";
        });
    }

    Window f;
};

}  // namespace

TEST(OrderScreen, TapOrDoubleTapAddsAsTheSettingSays)
{
    OrderScreen o;  // a fresh install: "одинарному", one tap adds
    ASSERT_EQ(o.f.ws().settings.integer(S::RadioBox_KolKlik), 1);
    o.f.steps->trace.clear();
    o.tap(o.dishItem(0));
    o.tap(o.dishItem(0));
    o.tap(o.dishItem(1));
    ASSERT_EQ(o.order().PLStol.size(), 2u);
    EXPECT_EQ(o.order().PLStol[0].Kol, 2);
    EXPECT_EQ(o.f.w->orderView().lineCount, 2);
    EXPECT_EQ(o.rowTexts(-1).mid(0, 2), (QStringList{QStringLiteral("Борщ"), QStringLiteral("Солянка")}));
    // The total row reads "Итого" and the order's amount: 2 × 250 + 300.
    auto* list = o.page()->orderList();
    QTreeWidgetItem* total = list->topLevelItem(list->topLevelItemCount() - 1);
    EXPECT_EQ(total->text(3), Tx(kTextTotal));
    EXPECT_DOUBLE_EQ(o.f.w->orderView().total, 800);
    EXPECT_TRUE(total->text(4).startsWith(QStringLiteral("800")));
    EXPECT_TRUE(o.page()->tableCaption()->text().endsWith(QStringLiteral(" 3")));
    // Every change went to the save-if-needed step.
    EXPECT_EQ(std::count(o.f.steps->trace.begin(), o.f.steps->trace.end(), QStringLiteral("save-orders")), 3);

    // With double taps chosen a single tap adds nothing.
    o.f.ws().settings.setInteger(S::RadioBox_KolKlik, 0);
    o.tap(o.dishItem(1));
    EXPECT_EQ(o.order().PLStol.size(), 2u);
    o.doubleTap(o.dishItem(1));
    EXPECT_EQ(o.order().PLStol[1].Kol, 2);
}

TEST(OrderScreen, QuickKeyAddsTheBoundDishAndTheSeparateTotalShowsIt)
{
    OrderScreen o([](Settings& s) { s.setFlag(S::CheckBox_PokOtdeItogo, true); });
    // The quick dishes are counted from zero and the actions from one, so slot 1 belongs to
    // BAction2. Dish 201 is a drink while the soups are on show: the key does not depend on the
    // visible list.
    o.f.ws().quickDishes[1].ID = 201;
    o.f.ws().quickDishes[1].Naim = QStringLiteral("Морс");
    QAction* f2 = o.f.w->action(QStringLiteral("BAction2"));
    ASSERT_TRUE(f2);
    f2->trigger();
    f2->trigger();
    ASSERT_EQ(o.order().PLStol.size(), 1u);
    EXPECT_EQ(o.order().PLStol[0].ID, 201);
    EXPECT_EQ(o.order().PLStol[0].Kol, 2);
    // No total row: the label carries it.
    EXPECT_EQ(o.page()->orderList()->topLevelItemCount(), 1);
    // Two portions at 90 make 180.
    EXPECT_TRUE(o.page()->totalLabel()->text().startsWith(Tx(kTextTotal) + QStringLiteral(": 180")));
}

TEST(OrderScreen, QuantityOnTheTouchKeypad)
{
    OrderScreen o([](Settings& s) { s.setFlag(S::CheckBox_IspSensor, true); });
    int beeps = 0;
    o.f.prompter.setBeeper([&beeps] { ++beeps; });
    o.tap(o.dishItem(0));
    ASSERT_EQ(o.order().PLStol.size(), 1u);
    o.selectRow(0);
    beeps = 0;
    o.whenShown<NumericKeypadDialog>([](NumericKeypadDialog* k) {
        EXPECT_EQ(k->fieldText(), QStringLiteral("1"));
        QTest::mouseClick(k->button(KeypadKey::Plus), Qt::LeftButton);
        QTest::mouseClick(k->button(KeypadKey::Digit3), Qt::LeftButton);
        QTest::mouseClick(k->button(KeypadKey::Ok), Qt::LeftButton);
    });
    o.f.w->action(QStringLiteral("Vvod_Kol"))->trigger();
    EXPECT_EQ(o.order().PLStol[0].Kol, 4);
    EXPECT_EQ(o.rowTexts(0, 2), QStringList{QStringLiteral("4")});
    EXPECT_EQ(beeps, 3) << "each key of the keypad sounds";

    // With sounds off the keys are silent.
    o.f.ws().prompter().setSoundEnabled(false);
    beeps = 0;
    o.selectRow(0);
    o.whenShown<NumericKeypadDialog>([](NumericKeypadDialog* k) {
        QTest::mouseClick(k->button(KeypadKey::Digit5), Qt::LeftButton);
        QTest::mouseClick(k->button(KeypadKey::Ok), Qt::LeftButton);
    });
    o.f.w->action(QStringLiteral("Vvod_Kol"))->trigger();
    EXPECT_EQ(o.order().PLStol[0].Kol, 5);
    EXPECT_EQ(beeps, 0);

    // Cancelled keypad: nothing changes.
    o.selectRow(0);
    o.whenShown<NumericKeypadDialog>([](NumericKeypadDialog* k) { QTest::mouseClick(k->cancelButton(), Qt::LeftButton); });
    o.f.w->CorrectQuantityOfRow(0);
    EXPECT_EQ(o.order().PLStol[0].Kol, 5);
}

TEST(OrderScreen, DeleteAsksTheReasonAndKeepsTheRecord)
{
    OrderScreen o([](Settings& s) {
        s.setFlag(S::CheckBox_VUchetUdal, true);
        s.setFlag(S::CheckBox_VUchetUdalK, true);
        s.setFlag(S::CheckBox_VUchetUdalPS, true);
    });
    o.tap(o.dishItem(0));
    o.tap(o.dishItem(1));
    ASSERT_EQ(o.order().PLStol.size(), 2u);

    // "Отмена" in the dialog keeps the line.
    o.selectRow(1);
    o.whenShown<DeletionReasonDialog>([](DeletionReasonDialog* d) { d->reject(); });
    o.f.w->action(QStringLiteral("UdalL3"))->trigger();
    EXPECT_EQ(o.order().PLStol.size(), 2u);

    o.selectRow(1);
    o.whenShown<DeletionReasonDialog>([](DeletionReasonDialog* d) {
        d->reasonBox()->setEditText(QStringLiteral("Гость передумал"));
        QTest::mouseClick(d->writtenOffButton(), Qt::LeftButton);
        QTest::mouseClick(d->enterButton(), Qt::LeftButton);
    });
    o.f.w->action(QStringLiteral("UdalL3"))->trigger();
    ASSERT_EQ(o.order().PLStol.size(), 1u);
    EXPECT_EQ(o.order().PLStol[0].ID, 101);
    const auto& deleted = o.f.ws().history.deleted;
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].ID, 102);
    EXPECT_EQ(deleted[0].Prim, QStringLiteral("Гость передумал"));
    EXPECT_EQ(deleted[0].Spis, 1);
    EXPECT_EQ(deleted[0].Stol, 3);
    EXPECT_EQ(o.rowTexts(-1).front(), QStringLiteral("Борщ"));
}

TEST(OrderScreen, BarcodeFieldAndSearch)
{
    OrderScreen o;
    // The barcode goes to a dish of the second type while the first is selected, so the lookup has
    // to cover the whole menu.
    o.f.ws().refs.AListTip[1].Bludi[0].Strih = QStringLiteral("4600001");
    o.page()->barcodeEdit()->setText(QStringLiteral("4600001"));
    EXPECT_EQ(o.f.w->ProcessBarcodeField(), BarcodeOutcome::Added);
    // The field is emptied after a dish is added, ready for the next code.
    EXPECT_TRUE(o.page()->barcodeEdit()->text().isEmpty());
    ASSERT_EQ(o.order().PLStol.size(), 1u);
    EXPECT_EQ(o.order().PLStol[0].ID, 201);

    o.page()->barcodeEdit()->setText(QStringLiteral("99999"));
    EXPECT_EQ(o.f.w->ProcessBarcodeField(), BarcodeOutcome::NotFound);
    EXPECT_TRUE(o.f.prompter.texts().back().contains(Tx(kTextBarcodeWrong)));

    // The search shows the dishes found; a tap on one adds it.
    o.whenShown<QDialog>([](QDialog* d) {
        if (auto* edit = d->findChild<QLineEdit*>())
            edit->setText(QStringLiteral("лян"));
        // Accepted even if no edit field was found, so the modal loop ends and the checks below
        // report the failure.
        d->accept();
    });
    o.f.w->SearchMenu();
    // The typed piece stands in the middle of "Солянка" and in no other dish name, so a match
    // inside the word leaves one row, dish 102.
    ASSERT_EQ(o.page()->dishList()->count(), 1);
    EXPECT_EQ(o.page()->dishList()->item(0)->data(kDishIdRole).toInt(), 102);
}

// A fresh local installation: dishes added on the administrator's page are ordered at once, each
// by a tap on its own name (before its id came only with the next settings save).
TEST(OrderScreen, DishesAddedOnTheAdminPageAreTappedAtOnce)
{
    OrderScreen o;
    ASSERT_TRUE(o.f.w->OpenMode(WorkModeId::Admin));
    MenuPanel* menu = o.f.w->menuPanel();
    o.whenShown<TypeEditorDialog>([](TypeEditorDialog* d) {
        d->nameEdit()->setText(QStringLiteral("Горячее"));
        QTest::mouseClick(d->applyButton(), Qt::LeftButton);
    });
    QTest::mouseClick(menu->button(MenuPanel::AddTypeCmd), Qt::LeftButton);
    ASSERT_EQ(o.f.ws().refs.AListTip.size(), 3u);
    const std::pair<const char*, const char*> dishes[] = {{"Салат Цезарь", "200"}, {"Стейк рибай", "900"}};
    for (const auto& [name, price] : dishes) {
        o.whenShown<DishEditorDialog>([name = name, price = price](DishEditorDialog* d) {
            d->nameEdit()->setText(QString::fromUtf8(name));
            d->priceEdit()->setText(QString::fromLatin1(price));
            QTest::mouseClick(d->applyButton(), Qt::LeftButton);
        });
        QTest::mouseClick(menu->button(MenuPanel::AddDishCmd), Qt::LeftButton);
    }
    const auto& added = o.f.ws().refs.AListTip[2].Bludi;
    ASSERT_EQ(added.size(), 2u);
    EXPECT_GT(added[0].ID, 0);
    EXPECT_GT(added[1].ID, added[0].ID);

    ASSERT_TRUE(o.f.w->OpenMode(WorkModeId::Waiter));
    o.page()->typeList()->setCurrentRow(2);
    QListWidget* list = o.page()->dishList();
    ASSERT_EQ(list->count(), 2);
    ASSERT_TRUE(list->item(1)->text().startsWith(QStringLiteral("Стейк рибай")));
    o.tap(list->item(1));
    ASSERT_EQ(o.order().PLStol.size(), 1u);
    EXPECT_EQ(o.order().PLStol[0].Naim, QStringLiteral("Стейк рибай"));
    EXPECT_DOUBLE_EQ(o.order().PLStol[0].Cena, 900);
    EXPECT_DOUBLE_EQ(o.f.w->orderView().total, 900);
}

// The selected line stands out in every list style: with and without grid lines, on a plain row
// and on a row with its own colour (a note flag), its background is the selection colour and its
// text is drawn in a colour clearly different from it.
TEST(OrderScreen, TheSelectedLineIsReadableInEveryStyle)
{
    for (const bool grid : {true, false}) {
        SCOPED_TRACE(grid ? "grid lines" : "no grid lines");
        OrderScreen o([grid](Settings& s) {
            s.setFlag(S::CheckBox_IspGridLine, grid);
            s.setFlag(S::CheckBox_IPrim, true);
        });
        o.tap(o.dishItem(0));
        o.tap(o.dishItem(1));
        ASSERT_EQ(o.order().PLStol.size(), 2u);
        o.order().PLStol[1].Prim = PrimTakeAway;
        o.f.w->SelectTable(2);
        QTreeWidget* list = o.page()->orderList();
        const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
        for (int row : {0, 1}) {
            SCOPED_TRACE(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
            ASSERT_TRUE(list->topLevelItem(row)->isSelected());
            const QImage image = list->viewport()->grab().toImage();
            const QRect cell = list->visualRect(list->model()->index(row, 1)).adjusted(3, 3, -3, -3);
            // The most frequent colour of the name cell is its background; its text is the rest.
            std::map<QRgb, int> counts;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    ++counts[image.pixel(x, y)];
            ASSERT_FALSE(counts.empty());
            const QRgb background =
                std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
            EXPECT_EQ(QColor(background), highlight);
            int textPixels = 0;
            for (const auto& [rgb, n] : counts)
                if (std::abs(qGray(rgb) - qGray(background)) > 100)
                    textPixels += n;
            EXPECT_GT(textPixels, 10) << "the name cannot be read on its background";
        }
    }
}

// A scanner types the code into the barcode field where the focus waits, and ends it with Return:
// each scan adds its dish and leaves the field empty for the next. A scanner without Return is
// read once the field stayed unchanged for a tick of Timer_Strih. Return on the dish list adds the
// dish, on the order list it corrects the quantity.
TEST(OrderScreen, ScansEndingInReturnAndReturnInEachList)
{
    OrderScreen o([](Settings& s) { s.setFlag(S::CheckBox_IspStrih, true); });
    o.f.ws().refs.AListTip[1].Bludi[0].Strih = QStringLiteral("4600001");
    o.f.ws().refs.AListTip[0].Bludi[1].Strih = QStringLiteral("4600002");
    QApplication::setActiveWindow(o.f.w.get());
    for (int i = 0; i < 4; ++i)  // the focus returns from the fourth clock tick on
        o.f.w->ClockTick();
    QTest::mouseClick(o.page()->tableGrid()->button(2), Qt::LeftButton);
    QLineEdit* field = o.page()->barcodeEdit();
    ASSERT_TRUE(field->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), field);
    auto scan = [&](const QString& code, bool withReturn) {
        for (QChar c : code)
            o.f.key(Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        if (withReturn)
            o.f.key(Qt::Key_Return);
    };
    scan(QStringLiteral("4600001"), true);
    scan(QStringLiteral("4600001"), true);
    ASSERT_EQ(o.order().PLStol.size(), 1u);
    EXPECT_EQ(o.order().PLStol[0].ID, 201);
    EXPECT_DOUBLE_EQ(o.order().PLStol[0].Kol, 2);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(o.f.prompter.texts().isEmpty());

    scan(QStringLiteral("4600002"), false);
    o.f.w->BarcodeTick();  // still being typed, maybe
    EXPECT_EQ(o.order().PLStol.size(), 1u);
    o.f.w->BarcodeTick();
    ASSERT_EQ(o.order().PLStol.size(), 2u);
    EXPECT_EQ(o.order().PLStol[1].ID, 102);
    EXPECT_TRUE(field->text().isEmpty());

    // Return on the dish list adds the selected dish.
    QListWidget* dishes = o.page()->dishList();
    dishes->setFocus();
    dishes->setCurrentRow(0);
    QTest::keyClick(dishes, Qt::Key_Return);
    ASSERT_EQ(o.order().PLStol.size(), 3u);
    EXPECT_EQ(o.order().PLStol[2].ID, 101);

    // Return on the order list opens the quantity of the selected line.
    QTreeWidget* list = o.page()->orderList();
    list->setFocus();
    o.selectRow(0);
    o.whenShown<QInputDialog>([](QInputDialog* d) {
        d->setTextValue(QStringLiteral("5"));
        d->accept();
    });
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(o.order().PLStol[0].Kol, 5);
    EXPECT_EQ(o.order().PLStol.size(), 3u);
}
