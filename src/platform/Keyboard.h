#pragma once

namespace tavlo {

// Whether Ctrl is held down right now (false without a graphical session).
bool CtrlHeldNow();

}  // namespace tavlo
