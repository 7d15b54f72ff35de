/*
 * Mounts a tmpfs over a temporary folder for the life of the object, so that tests can meet a disk
 * that is really full or read-only.
 */
#include "support/SmallDisk.h"

#include <QFile>

#include <sys/mount.h>

namespace tavlo::test {

SmallDisk::SmallDisk(const char* options)
{
    if (dir_.isValid())
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH lets the unmount succeed while a file is still open. It runs before dir_ is
    // destroyed and removes the folder.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray page(4096, 'f');
    // Whole pages first for speed, then single bytes for the space a full page no longer fits.
    while (filler.write(page) == page.size()) {
    }
    while (filler.write("f", 1) == 1) {
    }
    filler.close();
    QFile probe(filePath(QStringLiteral("probe")));
    // Being unable to store one byte in a new file is the proof that the disk is full.
    const bool full = probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && probe.write("p", 1) != 1;
    probe.remove();
    return full;
}

bool SmallDisk::remountReadOnly()
{
    return ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                   nullptr) == 0;
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace tavlo::test
