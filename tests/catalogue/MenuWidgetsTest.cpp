// The menu's screens on the offscreen platform: real widgets, real events.
#include "CatalogueFixtures.h"

#include "catalogue/ui/DishEditorDialog.h"
#include "catalogue/ui/MenuPanel.h"
#include "catalogue/ui/ModifiersDialog.h"
#include "catalogue/ui/TypeEditorDialog.h"
#include "billing/DiscountCommands.h"
#include "i18n/TextIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;
using S = SettingId;

namespace {

// A menu, settings and prompter shared by the tests below. `services` points at the other members,
// so panels and dialogs are created as locals in a test and are gone before the fixture is.
struct MenuWidgets : ::testing::Test {
    MenuWidgets()
    {
        // The tests rely on its contents: three types, where type 0 holds Борщ and Солянка (id 13)
        // and type 1 holds Оливье and Цезарь.
        refs.AListTip = SmallMenu();
        settings.setFlag(S::Pok_Predupr, false);
        services.refs = &refs;
        services.settings = &settings;
        services.prompter = &prompter;
        services.settingsDirty = &dirty;
        services.photoFolder = dir.path() + QStringLiteral("/foto/");
        // A fixed time makes names derived from it predictable: in the photo test 46000.5 gives
        // 460005_B.jpg.
        services.now = [] { return 46000.5; };
    }

    // Runs `step` on the modal dialog once it is open.
    template <class D>
    void onModal(std::function<void(D*)> step)
    {
        // Must be called before the click that opens the dialog, because that click returns only
        // when the dialog closes. The timer fires inside the dialog's own event loop. `step` is
        // captured by copy since onModal has returned by then, and it has to close the dialog or
        // the click never ends.
        QTimer::singleShot(0, [step] {
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }

    // Drops `mime` on row `row` of `view` (a list's viewport), with the keyboard modifiers given.
    static void Drop(QAbstractItemView* view, const QRect& rowRect, QMimeData* mime, Qt::KeyboardModifiers mods)
    {
        DropAt(view, rowRect.center(), mime, mods);
    }
    // Sends the enter, move and drop events that a real drag would bring, in that order, to the
    // viewport, where an item view receives them. sendEvent delivers at once and `mime` stays the
    // caller's, who deletes it afterwards.
    static void DropAt(QAbstractItemView* view, QPointF at, QMimeData* mime, Qt::KeyboardModifiers mods)
    {
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, mods);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, mods);
        QApplication::sendEvent(view->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, mods);
        QApplication::sendEvent(view->viewport(), &drop);
    }

    QTemporaryDir dir;
    ReferenceData refs;
    Settings settings;
    ScriptedPrompter prompter;
    // Reached through services.settingsDirty; the tests read it to see whether a command reported
    // a change.
    bool dirty = false;
    MenuServices services;
};

// The first dialog is refused because САЛАТЫ differs from an existing type only in letter case.
// The second adds a type, which shows that the refusal left the panel working.
TEST_F(MenuWidgets, TypeEditorRefusingADuplicateNameStaysOpenAndSavesNothing)
{
    MenuPanel panel(services);
    panel.show();
    // A full copy, so the comparison after the click catches a change in any type or dish.
    const auto before = refs.AListTip;
    bool stayedOpen = false;
    onModal<TypeEditorDialog>([&](TypeEditorDialog* d) {
        // Keyboard focus exists only in the active window; without this the focus check below
        // could not succeed.
        QApplication::setActiveWindow(d);
        d->nameEdit()->setText(QStringLiteral("САЛАТЫ"));
        d->applyButton()->click();
        // Recorded while the dialog is still open, because it has closed by the time click()
        // returns to the test.
        stayedOpen = d->isVisible() && d->result() != QDialog::Accepted;
        EXPECT_TRUE(d->nameEdit()->hasFocus() || QApplication::focusWidget() == d->nameEdit());
        // Ends the dialog's event loop, so that the click on the add button can return.
        d->reject();
    });
    panel.button(MenuPanel::AddTypeCmd)->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompter.texts(), QStringList{Tx(kTextTypeNameExists)});
    EXPECT_EQ(refs.AListTip, before);
    EXPECT_FALSE(dirty);
    EXPECT_EQ(panel.typeList()->count(), 3);

