/*
 * Runs the menu editing commands and form checks against a small in-memory catalogue, with
 * scripted answers in place of dialogs and a recording writer in place of the database. Each test
 * gets its own fixture, and a context built by ctx() leads the commands to its catalogue,
 * settings, prompter, dirty flag and save counter. Tests then compare the lists, the change marks,
 * the questions asked and the writer's calls. Without a writer the commands work as for a local
 * file and give out ids themselves; with one they take ids from it. Table cases often reload the
 * menu, but some deliberately share state, so their order matters.
 */
#include "CatalogueFixtures.h"

#include "billing/DiscountCommands.h"
#include "i18n/TextIds.h"

#include <gtest/gtest.h>

#include <deque>

using namespace tavlo;
using namespace tavlo::test;
using S = SettingId;

namespace {

class MenuRules : public ::testing::Test {
protected:
    // The tests rely on the contents of SmallMenu by position: type 0 is Супы with Борщ and
    // Солянка, type 1 is Салаты with Оливье and Цезарь, type 2 is Напитки with Чай. Warnings are
    // on, so deletions ask unless a case turns them off.
    MenuRules()
    {
        refs.AListTip = SmallMenu();
        settings.setFlag(S::Pok_Predupr, true);
    }
    // The writer pointer and the flag after it are switched together, so a context is either local
    // with no writer or in server mode with one. The context points back into the fixture for
    // dirty and saves, so it must not outlive the test.
    MenuContext ctx(bool withWriter = false)
    {
        MenuContext c{refs, settings, prompter, withWriter ? &writer : nullptr, withWriter, &dirty, [this] { ++saves; }};
        return c;
    }
    // Looks the dish up afresh on each call. Tests that replace refs.AListTip should call it again
    // rather than keep the reference across the replacement.
    AListBl& dish(int t, int d) { return refs.AListTip[t].Bludi[d]; }

