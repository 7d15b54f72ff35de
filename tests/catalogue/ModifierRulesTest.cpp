/*
 * Checks adding, deleting, moving and sorting of modifiers as plain functions, without widgets.
 * Each test makes a context over the fixture's list, prompter and dirty flag, calls a function and
 * compares the returned row, the list and the texts shown. Table cases start from a fresh
 * Sample(), except in the sorting test, where list and sort state carry over from case to case.
 * When a writer is given, a change has to succeed there before the list may differ.
 */
#include "CatalogueFixtures.h"

#include "catalogue/ModifierRules.h"

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// The ids are out of order and one text has a capital, so sorting by id and by text, or with and
// without letter case, gives different orders.
std::vector<AListModif> Sample()
{
    return {{7, QStringLiteral("без лука")}, {3, QStringLiteral("Острое")}, {9, QStringLiteral("с собой")}};
}

QStringList Texts(const std::vector<AListModif>& l)
{
    QStringList t;
    for (const auto& m : l)
        t << m.Modif;
    return t;
}

struct ModifierRulesTest : ::testing::Test {
    std::vector<AListModif> list = Sample();
    ScriptedPrompter prompter;
    FailingWriter writer;
    bool dirty = false;
    // Every call gives a new context over the same members. Without a writer the functions change
    // only the list.
    ModifierContext ctx(bool withWriter = false) { return {list, prompter, withWriter ? &writer : nullptr, false, &dirty, {}}; }
};

TEST_F(ModifierRulesTest, Add)
{
    struct Case {
        const char* typed;
        // The row of the new modifier; nullopt when nothing was added, with or without a notice.
        std::optional<int> index;
        const char* notice;
    } cases[] = {
        {"Острое", std::nullopt, "Такой модификатор уже существует"},
        {"  Острое ''", std::nullopt, "Такой модификатор уже существует"},  // cleaned first
        {"острое", 3, ""},          // another letter case is another modifier
        {"''''", std::nullopt, ""},  // only apostrophes: nothing
        {"   ", std::nullopt, ""},
        {"Без соли", 3, ""},
    };
    for (const auto& cs : cases) {
        // An accepted case leaves a fourth row behind, so the list is reset each time.
        list = Sample();
        prompter.clear();
        dirty = false;
        auto c = ctx();
        EXPECT_EQ(AddModifier(c, QString::fromUtf8(cs.typed)), cs.index) << cs.typed;
        EXPECT_EQ(dirty, cs.index.has_value()) << cs.typed;
        EXPECT_EQ(list.size(), cs.index ? 4u : 3u) << cs.typed;
        if (cs.index) {
            // Without a writer the new row has id 0, and the text is stored without spaces around
            // it.
            EXPECT_EQ(list.back(), (AListModif{0, QString::fromUtf8(cs.typed).trimmed()}));
        }
        const QString notice = QString::fromUtf8(cs.notice);
        EXPECT_EQ(prompter.texts(), notice.isEmpty() ? QStringList{} : QStringList{notice}) << cs.typed;
    }
}

