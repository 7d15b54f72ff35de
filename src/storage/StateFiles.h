#pragma once
// What the local state files need from the workstation: the program folder and the clock. The
// readers and writers tell nobody: they return what happened and the caller tells the user.

#include "platform/Clock.h"

#include <QString>

namespace tavlo {

struct FileContext {
    QString folder;      // program folder
    const Clock& clock;

    QString path(const QString& name) const;
};

enum class SaveResult {
    NotDue,  // nothing to save (not dirty, or not this mode)
    Saved,
    Failed,  // nothing written; the dirty flag stays set so the next save retries
};

enum class LoadStatus {
    Missing,      // no file: start empty
    Loaded,
    MovedAside,   // unreadable (too short, damaged, another version): set aside, start empty
};

// Moves an unreadable file aside; returns the new name (empty when the move failed, in which case
// the file stays and is still not overwritten by this load).
QString SetAsideUnreadable(const QString& path, const FileContext& ctx);

}  // namespace tavlo
