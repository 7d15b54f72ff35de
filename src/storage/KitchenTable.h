#pragma once
// The kitchen-station rows of the shared database (table KUH) as the settings page writes them:
// every write is one transaction with bound values and moves the establishment's reference-data
// stamp (DAT), so that the other workstations reload their station lists.

#include "model/Kitchen.h"
#include "platform/Clock.h"
#include "storage/FirebirdConnection.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo {

// The station's own ticket template as KUH keeps it: NCHEK is the station's FilChk, DCHEK the
// file's date and FCHEK its contents (none: null).
struct StationTemplateFile {
    QByteArray contents;
    DateTime date = 0;
};

// A new row of establishment `establishmentId` at `position` (POZ): the id the database gave it.
// A database failure throws FbError and nothing is written.
std::int32_t InsertStationRow(FbConnection& db, const Clock& clock, int establishmentId, const AListKuh& station,
                              int position, const StationTemplateFile& file = {});

// Name, colour, password, printer and template of the row station.IDbd.
void UpdateStationRow(FbConnection& db, const Clock& clock, int establishmentId, const AListKuh& station,
                      const StationTemplateFile& file = {});

// The row stays for the reports and gets its deletion stamp (UDAL_DT). The dishes that were made at
// the station lose it (BLUDO.OTVKUH = 0) in the same transaction, and the menu stamp (DATTU) moves
// too, so that other workstations reload their menu.
void DeleteStationRow(FbConnection& db, const Clock& clock, int establishmentId, std::int32_t id);

// POZ of each row from its place in `ids` (from 1); 0 ids are skipped.
void WriteStationOrder(FbConnection& db, const Clock& clock, int establishmentId, const std::vector<std::int32_t>& ids);

}  // namespace tavlo
