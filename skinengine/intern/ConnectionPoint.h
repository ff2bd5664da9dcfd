// The one connection point of SkinEngine, for _ISkinEngineEvents.  It is a
// part of the engine object: its reference count is the engine's.
#pragma once

#include <ocidl.h>
#include <olectl.h>

#include <vector>

namespace skin {

class ConnectionPoint : public IConnectionPoint {
  public:
    ConnectionPoint(IUnknown* owner, IConnectionPointContainer* container);
    virtual ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetConnectionInterface(IID* piid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** ppEnum) override;

    // The newest cookie handed out so far (0 when none).  An event calls
    // the sinks connected when it starts, that is up to this cookie.
    DWORD LastCookie();

    // The sink of the first connection whose cookie is above `after`, as
    // _ISkinEngineEvents with a reference for the caller, and its cookie.
    // Looked up under the lock, so sinks may connect and disconnect from
    // inside their own handlers while an event walks the list.
    bool NextSink(DWORD after, IUnknown** sink, DWORD* cookie);
    void ReleaseSink(IUnknown* sink);

  private:
    struct Connection {
        DWORD cookie;
        IUnknown* sink;
    };

    IUnknown* m_owner;
    IConnectionPointContainer* m_container;
    CRITICAL_SECTION m_lock;
    std::vector<Connection> m_connections; // ascending cookies, in connection order
    DWORD m_lastCookie = 0;
};

} // namespace skin
