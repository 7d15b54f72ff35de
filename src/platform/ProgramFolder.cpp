/*
 * Settles which folder the program works in and checks what it is asked to do there. The folder
 * choice falls through from explicit settings to a probed executable folder and then to the user's
 * data folder. The network check reads the file system type and matches it by name, while the
 * instance guard holds a lock file inside the folder. Apart from that guard's flag, the functions
 * share no state.
 */
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace tavlo {

bool IsFolderWritable(const QString& path)
{
    // The probe needs an existing directory, so a missing folder counts as not writable and is not
    // created.
    QFileInfo fi(path);
    if (!fi.isDir())
        return false;
    // Permission bits are not enough (read-only mounts, ACLs): try to create a file.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".tavlo-write-probe-XXXXXX")));
    // The probe file is deleted when the object goes out of scope, so nothing stays behind.
    return probe.open();
}

QString ResolveProgramFolder(const QString& cliHome, const QString& envHome, const QString& exeDir)
{
    // Makes paths absolute and drops a trailing slash, so "/usr/bin/" compares as "/usr/bin".
    // FileInFolder needs that separator added back.
    auto clean = [](const QString& p) { return QDir::cleanPath(QDir(p).absolutePath()); };
    // An explicit folder is taken without checking that it exists or can be written.
    if (!cliHome.isEmpty())
        return clean(cliHome);
    if (!envHome.isEmpty())
        return clean(envHome);
    // An installed program's folder (/usr/bin) is the system's, writable or not (root): the
    // workstation's files never go there.
    const QString exe = exeDir.isEmpty() ? QString() : clean(exeDir);
    const bool systemFolder = exe == QLatin1String("/usr") || exe.startsWith(QLatin1String("/usr/")) ||
                              exe == QLatin1String("/bin") || exe == QLatin1String("/sbin");
    if (!exe.isEmpty() && !systemFolder && IsFolderWritable(exe))
        return exe;
    return UserDataFolder(QStringLiteral("tavlo"));
}

QString UserDataFolder(const QString& name)
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(QDir(data).absoluteFilePath(name));
}

bool IsNetworkFileSystemType(const QString& fsType)
{
    const QString t = fsType.toLower();
    static const char* const kNetwork[] = {"nfs", "nfs4", "cifs", "smb", "smbfs", "smb2", "smb3", "sshfs",
                                           "fuse.sshfs", "9p", "afs", "ncpfs", "coda", "glusterfs",
                                           "fuse.glusterfs", "ceph", "fuse.ceph", "lustre", "gfs", "gfs2",
                                           "ocfs2", "davfs", "fuse.davfs", "fuse.rclone", "fuse.s3fs"};
    for (const char* n : kNetwork)
        if (t == QLatin1String(n))
            return true;
    // Catches variants the list lacks, such as "nfs3".
    return t.startsWith(QLatin1String("smb")) || t.startsWith(QLatin1String("nfs"));
}

QString FileSystemTypeOf(const QString& path)
{
    QStorageInfo info(path);
    return QString::fromLatin1(info.fileSystemType());
}

bool IsOnNetworkFileSystem(const QString& path)
{
    // An empty type name matches nothing, so the path then counts as local.
    return IsNetworkFileSystemType(FileSystemTypeOf(path));
}

SingleInstanceGuard::SingleInstanceGuard(const QString& folder)
    : lock_(std::make_unique<QLockFile>(QDir(folder).filePath(QString::fromLatin1(kInstanceMutexName) + QStringLiteral(".lock"))))
{
    // A lock left by a crashed process is taken over; a live holder is never stale.
    lock_->setStaleLockTime(0);
}

bool SingleInstanceGuard::acquire()
{
    // tryLock refuses a lock this object already holds, so a repeated call must return before it
    // or held_ would turn false.
    if (held_)
        return true;
    held_ = lock_->tryLock(0);
    return held_;
}

QString FileInFolder(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // A colon is refused anywhere, not only after a drive letter.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return {};
    // System calls end a path at a NUL, so the file opened would differ from the name checked.
    if (name.contains(QChar(0)))
        return {};
    return folder + name;
}

bool IsPictureExtension(const QString& extension)
{
    static const QStringList kPictures = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                          QStringLiteral(".bmp"), QStringLiteral(".gif")};
    // The dot is required: ".JPG" passes, "jpg" does not.
    return kPictures.contains(extension.toLower());
}

}  // namespace tavlo
