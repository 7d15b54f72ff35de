#include "ExitCodes.h"
#include "ToolCommand.h"

#include <cstdio>

namespace {
tavlo::tool::ToolCommand version("version", "version                      print the program version", [](const QStringList&) {
    std::printf("Tavlo %s\n", TAVLO_VERSION_TEXT);
    return tavlo::tool::kExitOk;
});
}
