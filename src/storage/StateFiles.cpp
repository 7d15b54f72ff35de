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
    const QString moved = MoveAside(path, ctx.clock.LocalNow());
    const QString name = QFileInfo(path).fileName();
    if (moved.isEmpty()) {
        ctx.prompter.ShowNotice(QStringLiteral("Файл %1 повреждён и не может быть прочитан.").arg(name), true);
    } else {
        ctx.prompter.ShowNotice(QStringLiteral("Файл %1 повреждён и сохранён под именем %2. Данные начаты заново.")
                                    .arg(name, QFileInfo(moved).fileName()),
                                true);
    }
    return moved;
}

}  // namespace tavlo
