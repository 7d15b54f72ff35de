// pack / unpack: the program's compressed file format, for support staff looking into Posl.tv9,
// Stol.tv9 and Istr.tv9 or preparing such files by hand.
#include "ExitCodes.h"
#include "ToolCommand.h"

#include "storage/Lzss.h"
#include "storage/SafeFile.h"

#include <QFile>
#include <cstdio>
#include <optional>

namespace {

using namespace tavlo::tool;

int Fail(const QString& message, int code)
{
    std::fprintf(stderr, "tavlo-tool: %s\n", qUtf8Printable(message));
    return code;
}

// An empty file is a successful read, so the optional must be tested and not the size of the data.
std::optional<QByteArray> ReadAll(const QString& path, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    QByteArray data = f.readAll();
    // readAll gives back what it got even when reading breaks off, so only the error state tells a
    // short read from a whole file. Without this test a truncated input would be packed as if
    // complete.
    if (f.error() != QFileDevice::NoError) {
        error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    return data;
}

// The old file stays in place unless the new one was written completely.
bool WriteAll(const QString& path, const QByteArray& data, QString& error)
{
    QString why;
    if (!tavlo::WriteFileSafely(path, data, {}, &why)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, why);
        return false;
    }
    return true;
}

// The level may stand before, between or after the two file names, and the last one given wins.
// With "--level 3 a b" the loop sets level to 3, skips that number and leaves files as a, b.
int Pack(const QStringList& args)
{
    int level = tavlo::lzss::kDefaultLevel;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--level")) {
            bool ok = false;
            // With nothing after --level this is empty, toInt then reports failure, and the
            // message shows "(missing)" in place of the value.
            const QString given = i + 1 < args.size() ? args[i + 1] : QString();
            level = given.toInt(&ok);
            // The codec takes any other level as its small-window shape; the tool names only
            // the levels 1 to 5, so a typing error does not pass unnoticed.
            if (!ok || level < tavlo::lzss::kMinLevel || level > tavlo::lzss::kMaxLevel)
                return Fail(QStringLiteral("--level %1: the level is a number from %2 to %3")
                                .arg(given.isEmpty() ? QStringLiteral("(missing)") : given)
                                .arg(tavlo::lzss::kMinLevel)
                                .arg(tavlo::lzss::kMaxLevel),
                            kExitUsage);
            // Steps over the number, which would otherwise be counted as a file name.
            ++i;
        } else {
            files << args[i];
        }
    }
    if (files.size() != 2)
        return Fail(QStringLiteral("usage: pack [--level N] IN OUT"), kExitUsage);

    QString error;
    const auto input = ReadAll(files[0], error);
    if (!input)
        return Fail(error, kExitBadInput);
    const auto packed = tavlo::lzss::Compress(*input, level);
    // Refusal is an outcome of its own, with its own exit code, and no output file is written. By
    // the limits in the exit code table, a 100-byte input must come down to 84 bytes or fewer.
    if (!packed) {
        std::fprintf(stderr, "tavlo-tool: %s is not compressible (under %lld bytes, or not %lld bytes smaller)\n",
                     qUtf8Printable(files[0]), static_cast<long long>(tavlo::lzss::kMinInputSize),
                     static_cast<long long>(tavlo::lzss::kRequiredSaving));
        return kExitNotCompressible;
    }
    if (!WriteAll(files[1], *packed, error))
        return Fail(error, kExitWriteFailed);
    return kExitOk;
}

// Takes no level, since decompression is given the stream alone. Nothing is written unless the
// whole stream decodes, so a damaged input leaves an existing output file in place.
int Unpack(const QStringList& args)
{
    if (args.size() != 2)
        return Fail(QStringLiteral("usage: unpack IN OUT"), kExitUsage);
    QString error;
    const auto input = ReadAll(args[0], error);
    if (!input)
        return Fail(error, kExitBadInput);
    const auto data = tavlo::lzss::Decompress(*input);
    if (!data)
        return Fail(QStringLiteral("%1 is damaged: not a complete compressed stream").arg(args[0]), kExitBadInput);
    if (!WriteAll(args[1], *data, error))
        return Fail(error, kExitWriteFailed);
    return kExitOk;
}

// The levels and the default are typed out in this help text, so it must be changed together with
// kMinLevel, kMaxLevel and kDefaultLevel.
tavlo::tool::ToolCommand pack("pack", "pack [--level N] IN OUT      compress a file (levels 1-5, default 4)", Pack);
tavlo::tool::ToolCommand unpack("unpack", "unpack IN OUT                decompress a file", Unpack);

}  // namespace