    // A good name is taken, and the new type is selected.
    onModal<TypeEditorDialog>([](TypeEditorDialog* d) {
        d->nameEdit()->setText(QStringLiteral("Десерты"));
        // The index in the box is what gets stored: 42 here is N_Yarl 42 below.
        d->signBox()->setCurrentIndex(42);
        d->applyButton()->click();
    });
    panel.button(MenuPanel::AddTypeCmd)->click();
    // Stops the test before the element at index 3 is read, should the type not have been added.
    ASSERT_EQ(refs.AListTip.size(), 4u);
    EXPECT_EQ(refs.AListTip[3].N_Yarl, 42);
    // The new type goes to the end of the three existing ones, hence index 3.
    EXPECT_EQ(panel.currentType(), 3);
    EXPECT_TRUE(dirty);
}

// The cases build on each other and their order matters. The copy leaves Солянка in both types;
// the move then takes it from the soups and puts a second one among the salads.
TEST_F(MenuWidgets, DishDraggedOntoATypeMovesAndWithCtrlCopies)
{
    MenuPanel panel(services);
    panel.resize(900, 600);
    panel.show();
    panel.selectType(0);
    QListWidget* types = panel.typeList();
    struct Case {
        Qt::KeyboardModifiers mods;
        QStringList soups, salads;
        // The id the arrived dish must have. A negative value means the exact id is not fixed,
        // only that it is above 13, the id of the dish copied.
        std::int32_t arrivedId;
    } cases[] = {
        {Qt::ControlModifier, {"Борщ", "Солянка"}, {"Оливье", "Цезарь", "Солянка"}, -1},  // a new id of its own
        {Qt::NoModifier, {"Борщ"}, {"Оливье", "Цезарь", "Солянка", "Солянка"}, 13},
    };
    for (const auto& c : cases) {
        auto* mime = new QMimeData;
        // The payload is the row of the dragged dish in the selected type: row 1 of the soups is
        // Солянка.
        mime->setData(QStringLiteral("application/x-tavlo-dish"), "1");
        // Row 1 of the type list is the salads, the target in both cases.
        Drop(types, types->visualItemRect(types->item(1)), mime, c.mods);
        delete mime;
        EXPECT_EQ(Names(refs.AListTip[0].Bludi), c.soups);
        EXPECT_EQ(Names(refs.AListTip[1].Bludi), c.salads);
        if (c.arrivedId < 0)
            EXPECT_GT(refs.AListTip[1].Bludi.back().ID, 13);
        else
            EXPECT_EQ(refs.AListTip[1].Bludi.back().ID, c.arrivedId);
        // The dish that arrives is marked as changed, whether copied or moved.
        EXPECT_TRUE(refs.AListTip[1].Bludi.back().Blud_Izm);
        EXPECT_EQ(panel.dishList()->topLevelItemCount(), static_cast<int>(c.soups.size()));  // redrawn
    }
}

