/*
 * Saves a picture of a widget under a given name, creating the folder if needed, and does nothing
 * when no folder is set.
 */
#include "support/Screenshots.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace tavlo::test {

void SaveScreenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TAVLO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace tavlo::test
