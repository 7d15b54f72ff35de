/*
 * Edits the modifier list by building a changed copy and passing it to one commit step, which
 * writes the whole list through the writer, if there is one, before replacing the list in memory.
 * Add, delete and move return nullopt without touching the list when the input is refused or the
 * write fails. Sorting then rewrites the stored order too, not just the view.
 */
#include "catalogue/ModifierRules.h"

#include "i18n/TextIds.h"
#include "storage/FirebirdError.h"
#include "storage/SqlText.h"

#include <algorithm>
#include <numeric>

namespace tavlo {

namespace {

// The database gets the whole list; memory changes only when it took it.
bool Commit(ModifierContext& ctx, std::vector<AListModif> changed)
{
    // Only FbError is turned into a notice here; another exception type would pass to the caller
    // with the list still unchanged.
    try {
        if (ctx.writer)
            ctx.writer->saveModifiers(changed);
    } catch (const FbError& e) {
        ctx.prompter.ShowNotice(Tx(kTextMenuNotWritten).arg(e.message()), true);
        return false;
    }
    ctx.list = std::move(changed);
    if (ctx.settingsDirty)
        *ctx.settingsDirty = true;
    return true;
}

bool Valid(const ModifierContext& ctx, int i) { return i >= 0 && i < static_cast<int>(ctx.list.size()); }

}  // namespace

std::optional<int> AddModifier(ModifierContext& ctx, const QString& text)
{
    // Cleaned first, because the list holds cleaned text and the exact, case-sensitive duplicate
    // test must compare like with like.
    const QString clean = CleanSqlText(text, ctx.serverMode);
    if (clean.isEmpty())
        return std::nullopt;
    for (const auto& m : ctx.list)
        if (m.Modif == clean) {
            ctx.prompter.ShowNotice(Tx(kTextModifierExists), false);
            return std::nullopt;
        }
    std::vector<AListModif> changed = ctx.list;
    // The database gives a new modifier its id; a local file has it at once.
    changed.push_back({!ctx.serverMode && ctx.localId ? ctx.localId() : 0, clean});
    if (!Commit(ctx, std::move(changed)))
        return std::nullopt;
    return static_cast<int>(ctx.list.size()) - 1;
}

std::optional<int> DeleteModifier(ModifierContext& ctx, int index)
{
    if (!Valid(ctx, index))
        return std::nullopt;
    if (!ctx.prompter.AskYesNo(Tx(kTextAskDeleteModifier) + u' ' + ctx.list[index].Modif + u' ' + Tx(kTextFromList)))
        return std::nullopt;
    std::vector<AListModif> changed = ctx.list;
    changed.erase(changed.begin() + index);
    if (!Commit(ctx, std::move(changed)))
        return std::nullopt;
    // The list is already shorter here: deleting row 2 of 3 selects row 1, and deleting the sole
    // row gives -1.
    return std::min(index, static_cast<int>(ctx.list.size()) - 1);
}

std::optional<int> MoveModifier(ModifierContext& ctx, int from, int to)
{
    if (!Valid(ctx, from))
        return std::nullopt;
    const int last = static_cast<int>(ctx.list.size()) - 1;
    if (to < 0 || to > last)
        to = last;
    if (to == from)
        return std::nullopt;
    std::vector<AListModif> changed = ctx.list;
    AListModif moved = changed[from];
    changed.erase(changed.begin() + from);
    // `to` is the final index, so it needs no shift after the erase: moving 1 to 3 in A B C D
    // gives A C D, then A C D B.
    changed.insert(changed.begin() + to, std::move(moved));
    if (!Commit(ctx, std::move(changed)))
        return std::nullopt;
    return to;
}

int SortModifiers(ModifierContext& ctx, int column, ModifierSort& state, int selected)
{
    if (column != 0 && column != 1)
        return selected;
    state.reversed = state.column == column ? !state.reversed : false;
    state.column = column;
    std::vector<int> order(ctx.list.size());
    std::iota(order.begin(), order.end(), 0);
    const auto& l = ctx.list;
    auto less = [&](int a, int b) {
        return column == 0 ? l[a].ID < l[b].ID : l[a].Modif.compare(l[b].Modif, Qt::CaseInsensitive) < 0;
    };
    // Swapping the arguments, rather than reversing the result, keeps rows with equal keys in
    // their current order in both directions.
    if (state.reversed)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);
    std::vector<AListModif> sorted;
    // Stays -1 when `selected` matches no row.
    int newSelected = -1;
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        sorted.push_back(l[order[i]]);
        if (order[i] == selected)
            newSelected = i;
    }
    if (!Commit(ctx, std::move(sorted)))
        return selected;
    return newSelected;
}

}  // namespace tavlo
