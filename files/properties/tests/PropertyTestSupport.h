// Small helpers the property tests share: values in task memory and an
// in-memory compound file.
#pragma once

#include <files/properties/PropVariantOps.h>

#include <windows.h>
#include <objbase.h>

#include <string>

namespace proptest {

inline PROPVARIANT Text(const char* text)
{
    PROPVARIANT v;
    MakeStringValue(text, &v);
    return v;
}

inline PROPVARIANT Int(LONG value)
{
    PROPVARIANT v;
    PropVariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// A value that clears itself.
class Value {
  public:
    explicit Value(const PROPVARIANT& v) : m_v(v) {}
    ~Value() { ClearPropValue(&m_v); }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    const PROPVARIANT& operator*() const { return m_v; }
    PROPVARIANT* operator->() { return &m_v; }

  private:
    PROPVARIANT m_v;
};

// A compound file on a global memory block.
class MemoryStorage {
  public:
    MemoryStorage()
    {
        CreateILockBytesOnHGlobal(nullptr, TRUE, &m_bytes);
        StgCreateDocfileOnILockBytes(m_bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &m_storage);
    }
    ~MemoryStorage()
    {
        if (m_storage)
            m_storage->Release();
        if (m_bytes)
            m_bytes->Release();
    }
    MemoryStorage(const MemoryStorage&) = delete;
    MemoryStorage& operator=(const MemoryStorage&) = delete;
    IStorage* Get() const { return m_storage; }

  private:
    ILockBytes* m_bytes = nullptr;
    IStorage* m_storage = nullptr;
};

} // namespace proptest
