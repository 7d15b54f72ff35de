#pragma once
// Sub-commands of tavlo-tool register themselves: one file per group of commands.

#include <QStringList>
#include <functional>

namespace tavlo::tool {

// args: the words after the command name. Returns the process exit code.
using CommandFn = std::function<int(const QStringList& args)>;

struct ToolCommand {
    // `gui`: the command draws text or pictures (fonts need a GUI application; it runs on the
    // offscreen platform unless QT_QPA_PLATFORM says otherwise).
    ToolCommand(const char* name, const char* usage, CommandFn fn, bool gui = false);
};

// True when the command named by the first word needs a GUI application.
bool CommandNeedsGui(const char* name);

}  // namespace tavlo::tool
