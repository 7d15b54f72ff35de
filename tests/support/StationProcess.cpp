/*
 * Drives a child process through its standard streams, with one JSON object per answer line.
 * Answers are matched to commands by order alone, so after a bare send its answer must be read
 * before that of any later command. start uses a first command as its readiness check.
 */
#include "support/StationProcess.h"

#include "support/ToolRun.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

namespace tavlo::test {

StationProcess::~StationProcess()
{
    if (proc_.state() == QProcess::NotRunning)
        return;
    quit(60000);
    if (proc_.state() != QProcess::NotRunning) {
        proc_.kill();
        proc_.waitForFinished(10000);
    }
}

bool StationProcess::start(const QString& home, const QProcessEnvironment& env)
{
    proc_.setProcessEnvironment(env);
    proc_.start(ToolPath(), {QStringLiteral("station"), QStringLiteral("--home"), home});
    if (!proc_.waitForStarted(120000)) {
        error_ = proc_.errorString();
        return false;
    }
    // The first answer says it is up and holds its folder.
    const QJsonObject first = command(QStringLiteral("notices"));
    startAnswer_ = first;
    if (!first.value(QStringLiteral("ok")).toBool()) {
        error_ = QString::fromUtf8(lastLine_ + proc_.readAllStandardError());
        return false;
    }
    return true;
}

void StationProcess::send(const QString& line)
{
    proc_.write(line.toUtf8() + '\n');
    proc_.waitForBytesWritten(10000);
}

QJsonObject StationProcess::answer(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!proc_.canReadLine()) {
        // One deadline covers all rounds, so partial output does not restart the timeout.
        if (proc_.state() == QProcess::NotRunning || deadline.hasExpired() ||
            !proc_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
            // A whole line may have arrived just as the process ended or the wait failed, so the
            // buffer is checked once more.
            if (proc_.canReadLine())
                break;
            error_ = QStringLiteral("no answer; stderr: ") + QString::fromUtf8(proc_.readAllStandardError());
            lastLine_.clear();
            return {};
        }
    }
    lastLine_ = proc_.readLine();
    // A line that is not a JSON object also gives an empty object; lastLine_ still keeps its
    // bytes.
    return QJsonDocument::fromJson(lastLine_).object();
}

QJsonObject StationProcess::command(const QString& line, int timeoutMs)
{
    send(line);
    return answer(timeoutMs);
}

bool StationProcess::answerWaiting()
{
    // The zero wait lets QProcess take in pending output without an event loop.
    proc_.waitForReadyRead(0);
    return proc_.canReadLine();
}

int StationProcess::quit(int timeoutMs)
{
    if (proc_.state() == QProcess::NotRunning)
        return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
    proc_.write("quit\n");
    proc_.closeWriteChannel();
    if (!proc_.waitForFinished(timeoutMs))
        return -1;
    return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
}

}  // namespace tavlo::test
