#include "storage/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tavlo {

namespace {

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The data is on the disk, not only in the kernel's cache: a rename after a crash must not
// reveal an empty file.
bool Sync(QFileDevice& file, QString* error)
{
    const int fd = file.handle();
    if (fd < 0)
        return true;
    if (::fsync(fd) != 0) {
        SetError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

}  // namespace

bool WriteWhole(QIODevice& device, QByteArrayView data, QString* error)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const qint64 n = device.write(data.data() + done, data.size() - done);
        if (n <= 0) {
            SetError(error, device.errorString());
            return false;
        }
        done += n;
    }
    // A file device only buffers what it was given; a full disk shows at the flush.
    if (auto* file = qobject_cast<QFileDevice*>(&device)) {
        if (!file->flush() || file->error() != QFileDevice::NoError) {
            SetError(error, file->errorString());
            return false;
        }
        if (!Sync(*file, error))
            return false;
    }
    return true;
}

bool WriteFileSafely(const QString& path, QByteArrayView data, SafeWriteOptions options, QString* error)
{
    QSaveFile file(path);
    // A directory-level failure to create the temporary file must not fall back to writing the
    // target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        SetError(error, file.errorString());
        return false;
    }
    if (options.ownerOnly
        && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        SetError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    // commit() alone may report success for data that never reached the disk.
    if (!WriteWhole(file, data, error)) {
        file.cancelWriting();  // the temporary file goes; the target stays as it was
        return false;
    }
    if (!file.commit()) {
        SetError(error, file.errorString());
        return false;
    }
    return true;
}

bool AppendToFile(const QString& path, QByteArrayView data, QString* error)
{
    QFile file(path);
    // Unbuffered: bytes refused now are not written later, behind the cut below.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        SetError(error, file.errorString());
        return false;
    }
    const qint64 before = file.size();
    if (!WriteWhole(file, data, error)) {
        // Whatever part did reach the file goes again, so the file keeps whole records only.
        file.unsetError();
        file.resize(before);
        return false;
    }
    return true;
}

QString FreeAsideName(const QString& path, DateTime now)
{
    const QString base = path + QStringLiteral(".bad-")
        + FromDayCount(now).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        if (n > 999)
            return {};
        target = base + QLatin1Char('-') + QString::number(n);
    }
    return target;
}

QString MoveAside(const QString& path, DateTime now)
{
    if (!QFileInfo::exists(path))
        return {};
    const QString target = FreeAsideName(path, now);
    return !target.isEmpty() && QFile::rename(path, target) ? target : QString();
}

}  // namespace tavlo
