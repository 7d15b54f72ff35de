#pragma once
// Where the program keeps its files, and the guards around that folder: one running instance per
// folder, and no running from a network file system.

#include <QLockFile>
#include <QString>
#include <memory>

namespace tavlo {

// --home wins, then TAVLO_HOME, then the executable's folder when writable and not a system
// folder (/usr/..., /bin, /sbin: an installed program), else $XDG_DATA_HOME/tavlo
// (~/.local/share/tavlo).
QString ResolveProgramFolder(const QString& cliHome, const QString& envHome, const QString& exeDir);

// $XDG_DATA_HOME/NAME (~/.local/share/NAME).
QString UserDataFolder(const QString& name);

// File-system type names that mean a network share.
bool IsNetworkFileSystemType(const QString& fsType);
// Type of the file system holding `path` ("ext4", "nfs4", ...).
QString FileSystemTypeOf(const QString& path);
bool IsOnNetworkFileSystem(const QString& path);

bool IsFolderWritable(const QString& path);

// The name every instance uses for its lock, so a second start in the same folder finds it.
// Folders inside the program folder: photos of dishes, staff and cards, and the camera photo log.
inline constexpr char kPhotoFolderName[] = "foto/";
inline constexpr char kPhotoLogFolderName[] = "fotolog/";

// A file name that came from a file or the database, as a path inside `folder` (which ends with a
// separator): only a bare name is accepted, so nothing is ever read, written or deleted outside
// that folder. Empty when the name is empty, has a directory part ("/" or "\\"), is "." or "..",
// or a drive ("C:"). Backslashes count as separators because the names may come from Windows.
QString FileInFolder(const QString& folder, const QString& name);

// File extensions (lower case, with the dot) a photo may have.
bool IsPictureExtension(const QString& extension);

inline const char* kInstanceMutexName = "89853jkdf902sd894kj54v3";

// Held for the life of the process; a second instance in the same folder fails to acquire it.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& folder);
    bool acquire();  // false when another live process holds the folder, or the lock cannot be made
    bool held() const { return held_; }
    // After a failed acquire: true when a live process holds the folder; false when the lock file
    // could not be made at all (a folder that cannot be written, a full disk).
    bool heldByAnother() const { return !held_ && lock_->error() == QLockFile::LockFailedError; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

}  // namespace tavlo
