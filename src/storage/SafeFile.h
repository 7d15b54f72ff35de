#pragma once
// Writing and setting aside whole files. A rewrite goes to a temporary file that replaces the old
// one only when complete, so a crash or a full disk never leaves a half-written file; a file that
// cannot be read is moved aside instead of being overwritten by defaults.

#include "platform/Clock.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace tavlo {

struct SafeWriteOptions {
    bool ownerOnly = false;  // files holding passwords: readable and writable by the owner only
};

// true when `path` now holds exactly `data`; on failure the old file is untouched and `error`
// (when given) says why.
bool WriteFileSafely(const QString& path, QByteArrayView data, SafeWriteOptions options = {},
                     QString* error = nullptr);

// Writes all of `data` to `device`; for a file, also flushes it and syncs it to the disk. false
// (with `error`) when any byte did not make it.
bool WriteWhole(QIODevice& device, QByteArrayView data, QString* error = nullptr);

// Appends `data` to `path` (created when missing), synced to the disk. On failure the file is cut
// back to its old size, so it never ends in part of `data`.
bool AppendToFile(const QString& path, QByteArrayView data, QString* error = nullptr);

// Renames `path` to NAME.bad-yyyymmdd-hhmmss (local time `now`; "-2", "-3" ... appended when that
// name is taken). Returns the new path, or an empty string when the file could not be moved.
QString MoveAside(const QString& path, DateTime now);

// The name MoveAside would give `path` now; empty when every name of that second is taken.
QString FreeAsideName(const QString& path, DateTime now);

}  // namespace tavlo
