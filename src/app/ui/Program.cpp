#include "app/ui/Program.h"

#include <QApplication>
#include <QMainWindow>

namespace tavlo {
int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.show();
    return app.exec();
}
}  // namespace tavlo
