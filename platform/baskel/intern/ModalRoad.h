// How the utility library reaches the program's modal-question seam.  The
// static build (carried inside the skin engine server) has no seam and never
// shows modal UI.
#pragma once

#include <baskel/StandinModal.h>

namespace baskel {

// True when a real box may be shown: not batch, not a scripted run.
bool ModalRoadCanShow();

} // namespace baskel
