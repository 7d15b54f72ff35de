#pragma once

namespace tavlo {
// Program entry: single-instance guard, application, main window, message loop.
int RunProgram(int argc, char** argv);

// Loads Qt's own translations (message box buttons, file and input dialogs) for the language of
// the active text table, named on its first line ("Russian ( Русский )"), replacing any loaded
// before. False when Qt has none for it: its dialogs then stay in English.
bool InstallQtTranslations();
}
