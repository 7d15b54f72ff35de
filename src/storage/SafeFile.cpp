#include "storage/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavlo {

bool WriteFileSafely(const QString& path, QByteArrayView data, SafeWriteOptions options, QString* error)
{
    QSaveFile file(path);
    // A directory-level failure to create the temporary file must not fall back to writing the
    // target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (options.ownerOnly
        && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (file.write(data.data(), data.size()) != data.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString MoveAside(const QString& path, DateTime now)
{
    if (!QFileInfo::exists(path))
        return {};
    const QString base = path + QStringLiteral(".bad-")
        + FromDayCount(now).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        if (n > 999)
            return {};
        target = base + QLatin1Char('-') + QString::number(n);
    }
    return QFile::rename(path, target) ? target : QString();
}

}  // namespace tavlo
