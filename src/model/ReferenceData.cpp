/*
 * Gives ids to records created on this workstation, repairs lists with missing or repeated ids,
 * looks up dishes and compares two sets of reference data. The Take methods go past both the
 * highest id in the list and the ids given before, capped at the largest 32-bit value.
 * GiveLocalIds applies them kind by kind, with the dishes of every type treated as one list.
 */
#include "model/ReferenceData.h"

#include <algorithm>
#include <limits>
#include <set>

namespace tavlo {

namespace {

constexpr std::int32_t kLargestId = std::numeric_limits<std::int32_t>::max();

// The next id after the list's highest and after the highest given before, `step` apart.
template <class List, class IdOf>
std::int32_t TakeNextId(const List& list, IdOf idOf, std::int32_t step, std::int32_t& given)
{
    // Starting from the last id given keeps a deleted record's id from being reused: list highest
    // 7, given 9, step 1 gives 10. The sum is 64-bit so it cannot overflow before the cap.
    std::int64_t highest = given;
    for (const auto& r : list)
        highest = std::max<std::int64_t>(highest, idOf(r));
    const auto id = static_cast<std::int32_t>(std::min<std::int64_t>(highest + step, kLargestId));
    given = id;
    return id;
}

// Records without an id, or with one an earlier record holds, take `next()`.
template <class List, class IdRef, class Next>
void RenumberMissing(List& list, IdRef idRef, Next next)
{
    // All positive ids are collected before any changes, so a new id cannot clash with a later
    // record's. For types, ids 5, 0, 5 become 5, 6, 7.
    std::set<std::int32_t> seen;
    for (auto& r : list)
        if (idRef(r) > 0)
            seen.insert(idRef(r));
    std::set<std::int32_t> kept;
    for (auto& r : list) {
        std::int32_t& id = idRef(r);
        if (id > 0 && kept.insert(id).second)
            continue;
        // At the largest id next() cannot grow any more, so the loop must stop there or it would
        // never end.
        do
            id = next();
        while (seen.count(id) && id < kLargestId);
        seen.insert(id);
        kept.insert(id);
    }
}

}  // namespace

std::int32_t ReferenceData::ComputeNextLocalDishId() const
{
    std::int64_t highest = 0;
    for (const auto& tip : AListTip)
        for (const auto& dish : tip.Bludi)
            highest = std::max<std::int64_t>(highest, dish.ID);
    // An id near the top of the range cannot grow further; stay at the limit.
    return static_cast<std::int32_t>(std::min<std::int64_t>(highest + 3, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t ReferenceData::TakeLocalDishId()
{
    // The counter remembers dishes since deleted, the menu may hold ids above the counter, so the
    // larger wins: highest 12 and counter 21 give 21, and the counter moves to 24.
    const std::int32_t id = std::max(nextLocalDishId, ComputeNextLocalDishId());
    nextLocalDishId = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{id} + 3, kLargestId));
    return id;
}

std::int32_t ReferenceData::TakeLocalTypeId()
{
    return TakeNextId(AListTip, [](const tavlo::AListTip& t) { return t.ID; }, 1, givenTypeId_);
}

std::int32_t ReferenceData::TakeLocalStaffId()
{
    return TakeNextId(AListOB, [](const tavlo::AListOB& m) { return m.ID; }, 1, givenStaffId_);
}

std::int32_t ReferenceData::TakeLocalModifierId()
{
    return TakeNextId(AListModif, [](const tavlo::AListModif& m) { return m.ID; }, 1, givenModifierId_);
}

void ReferenceData::GiveLocalIds()
{
    RenumberMissing(AListTip, [](tavlo::AListTip& t) -> std::int32_t& { return t.ID; }, [this] { return TakeLocalTypeId(); });
    // Dishes are one id space across the types.
    std::vector<AListBl*> dishes;
    // The pointers reach into the Bludi vectors, so no dish may be added or removed until the
    // renumbering is done.
    for (auto& t : AListTip)
        for (auto& d : t.Bludi)
            dishes.push_back(&d);
    RenumberMissing(dishes, [](AListBl* d) -> std::int32_t& { return d->ID; }, [this] { return TakeLocalDishId(); });
    RenumberMissing(AListOB, [](tavlo::AListOB& m) -> std::int32_t& { return m.ID; }, [this] { return TakeLocalStaffId(); });
    RenumberMissing(AListModif, [](tavlo::AListModif& m) -> std::int32_t& { return m.ID; },
                    [this] { return TakeLocalModifierId(); });
    // Stations: the dishes refer to them, so only a station without an id gets one (+5, as added).
    std::int32_t highestStation = 0;
    for (const auto& k : AListKuh)
        highestStation = std::max(highestStation, k.ID);
    // Stations 5, 0, 0 become 5, 10, 15. This count starts afresh on each call.
    RenumberMissing(AListKuh, [](tavlo::AListKuh& k) -> std::int32_t& { return k.ID; }, [&highestStation] {
        highestStation = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{highestStation} + 5, kLargestId));
        return highestStation;
    });
}

const AListBl* ReferenceData::FindDish(std::int32_t id) const
{
    for (const auto& tip : AListTip)
        for (const auto& dish : tip.Bludi)
            if (dish.ID == id)
                return &dish;
    return nullptr;
}

bool ReferenceData::operator==(const ReferenceData& o) const
{
    // Only the lists count. Id counters, the new-dish prefill and the load stamps are run state,
    // so a difference there leaves two sets equal.
    return AListTip == o.AListTip && AListEdIzm == o.AListEdIzm && AListModif == o.AListModif
        && AListOB == o.AListOB && AListKuh == o.AListKuh && DiscountLevels == o.DiscountLevels
        && AListKlSkid == o.AListKlSkid && AListPrimUdalBl == o.AListPrimUdalBl
        && AListDost == o.AListDost && AListDostKl == o.AListDostKl && AListBron == o.AListBron
        && AListMYzik == o.AListMYzik && AListMYBl == o.AListMYBl;
}

}  // namespace tavlo