// One panel goes through all the steps, so each starts from what the last one left: the unticked
// Оливье is the dish that the sort then follows.
TEST_F(MenuWidgets, PanelColumnsCheckBoxesSortingAndArrows)
{
    MenuPanel panel(services);
    panel.show();
    panel.selectType(1);
    QTreeWidget* dishes = panel.dishList();
    ASSERT_EQ(dishes->topLevelItemCount(), 2);
    EXPECT_EQ(dishes->topLevelItem(1)->text(1), QStringLiteral("Цезарь"));
    // Column 4 is the price, always written with two decimals.
    EXPECT_EQ(dishes->topLevelItem(1)->text(4), QStringLiteral("350.00"));
    // Unticking a dish takes it off the order-taking list.
    dishes->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(refs.AListTip[1].Bludi[0].Blud_Isp);
    // Price column twice: descending, the selected dish followed.
    dishes->setCurrentItem(dishes->topLevelItem(0));  // Оливье
    // The first call sorts by rising price and the second reverses it, so Цезарь at 350.00 comes
    // before the cheaper Оливье.
    panel.sortByColumn(4);
    panel.sortByColumn(4);
    EXPECT_EQ(Names(refs.AListTip[1].Bludi), (QStringList{"Цезарь", "Оливье"}));
    EXPECT_EQ(dishes->currentItem()->text(1), QStringLiteral("Оливье"));
    // The arrows wrap round.
    panel.selectType(0);
    // Up from type 0 goes to type 2, the last of three; down from there comes back to 0.
    panel.upButton()->click();
    EXPECT_EQ(panel.currentType(), 2);
    panel.downButton()->click();
    EXPECT_EQ(panel.currentType(), 0);
    // Unticking a type.
    panel.typeList()->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(refs.AListTip[2].Tip_Isp);
    // Taking a type out of use also marks it as changed.
    EXPECT_TRUE(refs.AListTip[2].Tip_Izm);
}

// The lock covers the commands on types and the discount, while adding a dish stays possible. The
// flag is set before the panel is built.
TEST_F(MenuWidgets, MenuLockDisablesTheTypeCommands)
{
    settings.setFlag(S::CheckBox_IspEdinMenu, true);
    MenuPanel panel(services);
    for (auto c : {MenuPanel::AddTypeCmd, MenuPanel::ChangeTypeCmd, MenuPanel::DeleteTypeCmd, MenuPanel::DiscountCmd})
        EXPECT_FALSE(panel.button(c)->isEnabled()) << c;
    EXPECT_TRUE(panel.button(MenuPanel::AddDishCmd)->isEnabled());
}

// The first case is refused because цезарь matches a dish of another type in another letter case:
// dish names are compared over the whole menu. The second has a good name and a portion that is no
// number.
TEST_F(MenuWidgets, DishEditorRefusesADuplicateAndKeepsTheCursorInTheField)
{
    // The pointer tells the editor which dish of the menu is being edited. Its own name Борщ is
    // therefore no duplicate in the second case, which brings only the portion message.
    DishEditorDialog d(refs.AListTip[0].Bludi[0], &refs.AListTip[0].Bludi[0], services);
    d.show();
    QApplication::setActiveWindow(&d);
    struct Case {
        const char* name;
        const char* portion;
        int message;
        // The getter of the field that must hold the cursor after the refusal; it is called on the
        // dialog below.
        QLineEdit* (DishEditorDialog::*field)() const;
    } cases[] = {
        {"цезарь", "1", kTextDishNameExists, &DishEditorDialog::nameEdit},
        {"Борщ", "много", kTextPortionWrong, &DishEditorDialog::portionEdit},
    };
    for (const auto& c : cases) {
        // Drops the message of the previous case, so that each case is compared with exactly one
        // text.
        prompter.clear();
        d.nameEdit()->setText(QString::fromUtf8(c.name));
        d.portionEdit()->setText(QString::fromUtf8(c.portion));
        d.applyButton()->click();
        EXPECT_TRUE(d.isVisible()) << c.name;
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(prompter.texts(), QStringList{Tx(c.message)});
        EXPECT_EQ(QApplication::focusWidget(), (d.*c.field)()) << c.name;
    }
    // Neither refused attempt has touched the menu.
    EXPECT_EQ(refs.AListTip, SmallMenu());
    // The name is still Борщ from the last case, so only the portion needs mending. A decimal
    // comma is accepted: "0,3" is read as 0.3.
    d.portionEdit()->setText(QStringLiteral("0,3"));
    d.applyButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(d.dish().Porciy, 0.3);
}

