#pragma once
// The workstation's own row in COMPI: its number for STOL.COMP, VOZVTOV.COMP and ZAKDEN.COMP.

#include "platform/Version.h"
#include "storage/FirebirdConnection.h"

#include <QString>

namespace tavlo {

// Program version as COMPI.VERS keeps it.
inline constexpr int kWorkstationVersion = kProgramVersionNumber;

// The id of the row named `name` (the first one, when several), created when there is none;
// its version is brought up to date. The same name gives the same id at every start.
int RegisterWorkstation(FbConnection& db, const QString& name, int version = kWorkstationVersion);

// Environment variable naming this workstation in COMPI, for several workstations (tills) on one
// machine; unset: the machine's name.
inline constexpr char kWorkstationNameVariable[] = "TAVLO_WORKSTATION";

// The name this workstation registers under: TAVLO_WORKSTATION, else this machine's name.
QString WorkstationName();

}  // namespace tavlo
