#pragma once
// The hall scheme and the shared database: positions read with the reference data, and one
// table's position written after it was moved or resized on the scheme.

#include "model/Hall.h"
#include "platform/Clock.h"
#include "storage/FirebirdConnection.h"

#include <QSize>

namespace tavlo {

// Reference-data load: each table listed in NAZNOB for the establishment takes its left, top,
// width and height, clamped to `screen` as the scheme places it. Tables not listed keep theirs.
void LoadTableLayout(FbConnection& db, int establishmentId, Hall& hall, QSize screen);

// Server mode, after a drag on the scheme: the table's position is written and announced to the
// other workstations (IZMEN.DAT).
void SaveTablePosition(FbConnection& db, const Clock& clock, int establishmentId, int table, const AListStolK& t);

}  // namespace tavlo
