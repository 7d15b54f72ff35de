#pragma once
// The staff rows of the shared database (table OB) as the staff page writes them: every write is
// one transaction with bound values and announces itself with the establishment's change stamp, so
// that the other workstations reload their staff lists.

#include "model/Staff.h"
#include "platform/Clock.h"
#include "storage/FirebirdConnection.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo {

// A new row at `position` (POZ); the id the database gave it. `photo`: the JPEG for FOTOB (none:
// null). A database failure throws FbError and nothing is written.
std::int32_t InsertStaffRow(FbConnection& db, const Clock& clock, int establishmentId, const AListOB& member,
                            int position, const QByteArray& photo = {});

// Name, role, colour, password and photo name of the row member.ID; `photo` replaces FOTOB when given.
void UpdateStaffRow(FbConnection& db, const Clock& clock, int establishmentId, const AListOB& member,
                    const std::optional<QByteArray>& photo = std::nullopt);

// The row stays for the reports and gets its deletion stamp (UDAL_DT).
void DeleteStaffRow(FbConnection& db, const Clock& clock, int establishmentId, std::int32_t id);

// POZ of each row from its place in `ids` (from 1).
void WriteStaffOrder(FbConnection& db, const Clock& clock, int establishmentId, const std::vector<std::int32_t>& ids);

}  // namespace tavlo
