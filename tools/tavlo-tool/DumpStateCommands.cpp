// dump / write of the local state files as JSON: hall (Stol.tv9), history (Istr.tv9), log (log.tv9).
#include "ExitCodes.h"
#include "ToolCommand.h"

#include "storage/BinaryIO.h"
#include "storage/Cp1251.h"
#include "storage/HallStateFile.h"
#include "storage/HistoryFile.h"
#include "storage/JsonRecords.h"
#include "storage/OperationLog.h"
#include "storage/SafeFile.h"

#include <QFile>
#include <QJsonDocument>
#include <cstdio>

using namespace tavlo;

namespace {

int Fail(const QString& message, int code)
{
    std::fprintf(stderr, "tavlo-tool: %s\n", qPrintable(message));
    return code;
}

// Nothing is returned only when the file cannot be opened. An empty file gives an empty array,
// which callers pass on to the decoders as content.
std::optional<QByteArray> ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

void Print(const QJsonDocument& doc)
{
    const QByteArray out = doc.toJson(QJsonDocument::Indented);
    // Written by length rather than as a format string, so a percent sign in the data comes out
    // unchanged.
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
}

// Compressed files: the plain content, or an error message.
std::optional<QByteArray> Plain(const QString& path, QString* error)
{
    const auto packed = ReadFile(path);
    if (!packed) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    auto plain = bin::Unpack(*packed);
    if (!plain)
        *error = QStringLiteral("%1: damaged compressed stream").arg(path);
    return plain;
}

// Handles hall and history. Any kind other than "hall" is taken as history, so the caller must
// have checked the name with KnownKind first. Output is printed only after decoding has succeeded,
// so a failed dump leaves stdout empty.
int DumpCompressed(const QString& kind, const QString& path)
{
    QString error;
    const auto plain = Plain(path, &error);
    if (!plain)
        return Fail(error, tool::kExitBadInput);
    QJsonObject root;
    json::WriteVisitor v(root);
    // Decoding has two ways to fail: the decoder returns false for another version and throws
    // FileFormatError for damaged content. Both end in the same exit code, with different
    // messages.
    try {
        if (kind == QLatin1String("hall")) {
            records::HallStateContent c;
            if (!DecodeHallState(*plain, c))
                return Fail(QStringLiteral("%1: another version").arg(path), tool::kExitBadInput);
            // Write passes a ReadVisitor to this same function, so the JSON that dump prints has
            // the shape that write reads. HistoryBody serves both directions in the same way.
            records::HallStateBody(v, c);
        } else {
            HistoryLists c;
            if (!DecodeHistory(*plain, c))
                return Fail(QStringLiteral("%1: another version").arg(path), tool::kExitBadInput);
            records::HistoryBody(v, c);
        }
    } catch (const bin::FileFormatError& e) {
        return Fail(QStringLiteral("%1: damaged content (%2)").arg(path, QString::fromLatin1(e.what())), tool::kExitBadInput);
    }
    Print(QJsonDocument(root));
    return tool::kExitOk;
}

// Unlike the compressed kinds, a damaged log is still printed as far as it could be decoded. The
// JSON array is complete in itself, and the exit code and stderr report the damage.
int DumpLog(const QString& path)
{
    const auto bytes = ReadFile(path);
    if (!bytes)
        return Fail(QStringLiteral("cannot read %1").arg(path), tool::kExitBadInput);
    bool damaged = false;
    QJsonArray a;
    for (const auto& r : DecodeLog(*bytes, &damaged)) {
        QJsonObject o;
        o.insert(QStringLiteral("time"), r.time);
        o.insert(QStringLiteral("code"), r.code);
        // The record holds its text in code page 1251 while JSON is Unicode. Write converts it
        // back with ToCp1251.
        o.insert(QStringLiteral("text"), FromCp1251(r.text));
        a.append(o);
    }
    Print(QJsonDocument(a));
    return damaged ? Fail(QStringLiteral("%1: damaged record after the ones shown").arg(path), tool::kExitBadInput)
                   : tool::kExitOk;
}

// The reverse of dump. The whole file is built in memory before the output is touched, so
// unreadable or malformed JSON leaves an existing output file alone.
int Write(const QString& kind, const QString& jsonPath, const QString& out)
{
    const auto text = ReadFile(jsonPath);
    if (!text)
        return Fail(QStringLiteral("cannot read %1").arg(jsonPath), tool::kExitBadInput);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(*text, &err);
    // fromJson returns a null document when parsing fails, and err then says why.
    if (doc.isNull())
        return Fail(QStringLiteral("%1: %2").arg(jsonPath, err.errorString()), tool::kExitBadInput);

    QByteArray bytes;
    if (kind == QLatin1String("log")) {
        // Records are joined in array order with nothing between them and no compression, matching
        // the raw bytes DumpLog decodes.
        for (const auto& e : doc.array()) {
            const QJsonObject o = e.toObject();
            // The three keys must stay the same as those DumpLog inserts. An absent key reads as 0
            // for time and code, and as an empty text.
            bytes += EncodeLogRecord({o.value(QStringLiteral("time")).toDouble(), o.value(QStringLiteral("code")).toInt(),
                                      ToCp1251(o.value(QStringLiteral("text")).toString())});
        }
    } else {
        json::ReadVisitor v(doc.object());
        QByteArray plain;
        if (kind == QLatin1String("hall")) {
            records::HallStateContent c;
            records::HallStateBody(v, c);
            plain = EncodeHallState(c);
        } else {
            HistoryLists c;
            records::HistoryBody(v, c);
            plain = EncodeHistory(c);
        }
        // This packing has no refusal to handle here, whereas the pack command can turn down an
        // input it cannot make smaller.
        bytes = bin::PackAnySize(plain);
    }
    QString error;
    if (!WriteFileSafely(out, bytes, {}, &error))
        return Fail(QStringLiteral("cannot write %1: %2").arg(out, error), tool::kExitWriteFailed);
    return tool::kExitOk;
}

// Both commands pass through this check. DumpCompressed and Write rely on it, since their last
// branch takes whatever remains as history. A new kind needs a branch there as well as a name
// here.
bool KnownKind(const QString& k)
{
    return k == QLatin1String("hall") || k == QLatin1String("history") || k == QLatin1String("log");
}

tool::ToolCommand dump("dump", "dump hall|history|log FILE     print a state file as JSON", [](const QStringList& args) {
    // The count is tested first, so args[0] exists when KnownKind looks at it.
    if (args.size() != 2 || !KnownKind(args[0]))
        return Fail(QStringLiteral("usage: dump hall|history|log FILE"), tool::kExitUsage);
    return args[0] == QLatin1String("log") ? DumpLog(args[1]) : DumpCompressed(args[0], args[1]);
});

tool::ToolCommand write("write", "write hall|history|log JSON OUT  build a state file from JSON",
                        [](const QStringList& args) {
                            if (args.size() != 3 || !KnownKind(args[0]))
                                return Fail(QStringLiteral("usage: write hall|history|log JSON OUT"), tool::kExitUsage);
                            return Write(args[0], args[1], args[2]);
                        });

}  // namespace
