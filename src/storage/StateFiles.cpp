/*
 * Reads packed state files and sets unreadable ones aside. ReadCompressedFile loads the bytes,
 * unpacks them and hands the result to the caller's `decode`; a failure at any of these steps ends
 * in the same move, with the local time passed to MoveAside.
 */
#include "storage/StateFiles.h"

#include "storage/BinaryIO.h"
#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>

namespace tavlo {

QString FileContext::path(const QString& name) const
{
    return QDir(folder).filePath(name);
}

QString SetAsideUnreadable(const QString& path, const FileContext& ctx)
{
    return MoveAside(path, ctx.clock.LocalNow());
}

CompressedRead ReadCompressedFile(const QString& path, const FileContext& ctx,
                                  const std::function<bool(QByteArrayView content)>& decode, bool emptyIsMissing)
{
    CompressedRead result;
    QFile file(path);
    if (!file.exists())
        return result;
    bool readable = false;
    // Damaged is what does not decode, whatever the size.
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray packed = file.readAll();
        // Checked because readAll() reports a failure only through error(): a failed read could
        // otherwise pass for an empty file and count as Missing.
        const bool readOk = file.error() == QFileDevice::NoError;
        file.close();
        if (readOk && packed.isEmpty() && emptyIsMissing)
            return result;
        if (readOk) {
            if (const auto plain = bin::Unpack(packed)) {
                try {
                    readable = decode(*plain);
                } catch (const bin::FileFormatError&) {
                    readable = false;
                }
            }
        }
    }
    // Also reached when the file exists but cannot be opened. Exceptions other than
    // FileFormatError pass through to the caller.
    if (!readable) {
        // Kept for inspection, never overwritten by the next save.
        result.status = LoadStatus::MovedAside;
        result.movedTo = SetAsideUnreadable(path, ctx);
        return result;
    }
    result.status = LoadStatus::Loaded;
    return result;
}

}  // namespace tavlo
