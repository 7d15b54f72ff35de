/*
 * Reads a program folder's operation log and reduces it to the record codes, so that tests can ask
 * whether something was logged without comparing whole records.
 */
#pragma once
// The operation-log kinds a program folder's log holds, oldest first.

#include "storage/OperationLog.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <vector>

namespace tavlo::test {

inline std::vector<int> LoggedCodes(const QString& folder)
{
    QFile f(QDir(folder).filePath(QString::fromLatin1(kOperationLogFileName)));
    std::vector<int> codes;
    // A log that cannot be opened gives an empty list, just like one without records.
    if (f.open(QIODevice::ReadOnly))
        for (const LogRecord& r : DecodeLog(f.readAll()))
            codes.push_back(r.code);
    return codes;
}

inline bool Logged(const QString& folder, int code)
{
    const std::vector<int> c = LoggedCodes(folder);
    return std::find(c.begin(), c.end(), code) != c.end();
}

}  // namespace tavlo::test
