/*
 * Packs named byte arrays into a tar archive in memory and unpacks one again. Both directions walk
 * 512-byte blocks: a header, then the data padded with zeros to a full block. PutOctal and Octal
 * convert the numeric header fields, and Checksum serves both the writer and the reader, so the
 * two must change together. Reading is all or nothing: the first bad header ends it without any
 * entries.
 */
#include "TarArchive.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

namespace tavlo::tool {

namespace {

constexpr int kBlock = 512;

void PutOctal(char* field, int width, qint64 value)
{
    // width - 1 digits and a terminating NUL.
    const QByteArray digits = QByteArray::number(value, 8).rightJustified(width - 1, '0');
    std::memcpy(field, digits.constData(), static_cast<std::size_t>(width - 1));
    field[width - 1] = '\0';
}

// Accepts leading spaces, then octal digits, then only NULs or spaces: "0000644" and a NUL gives
// 420. A field without digits is nullopt, not 0.
std::optional<qint64> Octal(const char* field, int width)
{
    qint64 v = 0;
    int i = 0;
    while (i < width && field[i] == ' ')
        ++i;
    bool any = false;
    for (; i < width && field[i] >= '0' && field[i] <= '7'; ++i) {
        any = true;
        // Checked before the multiplication, so v stays near 2^53 at most and cannot overflow.
        if (v > (qint64{1} << 50))
            return std::nullopt;
        v = v * 8 + (field[i] - '0');
    }
    for (; i < width; ++i) {
        if (field[i] != '\0' && field[i] != ' ')
            return std::nullopt;
    }
    return any ? std::optional(v) : std::nullopt;
}

// Counts the checksum's own eight bytes (148 to 155) as spaces, so the result is the same before
// and after that field is filled in.
unsigned Checksum(const char* header)
{
    unsigned sum = 0;
    for (int i = 0; i < kBlock; ++i)
        sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
    return sum;
}

// A relative name that stays inside the folder it is unpacked into.
bool SafeName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    // Empty parts are skipped, so "a//b" and a folder's trailing "/" pass.
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    }
    return true;
}

}  // namespace

std::optional<QByteArray> WriteTar(const std::vector<TarEntry>& entries, QString* error)
{
    QByteArray out;
    for (const TarEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        QByteArray prefix, rest = name;
        if (name.size() > 100) {
            // Split at a "/" so that the rest fits 100 bytes and the prefix 155.
            qsizetype cut = -1;
            // Searches from the end, so the last "/" that fits is taken. With a 120-byte name and
            // its only "/" at index 30, the prefix is 30 bytes and the rest 89; the "/" itself is
            // not stored, and ReadTar puts it back.
            for (qsizetype i = name.size() - 1; i > 0; --i) {
                if (name[i] == '/' && name.size() - i - 1 <= 100 && i <= 155) {
                    cut = i;
                    break;
                }
            }
            if (cut <= 0) {
                if (error)
                    *error = QStringLiteral("the name %1 is too long for the archive").arg(e.name);
                return std::nullopt;
            }
            prefix = name.left(cut);
            rest = name.mid(cut + 1);
        }
        char h[kBlock];
        // Unset fields must be zero, and this also ends names shorter than their field.
        std::memset(h, 0, sizeof h);
        std::memcpy(h, rest.constData(), static_cast<std::size_t>(rest.size()));
        PutOctal(h + 100, 8, 0644);
        PutOctal(h + 108, 8, 0);
        PutOctal(h + 116, 8, 0);
        PutOctal(h + 124, 12, e.data.size());
        PutOctal(h + 136, 12, e.mtime);
        h[156] = '0';
        std::memcpy(h + 257, "ustar", 6);
        std::memcpy(h + 263, "00", 2);
        std::memcpy(h + 345, prefix.constData(), static_cast<std::size_t>(prefix.size()));
        // Must follow every other header field, since the sum covers them all.
        PutOctal(h + 148, 7, Checksum(h));
        h[155] = ' ';
        out.append(h, kBlock);
        out.append(e.data);
        // 1000 bytes of data get 24 of padding; the outer remainder makes it 0, not 512, when the
        // data already fills its blocks.
        out.append(QByteArray((kBlock - e.data.size() % kBlock) % kBlock, '\0'));
    }
    out.append(QByteArray(2 * kBlock, '\0'));
    return out;
}

std::optional<std::vector<TarEntry>> ReadTar(const QByteArray& archive, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<std::vector<TarEntry>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    std::vector<TarEntry> entries;
    qsizetype at = 0;
    bool ended = false;
    while (at + kBlock <= archive.size()) {
        const char* h = archive.constData() + at;
        // A zero block marks the end; whatever follows it is not looked at.
        if (std::all_of(h, h + kBlock, [](char c) { return c == '\0'; })) {
            ended = true;
            break;
        }
        const auto sum = Octal(h + 148, 8);
        if (!sum || *sum != Checksum(h))
            return fail(QStringLiteral("damaged header at byte %1").arg(at));
        if (std::memcmp(h + 257, "ustar", 5) != 0)
            return fail(QStringLiteral("not a POSIX tar archive"));
        const auto size = Octal(h + 124, 12);
        const auto mtime = Octal(h + 136, 12);
        // The loop condition keeps the right-hand side from going negative. An unreadable size or
        // time is refused here too.
        if (!size || !mtime || *size > archive.size() - at - kBlock)
            return fail(QStringLiteral("a member is larger than the archive"));
        // A name that fills its field has no NUL, hence the bounded length.
        const QByteArray rest(h, static_cast<int>(qstrnlen(h, 100)));
        const QByteArray prefix(h + 345, static_cast<int>(qstrnlen(h + 345, 155)));
        const QString name = QString::fromUtf8(prefix.isEmpty() ? rest : prefix + '/' + rest);
        const char type = h[156];
        at += kBlock;
        // Folders are checked and stepped over but not returned.
        if (type == '5') {
            if (!SafeName(name))
                return fail(QStringLiteral("unsafe name %1").arg(name));
            at += (*size + kBlock - 1) / kBlock * kBlock;
            continue;
        }
        if (type != '0' && type != '\0')
            return fail(QStringLiteral("%1 is not a plain file").arg(name));
        if (!SafeName(name))
            return fail(QStringLiteral("unsafe name %1").arg(name));
        entries.push_back({name, archive.mid(at, *size), *mtime});
        at += (*size + kBlock - 1) / kBlock * kBlock;
    }
    // Also reached when the last member's padding is missing, as `at` then lies past the end.
    if (!ended)
        return fail(QStringLiteral("the archive is cut short"));
    return entries;
}

}  // namespace tavlo::tool
