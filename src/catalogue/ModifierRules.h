#pragma once
// The modifier list's rules behind the picker dialog: add, delete, drag and sort. The list order
// is the numbering waiters type, so every change keeps the list dense and in display order.

#include "catalogue/CatalogueWriter.h"
#include "model/Catalogue.h"
#include "platform/Prompts.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tavlo {

struct ModifierContext {
    std::vector<AListModif>& list;
    Prompter& prompter;
    CatalogueWriter* writer = nullptr;  // null in local-file mode
    bool serverMode = false;
    bool* settingsDirty = nullptr;
    // Local-file mode: the id a new modifier takes (ReferenceData::TakeLocalModifierId).
    std::function<std::int32_t()> localId;
};

// "Добавить": the index of the new modifier; nullopt when nothing was added (empty text, an exact
// duplicate (told to the user), or a failed database write).
std::optional<int> AddModifier(ModifierContext& ctx, const QString& text);
// "Удалить" after the question: the row to select afterwards (-1 none); nullopt when nothing changed.
std::optional<int> DeleteModifier(ModifierContext& ctx, int index);
// Drag and drop: `to` beyond the last row (or negative) means the end. The index it ends at.
std::optional<int> MoveModifier(ModifierContext& ctx, int from, int to);

struct ModifierSort {
    int column = -1;
    bool reversed = false;
};
// Header click: column 0 by ID, column 1 by text ignoring case; the same column again reverses.
// The index of the row selected before, after the sort.
int SortModifiers(ModifierContext& ctx, int column, ModifierSort& state, int selected);

}  // namespace tavlo
