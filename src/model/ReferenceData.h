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
    // Prefill of the next new dish.
    LastDishValues lastDish;

    // Server mode: when the menu and when the other reference lists were last loaded, compared
    // with the change stamps of IZMEN (DATTU and DAT). Run-time state, never stored.
    DateTime SeenMenuStamp = 0;
    DateTime SeenRefStamp = 0;

    // Highest dish id of all types plus 3.
    std::int32_t ComputeNextLocalDishId() const;
    // The dish with this id, or nullptr.
    const AListBl* FindDish(std::int32_t id) const;

    bool operator==(const ReferenceData& o) const;
};

}  // namespace tavlo
