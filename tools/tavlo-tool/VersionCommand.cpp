/*
 * Registers the version command, which prints the program title to standard output and ignores its
 * arguments.
 */
#include "ExitCodes.h"
#include "platform/Version.h"
#include "ToolCommand.h"

#include <cstdio>

namespace {
tavlo::tool::ToolCommand version("version", "version                      print the program version", [](const QStringList&) {
    std::printf("%s\n", tavlo::kProgramTitle);
    return tavlo::tool::kExitOk;
});
}
