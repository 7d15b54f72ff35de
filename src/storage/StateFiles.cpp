#include "storage/StateFiles.h"

#include "storage/SafeFile.h"

#include <QDir>
#include <QFileInfo>

namespace tavlo {

QString FileContext::path(const QString& name) const
{
    return QDir(folder).filePath(name);
}

QString SetAsideUnreadable(const QString& path, const FileContext& ctx)
{
    return MoveAside(path, ctx.clock.LocalNow());
}

}  // namespace tavlo
