/*
 * Asks the platform for the Ctrl state, but only when a QGuiApplication exists to answer.
 */
#include "platform/Keyboard.h"

#include <QGuiApplication>

namespace tavlo {

bool CtrlHeldNow()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

}  // namespace tavlo