// The result is the row to select next: the same index, or the new last row, as when deleting row
// 2 gives 1. A refusal or an index past the end gives nullopt and leaves the list alone.
TEST_F(ModifierRulesTest, DeleteAsksAndSelectsTheSameRowOrTheLast)
{
    struct Case {
        int index;
        Answer answer;
        std::optional<int> selected;
        QStringList left;
    } cases[] = {
        {0, Answer::No, std::nullopt, {"без лука", "Острое", "с собой"}},
        {0, Answer::Yes, 0, {"Острое", "с собой"}},
        {2, Answer::Yes, 1, {"без лука", "Острое"}},
        {3, Answer::Yes, std::nullopt, {"без лука", "Острое", "с собой"}},
    };
    for (const auto& cs : cases) {
        list = Sample();
        prompter.clear();
        prompter.queueAnswer(cs.answer);
        auto c = ctx();
        EXPECT_EQ(DeleteModifier(c, cs.index), cs.selected) << cs.index;
        EXPECT_EQ(Texts(list), cs.left) << cs.index;
    }
    // Looks at the last case only, since the prompter is cleared in each round.
    EXPECT_EQ(prompter.texts(), QStringList{});  // no row: no question
    list = {{1, QStringLiteral("один")}};
    prompter.queueAnswer(Answer::Yes);
    auto c = ctx();
    // The row was deleted but none is left to select: -1, unlike the nullopt of a deletion that
    // did not happen.
    EXPECT_EQ(DeleteModifier(c, 0), -1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Удалить модификатор один из списка?")});
}

// `to` is the row under the pointer and the result is where the row ends up. Both 3, one past the
// last row, and -1 mean the end, so row 0 lands at 2. Row 2 is already last, so dropping it at 5
// changes nothing and gives nullopt.
TEST_F(ModifierRulesTest, DragMovesToTheRowUnderThePointerOrTheEnd)
{
    struct Case {
        int from, to;
        std::optional<int> at;
        QStringList order;
    } cases[] = {
        {0, 1, 1, {"Острое", "без лука", "с собой"}},
        {2, 0, 0, {"с собой", "без лука", "Острое"}},
        {0, 3, 2, {"Острое", "с собой", "без лука"}},    // below the last row
        {0, -1, 2, {"Острое", "с собой", "без лука"}},   // no row under the pointer
        {2, 5, std::nullopt, {"без лука", "Острое", "с собой"}},
    };
    for (const auto& cs : cases) {
        list = Sample();
        auto c = ctx();
        EXPECT_EQ(MoveModifier(c, cs.from, cs.to), cs.at) << cs.from << cs.to;
        EXPECT_EQ(Texts(list), cs.order) << cs.from << cs.to;
    }
}

TEST_F(ModifierRulesTest, SortByIdOrTextIgnoringCaseAndReverse)
{
    struct Case {
        int column;
        QStringList order;
    } cases[] = {
        {0, {"Острое", "без лука", "с собой"}},
        {0, {"с собой", "без лука", "Острое"}},
        {1, {"без лука", "Острое", "с собой"}},
        {1, {"с собой", "Острое", "без лука"}},
    };
    // Kept outside the loop because a second sort by the same column reverses the first; going on
    // to column 1 starts in rising order again.
    ModifierSort state;
    int selected = 1;  // "Острое"
    for (const auto& cs : cases) {
        auto c = ctx();
        // The returned index follows the selected modifier through each sort: 1, then 0, 2, 1 and
        // 1.
        selected = SortModifiers(c, cs.column, state, selected);
        EXPECT_EQ(Texts(list), cs.order) << cs.column;
        EXPECT_EQ(list[selected].Modif, QStringLiteral("Острое"));
    }
}

TEST_F(ModifierRulesTest, AFailedDatabaseWriteChangesNothing)
{
    writer.fail = true;
    auto c = ctx(true);
    // The deletion has to get past its question to reach the failing writer.
    prompter.setDefaultAnswer(Answer::Yes);
    EXPECT_FALSE(AddModifier(c, QStringLiteral("Без соли")));
    EXPECT_FALSE(DeleteModifier(c, 0));
    EXPECT_FALSE(MoveModifier(c, 0, 2));
    EXPECT_EQ(list, Sample());
    EXPECT_FALSE(dirty);
    // One attempt for each of the three operations, so none gave up before reaching the writer.
    EXPECT_EQ(writer.calls.size(), 3);
    // And a working one gives the new row its id.
    writer.fail = false;
    EXPECT_EQ(AddModifier(c, QStringLiteral("Без соли")), 3);
    // A row saved through the writer gets a positive id, not the 0 of a list-only row.
    EXPECT_GT(list.back().ID, 0);
}

}  // namespace
