#pragma once
// The exit codes of every tavlo-tool command, one table for all: scripts test them, and
// "tavlo-tool help" prints it.

namespace tavlo::tool {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,            // unknown command, wrong arguments or options
    kExitBadInput = 2,         // an input file missing, unreadable, damaged or of another version
    kExitWriteFailed = 3,      // the output file could not be written; an existing one is left as it was
    kExitDatabase = 4,         // the database could not be reached or refused a statement
    kExitNotCompressible = 5,  // pack: the codec does not compress this input
    kExitSchemaIncomplete = 6, // db check: the database lacks items of the built-in schema
    kExitPrintFailed = 7,      // render --printer: the printer did not take the document
    kExitFolderBusy = 8,       // station: another station or the program holds the program folder
};

struct ExitCodeLine {
    int code;
    const char* meaning;
};

inline constexpr ExitCodeLine kExitCodeTable[] = {
    {kExitOk, "done"},
    {kExitUsage, "usage error: unknown command, wrong arguments or options"},
    {kExitBadInput, "input missing, unreadable, damaged or of another version"},
    {kExitWriteFailed, "output not written (the old file, if any, is left as it was)"},
    {kExitDatabase, "database not reached or refused a statement"},
    {kExitNotCompressible, "pack: input not compressible (under 32 bytes or not 16 bytes smaller)"},
    {kExitSchemaIncomplete, "db check: the database lacks items of the built-in schema"},
    {kExitPrintFailed, "render: the printer did not take the document (the printer and the reason are said)"},
    {kExitFolderBusy, "station: the program folder is in use by another station or the program"},
};

}  // namespace tavlo::tool
