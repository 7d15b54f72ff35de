#pragma once
// The plain POSIX tar ("ustar") archives of the backups: readable by any tar, written and read
// here without a library. The reader refuses anything but plain files and folders, names that
// would leave the folder they are unpacked into, and sizes beyond the archive.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tavlo::tool {

struct TarEntry {
    QString name;  // relative, "/"-separated
    QByteArray data;
    qint64 mtime = 0;  // seconds since 1970
};

// The archive of `entries`; nullopt when a name does not fit the format (over 255 bytes, or no
// "/" to split it at past 100).
std::optional<QByteArray> WriteTar(const std::vector<TarEntry>& entries, QString* error = nullptr);

// The entries of an archive; nullopt with `error` set when any part of it is damaged or unsafe.
std::optional<std::vector<TarEntry>> ReadTar(const QByteArray& archive, QString* error = nullptr);

}  // namespace tavlo::tool