// The count and unlimited controls need both the stop-list flag and mode 1; in mode 2 they are off
// even with the flag set. The station box follows its own setting and the dish's role.
TEST_F(MenuWidgets, DishEditorEnablesTheStopListAndStationControlsByTheSettings)
{
    struct Case {
        bool stopList;
        int mode;
        bool unlimited;
        bool stations;
        int role;
        bool countEnabled, unlimitedEnabled, stationVisible;
    } cases[] = {
        {false, 1, false, false, 0, false, false, false},
        {true, 1, false, true, 0, true, true, true},
        {true, 1, true, true, 1, false, true, false},   // unlimited: no count; bartender: no station
        {true, 2, false, false, 0, false, false, false},
    };
    for (const auto& c : cases) {
        settings.setFlag(S::CheckBox_IspStopList, c.stopList);
        settings.setInteger(S::RadioBox_StopList, c.mode);
        settings.setFlag(S::Panel_SpisKuh, c.stations);
        AListBl dish = refs.AListTip[0].Bludi[0];
        dish.Beskon = c.unlimited;
        dish.KolSL = 7;
        dish.Otvets = static_cast<std::uint8_t>(c.role);
        // Built anew for each case, after the settings and the dish have been prepared.
        DishEditorDialog d(dish, nullptr, services);
        d.show();
        EXPECT_EQ(d.countBox()->isEnabled(), c.countEnabled);
        EXPECT_EQ(d.unlimitedBox()->isEnabled(), c.unlimitedEnabled);
        EXPECT_EQ(d.stationBox()->isVisible(), c.stationVisible);
        // The count is shown even where the box is disabled, as in the first case; an unlimited
        // dish shows 0 although its KolSL is 7.
        EXPECT_EQ(d.countBox()->value(), c.unlimited ? 0 : 7);
        EXPECT_EQ(d.roleBox()->count(), 4);
    }
}

// The reader is polled by hand here, so the test does not wait for the 700 ms timer. One card is
// presented, so the first poll finds it and the second finds none.
TEST_F(MenuWidgets, DishEditorReadsRfidCardsIntoTheBarcode)
{
    settings.setFlag(S::CheckBox_IspStrih, true);
    settings.setFlag(S::Check_IspRFID_BL, true);
    // Only watches the reader: ownership goes to the dialog with the returned pointer, so `sim`
    // may be used only while that dialog lives.
    SimulatedRfidReader* sim = nullptr;
    services.openReader = [&] {
        auto r = std::make_unique<SimulatedRfidReader>();
        sim = r.get();
        r->presentCard(QByteArray::fromHex("0102030405060b"));
        return r;
    };
    DishEditorDialog d(refs.AListTip[0].Bludi[0], nullptr, services);
    // The reader is opened in the dialog's constructor, before any poll.
    ASSERT_NE(sim, nullptr);
    EXPECT_TRUE(d.rfidTimer().isActive());
    EXPECT_EQ(d.rfidTimer().interval(), 700);
    d.pollRfid();
    // The first six bytes appear as their hex digits, and the last one, 0b, as 01.
    EXPECT_EQ(d.barcodeEdit()->text(), QStringLiteral("01020304050601"));
    d.pollRfid();  // no card: the code stays
    EXPECT_EQ(d.barcodeEdit()->text(), QStringLiteral("01020304050601"));
    EXPECT_EQ(sim->journal().size(), 2);
    // Without RFID in use no reader is opened.
    settings.setFlag(S::Check_IspRFID_BL, false);
    // Cleared so that a call of openReader by the second dialog would show as a non-null pointer.
    sim = nullptr;
    DishEditorDialog plain(refs.AListTip[0].Bludi[0], nullptr, services);
    EXPECT_EQ(sim, nullptr);
    EXPECT_FALSE(plain.rfidTimer().isActive());
}

