// Manipulators: interactive helpers that plug-in classes make for a node
// or an object in its pipeline.  The node owns its manipulators (the
// program's manipulator table); the manipulate mode calls the operations
// below with the time, the view, the mouse point, flags 0 and the hit record.
#pragma once

#include <orvane/Object.h>
#include <orvane/interact/HitLog.h>

class Manipulator;

// What a hit on a manipulator found: the manipulator and its part.  A
// manipulator's hit test logs one with each hit in the view's hit log.
class ORVANE_API ManipHitData : public HitData {
  public:
    explicit ManipHitData(Manipulator* manip = nullptr, int part = -1) : m_manip(manip), m_part(part) {}
    ~ManipHitData() override = default;
    virtual ManipHitData* Copy() { return new ManipHitData(m_manip, m_part); }
    virtual void DeleteThis() { delete this; }
    Manipulator* GetManip() const { return m_manip; }
    int GetPart() const { return m_part; }

  private:
    Manipulator* m_manip;
    int m_part;
};

// Answer of MouseEntersObject: the manipulator wants a redraw.
const DWORD MANIP_REDRAW = 1;

class ORVANE_API Manipulator : public HelperObject {
  public:
    explicit Manipulator(INode* node = nullptr) : m_node(node) {}

    // Brings the manipulator's shapes up to the time.
    virtual void UpdateShapes(TimeValue) {}
    // Shown even when another manipulator is the active choice.
    virtual BOOL AlwaysActive() { return FALSE; }
    virtual INode* GetINode() { return m_node; }
    virtual DWORD MouseEntersObject(TimeValue, ViewExp*, IPoint2&, ManipHitData*) { return 0; }
    virtual DWORD MouseLeavesObject(TimeValue, ViewExp*, IPoint2&, ManipHitData*) { return 0; }
    virtual void OnMouseMove(TimeValue, ViewExp*, IPoint2&, DWORD, ManipHitData*) {}
    virtual void OnButtonDown(TimeValue, ViewExp*, IPoint2&, DWORD, ManipHitData*) {}
    virtual void OnButtonUp(TimeValue, ViewExp*, IPoint2&, DWORD, ManipHitData*) {}

  private:
    INode* m_node;
};
