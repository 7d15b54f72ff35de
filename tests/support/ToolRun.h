#pragma once
// Runs the built tavlo-tool or tavlo as a real process and keeps what it said.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tavlo::test {

struct ToolRun {
    bool finished = false;    // ended within the time allowed
    bool normalExit = false;  // ended by itself, not by a signal
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The built programs, from TAVLO_TEST_BINARY_DIR (set by the test main); TAVLO_TOOL names another
// tool to try the tests on.
QString ToolPath();
QString ProgramPath();

// `input` is written to the program's standard input, which is then closed. `env` is the whole
// environment the program gets.
ToolRun RunTool(const QStringList& args, const QByteArray& input = {},
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
ToolRun RunProgram(const QStringList& args, const QByteArray& input = {},
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

}  // namespace tavlo::test