// Follows one photo from the chosen file into the photo folder and out again. The dish's Foto, the
// file on disk and the picture shown must agree after each step.
TEST_F(MenuWidgets, DishEditorPhotoIsImportedAndDeletedInThePhotoFolder)
{
    // Taller than kDishPhotoLimit, so the import has to scale it down; the height is read back
    // from the saved file below.
    QImage img(300, 3000, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString source = dir.path() + QStringLiteral("/pic.jpg");
    ASSERT_TRUE(img.save(source));
    // Queued before the click, because the file question is answered inside it.
    prompter.queueFile(source);
    DishEditorDialog d(refs.AListTip[0].Bludi[0], nullptr, services);
    d.photoButton()->click();
    EXPECT_EQ(d.dish().Foto, QStringLiteral("460005_B.jpg"));
    EXPECT_EQ(QImage(services.photoFolder + d.dish().Foto).height(), kDishPhotoLimit);
    EXPECT_FALSE(d.picture()->pixmap().isNull());
    // Already set by the import itself; Apply has not been pressed.
    EXPECT_TRUE(dirty);
    d.deletePhoto();
    EXPECT_TRUE(d.dish().Foto.isEmpty());
    EXPECT_FALSE(QFile::exists(services.photoFolder + QStringLiteral("460005_B.jpg")));
    EXPECT_TRUE(d.picture()->pixmap().isNull());
    EXPECT_TRUE(QFile::exists(source));  // the chosen file is only read
}

// Three modifiers whose ids are out of order, so that a row index cannot be mistaken for an id.
struct ModifierWidgets : ::testing::Test {
    std::vector<AListModif> list{{7, QStringLiteral("без лука")}, {3, QStringLiteral("Острое")}, {9, QStringLiteral("с собой")}};
    ScriptedPrompter prompter;
    bool dirty = false;
    // The context works on the fixture's own list, so what a dialog adds or deletes is seen in
    // `list`. The null pointer stands where a database writer would go.
    ModifierContext ctx() { return {list, prompter, nullptr, false, &dirty, {}}; }
};

// PickModifier blocks until its dialog closes, so both visits are driven by a timer set
// beforehand.
TEST_F(ModifierWidgets, PickRemembersThePositionAndEscChoosesNothing)
{
    // Read and written by the picker: 2 opens the dialog on row 2, and after the click on row 1 it
    // holds 1 for the next visit.
    int last = 2;
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<ModifiersDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->selectedRow(), 2);  // opens on the row clicked last
        QTreeWidgetItem* row = d->list()->topLevelItem(1);
        // A real click on the viewport, so that the dialog's own handling of a click fills the
        // text field.
        QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {}, d->list()->visualItemRect(row).center());
        EXPECT_EQ(d->edit()->text(), QStringLiteral("Острое"));
        d->applyButton()->click();
    });
    const auto picked = PickModifier(nullptr, ctx(), last);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->text, QStringLiteral("Острое"));
    EXPECT_EQ(picked->ID, 3);
    EXPECT_EQ(last, 1);

    QTimer::singleShot(0, [] {
        auto* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // Esc gives an empty result, not a modifier with empty text.
    EXPECT_FALSE(PickModifier(nullptr, ctx(), last));
}

// The dialog is shown without a modal loop, so the steps run straight through without a timer.
// Each step works on the list as the previous one left it.
TEST_F(ModifierWidgets, AddDeleteDropAndSortThroughTheDialog)
{
    int last = 0;
    ModifiersDialog d(ctx(), last);
    d.show();
    d.edit()->setText(QStringLiteral("острое"));
    d.addButton()->click();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(d.selectedRow(), 3);
    // The first column counts rows from one: index 3 reads 4, which is none of the ids in the
    // list.
    EXPECT_EQ(d.list()->topLevelItem(3)->text(0), QStringLiteral("4"));
    d.edit()->setText(QStringLiteral("Острое"));
    d.addButton()->click();
    // Острое is refused because it matches in every letter; острое was accepted above since
    // modifiers are compared with letter case.
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(prompter.texts(), QStringList{Tx(kTextModifierExists)});

    // Dropped below the last row: to the end.
    d.list()->setCurrentItem(d.list()->topLevelItem(0));
    auto* mime = new QMimeData;
    // The format of an item view's own drag. The row that moves is the current one, set to row 0
    // just before.
    mime->setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
    const QRect lastRow = d.list()->visualItemRect(d.list()->topLevelItem(3));
    // 40 px below the last row there is no item under the pointer, which means the end of the
    // list. Без лука goes from row 0 to row 3.
    MenuWidgets::DropAt(d.list(), QPointF(lastRow.center().x(), lastRow.bottom() + 40), mime, {});
    delete mime;
    EXPECT_EQ(list.back().Modif, QStringLiteral("без лука"));
    EXPECT_EQ(d.selectedRow(), 3);

    d.sortByColumn(1);
    // Sorting by text brings без лука from row 3 to the front.
    EXPECT_EQ(list.front().Modif, QStringLiteral("без лука"));
    EXPECT_EQ(d.selectedRow(), 0);  // the selection followed its row

    // Queued first, because the question is asked and answered inside the click.
    prompter.queueAnswer(Answer::Yes);
    d.deleteButton()->click();
    EXPECT_EQ(list.size(), 3u);
    // Row 0 was deleted; the row that moved up into its place is selected.
    EXPECT_EQ(d.selectedRow(), 0);
    EXPECT_TRUE(dirty);
}

}  // namespace

