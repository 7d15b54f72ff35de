#pragma once
// The reference data of a workstation: the thirteen lists the settings file carries in local-file
// mode (in the file's order), plus the state their rules need.

#include "model/Catalogue.h"
#include "model/Customers.h"
#include "model/Deletions.h"
#include "model/Kitchen.h"
#include "model/Languages.h"
#include "model/Staff.h"

#include <cstdint>
#include <vector>

namespace tavlo {

struct ReferenceData {
    std::vector<tavlo::AListTip> AListTip;              // dish types, each with its dishes
    std::vector<tavlo::AListEdIzm> AListEdIzm;          // units
    std::vector<tavlo::AListModif> AListModif;          // modifiers
    std::vector<tavlo::AListOB> AListOB;                // staff
    std::vector<tavlo::AListKuh> AListKuh;              // kitchen stations
    std::vector<tavlo::DiscountLevel> DiscountLevels;   // cumulative discount levels
    std::vector<tavlo::AListKlSkid> AListKlSkid;        // discount-card holders
    std::vector<tavlo::AListPrimUdalBl> AListPrimUdalBl;  // deletion reasons
    std::vector<tavlo::AListDost> AListDost;            // deliveries
    std::vector<tavlo::AListDostKl> AListDostKl;        // delivery customers
    std::vector<tavlo::AListBron> AListBron;            // reservations
    std::vector<tavlo::AListMYzik> AListMYzik;          // receipt languages
    std::vector<tavlo::AListMYBl> AListMYBl;            // dish-name translations

    // Id the next dish added in local-file mode takes; ids grow by 3 so that workstations that
    // later share one database do not collide.
    std::int32_t nextLocalDishId = 3;
    // Dishes added in local-file mode since the last settings save (their stop-list log entry is
    // written with the save). Run-time state, never stored.
    std::vector<std::int32_t> newLocalDishIds;
    // Prefill of the next new dish.
    LastDishValues lastDish;

    // Server mode: when the menu and when the other reference lists were last loaded, compared
    // with the change stamps of IZMEN (DATTU and DAT). Run-time state, never stored.
    DateTime SeenMenuStamp = 0;
    DateTime SeenRefStamp = 0;

    // Highest dish id of all types plus 3.
    std::int32_t ComputeNextLocalDishId() const;

    // Local-file mode: every record has its id from the moment it is created. These give the id a
    // new record of the kind takes: never 0, never one the list holds, never one given before in
    // this run (a deleted member's id does not pass to the next one). Dishes grow by 3.
    std::int32_t TakeLocalDishId();
    std::int32_t TakeLocalTypeId();
    std::int32_t TakeLocalStaffId();
    std::int32_t TakeLocalModifierId();
    // Files written before records had ids at creation may hold several records without an id
    // (0 or below) or two with the same id: each of them takes a new id of its kind, so that a
    // lookup by id finds exactly that record. The first record with an id keeps it.
    void GiveLocalIds();
    // The dish with this id, or nullptr.
    const AListBl* FindDish(std::int32_t id) const;

    bool operator==(const ReferenceData& o) const;

private:
    // The highest id given in this run, per kind (types, staff, modifiers).
    std::int32_t givenTypeId_ = 0;
    std::int32_t givenStaffId_ = 0;
    std::int32_t givenModifierId_ = 0;
};

}  // namespace tavlo
