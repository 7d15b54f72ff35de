// tavlo-tool: command-line companion for support staff (files, database).
#include "ExitCodes.h"
#include "ToolCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace tavlo::tool {

namespace {
// Finds a command by the first one or two words of the command line, runs it and returns its exit
// code. Static ToolCommand objects fill the registry as they are constructed, before main reads
// it. main first creates the kind of Qt application the command needs, then answers a help request
// or calls the handler with the remaining words.
struct Entry {
    std::string usage;
    CommandFn fn;
    bool gui = false;
};
// The map is built on first use, so registering objects in different source files may be
// constructed in any order.
std::map<std::string, Entry>& registry()
{
    static std::map<std::string, Entry> r;
    return r;
}
}  // namespace

ToolCommand::ToolCommand(const char* name, const char* usage, CommandFn fn, bool gui)
{
    registry()[name] = Entry{usage, std::move(fn), gui};
}

bool CommandNeedsGui(const char* name)
{
    // Uses find because operator[] would add an empty entry for an unknown name.
    const auto it = registry().find(name);
    return it != registry().end() && it->second.gui;
}

}  // namespace tavlo::tool

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> application;
    // Reads raw argv, as the choice comes before an application exists; the platform variable must
    // likewise be set before QGuiApplication is constructed.
    if (argc > 1 && tavlo::tool::CommandNeedsGui(argv[1])) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *application;
    QStringList args = app.arguments().mid(1);
    auto& reg = tavlo::tool::registry();
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("help")) {
        // A bare call is a usage error and prints to stderr; requested help goes to stdout and
        // succeeds.
        std::FILE* out = args.isEmpty() ? stderr : stdout;
        std::fprintf(out, "usage: tavlo-tool COMMAND ...\n");
        for (const auto& [name, e] : reg)
            std::fprintf(out, "  %s\n", e.usage.c_str());
        std::fprintf(out, "exit codes (every command):\n");
        for (const auto& line : tavlo::tool::kExitCodeTable)
            std::fprintf(out, "  %d  %s\n", line.code, line.meaning);
        return args.isEmpty() ? tavlo::tool::kExitUsage : tavlo::tool::kExitOk;
    }
    const std::string cmd = args.takeFirst().toStdString();
    // Two-word commands ("dump settings") take precedence over the one-word command.
    if (!args.isEmpty()) {
        auto sub = reg.find(cmd + ' ' + args.first().toStdString());
        if (sub != reg.end()) {
            args.removeFirst();
            return sub->second.fn(args);
        }
    }
    auto it = reg.find(cmd);
    if (it == reg.end()) {
        std::fprintf(stderr, "tavlo-tool: unknown command '%s'\n", cmd.c_str());
        return tavlo::tool::kExitUsage;
    }
    return it->second.fn(args);
}
