// Snapshot enumerators for the connection-point container: each holds its
// own references to what it lists, so the list may change while a client
// walks it.
#pragma once

#include <ocidl.h>

#include <new>
#include <vector>

namespace skin {

// One implementation for the COM enumerators: Interface is the enumerator interface and Item is
// what Next hands out. An Item type needs an Unknown overload below that yields the pointer to
// count on.
template <class Interface, class Item> class SnapshotEnumerator : public Interface {
  public:
    // The vector copy duplicates only raw pointers, so each item gets its own AddRef here, matched
    // by the Release in the destructor.
    explicit SnapshotEnumerator(const std::vector<Item>& items, const IID& iid) : m_items(items), m_iid(iid)
    {
        for (Item& item : m_items)
            Unknown(item)->AddRef();
    }
    virtual ~SnapshotEnumerator()
    {
        for (Item& item : m_items)
            Unknown(item)->Release();
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != m_iid)
            return E_NOINTERFACE;
        *ppv = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local because the member is gone after delete.
        LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return refs;
    }
    // Hands out up to count items from the current position, each with a reference the caller must
    // release. With 3 items and m_next at 2, Next(2) returns one item, sets fetched to 1 and
    // answers S_FALSE. A null fetched is accepted only for a count of 0 or 1.
    STDMETHODIMP Next(ULONG count, Item* out, ULONG* fetched) override
    {
        if (!out || (count > 1 && !fetched))
            return E_POINTER;
        ULONG n = 0;
        while (n < count && m_next < m_items.size()) {
            out[n] = m_items[m_next++];
            Unknown(out[n])->AddRef();
            ++n;
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        // Comparing with what is left, rather than adding first, keeps m_next within the list:
        // with 5 items at position 3, Skip(4) stops at 5 and answers S_FALSE.
        size_t left = m_items.size() - m_next;
        m_next += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(Interface** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        auto* copy = new (std::nothrow) SnapshotEnumerator(m_items, m_iid);
        *ppEnum = copy;
        if (!copy)
            return E_OUTOFMEMORY;
        // The constructor starts at 0, so the position is carried over; from here on the two
        // enumerators move independently.
        copy->m_next = m_next;
        return S_OK;
    }

  private:
    static IUnknown* Unknown(CONNECTDATA& data) { return data.pUnk; }
    static IUnknown* Unknown(IConnectionPoint* point) { return point; }

    std::vector<Item> m_items;
    IID m_iid;
    size_t m_next = 0;
    // The initial reference belongs to whoever creates the enumerator.
    LONG m_refs = 1;
};

class ConnectionEnumerator : public SnapshotEnumerator<IEnumConnections, CONNECTDATA> {
  public:
    explicit ConnectionEnumerator(const std::vector<CONNECTDATA>& items)
        : SnapshotEnumerator(items, IID_IEnumConnections)
    {
    }
};

class PointEnumerator : public SnapshotEnumerator<IEnumConnectionPoints, IConnectionPoint*> {
  public:
    explicit PointEnumerator(const std::vector<IConnectionPoint*>& items)
        : SnapshotEnumerator(items, IID_IEnumConnectionPoints)
    {
    }
};

} // namespace skin
