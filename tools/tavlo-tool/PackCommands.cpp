// pack / unpack: the program's compressed file format, for support staff looking into Posl.tv9,
// Stol.tv9 and Istr.tv9 or preparing such files by hand.
#include "ToolCommand.h"

#include "storage/Lzss.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <optional>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNotCompressible = 1;
constexpr int kExitFailed = 2;

int Fail(const QString& message)
{
    std::fprintf(stderr, "tavlo-tool: %s\n", qUtf8Printable(message));
    return kExitFailed;
}

std::optional<QByteArray> ReadAll(const QString& path, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    return data;
}

// The old file stays in place unless the new one was written completely.
bool WriteAll(const QString& path, const QByteArray& data, QString& error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

int Pack(const QStringList& args)
{
    int level = tavlo::lzss::kDefaultLevel;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--level")) {
            bool ok = false;
            level = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
            if (!ok || level < tavlo::lzss::kMinLevel || level > tavlo::lzss::kMaxLevel)
                return Fail(QStringLiteral("--level takes a number from %1 to %2").arg(tavlo::lzss::kMinLevel).arg(tavlo::lzss::kMaxLevel));
            ++i;
        } else {
            files << args[i];
        }
    }
    if (files.size() != 2)
        return Fail(QStringLiteral("usage: pack [--level N] IN OUT"));

    QString error;
    const auto input = ReadAll(files[0], error);
    if (!input)
        return Fail(error);
    const auto packed = tavlo::lzss::Compress(*input, level);
    if (!packed) {
        std::fprintf(stderr, "tavlo-tool: %s is not compressible (under %lld bytes, or not %lld bytes smaller)\n",
                     qUtf8Printable(files[0]), static_cast<long long>(tavlo::lzss::kMinInputSize),
                     static_cast<long long>(tavlo::lzss::kRequiredSaving));
        return kExitNotCompressible;
    }
    if (!WriteAll(files[1], *packed, error))
        return Fail(error);
    return kExitOk;
}

int Unpack(const QStringList& args)
{
    if (args.size() != 2)
        return Fail(QStringLiteral("usage: unpack IN OUT"));
    QString error;
    const auto input = ReadAll(args[0], error);
    if (!input)
        return Fail(error);
    const auto data = tavlo::lzss::Decompress(*input);
    if (!data)
        return Fail(QStringLiteral("%1 is damaged: not a complete compressed stream").arg(args[0]));
    if (!WriteAll(args[1], *data, error))
        return Fail(error);
    return kExitOk;
}

tavlo::tool::ToolCommand pack("pack", "pack [--level N] IN OUT      compress a file (levels 1-5, default 4)", Pack);
tavlo::tool::ToolCommand unpack("unpack", "unpack IN OUT                decompress a file", Unpack);

}  // namespace