    ReferenceData refs;
    Settings settings;
    ScriptedPrompter prompter;
    // Keeps a text for each call in calls and gives new rows ids from 500 upwards. With fail set,
    // its writes fail with an error that mentions a lock conflict.
    FailingWriter writer;
    bool dirty = false;
    int saves = 0;
};

// Plays a user who enters this name and sign and confirms, whatever the form showed at first. The
// name is captured by copy because the returned function is called after the argument's reference
// may have gone.
TypeEditor Accepting(const QString& name, int sign = 0)
{
    return [=](const TypeForm&, const QString&) { return std::optional<TypeForm>(TypeForm{name, sign}); };
}

// ---- type editor checks ----------------------------------------------------------------------

TEST_F(MenuRules, TypeEditorChecksInOrder)
{
    // An editing value of -1 stands for a new type; otherwise it is the index of the type being
    // edited, which is left out of the search for duplicates. So Салаты is fine for index 1, while
    // Супы clashes with index 0.
    struct Case {
        const char* name;
        int editing;
        int message;  // -1: accepted
        const char* stored;
    } cases[] = {
        {"Новый тип", -1, kTextChangeTypeName, ""},
        {"  нОВЫЙ ТИП ", -1, kTextChangeTypeName, ""},
        {"салаты", -1, kTextTypeNameExists, ""},        // another type, other letter case
        {"Салаты", 1, -1, "Салаты"},                    // its own name is fine
        {"Супы", 1, kTextTypeNameExists, ""},
        {"  Десерты'' ", -1, -1, "Десерты"},            // cleaned before it is compared and stored
    };
    for (const auto& c : cases) {
        TypeForm form{QString::fromUtf8(c.name), 7};
        // The check rewrites the form as well as judging it: the name comes back trimmed and
        // without its quotes, which is why form is not const and is read again after acceptance.
        const FormCheck check = CheckTypeForm(form, refs.AListTip, c.editing, false);
        EXPECT_EQ(check.ok, c.message < 0) << c.name;
        EXPECT_EQ(check.message, c.message) << c.name;
        if (check.ok) {
            EXPECT_EQ(form.name, QString::fromUtf8(c.stored)) << c.name;
        }
    }
}

// ---- type commands ---------------------------------------------------------------------------

TEST_F(MenuRules, AddTypeAppendsANewTypeInUseAndSavesWhenAsked)
{
    settings.setFlag(S::CheckBox_AutoSohrTipBl, true);
    auto c = ctx();
    QString shownCaption;
    // The form opens with the name Новый тип, which the check above refuses, so a user cannot
    // confirm it untouched. The captures by reference are fine because AddType calls the editor
    // before it returns.
    const auto index = AddType(c, [&](const TypeForm& initial, const QString& caption) {
        shownCaption = caption;
        EXPECT_EQ(initial.name, QStringLiteral("Новый тип"));
        EXPECT_EQ(initial.sign, 0);
        return std::optional<TypeForm>(TypeForm{QStringLiteral("Десерты"), 5});
    });
    // Stops the test here if the type was not added, since the next line indexes the list at 3.
    ASSERT_EQ(index, 3);
    const AListTip& t = refs.AListTip[3];
    // A local file gives the type its id at once, one no other type holds.
    EXPECT_GT(t.ID, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(refs.AListTip[static_cast<std::size_t>(i)].ID, t.ID);
    EXPECT_TRUE(t.Tip_Izm);
    EXPECT_TRUE(t.Tip_Isp);
    EXPECT_EQ(t.N_Yarl, 5);
    EXPECT_TRUE(t.Bludi.empty());
    EXPECT_EQ(shownCaption, QStringLiteral("Новый тип"));
    EXPECT_TRUE(dirty);
    EXPECT_EQ(saves, 1);
}

TEST_F(MenuRules, ChangeTypeWithoutSelectionAddsAndWithSelectionStores)
{
    auto c = ctx();
    // An index of -1 means that nothing is selected, and the command then adds a type at the end
    // instead of refusing.
    EXPECT_EQ(ChangeType(c, -1, Accepting(QStringLiteral("Гарниры"))), 3);
    EXPECT_EQ(ChangeType(c, 1, Accepting(QStringLiteral("Закуски"), 9)), 1);
    EXPECT_EQ(refs.AListTip[1].Naim_Tip, QStringLiteral("Закуски"));
    EXPECT_EQ(refs.AListTip[1].N_Yarl, 9);
    EXPECT_TRUE(refs.AListTip[1].Tip_Izm);
    EXPECT_EQ(refs.AListTip[1].Bludi.size(), 2u);  // the dishes stay
    EXPECT_EQ(saves, 0);                            // CheckBox_AutoSohrTipBl is off
}

TEST_F(MenuRules, MenuLockRefusesEveryTypeChange)
{
    settings.setFlag(S::CheckBox_IspEdinMenu, true);
    auto c = ctx();
    // A full copy, so that the comparison after the five refused commands also catches a change to
    // a field or a mark, not just to the number of types.
    const auto before = refs.AListTip;
    EXPECT_FALSE(AddType(c, Accepting(QStringLiteral("Гарниры"))));
    EXPECT_FALSE(ChangeType(c, 0, Accepting(QStringLiteral("Гарниры"))));
    EXPECT_FALSE(DeleteType(c, 0));
    EXPECT_FALSE(MoveType(c, 2, 1));
    EXPECT_FALSE(DropDishOnType(c, 0, 0, 1, false));
    EXPECT_EQ(refs.AListTip, before);
    EXPECT_FALSE(dirty);
}

TEST_F(MenuRules, DeleteTypeAsksAndSelectsTheNextOrPrevious)
{
    // The result is the index to select afterwards. Deleting 0 of three keeps 0, where the next
    // type has moved in; deleting 2 gives 1, as nothing follows it. No value means that the user
    // declined and the list is intact.
    struct Case {
        int index;
        Answer answer;
        bool warn;
        std::optional<int> selected;
        QStringList left;
    } cases[] = {
        {0, Answer::No, true, std::nullopt, {"Супы", "Салаты", "Напитки"}},
        {0, Answer::Yes, true, 0, {"Салаты", "Напитки"}},
        {2, Answer::Yes, true, 1, {"Супы", "Салаты"}},       // the last: the previous one
        {1, Answer::No, false, 1, {"Супы", "Напитки"}},      // no warnings: no question
    };
    for (const auto& cs : cases) {
        refs.AListTip = SmallMenu();
        settings.setFlag(S::Pok_Predupr, cs.warn);
        prompter.clear();
        prompter.queueAnswer(cs.answer);
        auto c = ctx();
        EXPECT_EQ(DeleteType(c, cs.index), cs.selected) << cs.index;
        EXPECT_EQ(TypeNames(refs.AListTip), cs.left) << cs.index;
        if (cs.warn) {
            // The expected name comes from a fresh SmallMenu because by now the type may be gone
            // from refs, and cs.index may point at its neighbour.
            EXPECT_EQ(prompter.texts(),
                      QStringList{QStringLiteral("Вы хотите удалить тип %1 ?").arg(SmallMenu()[cs.index].Naim_Tip)});
        }
    }
    refs.AListTip = {Type(1, QStringLiteral("Один"))};
    prompter.queueAnswer(Answer::Yes);
    auto c = ctx();
    // The result -1 is not the same as no value: the deletion did take place, but there is nothing
    // left to select.
    EXPECT_EQ(DeleteType(c, 0), -1);  // the only type: an empty catalogue, no selection
    EXPECT_TRUE(refs.AListTip.empty());
}

// Answers value requests from a queue and accepts every password, so what the user types is what
// decides the outcome. An empty optional in the queue stands for a cancelled entry.
class TypedHost final : public OrderCommandHost {
public:
    std::deque<std::optional<QString>> answers;
    bool CheckPassword(const PasswordGuard&) override { return true; }
    std::optional<QString> AskValue(const ValueRequest&) override
    {
        // Each request uses up one answer, and front() on an empty deque is undefined behaviour,
        // so a test must queue an answer for every request it causes. The copy is taken before
        // pop_front destroys the element.
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowOnCustomerDisplay(const QString&, const QString&) override {}
    void ShowNotice(const QString&, bool) override {}
    void StopRefresh() override {}
    void RestartRefresh(bool) override {}
    void RefreshOrderList() override {}
    void Beep() override {}
};

TEST_F(MenuRules, PermanentDiscountIsAWholePercentUpTo100ForEveryDish)
{
    // The typed text is cut to a whole number, with a comma accepted as the decimal sign, and then
    // limited: "12,7" gives 12 and "150" gives 100. "0.9" is cut to 0, and 0 or less is treated
    // like a cancelled entry.
    struct Case {
        std::optional<QString> typed;
        std::optional<int> stored;  // nullopt: nothing changes
    } cases[] = {
        {QStringLiteral("150"), 100}, {QStringLiteral("12,7"), 12}, {QStringLiteral("100"), 100},
        {QStringLiteral("0"), std::nullopt}, {QStringLiteral("-5"), std::nullopt},
        {QStringLiteral("abc"), std::nullopt}, {std::nullopt, std::nullopt}, {QStringLiteral("0.9"), std::nullopt},
    };
    for (const auto& cs : cases) {
        refs.AListTip = SmallMenu();
        // One dish starts with a discount of 3, so a refused value can be seen to leave it alone.
        // Typing 0 therefore does not clear discounts. It is the dish with ID 16 in the check
        // below.
        dish(1, 0).PostSkid = 3;
        TypedHost host;
        host.answers.push_back(cs.typed);
        auto c = ctx();
        EXPECT_EQ(SetPermanentDiscount(c, 1, host), cs.stored.has_value()) << cs.typed.value_or("cancel").toStdString();
        for (const auto& d : refs.AListTip[1].Bludi) {
            EXPECT_EQ(d.PostSkid, cs.stored ? *cs.stored : (d.ID == 16 ? 3 : 0));
            EXPECT_EQ(d.Blud_Izm, cs.stored.has_value());
        }
        EXPECT_EQ(refs.AListTip[0].Bludi[0].PostSkid, 0);  // other types untouched
    }
}

// ---- dish editor checks ----------------------------------------------------------------------

TEST_F(MenuRules, DishEditorChecksInOrderAndSavesNothingOnARefusal)
{
    settings.setFlag(S::CheckBox_IspStrih, true);
    // Gives Чай a barcode, so that the typed 46-00-1234 clashes once its dashes are dropped.
    dish(2, 0).Strih = QStringLiteral("46001234");
    // The rows follow the order of the checks: name, barcode, portion, price. The barcode "1,2"
    // has too few digits and passes without a word, so the wrong portion after it is what gets
    // reported. An empty price counts as 0, and answering Yes to the question returns the user to
    // that field.
    struct Case {
        const char* name;
        const char* barcode;
        const char* portion;
        const char* price;
        Answer zeroAnswer;
        int message;                     // -1: none
        std::optional<DishField> field;  // nullopt: accepted
        const char* notice;              // told through the prompter
    } cases[] = {
        {"Новое блюдо", "", "1", "5", Answer::No, kTextChangeDishName, DishField::Name, ""},
        {"чай", "", "1", "5", Answer::No, kTextDishNameExists, DishField::Name, ""},  // a dish of another type
        {"Борщ", "", "1", "5", Answer::No, -1, std::nullopt, ""},                      // its own name
        {"Морс", "46-00-1234", "1", "5", Answer::No, -1, DishField::Barcode,
         "Данный код уже зарегистрирован за Чай (Напитки)"},
        {"Морс", "1,2", "x1", "5", Answer::No, kTextPortionWrong, DishField::Portion, ""},
        {"Морс", "", "1", "12.5.1", Answer::No, kTextPriceWrong, DishField::Price, ""},
        {"Морс", "", "1", "", Answer::Yes, -1, DishField::Price, "Цена равно 0. Исправить?"},
        {"Морс", "", "1", "0", Answer::No, -1, std::nullopt, "Цена равно 0. Исправить?"},
    };
    for (const auto& cs : cases) {
        prompter.clear();
        prompter.setDefaultAnswer(cs.zeroAnswer);
        auto c = ctx();
        const AListBl original = dish(0, 0);
        AListBl edited = original;
        DishForm form = FormFromDish(original, settings);
        form.name = QString::fromUtf8(cs.name);
        form.barcode = QString::fromUtf8(cs.barcode);
        form.portion = QString::fromUtf8(cs.portion);
        form.price = QString::fromUtf8(cs.price);
        // The last argument is the stored dish being edited, which the search for duplicates
        // skips; that is why Борщ may keep its own name.
        const FormCheck check = CheckDishForm(form, edited, c, &dish(0, 0));
        EXPECT_EQ(check.ok, !cs.field.has_value()) << cs.name << cs.barcode;
        // A message of -1 does not mean acceptance here. A taken barcode and a zero price are
        // refused with -1 as well, because the prompter has already told the user, so ok and field
        // are what to go by.
        EXPECT_EQ(check.message, cs.message) << cs.name << cs.barcode;
        if (cs.field) {
            EXPECT_EQ(check.field, static_cast<int>(*cs.field)) << cs.name;
            // The check works on edited only after every field has passed. A refusal at the price
            // must not leave an already accepted name behind in the record.
            EXPECT_EQ(edited, original) << cs.name;  // nothing taken over
        }
        const QString notice = QString::fromUtf8(cs.notice);
        EXPECT_EQ(prompter.texts(), notice.isEmpty() ? QStringList{} : QStringList{notice}) << cs.name << cs.barcode;
    }
}

TEST_F(MenuRules, DishEditorTakesTheFormOnAcceptance)
{
    settings.setFlag(S::CheckBox_IspStrih, true);
    settings.setFlag(S::CheckBox_IspStopList, true);
    settings.setInteger(S::RadioBox_StopList, 1);
    settings.setFlag(S::Panel_SpisKuh, true);
    // Two stations, with the wanted one second, so that Бар has to be found by name: the form
    // holds the name and the record stores its ID, 7.
    refs.AListKuh = {AListKuh{}, AListKuh{}};
    refs.AListKuh[0].ID = 4;
    refs.AListKuh[0].Povar = QStringLiteral("Горячий цех");
    refs.AListKuh[1].ID = 7;
    refs.AListKuh[1].Povar = QStringLiteral("Бар");
    refs.AListEdIzm = {{3, QStringLiteral("г")}, {9, QStringLiteral("мл")}};
    // A code of 4 digits is dropped while one of 5 is kept, after "12-345" has lost its dash. An
    // unlimited dish stores a count of 0 although the form still says 12.
    struct Case {
        const char* barcode;
        bool unlimited;
        const char* stored;
        double kolSL;
    } cases[] = {
        {"1234", false, "", 12},                 // 4 digits: cleared without a word
        {"12-345", true, "12345", 0},            // digits only; unlimited keeps no count
    };
    for (const auto& cs : cases) {
        auto c = ctx();
        AListBl edited = ClearDish(true);
        DishForm form = FormFromDish(edited, settings);
        form.name = QStringLiteral("  Морс' ");
        form.barcode = QString::fromUtf8(cs.barcode);
        // Both numbers use a decimal comma and have digits to spare: 0,33335 is stored as 0.333,
        // to three decimals, and 120,456 as 120.46, to two.
        form.portion = QStringLiteral(" 0,33335 ");
        form.price = QStringLiteral("120,456");
        form.role = 3;
        form.station = QStringLiteral("Бар");
        form.unit = QStringLiteral(" мл ");
        form.unlimited = cs.unlimited;
        form.count = 12;
        form.postSkid = 15;
        form.notSkid = true;
        form.obzModif = true;
        // The null last argument says that the dish is new, so there is no stored record to leave
        // out of the duplicate search.
        ASSERT_TRUE(CheckDishForm(form, edited, c, nullptr).ok);
        EXPECT_TRUE(prompter.texts().isEmpty());
        EXPECT_EQ(edited.Naim_Bl, QStringLiteral("Морс"));
        EXPECT_EQ(edited.Strih, QString::fromUtf8(cs.stored));
        EXPECT_DOUBLE_EQ(edited.Porciy, 0.333);
        EXPECT_DOUBLE_EQ(edited.Cena, 120.46);
        EXPECT_EQ(edited.Otvets, 3);
        EXPECT_EQ(edited.OtvKuh, 7);
        EXPECT_EQ(edited.Naim_ED, QStringLiteral("мл"));
        EXPECT_EQ(edited.ID_ED, 9);
        EXPECT_EQ(edited.Beskon, cs.unlimited);
        EXPECT_DOUBLE_EQ(edited.KolSL, cs.kolSL);
        EXPECT_TRUE(edited.NotSkid);
        EXPECT_EQ(edited.PostSkid, 15);
        EXPECT_TRUE(edited.ObzModif);
    }
}

// Finds a unit's id by its cleaned name, adding the unit if it is missing. The cases share one
// list, so their order matters: with 11 as the highest id the first new unit gets 11 + 3 = 14, and
// the next gets 14 + 3 = 17. A name that is empty after cleaning gives 0 and adds nothing.
TEST_F(MenuRules, UnitIdByName)
{
    refs.AListEdIzm = {{3, QStringLiteral("г")}, {11, QStringLiteral("шт")}};
    struct Case {
        const char* name;
        std::int32_t id;
        std::size_t units;
    } cases[] = {
        {"", 0, 2}, {" '' ", 0, 2}, {"шт", 11, 2}, {" шт ", 11, 2},
        {"Шт", 14, 3},   // exactly that name only: another letter case is a new unit
        {"кг", 17, 4},
    };
    for (const auto& cs : cases) {
        EXPECT_EQ(UnitIdByName(refs.AListEdIzm, QString::fromUtf8(cs.name), false, nullptr), cs.id) << cs.name;
        EXPECT_EQ(refs.AListEdIzm.size(), cs.units) << cs.name;
    }
    // Server mode: the database gives the id.
    EXPECT_EQ(UnitIdByName(refs.AListEdIzm, QStringLiteral("л"), true, &writer), 500);
    EXPECT_EQ(writer.calls, QStringList{QStringLiteral("unitId л")});
    EXPECT_EQ(refs.AListEdIzm.back().ID_ED, 500);
}

// ---- dish commands ---------------------------------------------------------------------------

TEST_F(MenuRules, AddDishStartsFromTheLastValuesAndRemembersItsOwn)
{
    // The portion, unit and role of the dish entered last, which the form for the next new dish
    // starts with.
    refs.lastDish = {250, QStringLiteral("мл"), 1};
    auto c = ctx();
    AListBl shown;
    // The editor sets Naim_Bl but not Naim_nBl. The check of Naim_nBl further down therefore shows
    // that AddDish itself copies the new name there.
    const auto index = AddDish(c, 2, [&](const AListBl& initial) {
        shown = initial;
        AListBl d = initial;
        d.Naim_Bl = QStringLiteral("Морс");
        d.Porciy = 300;
        d.Naim_ED = QStringLiteral("г");
        d.Otvets = 2;
        return std::optional<AListBl>(d);
    });
    ASSERT_EQ(index, 1);
    EXPECT_EQ(shown.Naim_Bl, QStringLiteral("Новое блюдо"));
    EXPECT_DOUBLE_EQ(shown.Porciy, 250);
    EXPECT_EQ(shown.Naim_ED, QStringLiteral("мл"));
    EXPECT_EQ(shown.Otvets, 1);
    EXPECT_EQ(dish(2, 1).Naim_nBl, QStringLiteral("Морс"));
    EXPECT_TRUE(dish(2, 1).Blud_Izm);
    // The accepted values replace the remembered ones, so a run of similar dishes needs them typed
    // just once.
    EXPECT_DOUBLE_EQ(refs.lastDish.Porciy, 300);
    EXPECT_EQ(refs.lastDish.Otvets, 2);
}

TEST_F(MenuRules, ChangeDishUnderAReceiptLanguageStoresTheTranslation)
{
    refs.AListMYBl = {{5, QStringLiteral("Борщ"), QStringLiteral("Borsch")}};
    // Returns an editor that changes nothing but the shown name. Both lambdas capture by copy, so
    // the editor holds its own string after the call to rename has ended.
    auto rename = [](const QString& to) {
        return [=](const AListBl& d) {
            AListBl e = d;
            e.Naim_Bl = to;
            return std::optional<AListBl>(e);
        };
    };
    auto c = ctx();
    // Under language 5 the edited name is a translation. Борщ already has one, so that row is
    // updated; Солянка has none, so a row is added, keyed by the dish's own name. The list thus
    // ends with two rows, not three.
    ASSERT_EQ(ChangeDish(c, 0, 0, rename(QStringLiteral("Borscht")), 5), 0);
    ASSERT_EQ(ChangeDish(c, 0, 1, rename(QStringLiteral("Solyanka")), 5), 1);
    EXPECT_EQ(refs.AListMYBl.size(), 2u);
    EXPECT_EQ(refs.AListMYBl[0].Name_MY, QStringLiteral("Borscht"));
    EXPECT_EQ(refs.AListMYBl[1].Name_Bl, QStringLiteral("Солянка"));
    EXPECT_EQ(dish(0, 0).Naim_nBl, QStringLiteral("Борщ"));  // the own name stays
    EXPECT_TRUE(dish(0, 0).Blud_Izm);
    // Without a language a rename is the dish's own new name.
    ASSERT_EQ(ChangeDish(c, 0, 0, rename(QStringLiteral("Борщ украинский")), 0), 0);
    EXPECT_EQ(dish(0, 0).Naim_nBl, QStringLiteral("Борщ украинский"));
}

TEST_F(MenuRules, DeleteDishAsksFirst)
{
    // The answers are used up in this order, so the first deletion is declined and the second,
    // with the same arguments, goes through.
    prompter.queueAnswer(Answer::No);
    prompter.queueAnswer(Answer::Yes);
    auto c = ctx();
    EXPECT_FALSE(DeleteDish(c, 0, 1));
    EXPECT_TRUE(DeleteDish(c, 0, 1));
    EXPECT_EQ(Names(refs.AListTip[0].Bludi), QStringList{QStringLiteral("Борщ")});
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Вы хотите удалить блюдо Солянка ?"));
}

// ---- database failures -----------------------------------------------------------------------

TEST_F(MenuRules, AFailedDatabaseWriteLeavesMemoryAsItWasAndTellsTheUser)
{
    TypedHost host;
    // Each command would change the catalogue if its write succeeded, and the editors accept at
    // once, so each gets as far as the writer. A new command that writes to the database belongs
    // in this table.
    const std::vector<std::pair<const char*, std::function<void(MenuContext&)>>> commands = {
        {"add type", [](MenuContext& c) { AddType(c, Accepting(QStringLiteral("Гарниры"))); }},
        {"change type", [](MenuContext& c) { ChangeType(c, 1, Accepting(QStringLiteral("Гарниры"))); }},
        {"delete type", [](MenuContext& c) { DeleteType(c, 1); }},
        {"discount", [&](MenuContext& c) { host.answers = {QStringLiteral("10")}; SetPermanentDiscount(c, 0, host); }},
        {"add dish", [](MenuContext& c) { AddDish(c, 0, [](const AListBl& d) { return std::optional<AListBl>(d); }); }},
        {"change dish", [](MenuContext& c) { ChangeDish(c, 0, 0, [](const AListBl& d) { return std::optional<AListBl>(d); }); }},
        {"delete dish", [](MenuContext& c) { DeleteDish(c, 0, 0); }},
        {"type in use", [](MenuContext& c) { SetTypeInUse(c, 0, false); }},
        {"dish in use", [](MenuContext& c) { SetDishInUse(c, 0, 0, false); }},
        {"move dish", [](MenuContext& c) { MoveDishInType(c, 0, 0, 1); }},
        {"drop dish", [](MenuContext& c) { DropDishOnType(c, 0, 0, 1, false); }},
        {"copy dish", [](MenuContext& c) { DropDishOnType(c, 0, 0, 1, true); }},
        {"move type", [](MenuContext& c) { MoveType(c, 2, 1); }},
        {"sort", [](MenuContext& c) { SortState st; SortDishes(c, 0, 4, st, 0); }},
    };
    writer.fail = true;
    for (const auto& [name, run] : commands) {
        refs.AListTip = SmallMenu();
        // The whole reference data is copied, not just the menu, so remembered dish values or
        // translations changed ahead of a failed write are noticed too.
        const ReferenceData before = refs;
        prompter.clear();
        // Yes lets the deletions past their question; with No they would stop before any write was
        // tried.
        prompter.setDefaultAnswer(Answer::Yes);
        writer.calls.clear();
        dirty = false;
        auto c = ctx(true);
        run(c);
        // Without this check a command that gave up early would pass, since it would also leave
        // memory unchanged.
        EXPECT_FALSE(writer.calls.isEmpty()) << name;
        EXPECT_EQ(refs, before) << name;
        EXPECT_FALSE(dirty) << name;
        ASSERT_FALSE(prompter.asked().empty()) << name;
        // Looks at the last prompt because a deletion has already asked its question before the
        // failure is reported.
        EXPECT_EQ(prompter.asked().back().kind, QStringLiteral("warning")) << name;
        EXPECT_TRUE(prompter.asked().back().text.contains(QStringLiteral("lock conflict"))) << name;
    }
}

// New rows keep the id returned by the writer: the type gets 500 and the copied dish, saved next,
// gets 501. A copy has to go through the save as a new row, or it would share its id with the
// original.
TEST_F(MenuRules, ServerModeWritesNewRowsAndKeepsTheirIds)
{
    auto c = ctx(true);
    ASSERT_EQ(AddType(c, Accepting(QStringLiteral("Гарниры"))), 3);
    EXPECT_EQ(refs.AListTip[3].ID, 500);
    ASSERT_TRUE(DropDishOnType(c, 0, 0, 1, true));
    EXPECT_EQ(refs.AListTip[1].Bludi.back().ID, 501);
    EXPECT_EQ(writer.calls, (QStringList{QStringLiteral("saveType Гарниры 3"), QStringLiteral("saveDish Борщ 2 2")}));
}

// ---- check boxes, moves, sorting -------------------------------------------------------------

TEST_F(MenuRules, DishCheckBoxAndTheStopList)
{
    // With the stop list on in mode 1, a dish needs something left to be switched on. A count of
    // 0.0005 is treated as nothing and 0.001 as enough. An unlimited dish, mode 2 or a disabled
    // stop list skips the test.
    struct Case {
        bool stopList;
        int mode;
        double kolSL;
        bool unlimited;
        bool on;
        bool result;
    } cases[] = {
        {false, 1, 0, false, true, true},
        {true, 1, 0, false, true, false},      // nothing left: switched off again
        {true, 1, 0.0005, false, true, false},
        {true, 1, 0.001, false, true, true},
        {true, 1, 0, true, true, true},        // unlimited
        {true, 2, 0, false, true, true},       // counted by products: not here
        {true, 1, 5, false, false, false},
    };
    for (const auto& cs : cases) {
        settings.setFlag(S::CheckBox_IspStopList, cs.stopList);
        settings.setInteger(S::RadioBox_StopList, cs.mode);
        dish(0, 0).KolSL = cs.kolSL;
        dish(0, 0).Beskon = cs.unlimited;
        // Starting from the opposite state makes the command do real work. In the refused rows the
        // dish ends as it began, out of use, yet it is still expected to be marked changed.
        dish(0, 0).Blud_Isp = !cs.on;
        dish(0, 0).Blud_Izm = false;
        auto c = ctx();
        EXPECT_EQ(SetDishInUse(c, 0, 0, cs.on), cs.result) << cs.kolSL << cs.mode;
        EXPECT_EQ(dish(0, 0).Blud_Isp, cs.result);
        EXPECT_TRUE(dish(0, 0).Blud_Izm);
    }
    auto c = ctx();
    // The returned value is the state after the call, so false here means switched off, not
    // failed.
    EXPECT_FALSE(SetTypeInUse(c, 2, false));
    EXPECT_FALSE(refs.AListTip[2].Tip_Isp);
    EXPECT_TRUE(refs.AListTip[2].Tip_Izm);
}

TEST_F(MenuRules, DishDroppedOnATypeMovesOrCopies)
{
    // Without copy, a drop on the dish's own type or on type 0 does nothing. With copy, a drop on
    // its own type adds a second Оливье at the end of the same list.
    struct Case {
        int from;
        int dish;
        int to;
        bool copy;
        bool done;
        QStringList soups, salads;
    } cases[] = {
        {0, 0, 1, false, true, {"Солянка"}, {"Оливье", "Цезарь", "Борщ"}},          // leaves its old type
        {0, 1, 1, true, true, {"Борщ", "Солянка"}, {"Оливье", "Цезарь", "Солянка"}},  // Ctrl: a copy
        {1, 0, 1, true, true, {"Борщ", "Солянка"}, {"Оливье", "Цезарь", "Оливье"}},   // Ctrl on its own type
        {1, 0, 1, false, false, {"Борщ", "Солянка"}, {"Оливье", "Цезарь"}},
        {1, 0, 0, false, false, {"Борщ", "Солянка"}, {"Оливье", "Цезарь"}},           // never onto the first type
    };
    for (const auto& cs : cases) {
        refs.AListTip = SmallMenu();
        auto c = ctx();
        EXPECT_EQ(DropDishOnType(c, cs.from, cs.dish, cs.to, cs.copy), cs.done);
        EXPECT_EQ(Names(refs.AListTip[0].Bludi), cs.soups);
        EXPECT_EQ(Names(refs.AListTip[1].Bludi), cs.salads);
        if (cs.done) {
            // A dropped dish is placed at the end of the target list, so back() is the one that
            // arrived.
            const AListBl& arrived = refs.AListTip[cs.to].Bludi.back();
            if (cs.copy) {
                // A copy is a dish of its own: a local file gives it a new id at once.
                for (const AListTip& t : SmallMenu())
                    for (const AListBl& d : t.Bludi)
                        EXPECT_NE(arrived.ID, d.ID);
                EXPECT_GT(arrived.ID, 0);
            } else {
                // A moved dish keeps its id, since it is the same record under another type; only
                // a copy needs a new one.
                EXPECT_EQ(arrived.ID, SmallMenu()[cs.from].Bludi[cs.dish].ID);
            }
            EXPECT_TRUE(arrived.Blud_Izm);
            // A move has to mark the target's dish order as changed. For a copy the mark is not
            // checked either way.
            EXPECT_TRUE(refs.AListTip[cs.to].IzmPozBl || cs.copy);
        }
    }
}

TEST_F(MenuRules, TypesAndDishesMoveWithinTheirLists)
{
    // The target is held between 1 and the last index: 0 becomes 1, and 9 becomes 2 in a list of
    // three. The first type may itself be moved away, as the second row shows. A move to the same
    // place gives no value.
    struct Case {
        int from, to;
        std::optional<int> at;
        QStringList order;
    } cases[] = {
        {2, 0, 1, {"Супы", "Напитки", "Салаты"}},   // never to the first position
        {0, 2, 2, {"Салаты", "Напитки", "Супы"}},
        {1, 9, 2, {"Супы", "Напитки", "Салаты"}},   // at most the last
        {1, 1, std::nullopt, {"Супы", "Салаты", "Напитки"}},
    };
    for (const auto& cs : cases) {
        refs.AListTip = SmallMenu();
        auto c = ctx();
        EXPECT_EQ(MoveType(c, cs.from, cs.to), cs.at) << cs.from << cs.to;
        EXPECT_EQ(TypeNames(refs.AListTip), cs.order) << cs.from << cs.to;
    }
    refs.AListTip = SmallMenu();
    refs.AListTip[1].Bludi.push_back(Dish(30, QStringLiteral("Винегрет")));
    auto c = ctx();
    // Dishes have no reserved first place, unlike types, so target 0 is taken as it is.
    EXPECT_EQ(MoveDishInType(c, 1, 2, 0), 0);
    EXPECT_EQ(Names(refs.AListTip[1].Bludi), (QStringList{"Винегрет", "Оливье", "Цезарь"}));
    EXPECT_TRUE(refs.AListTip[1].IzmPozBl);
}

TEST_F(MenuRules, SortingByColumnReversesOnTheSecondClickAndKeepsTheSelection)
{
    // The last two arguments are price and portion. The values put the dishes in a different order
    // for each column, so sorting by the wrong field shows. Portions 50, 250 and 1000 also tell
    // numeric order from text order, which would put 1000 first.
    refs.AListTip[1].Bludi = {Dish(1, QStringLiteral("бульон"), 30, 250), Dish(2, QStringLiteral("Арбуз"), 90, 1000),
                              Dish(3, QStringLiteral("Вобла"), 60, 50)};
    refs.AListTip[1].Bludi[0].KolSL = 7;
    refs.AListTip[1].Bludi[1].KolSL = 2;
    refs.AListTip[1].Bludi[2].KolSL = 5;
    // The rows form one sequence of clicks and cannot be reordered. Repeating a column reverses
    // it, while a click on another column starts ascending again.
    struct Case {
        int column;
        QStringList order;
    } cases[] = {
        {1, {"Арбуз", "бульон", "Вобла"}},   // letter case ignored
        {1, {"Вобла", "бульон", "Арбуз"}},   // again: reversed
        {2, {"Вобла", "бульон", "Арбуз"}},
        {3, {"Арбуз", "Вобла", "бульон"}},
        {4, {"бульон", "Вобла", "Арбуз"}},
        {4, {"Арбуз", "Вобла", "бульон"}},
    };
    // Lives outside the loop because it carries the last column and direction from one click to
    // the next.
    SortState state;
    int selected = 0;  // "бульон"
    for (const auto& cs : cases) {
        auto c = ctx();
        // The position returned is fed into the next call, so the selection follows бульон through
        // 1, 1, 1, 2, 0 and 2 instead of staying on a row number.
        const auto sel = SortDishes(c, 1, cs.column, state, selected);
        ASSERT_TRUE(sel);
        selected = *sel;
        EXPECT_EQ(Names(refs.AListTip[1].Bludi), cs.order) << cs.column;
        EXPECT_EQ(refs.AListTip[1].Bludi[selected].Naim_Bl, QStringLiteral("бульон")) << cs.column;
        EXPECT_TRUE(refs.AListTip[1].IzmPozBl);
    }
    auto c = ctx();
    EXPECT_FALSE(SortDishes(c, 1, 5, state, 0));  // the role columns do not sort
}

// ---- lists -----------------------------------------------------------------------------------

TEST_F(MenuRules, WaiterPageListsShowWhatIsInUse)
{
    refs.AListTip[0].Tip_Isp = false;
    refs.AListTip[1].Bludi[0].Blud_Isp = false;
    EXPECT_EQ(InUseTypeNames(refs.AListTip), (QStringList{"Салаты", "Напитки"}));
    // Here n counts only the types in use. With Супы hidden, 0 means Салаты, where Оливье is off
    // and just Цезарь remains. Both 2, past the end, and -1, no selection, give an empty list.
    struct Case {
        int n;
        QStringList dishes;
    } cases[] = {{0, {"Цезарь"}}, {1, {"Чай"}}, {2, {}}, {-1, {}}};
    for (const auto& cs : cases) {
        QStringList names;
        for (const AListBl* d : InUseDishes(refs.AListTip, cs.n))
            names << d->Naim_Bl;
        EXPECT_EQ(names, cs.dishes) << cs.n;
    }
    EXPECT_EQ(DishListCaption(dish(1, 1), settings), QStringLiteral("Цезарь"));
    settings.setFlag(S::CheckBox_DobCenaLB, true);
    EXPECT_EQ(DishListCaption(dish(1, 1), settings), QStringLiteral("Цезарь - 350.00"));
}

TEST_F(MenuRules, AdministratorDishColumns)
{
    refs.AListKuh = {AListKuh{}};
    refs.AListKuh[0].ID = 4;
    refs.AListKuh[0].Povar = QStringLiteral("Горячий цех");
    AListBl d = Dish(5, QStringLiteral("Морс"), 45.5, 0.25);
    d.Naim_ED = QStringLiteral("л");
    d.KolSL = 2.5;
    d.OtvKuh = 4;
    d.Otvets = 3;
    // Each setting fills in its own part: the unit after the portion, the count, the station name.
    // The station stays blank in the first and last rows although OtvKuh is 4, and an unlimited
    // dish shows no count even with the stop list on.
    struct Case {
        bool porcUnit, stopList, stations, unlimited;
        QStringList columns;
    } cases[] = {
        {false, false, false, false, {"", "Морс", "0.25", "", "45.50", "Кассир", ""}},
        {true, true, true, false, {"", "Морс", "0.25 л", "2.500", "45.50", "Кассир", "Горячий цех"}},
        {true, true, false, true, {"", "Морс", "0.25 л", "", "45.50", "Кассир", ""}},
    };
    for (const auto& cs : cases) {
        settings.setFlag(S::CheckBox_PorcEdIzm, cs.porcUnit);
        settings.setFlag(S::CheckBox_IspStopList, cs.stopList);
        settings.setFlag(S::Panel_SpisKuh, cs.stations);
        d.Beskon = cs.unlimited;
        EXPECT_EQ(DishColumns(d, settings, refs.AListKuh), cs.columns);
    }
    // A whole count is written without decimals, while the 2.5 above is shown as 2.500.
    EXPECT_EQ(CountText(7), QStringLiteral("7"));
    // The position in this list is the number stored in Otvets, so the order is part of the data:
    // the 3 used above has to read Кассир.
    QStringList roles;
    for (int r = 0; r < kRoleCount; ++r)
        roles << RoleName(r);
    EXPECT_EQ(roles, (QStringList{"Кухня", "Бармен", "Официант", "Кассир"}));
}

}  // namespace
