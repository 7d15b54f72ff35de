// "demo DIR": a program folder with a demo cafe, as "tavlo --demo" makes it.
#include "ExitCodes.h"
#include "ToolCommand.h"

#include "app/Demo.h"
#include "documents/Printers.h"

#include <cstdio>

namespace {

using namespace tavlo;

int Demo(const QStringList& args)
{
    // A word starting with "--" is refused, so a mistyped option does not become the name of a new
    // folder.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "tavlo-tool demo: usage: demo DIR\n");
        return tool::kExitUsage;
    }
    // Must come before MakeDemoRestaurant, so that a folder already in use as a program folder is
    // turned away before the demo is made.
    if (!FolderIsFresh(args.first())) {
        std::fprintf(stderr, "tavlo-tool demo: %s already holds a program folder; give a new or empty one\n",
                     qPrintable(args.first()));
        return tool::kExitWriteFailed;
    }
    const DemoResult r = MakeDemoRestaurant(args.first(), PrinterQueues());
    if (!r.ok) {
        std::fprintf(stderr, "tavlo-tool demo: %s\n", qPrintable(r.error));
        // The exit code hangs on the wording of the error: only a message containing "in use"
        // gives kExitFolderBusy. Rewording that message would turn the code into kExitWriteFailed
        // for scripts that test it.
        return r.error.contains(QLatin1String("in use")) ? tool::kExitFolderBusy : tool::kExitWriteFailed;
    }
    std::printf("demo made in %s; tickets and bills print to %s\n", qPrintable(args.first()), qPrintable(r.printer));
    return tool::kExitOk;
}

tool::ToolCommand demo("demo", "demo DIR                     make a program folder with a demo cafe (menu, staff, hall, orders, history)",
                       Demo, true);

}  // namespace
