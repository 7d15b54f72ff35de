#pragma once
// What the local state files need from the workstation: the program folder and the clock. The
// readers and writers tell nobody: they return what happened and the caller tells the user.

#include "platform/Clock.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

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

// The one way a compressed file is read: a missing file (and, with `emptyIsMissing`, an empty
// one) is Missing; a file that does not decompress, or whose content `decode` refuses (false or a
// bin::FileFormatError), is set aside and MovedAside, with the new name in `movedTo`.
struct CompressedRead {
    LoadStatus status = LoadStatus::Missing;
    QString movedTo;
};
CompressedRead ReadCompressedFile(const QString& path, const FileContext& ctx,
                                  const std::function<bool(QByteArrayView content)>& decode,
                                  bool emptyIsMissing = false);

}  // namespace tavlo
