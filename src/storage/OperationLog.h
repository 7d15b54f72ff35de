#pragma once
// log.tv9: the operation log of a local-file workstation, one record per logged action, appended
// as actions happen and pruned at start-up. Texts are 8-bit (Windows-1251), at most 255 characters.

#include "platform/Clock.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tavlo {

inline constexpr char kOperationLogFileName[] = "log.tv9";
inline constexpr char kOperationLogTempName[] = "log.tmp";
// Action codes of the entries this program writes itself; other areas name theirs next to them.
inline constexpr int kLogCodeProgramStarted = 1;   // "Вход в программу"
inline constexpr int kLogCodeProgramEnded = 2;     // "Выход из программы"
inline constexpr int kLogCodeLoggingOff = 3;       // "Отключение логирования"
inline constexpr int kLogCodeLoggingOn = 4;        // "Включение логирования"
inline constexpr int kLogCodeSettingsApplied = 5;  // "Настройки применены"

struct LogRecord {
    DateTime time = 0;
    std::int32_t code = 0;
    QByteArray text;  // Windows-1251, at most 255 bytes

    bool operator==(const LogRecord&) const = default;
};

QByteArray EncodeLogRecord(const LogRecord& record);

// Records of a log file's content. Reading stops at the first record that does not fit in the
// bytes left (a record cut short by a crash while appending); `damaged` tells whether one did,
// `wholeLength` how many bytes the whole records before it take.
std::vector<LogRecord> DecodeLog(QByteArrayView content, bool* damaged = nullptr, qsizetype* wholeLength = nullptr);

// The stored text: `text`, joined with `extra` by " - " when given (with `withTable`, `extra`
// alone when `text` is empty), cut to 255 characters.
QString ComposeLogText(bool withTable, const QString& text, const std::optional<QString>& extra);

struct OperationLogOptions {
    bool serverMode = false;
    bool enabled = false;          // CheckBox_VestiLog
    int keepDays = 0;              // SpinEdit_VestiLogD
    bool photoLog = false;         // CheckBox_VestiFotoLog
};

// Appends one record; `value` (an object id) is not stored in the file. The first append of a run
// cuts a damaged tail off the log first (kept aside as log.tv9.bad-yyyymmdd-hhmmss), so the new
// records stay readable. Errors never reach the user: the result only says whether the record was
// written.
bool WriteOperationLog(const QString& folder, const OperationLogOptions& options, const Clock& clock, int code,
                       bool withTable, int value, const QString& text,
                       const std::optional<QString>& extra = std::nullopt);

// Start-up pruning: keeps the records not older than keepDays, dropping a record equal in time
// and code to the one before it. The log is replaced whole; a "log.tmp" left by an interrupted
// pruning is merged back first, so no record is lost and none is doubled. A log with a damaged
// record is kept aside as log.tv9.bad-... before the rewrite. Photo-log pictures (fotolog/*.jpg)
// older than keepDays or shorter than 10 bytes are deleted when the photo log is on.
// Returns false when the log could not be rewritten (it is then left as it was).
bool PruneOperationLog(const QString& folder, const OperationLogOptions& options, const Clock& clock);

// The one way into the operation log: every subsystem writes its entries through a sink; the
// workstation's sink knows the settings and the mode.
class OperationLogSink {
public:
    virtual ~OperationLogSink() = default;
    virtual void Write(int code, bool withTable, double value, const QString& text, const QString& extra) = 0;
};

// The local operation log file (log.tv9) as a sink.
class OperationLogFileSink final : public OperationLogSink {
public:
    OperationLogFileSink(QString folder, const OperationLogOptions& options, const Clock& clock)
        : folder_(std::move(folder)), options_(options), clock_(clock)
    {
    }
    void Write(int code, bool withTable, double value, const QString& text, const QString& extra) override;

private:
    QString folder_;
    OperationLogOptions options_;
    const Clock& clock_;
};

}  // namespace tavlo
