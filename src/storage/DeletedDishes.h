#pragma once
// Deleted-dish records in the shared database (UDALBL): the reasons list and the reports read
// them back.

#include "model/Deletions.h"
#include "storage/FirebirdConnection.h"

namespace tavlo {

// Appends the record with the next free id (UDALBL has no generator of its own; a concurrent
// insert that took the same id makes this one try the next). A database failure throws FbError.
void InsertDeletedDish(FbConnection& db, const AListUdalBl& record);

}  // namespace tavlo
