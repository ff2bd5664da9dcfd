/*
 * Keeps the list of sinks that receive the skin engine's events and lets an event walk it one sink
 * at a time. Advise appends a sink under a rising cookie and Unadvise removes it by that cookie.
 * An event first takes LastCookie as its limit, then repeats NextSink with the cookie it last
 * received, giving each sink back through ReleaseSink. One critical section guards the list and
 * the cookie counter.
 */
#include "ConnectionPoint.h"

#include "Enumerators.h"
#include "KIVComponentsIdl.h"

#include <new>

namespace skin {

// Neither pointer is counted: the owner contains this object, so a reference here would keep the
// owner alive for ever.
ConnectionPoint::ConnectionPoint(IUnknown* owner, IConnectionPointContainer* container)
    : m_owner(owner), m_container(container)
{
    InitializeCriticalSection(&m_lock);
}

ConnectionPoint::~ConnectionPoint()
{
    // Connections never undone still hold the reference that Advise obtained.
    for (Connection& c : m_connections)
        c.sink->Release();
    DeleteCriticalSection(&m_lock);
}

STDMETHODIMP ConnectionPoint::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IConnectionPoint)
        return E_NOINTERFACE;
    *ppv = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ConnectionPoint::AddRef()
{
    // Holding the connection point therefore keeps the whole engine alive.
    return m_owner->AddRef();
}

STDMETHODIMP_(ULONG) ConnectionPoint::Release()
{
    return m_owner->Release();
}

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* piid)
{
    if (!piid)
        return E_POINTER;
    *piid = IID__ISkinEngineEvents;
    return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC)
        return E_POINTER;
    *ppCPC = m_container;
    m_container->AddRef();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    IUnknown* events = nullptr;
    // The reference gained here passes to the list, or is released below if storing fails.
    if (FAILED(sink->QueryInterface(IID__ISkinEngineEvents, reinterpret_cast<void**>(&events))) || !events)
        return CONNECT_E_CANNOTCONNECT;
    HRESULT hr = S_OK;
    EnterCriticalSection(&m_lock);
    try {
        // The counter advances only after the insertion succeeds, so a failed one uses up no
        // cookie. The first cookie is 1, leaving 0 to mean none.
        m_connections.push_back(Connection{m_lastCookie + 1, events});
        *cookie = ++m_lastCookie;
    } catch (...) {
        hr = E_OUTOFMEMORY;
    }
    LeaveCriticalSection(&m_lock);
    if (FAILED(hr))
        events->Release();
    return hr;
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie)
{
    IUnknown* dropped = nullptr;
    EnterCriticalSection(&m_lock);
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->cookie == cookie) {
            dropped = it->sink;
            m_connections.erase(it);
            break;
        }
    }
    LeaveCriticalSection(&m_lock);
    if (!dropped)
        return CONNECT_E_NOCONNECTION;
    // Released outside the lock: the sink's destructor may call back in.
    dropped->Release();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    std::vector<CONNECTDATA> data;
    EnterCriticalSection(&m_lock);
    try {
        for (const Connection& c : m_connections)
            data.push_back(CONNECTDATA{c.sink, c.cookie});
    } catch (...) {
        data.clear();
    }
    LeaveCriticalSection(&m_lock);
    auto* e = new (std::nothrow) ConnectionEnumerator(data);
    if (!e)
        return E_OUTOFMEMORY;
    *ppEnum = e;
    return S_OK;
}

DWORD ConnectionPoint::LastCookie()
{
    EnterCriticalSection(&m_lock);
    DWORD last = m_lastCookie;
    LeaveCriticalSection(&m_lock);
    return last;
}

bool ConnectionPoint::NextSink(DWORD after, IUnknown** sink, DWORD* cookie)
{
    *sink = nullptr;
    bool found = false;
    EnterCriticalSection(&m_lock);
    for (const Connection& c : m_connections) {
        // Cookies ascend, so the first one above the limit is the next connection: with 1, 2 and 4
        // listed, 2 leads to 4, even if 2 has since been removed.
        if (c.cookie <= after)
            continue;
        found = true;
        *cookie = c.cookie;
        // A failed query still returns true with a null sink, so the caller must test the sink and
        // can go on from the cookie.
        if (FAILED(c.sink->QueryInterface(IID__ISkinEngineEvents, reinterpret_cast<void**>(sink))))
            *sink = nullptr;
        break;
    }
    LeaveCriticalSection(&m_lock);
    return found;
}

void ConnectionPoint::ReleaseSink(IUnknown* sink)
{
    EnterCriticalSection(&m_lock);
    sink->Release();
    LeaveCriticalSection(&m_lock);
}

} // namespace skin
