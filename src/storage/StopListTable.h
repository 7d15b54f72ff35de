#pragma once
// The stop-list count of a dish in the shared database (BLUDO.KOLSLR), taken atomically so that
// two workstations cannot sell the same last portion.

#include "platform/Clock.h"
#include "storage/FirebirdConnection.h"

#include <cstdint>

namespace tavlo {

struct StopListTakeResult {
    bool taken = false;  // the count was decremented
    double left = 0;     // the count after the take, or the count there is when refused
};

// Decrements BLUDO.KOLSLR by `quantity` only when at least that much remains, and stamps DATTU,
// in one transaction. A database failure throws FbError.
StopListTakeResult TakeStopListCount(FbConnection& db, const Clock& clock, int establishmentId, std::int32_t dishId,
                                     double quantity);

// The dish leaves the order-taking menu (VKL null), stamped on DATTU.
void SwitchOffDishRow(FbConnection& db, const Clock& clock, int establishmentId, std::int32_t dishId);

}  // namespace tavlo
