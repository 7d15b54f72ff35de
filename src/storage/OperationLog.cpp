#include "storage/OperationLog.h"

#include <cmath>

#include "storage/BinaryIO.h"
#include "storage/Cp1251.h"
#include "storage/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace tavlo {

namespace {

constexpr int kMaxLogText = 255;

QByteArray ReadWhole(const QString& path, bool* ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    *ok = true;
    return f.readAll();
}

QByteArray RecordKey(const LogRecord& r)
{
    return EncodeLogRecord(r);
}

void PrunePhotoLog(const QString& folder, int keepDays, const Clock& clock)
{
    QDir dir(QDir(folder).filePath(QStringLiteral("fotolog")));
    if (!dir.exists())
        return;
    const DateTime limit = clock.LocalNow() - keepDays;
    const auto files = dir.entryInfoList({QStringLiteral("*.jpg")}, QDir::Files);
    for (const QFileInfo& fi : files) {
        if (fi.size() < 10 || ToDayCount(fi.lastModified()) < limit)
            QFile::remove(fi.absoluteFilePath());
    }
}

// A record cut short (the machine stopped, or the disk filled, while appending) would hide every
// record appended after it: before the first append of a run the damaged tail is cut off and kept
// aside as log.tv9.bad-yyyymmdd-hhmmss. false when the tail is still there.
bool CutDamagedTail(const QString& path, const Clock& clock)
{
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    f.close();
    qsizetype whole = 0;
    DecodeLog(bytes, nullptr, &whole);
    if (whole == bytes.size())
        return true;
    const QString aside = FreeAsideName(path, clock.LocalNow());
    if (aside.isEmpty() || !WriteFileSafely(aside, QByteArrayView(bytes).sliced(whole)))
        return false;
    return f.resize(whole);
}

// Log files whose tail this process has checked.
bool TailChecked(const QString& path, const Clock& clock)
{
    static QMutex mutex;
    static QSet<QString> checked;
    const QMutexLocker lock(&mutex);
    const QString key = QFileInfo(path).absoluteFilePath();
    if (checked.contains(key))
        return true;
    if (!CutDamagedTail(path, clock))
        return false;
    checked.insert(key);
    return true;
}

}  // namespace

QByteArray EncodeLogRecord(const LogRecord& record)
{
    bin::Writer w;
    w.f64(record.time);
    w.i32(record.code);
    const QByteArray text = record.text.left(kMaxLogText);
    w.i32(static_cast<std::int32_t>(text.size()) + 1);
    w.shortString(text);
    return w.take();
}

std::vector<LogRecord> DecodeLog(QByteArrayView content, bool* damaged, qsizetype* wholeLength)
{
    std::vector<LogRecord> out;
    bin::Reader r(content);
    bool bad = false;
    qsizetype recordStart = 0;
    while (!r.atEnd()) {
        recordStart = r.pos();
        try {
            LogRecord rec;
            rec.time = r.f64();
            rec.code = r.i32();
            const std::int32_t length = r.i32();
            if (length < 1 || length > r.remaining())
                throw bin::FileFormatError("log text past the end");
            bin::Reader text(content.sliced(r.pos(), length));
            rec.text = text.shortString();
            r.skip(length);
            out.push_back(std::move(rec));
        } catch (const bin::FileFormatError&) {
            bad = true;
            break;
        }
    }
    if (damaged)
        *damaged = bad;
    if (wholeLength)
        *wholeLength = bad ? recordStart : content.size();
    return out;
}

QString ComposeLogText(bool withTable, const QString& text, const std::optional<QString>& extra)
{
    QString stored = text.left(kMaxLogText);
    if (extra) {
        if (withTable && stored.isEmpty())
            stored = *extra;
        else
            stored += QStringLiteral(" - ") + *extra;
    }
    return stored.left(kMaxLogText);
}

bool WriteOperationLog(const QString& folder, const OperationLogOptions& options, const Clock& clock, int code,
                       bool withTable, int /*value*/, const QString& text, const std::optional<QString>& extra)
{
    if (!options.enabled && code != kLogCodeLoggingOff)
        return false;
    if (options.serverMode)
        return false;  // the server's log is written by the server's own applications
    LogRecord rec;
    rec.time = clock.SharedNow();
    rec.code = code;
    rec.text = ToCp1251(ComposeLogText(withTable, text, extra));
    const QString path = QDir(folder).filePath(QString::fromLatin1(kOperationLogFileName));
    if (!TailChecked(path, clock))
        return false;
    // One write per record, cut back when it fails, so a reader never sees half of one unless the
    // machine stops mid-write.
    return AppendToFile(path, EncodeLogRecord(rec));
}

bool PruneOperationLog(const QString& folder, const OperationLogOptions& options, const Clock& clock)
{
    const QDir dir(folder);
    const QString logPath = dir.filePath(QString::fromLatin1(kOperationLogFileName));
    const QString tmpPath = dir.filePath(QString::fromLatin1(kOperationLogTempName));

    std::vector<LogRecord> records;
    bool damaged = false;
    // A log.tmp is what an interrupted pruning of an older version left: its records come first.
    // Records already copied from it into log.tv9 are not taken twice.
    bool tmpOk = false;
    const bool hasTmp = QFile::exists(tmpPath);
    if (hasTmp) {
        const QByteArray tmp = ReadWhole(tmpPath, &tmpOk);
        if (!tmpOk)
            return false;
        bool tmpDamaged = false;
        records = DecodeLog(tmp, &tmpDamaged);
        if (tmpDamaged)
            MoveAside(tmpPath, clock.LocalNow());
    }
    QSet<QByteArray> fromTmp;
    for (const auto& r : records)
        fromTmp.insert(RecordKey(r));

    bool logOk = false;
    const bool hasLog = QFile::exists(logPath);
    if (hasLog) {
        const QByteArray log = ReadWhole(logPath, &logOk);
        if (!logOk)
            return false;
        for (auto& r : DecodeLog(log, &damaged)) {
            if (!fromTmp.contains(RecordKey(r)))
                records.push_back(std::move(r));
        }
        if (damaged) {
            // The good records go on in the new log; the damaged original is kept aside.
            const QString bad = logPath + QStringLiteral(".bad-")
                + FromDayCount(clock.LocalNow()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
            QFile::copy(logPath, bad);
        }
    }

    const DateTime limit = clock.SharedNow() - options.keepDays;
    QByteArray kept;
    const LogRecord* previous = nullptr;
    for (const auto& r : records) {
        const bool repeat = previous && previous->time == r.time && previous->code == r.code;
        previous = &r;
        if (r.time < limit || repeat)
            continue;
        kept += EncodeLogRecord(r);
    }

    if (hasLog || hasTmp || !kept.isEmpty()) {
        if (!WriteFileSafely(logPath, kept))
            return false;
    }
    if (hasTmp)
        QFile::remove(tmpPath);

    if (options.enabled && options.photoLog)
        PrunePhotoLog(folder, options.keepDays, clock);
    return true;
}

void OperationLogFileSink::Write(int code, bool withTable, double value, const QString& text, const QString& extra)
{
    // The file does not store the object id; keep it in range for the call all the same.
    const int id = std::isfinite(value) && std::fabs(value) < 2e9 ? static_cast<int>(value) : 0;
    WriteOperationLog(folder_, options_, clock_, code, withTable, id, text,
                      extra.isEmpty() ? std::nullopt : std::optional<QString>(extra));
}

}  // namespace tavlo
