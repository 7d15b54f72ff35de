/*
 * Renders widgets to PNG files in a folder taken from the environment and created when needed.
 * Without that folder both savers return before grabbing anything.
 */
#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace tavlo::test {

namespace {
QString Folder()
{
    const QString dir = qEnvironmentVariable("TAVLO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
}
}  // namespace

void SaveScreenshot(QWidget* w, const QString& name)
{
    const QString dir = Folder();
    if (dir.isEmpty())
        return;
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

void SaveWindowScreenshot(QWidget* window, const QString& name)
{
    const QString dir = Folder();
    if (dir.isEmpty())
        return;
    QPixmap shot = window->grab();
    QPainter p(&shot);
    // Subtracting this turns screen positions into picture positions: with the window at (100,
    // 50), a dialog at (160, 90) is drawn at (60, 40).
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    // Oldest first, so the dialog on top is drawn last.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible() || !top->isWindow() || top->parentWidget() == nullptr)
            continue;
        p.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    }
    // Drawn last, so the active modal dialog ends up on top, and one without a parent, skipped by
    // the loop, still appears.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        p.drawPixmap(modal->mapToGlobal(QPoint(0, 0)) - origin, modal->grab());
    p.end();
    shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace tavlo::test
