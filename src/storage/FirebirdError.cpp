/*
 * Stores a database failure's text and status codes and sorts failures by searching the whole code
 * list.
 */
#include "storage/FirebirdError.h"

#include <algorithm>
#include <firebird/Interface.h>

namespace tavlo {

FbError::FbError(const QString& message, std::vector<long> codes)
    : std::runtime_error(message.toStdString()), message_(message), codes_(std::move(codes))
{
}

bool FbError::has(long code) const
{
    // The search covers every position, since the telling code may stand behind a more general
    // one.
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool FbError::isLockConflict() const
{
    return has(isc_deadlock) || has(isc_update_conflict) || has(isc_lock_conflict) || has(isc_lock_timeout);
}

bool FbError::isUniqueViolation() const
{
    return has(isc_unique_key_violation) || has(isc_no_dup);
}

}  // namespace tavlo
