// Hit logs: what a hit test found, kept by each viewport and read by the
// selection processors and pick modes.
#pragma once

#include <orvane/Export.h>
#include <orvane/interact/HitFlags.h>

#include <windows.h>

class INode;
class ModContext;

// Data an object attaches to a hit; freed by the log that owns the record.
class ORVANE_API HitData {
  public:
    virtual ~HitData() = default;
};

class ORVANE_API HitRecord {
  public:
    HitRecord* Next() const { return m_next; }

    HitRecord* m_next = nullptr;
    INode* m_node = nullptr;
    ModContext* m_modContext = nullptr;
    DWORD m_distance = 0;
    ULONG m_info = 0;
    HitData* m_hitData = nullptr; // owned
};

// A singly linked list of hit records; owns the records and their data.
class ORVANE_API HitLog {
  public:
    HitLog() = default;
    ~HitLog() { Clear(); }
    HitLog(const HitLog&) = delete;
    HitLog& operator=(const HitLog&) = delete;

    void LogHit(INode* node, ModContext* mc, DWORD distance, ULONG info, HitData* hitData = nullptr);
    void PrependHitRecord(HitRecord* record); // takes ownership
    void Clear();
    HitRecord* First() const { return m_first; }
    int Count() const;
    // The record with the smallest distance (the first of equals), or null.
    HitRecord* ClosestHit() const;

  private:
    HitRecord* m_first = nullptr;
};

// Controller hits: a node and three words the controller chose.
class ORVANE_API CtrlHitRecord {
  public:
    CtrlHitRecord* m_next = nullptr;
    INode* m_node = nullptr;
    DWORD m_distance = 0;
    ULONG m_hitInfo = 0;
    DWORD m_infoExtra = 0;
};

class ORVANE_API CtrlHitLog {
  public:
    CtrlHitLog() = default;
    ~CtrlHitLog() { Clear(); }
    CtrlHitLog(const CtrlHitLog&) = delete;
    CtrlHitLog& operator=(const CtrlHitLog&) = delete;

    void LogHit(INode* node, DWORD distance, ULONG info, DWORD extra);
    void Clear();
    CtrlHitRecord* First() const { return m_first; }

  private:
    CtrlHitRecord* m_first = nullptr;
};
