// An application interface whose deferred plug-in loading preference is
// on (everything else the interface's defaults), installed as the core
// interface for the object's life: a plug-in directory then only describes
// the libraries that allow it.
#pragma once

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

class DeferringInterface : public Interface {
  public:
    DeferringInterface() : m_previous(GetCOREInterface()) { SetCOREInterface(this); }
    ~DeferringInterface() { SetCOREInterface(m_previous); }
    DeferringInterface(const DeferringInterface&) = delete;
    DeferringInterface& operator=(const DeferringInterface&) = delete;

    BOOL DeferredPluginLoadingEnabled() override { return TRUE; }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

  private:
    Interface* m_previous;
    alignas(8) char m_bitmapInfo[8] = {};
};
