#pragma once
// Sub-commands of tavlo-tool register themselves: one file per group of commands.

#include <QStringList>
#include <functional>

namespace tavlo::tool {

// args: the words after the command name. Returns the process exit code.
using CommandFn = std::function<int(const QStringList& args)>;

struct ToolCommand {
    ToolCommand(const char* name, const char* usage, CommandFn fn);
};

}  // namespace tavlo::tool
