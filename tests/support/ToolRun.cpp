/*
 * Starts a built program as a child process and gathers its output, exit code and way of ending
 * into one ToolRun. RunTool and RunProgram differ just in the path they hand to Run, which does
 * the work in sequence: start, feed standard input, wait, collect. A program that cannot start
 * comes back with finished false and the reason in err.
 */
#include "support/ToolRun.h"

#include <QProcess>

namespace tavlo::test {

namespace {

// Generous: sanitizer builds of the program start slowly on a busy machine.
constexpr int kRunTimeoutMs = 120000;

ToolRun Run(const QString& path, const QStringList& args, const QByteArray& input, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(path, args);
    ToolRun run;
    if (!p.waitForStarted(kRunTimeoutMs)) {
        run.err = (path + QStringLiteral(": ") + p.errorString()).toUtf8();
        return run;
    }
    if (!input.isEmpty())
        p.write(input);
    // Closed even without input: a child reading to end of file would otherwise wait until the
    // timeout.
    p.closeWriteChannel();
    run.finished = p.waitForFinished(kRunTimeoutMs);
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    // A killed run reports exit code -1.
    run.normalExit = run.finished && p.exitStatus() == QProcess::NormalExit;
    run.exitCode = run.finished ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

QString BinaryDir() { return qEnvironmentVariable("TAVLO_TEST_BINARY_DIR"); }

}  // namespace

QString ToolPath()
{
    const QString tool = qEnvironmentVariable("TAVLO_TOOL");
    return tool.isEmpty() ? BinaryDir() + QStringLiteral("/tools/tavlo-tool/tavlo-tool") : tool;
}

QString ProgramPath() { return BinaryDir() + QStringLiteral("/tavlo"); }

ToolRun RunTool(const QStringList& args, const QByteArray& input, const QProcessEnvironment& env)
{
    return Run(ToolPath(), args, input, env);
}

ToolRun RunProgram(const QStringList& args, const QByteArray& input, const QProcessEnvironment& env)
{
    return Run(ProgramPath(), args, input, env);
}

}  // namespace tavlo::test
