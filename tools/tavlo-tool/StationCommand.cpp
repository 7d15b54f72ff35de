// station: a workstation without a window, one command a line on standard input, one JSON answer
// a line on standard output.
#include "ExitCodes.h"
#include "ToolCommand.h"

#include "app/Station.h"

#include <QString>
#include <cmath>
#include <cstdio>
#include <string>

using namespace tavlo;

namespace {

// A longer line is refused whole (and not kept in memory): no command needs that much.
constexpr std::size_t kLongestLine = 1 << 20;

int Usage(const char* why)
{
    std::fprintf(stderr, "tavlo-tool station: %s\nusage: tavlo-tool station --home DIR [--clock-offset SECONDS]\n", why);
    return tool::kExitUsage;
}

void Answer(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// One line of standard input without its line end; false at the end of input with nothing read.
bool ReadLine(std::string& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    int c;
    bool any = false;
    while ((c = std::getc(stdin)) != EOF) {
        any = true;
        if (c == '\n')
            return true;
        if (line.size() < kLongestLine)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    return any;
}

int RunStation(const QStringList& args)
{
    QString home;
    double offset = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--home") && i + 1 < args.size()) {
            home = args[++i];
        } else if (a == QLatin1String("--clock-offset") && i + 1 < args.size()) {
            bool ok = false;
            offset = args[++i].toDouble(&ok);
            if (!ok || !std::isfinite(offset))
                return Usage("--clock-offset takes a number of seconds");
        } else {
            return Usage("unknown argument");
        }
    }
    if (home.isEmpty())
        return Usage("--home DIR is required");

    Station station(home, offset);
    const Station::StartResult started = station.Start();
    if (started != Station::StartResult::Started) {
        std::fprintf(stderr, "tavlo-tool station: %s\n", qPrintable(Station::StartError(started, home)));
        switch (started) {
        case Station::StartResult::FolderBusy:
            return tool::kExitFolderBusy;
        case Station::StartResult::Ended:
            return tool::kExitDatabase;
        default:
            return tool::kExitWriteFailed;
        }
    }
    std::string line;
    bool tooLong = false;
    while (!station.finished() && ReadLine(line, tooLong)) {
        if (tooLong) {
            Answer(station.Refused(QStringLiteral("line too long")));
            continue;
        }
        Answer(station.Execute(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))));
    }
    // End of input: the shutdown of the program.
    station.Shutdown();
    return tool::kExitOk;
}

// A GUI application on the offscreen platform: the station lays out and prints tickets, bills and
// receipts, which needs fonts.
tool::ToolCommand station("station", "station --home DIR [--clock-offset SECONDS]  a headless workstation: commands on stdin, JSON answers",
                          RunStation, true);

}  // namespace
