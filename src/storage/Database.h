#pragma once
// Conventions every statement of server mode follows: the shared clock, change stamps, new ids,
// and the connection parameters built from the workstation's settings.

#include "platform/Clock.h"
#include "storage/FirebirdConnection.h"
#include "storage/FirebirdQuery.h"

#include <memory>
#include <optional>

namespace tavlo {

// The database file setting as the server sees it: a bare file name lies in the program folder.
QString ResolveDatabasePath(const QString& fileSetting, const QString& programDir);

// Parameters for ConnectDatabase from the settings (file, server, port, account).
FbConnectionParams MakeConnectionParams(const QString& fileSetting, const QString& server, int port,
                                        const QString& programDir, const QString& user, const QString& password);

// The server's local time ("select current_timestamp from RDB$DATABASE") as a day count; the
// statement stays prepared between calls. nullopt when the server does not answer.
class ServerClock {
public:
    explicit ServerClock(FbConnection& connection);
    std::optional<DateTime> now();

private:
    FbConnection& connection_;
    std::unique_ptr<FbQuery> query_;
};

// Makes clock.SharedNow() ask the server. With the server setting "127.0.0.1" the server is this
// machine, so the local clock is used and the server is never asked. The connection must outlive
// the clock's use of it (call clock.clearServerSource() before closing it for good).
void InstallServerClock(Clock& clock, FbConnection& connection, const QString& serverSetting);

// Columns of IZMEN that announce a change to the other workstations.
enum class ChangeStamp { Dat, DatDk, DatTu };
QString ChangeStampColumn(ChangeStamp column);

// "update or insert into IZMEN (ID, <column>) values (<establishment>, <SharedNow>) matching (ID)".
void StampChange(FbConnection& connection, const Clock& clock, int establishmentId, ChangeStamp column);

// Runs an "insert ... returning ID" and gives the id the database assigned to that very row.
int ExecuteReturningId(FbQuery& query);

}  // namespace tavlo
