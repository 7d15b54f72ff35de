#pragma once
// A `tavlo-tool station` kept running: one command line in, exactly one answer line out.

#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace tavlo::test {

class StationProcess {
public:
    StationProcess() = default;
    ~StationProcess();
    StationProcess(const StationProcess&) = delete;
    StationProcess& operator=(const StationProcess&) = delete;

    // Starts the station on `home`; false (with `error()`) when it did not come up.
    bool start(const QString& home, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    // Writes the line and waits for its answer; an empty object when none came in time.
    QJsonObject command(const QString& line, int timeoutMs = 120000);
    // The two halves of `command`, for a command whose answer is read later.
    void send(const QString& line);
    QJsonObject answer(int timeoutMs = 120000);
    // Whether a whole answer line is already waiting, without waiting for one.
    bool answerWaiting();
    // `quit`, end of input, and the exit code (-1 when it did not end by itself).
    int quit(int timeoutMs = 120000);

    QString error() const { return error_; }
    // The first answer, with what the start-up told the user.
    QJsonObject startAnswer() const { return startAnswer_; }
    QByteArray lastLine() const { return lastLine_; }

private:
    QProcess proc_;
    QString error_;
    QByteArray lastLine_;
    QJsonObject startAnswer_;
};

}  // namespace tavlo::test
