/*
 * Looks up dishes nested in their types, works out the next local id and compares the lists of two
 * data sets.
 */
#include "model/ReferenceData.h"

#include <limits>

namespace tavlo {

std::int32_t ReferenceData::ComputeNextLocalDishId() const
{
    // Summing in 64 bits keeps the added 3 from overflowing; ids 3 and 10 give 13, no dishes give
    // 3.
    std::int64_t highest = 0;
    for (const auto& tip : AListTip)
        for (const auto& dish : tip.Bludi)
            highest = std::max<std::int64_t>(highest, dish.ID);
    // An id near the top of the range cannot grow further; stay at the limit.
    return static_cast<std::int32_t>(std::min<std::int64_t>(highest + 3, std::numeric_limits<std::int32_t>::max()));
}

const AListBl* ReferenceData::FindDish(std::int32_t id) const
{
    for (const auto& tip : AListTip)
        for (const auto& dish : tip.Bludi)
            if (dish.ID == id)
                return &dish;
    // The pointer returned above leads into the list itself and lasts only until that list
    // changes.
    return nullptr;
}

bool ReferenceData::operator==(const ReferenceData& o) const
{
    // The load stamps, the next local id and the prefill values do not count towards equality.
    return AListTip == o.AListTip && AListEdIzm == o.AListEdIzm && AListModif == o.AListModif
        && AListOB == o.AListOB && AListKuh == o.AListKuh && DiscountLevels == o.DiscountLevels
        && AListKlSkid == o.AListKlSkid && AListPrimUdalBl == o.AListPrimUdalBl
        && AListDost == o.AListDost && AListDostKl == o.AListDostKl && AListBron == o.AListBron
        && AListMYzik == o.AListMYzik && AListMYBl == o.AListMYBl;
}

}  // namespace tavlo
