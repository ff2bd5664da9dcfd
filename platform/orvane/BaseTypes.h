// Identity types and the small interface bases shared by most core
// interfaces.
#pragma once

#include <orvane/Export.h>
#include <orvane/ids.h>

#include <vector>

// Two 32-bit words; equal when both words are.  (0,0) and (-1,-1) are unset.
class Interface_ID {
  public:
    Interface_ID() : m_a(0), m_b(0) {}
    Interface_ID(ULONG a, ULONG b) : m_a(a), m_b(b) {}
    ULONG PartA() const { return m_a; }
    ULONG PartB() const { return m_b; }
    bool operator==(const Interface_ID& o) const { return m_a == o.m_a && m_b == o.m_b; }
    bool operator!=(const Interface_ID& o) const { return !(*this == o); }
    bool IsUnset() const { return (m_a == 0 && m_b == 0) || (m_a == 0xFFFFFFFF && m_b == 0xFFFFFFFF); }

  private:
    ULONG m_a;
    ULONG m_b;
};

// Identity of a class; stored in scene files as two u32 (part A, part B).
class Class_ID {
  public:
    Class_ID() : m_a(0xFFFFFFFF), m_b(0xFFFFFFFF) {}
    Class_ID(ULONG a, ULONG b) : m_a(a), m_b(b) {}
    ULONG PartA() const { return m_a; }
    ULONG PartB() const { return m_b; }
    bool operator==(const Class_ID& o) const { return m_a == o.m_a && m_b == o.m_b; }
    bool operator!=(const Class_ID& o) const { return !(*this == o); }

  private:
    ULONG m_a;
    ULONG m_b;
};

class BaseInterface;

// The three slots many core interfaces start with: 0 no-op, 1 interface by
// id (none by default), 2 no-op.  No virtual destructor: interfaces that
// list one declare it where their order says.
class ORVANE_API ThreeSlotBase {
  public:
    virtual void SlotNoOp0() {}
    virtual BaseInterface* GetInterface(Interface_ID) { return nullptr; }
    virtual void SlotNoOp2() {}

  protected:
    ~ThreeSlotBase() = default;
};

// The three slots, then the number of extension interfaces and the interface
// at an index.  Owns its table of extension interfaces: destruction calls
// each non-null entry's release operation.
class ORVANE_API InterfaceServer : public ThreeSlotBase {
  public:
    BaseInterface* GetInterface(Interface_ID id) override;
    virtual int NumInterfaces() const { return static_cast<int>(m_interfaces.size()); }
    virtual BaseInterface* GetInterfaceAt(int i) const;

    void InitInterfaceServer() { m_interfaces.clear(); }
    void AddExtensionInterface(BaseInterface* bi) { m_interfaces.push_back(bi); }

  protected:
    InterfaceServer() = default;
    ~InterfaceServer();

  private:
    std::vector<BaseInterface*> m_interfaces;
};
