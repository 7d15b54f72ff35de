#pragma once

namespace tavlo {
// Program entry: single-instance guard, application, main window, message loop.
int RunProgram(int argc, char** argv);
}
