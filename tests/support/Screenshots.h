#pragma once
// Screenshots for docs/screenshots: written only when TAVLO_SCREENSHOT_DIR names a folder (run the
// screen tests with QT_QPA_PLATFORM=xcb under xvfb-run to get real fonts).

#include <QString>

class QWidget;

namespace tavlo::test {

// Saves the widget as NAME.png in the screenshot folder, when one is set.
void SaveScreenshot(QWidget* w, const QString& name);

// The window as the user sees it: with its open dialogs drawn over it where they stand.
void SaveWindowScreenshot(QWidget* window, const QString& name);

}  // namespace tavlo::test
