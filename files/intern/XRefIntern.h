// Small pieces the xref object files share.
#pragma once

#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>

namespace xref {

// The xref path list of the application's search paths.
constexpr int kXRefPathList = 1;
constexpr int kXRefRedrawNormal = 0;

inline TimeValue XRefCurrentTime()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetTime() : 0;
}

// Xref updates and creation never enter the undo list.
class ScopedHoldSuspension {
  public:
    ScopedHoldSuspension() { theHold.Suspend(); }
    ~ScopedHoldSuspension() { theHold.Resume(); }
    ScopedHoldSuspension(const ScopedHoldSuspension&) = delete;
    ScopedHoldSuspension& operator=(const ScopedHoldSuspension&) = delete;
};

} // namespace xref
