#pragma once
// The program's version, in every form it takes: the title, the marker in its files and the
// number it registers under in the shared database.

namespace tavlo {

#define TAVLO_VERSION "2.09"

inline constexpr char kProgramVersion[] = TAVLO_VERSION;
inline constexpr char kProgramTitle[] = "Tavlo " TAVLO_VERSION;
// Marker at the head of every compressed file's content.
inline constexpr char kFileVersionText[] = TAVLO_VERSION "zs";
// COMPI.VERS and LOG.VERS.
inline constexpr int kProgramVersionNumber = 209;

}  // namespace tavlo
