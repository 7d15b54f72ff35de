#pragma once
// The full load of the reference lists from the shared database (server mode), and the names of
// the order lines in the selected receipt language.

#include "model/Hall.h"
#include "model/ReferenceData.h"

#include <vector>

namespace tavlo {

struct ServerContext;

struct ReferenceLoadOptions {
    bool withCatalogue = true;
    bool withCards = true;
};

// Every list of the establishment in turn: establishments, kitchen stations (with their ticket
// layout files), the menu, the card holders (with missing photos), units, modifiers, staff (with missing photos), deletion reasons,
// discount levels, the quick keys, reservations and deliveries when those are used, receipt
// languages (with flags and layouts) and their dish names. Each list is emptied before it is
// filled, so loading twice gives the same lists. Files named by the database are written into
// the photo folder only under a bare name. SeenRefStamp = the shared time taken before the
// first read. Database errors propagate.
void LoadReferenceData(const ServerContext& ctx, ReferenceData& refs, std::vector<AListStolB>& quickDishes,
                       ReferenceLoadOptions options = {});

// The name every order line of the first `tableCount` + 1 tables shows: the translation of its own
// name for receipt language `languageId`, or its own name when there is none, when the language is
// 0 or in server mode (the database's names are never replaced). Lines without an own name keep theirs.
void RefreshOrderLineNames(Hall& hall, int tableCount, const std::vector<AListMYBl>& translations, int languageId,
                           bool serverMode);

}  // namespace tavlo
