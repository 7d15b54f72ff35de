/*
 * Reads a language index from the first four bytes of a file, giving nullopt when that fails.
 */
#include "i18n/LanguageIndex.h"

#include <QFile>
#include <QtEndian>

namespace tavlo {

std::optional<int> ReadLanguageIndexFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = f.read(4);
    if (head.size() < 4)
        return std::nullopt;
    // Bytes 05 00 00 00 give 5 on any host byte order.
    const qint32 v = qFromLittleEndian<qint32>(head.constData());
    if (v < 0 || v > 15)
        return std::nullopt;
    return v;
}

}  // namespace tavlo
