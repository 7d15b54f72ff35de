#pragma once
// The headless station: a workstation without a window, driven by text lines. It starts, edits
// orders and shuts down through the same steps and rules as the program; only the prompts differ
// (they never wait: a queued answer or the default, and every text is kept as a notice for the
// next answer).

#include "app/Startup.h"
#include "app/Workstation.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace tavlo {

class StationPrompter;
class StationOrderHost;

class Station {
public:
    enum class StartResult {
        Started,
        FolderBusy,      // another station or the program holds the folder
        FolderUnusable,  // the folder cannot be made or written
        NetworkFolder,   // on a network share: the workstations' files would mix
        Ended,           // start-up decided to end (the server is required and did not answer)
    };

    // `steps`: the subsystems' start-up and shutdown steps; the program's own when null.
    Station(QString home, double clockOffsetSeconds, std::unique_ptr<StartupSteps> steps = nullptr);
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // Takes the folder's lock and runs the program's start-up. Execute refuses everything unless
    // this returned Started.
    StartResult Start();
    // Why the start failed, for the user (plain English).
    static QString StartError(StartResult r, const QString& home);

    // One command line; the answer is one line of JSON (no line break).
    QByteArray Execute(const QString& line);
    // The answer refusing a line that never reached Execute (too long to read).
    QByteArray Refused(const QString& error);
    // After quit, end of input or a failed start.
    bool finished() const { return finished_; }
    // Shuts down as the program does (settings, log, hall state, last pass). Runs once.
    void Shutdown();

    Workstation& workstation() { return *ws_; }
    Clock& clock() { return clock_; }

private:
    QByteArray run(const QString& line);

    QString home_;
    Clock clock_;
    std::unique_ptr<StationPrompter> prompter_;
    std::unique_ptr<StartupSteps> steps_;
    std::unique_ptr<Workstation> ws_;
    std::unique_ptr<StationOrderHost> host_;
    std::unique_ptr<SingleInstanceGuard> guard_;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace tavlo
