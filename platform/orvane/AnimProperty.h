// The property list every animatable carries, and the application data
// kept in it.
//
// A property is a record with an id; the list owns its records and deletes
// them with the animatable.  Ids below 0x10000 are the core's (16 is the
// application data); the node keeps its own records at 0x10000-0x10003.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/SceneFile.h>

#include <vector>

const DWORD PROPID_APPDATA = 16;

class ORVANE_API AnimProperty {
  public:
    virtual ~AnimProperty() = default;
    virtual DWORD ID() = 0;
};

class ORVANE_API AnimPropertyList {
  public:
    AnimPropertyList() = default;
    ~AnimPropertyList();
    AnimPropertyList(const AnimPropertyList&) = delete;
    AnimPropertyList& operator=(const AnimPropertyList&) = delete;

    // The first record with the id; null when none.
    AnimProperty* FindProperty(DWORD id) const;
    // Takes ownership.
    void Append(AnimProperty* prop);
    // Deletes the first record with the id; false when none.
    bool Remove(DWORD id);
    int Count() const { return static_cast<int>(m_props.size()); }
    AnimProperty* Get(int i) const;

  private:
    std::vector<AnimProperty*> m_props;
};

// One application data chunk: bytes a plug-in keeps on an animatable under
// its class id, superclass id and a sub-id of its own.
class ORVANE_API AppDataChunk {
  public:
    Class_ID classID;
    SClass_ID superClassID = 0;
    DWORD subID = 0;
    std::vector<BYTE> data;

    DWORD Length() const { return static_cast<DWORD>(data.size()); }
    const void* Data() const { return data.empty() ? nullptr : data.data(); }
};

// The application data of one animatable (property 16).
//
// Save writes, inside the chunk the caller opened, one data chunk
// APPDATA_ENTRY_CHUNK per entry: u32 class id part A, u32 part B, u32
// superclass id, u32 sub-id, u32 length, then `length` bytes.
class ORVANE_API AnimAppData : public AnimProperty {
  public:
    DWORD ID() override { return PROPID_APPDATA; }

    // Copies the bytes; an existing entry with the same three ids is replaced.
    void Add(Class_ID cid, SClass_ID sid, DWORD subID, DWORD length, const void* data);
    AppDataChunk* Get(Class_ID cid, SClass_ID sid, DWORD subID);
    bool Remove(Class_ID cid, SClass_ID sid, DWORD subID);
    int Count() const { return static_cast<int>(m_chunks.size()); }
    const AppDataChunk* At(int i) const { return i >= 0 && i < Count() ? &m_chunks[i] : nullptr; }
    void Clear() { m_chunks.clear(); }

    IOResult Save(ISave* isave);
    // Adds the entries read; a damaged entry gives IO_ERROR and adds nothing
    // of itself.
    IOResult Load(ILoad* iload);

  private:
    std::vector<AppDataChunk> m_chunks;
};

const USHORT APPDATA_ENTRY_CHUNK = 0x0100;