namespace {

// The order screen's keypad stands in as a host answering with a typed text.
class KeypadHost final : public OrderCommandHost {
public:
    // Given back as it is, without any limit, so limiting the value is left to the command under
    // test.
    QString typed;
    int asked = 0;
    bool CheckPassword(const PasswordGuard&) override { return true; }
    // Also checks the question itself: a wrong caption or a starting value other than 0 fails the
    // test that uses this host.
    std::optional<QString> AskValue(const ValueRequest& r) override
    {
        ++asked;
        EXPECT_EQ(r.caption, Tx(kTextPermanentDiscount));
        EXPECT_EQ(r.initial, QStringLiteral("0"));
        return typed;
    }
    void ShowOnCustomerDisplay(const QString&, const QString&) override {}
    void ShowNotice(const QString&, bool) override {}
    void StopRefresh() override {}
    void RestartRefresh(bool) override {}
    void RefreshOrderList() override {}
    void Beep() override {}
};

// The value typed is 150 and the dishes get 100: a discount above 100 is cut to 100. Every dish of
// type 1 is set and marked as changed, while the first dish of type 0 keeps 0.
TEST_F(MenuWidgets, PermanentDiscountButtonSetsEveryDishOfTheSelectedType)
{
    KeypadHost host;
    host.typed = QStringLiteral("150");
    // Set before the panel is built from `services`.
    services.discountHost = &host;
    MenuPanel panel(services);
    panel.selectType(1);
    panel.button(MenuPanel::DiscountCmd)->click();
    EXPECT_EQ(host.asked, 1);
    for (const auto& d : refs.AListTip[1].Bludi) {
        EXPECT_EQ(d.PostSkid, 100);
        EXPECT_TRUE(d.Blud_Izm);
    }
    EXPECT_EQ(refs.AListTip[0].Bludi[0].PostSkid, 0);
    EXPECT_TRUE(dirty);
}

// The width is the window's 1024 less 50, so 974; the height keeps the picture's 3:2 shape, 974 *
// 2000 / 3000 = 649, and still fits below 768.
TEST_F(MenuWidgets, PhotoViewerSizesToTheMainWindowAndShowsNothingForATinyPicture)
{
    QImage big(3000, 2000, QImage::Format_RGB32);
    big.fill(Qt::yellow);
    PhotoViewer viewer(big, QStringLiteral("Борщ"), QSize(1024, 768));
    EXPECT_TRUE(viewer.hasPicture());
    EXPECT_EQ(viewer.size(), QSize(974, 649));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Борщ"));
    // Too small in one direction is enough: 9 px wide counts as no picture although it is 40 px
    // high. A null image is treated the same way.
    QImage tiny(9, 40, QImage::Format_RGB32);
    tiny.fill(Qt::yellow);
    EXPECT_FALSE(PhotoViewer(tiny, QString(), QSize(1024, 768)).hasPicture());
    EXPECT_FALSE(PhotoViewer(QImage(), QString(), QSize(1024, 768)).hasPicture());
}

}  // namespace
