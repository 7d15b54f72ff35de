/*
 * Builds a workstation in server mode aimed at a given test database without connecting it, and on
 * destruction drops the clock's server source and then closes the connection.
 */
#pragma once
// A workstation in a scratch program folder whose settings point at a fresh test database.

#include "FirebirdTestDatabase.h"

#include "app/Workstation.h"
#include "storage/DbCredentials.h"

#include <QTemporaryDir>

namespace tavlo::test {

struct ServerWorkstation {
    explicit ServerWorkstation(const FbConnectionParams& target)
        : ws(folder.path(), prompter, clock)
    {
        ws.settings.setInteger(SettingId::RadioBox_Seti, 2);
        ws.settings.setText(SettingId::Edit_IPServer, target.host);
        ws.settings.setInteger(SettingId::SpinEdit_Portt, target.port);
        ws.settings.setText(SettingId::Edit_FileBD, target.path);
        PutCredentials(ws.settings, {target.user, target.password});
        // Read at call time, so a test may set ctrlHeld after construction; the captured pointer
        // ties the object to its place.
        ws.db.ctrlHeld = [this] { return ctrlHeld; };
    }
    ~ServerWorkstation()
    {
        ws.clock().clearServerSource();
        ws.db.connection.close();
    }

    // Declared before ws, whose constructor takes them, so they also outlive it.
    QTemporaryDir folder;
    ScriptedPrompter prompter;
    Clock clock;
    bool ctrlHeld = false;
    Workstation ws;
};

}  // namespace tavlo::test
