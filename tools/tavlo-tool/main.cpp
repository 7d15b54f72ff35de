// tavlo-tool: command-line companion for support staff (files, database).
#include "ToolCommand.h"

#include <QCoreApplication>
#include <cstdio>
#include <map>
#include <string>

namespace tavlo::tool {

namespace {
struct Entry {
    std::string usage;
    CommandFn fn;
};
std::map<std::string, Entry>& registry()
{
    static std::map<std::string, Entry> r;
    return r;
}
}  // namespace

ToolCommand::ToolCommand(const char* name, const char* usage, CommandFn fn)
{
    registry()[name] = Entry{usage, std::move(fn)};
}

}  // namespace tavlo::tool

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    auto& reg = tavlo::tool::registry();
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("help")) {
        std::fprintf(args.isEmpty() ? stderr : stdout, "usage: tavlo-tool COMMAND ...\n");
        for (const auto& [name, e] : reg)
            std::fprintf(args.isEmpty() ? stderr : stdout, "  %s\n", e.usage.c_str());
        return args.isEmpty() ? 2 : 0;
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
        return 2;
    }
    return it->second.fn(args);
}
