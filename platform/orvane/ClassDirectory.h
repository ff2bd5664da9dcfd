// The class directory: one list of classes per superclass, filled from the
// core's built-in classes and from the plug-in libraries.
#pragma once

#include <orvane/ClassDesc.h>

#include <vector>

class DeferredClassDesc;

// Access masks of SubClassList queries.
const int ACC_PUBLIC = 1;
const int ACC_PRIVATE = 2;
const int ACC_ALL = ACC_PUBLIC | ACC_PRIVATE;

const int BUILTIN_DLL_INDEX = -1;

class ORVANE_API ClassEntry {
  public:
    ClassEntry() = default;
    ClassEntry(ClassDesc* cd, int dllIndex, int classIndex, bool shown);

    // The descriptor (a deferred one while its library is not loaded: it
    // answers the names, ids and listed texts from the library's class
    // list, and its Create loads the library first).
    ClassDesc* CD() const { return m_cd; }
    // The real descriptor, loading a deferred library first; null when it
    // cannot be had.
    ClassDesc* FullCD() const;
    int IsPublic() const { return m_public; }
    const char* ClassName() const;
    int DllNumber() const { return m_dllIndex; }
    int ClassNumber() const { return m_classIndex; }
    bool IsLoaded() const { return m_cd != nullptr && !m_deferred; }
    bool IsDeferred() const { return m_deferred; }
    // 0 marks an entry that cannot be used.
    int IsUsable() const { return m_cd != nullptr && m_shown ? 1 : 0; }
    // Gives the entry a real (loaded) descriptor.
    void Set(ClassDesc* cd, int dllIndex, int classIndex, bool shown);
    // Gives the entry the deferred descriptor of a library not loaded yet.
    void SetDeferred(DeferredClassDesc* deferred, int dllIndex, int classIndex);

    int UseCount() const { return m_useCount; }
    void SetUseCount(int n) { m_useCount = n; }

    // Rollup state kept per class by the Modify and Motion tasks.
    DWORD GetPageState() const { return m_pageState; }
    void SetPageState(DWORD state) { m_pageState = state; }
    int GetScrollPos() const { return m_scrollPos; }
    void SetScrollPos(int pos) { m_scrollPos = pos; }

  private:
    ClassDesc* m_cd = nullptr;
    int m_dllIndex = BUILTIN_DLL_INDEX;
    int m_classIndex = 0;
    int m_public = 0;
    bool m_shown = true;
    bool m_deferred = false;
    int m_useCount = 0;
    DWORD m_pageState = 0x7FFFFFFF;
    int m_scrollPos = 0;
};

class ORVANE_API SubClassList {
  public:
    explicit SubClassList(SClass_ID superClassId) : m_superClassId(superClassId) {}
    SClass_ID SuperID() const { return m_superClassId; }

    int Count(int accessMask) const;
    // Iteration in directory order; -1 ends.
    int GetFirst(int accessMask);
    int GetNext(int accessMask);
    ClassEntry& operator[](int i);
    int FindClass(Class_ID cid) const;
    int FindClass(const char* name) const;
    void Add(const ClassEntry& entry) { m_entries.push_back(entry); }
    void Remove(int i);

  private:
    bool Matches(int i, int accessMask) const;

    SClass_ID m_superClassId;
    std::vector<ClassEntry> m_entries;
    int m_cursor = -1;
    ClassEntry m_none;
};

class ORVANE_API ClassDirectory {
  public:
    ClassDirectory() = default;
    ~ClassDirectory();
    ClassDirectory(const ClassDirectory&) = delete;
    ClassDirectory& operator=(const ClassDirectory&) = delete;

    void AddSuperClass(SClass_ID superClassId);
    // 1 when added; a class already present (same superclass and id) is not
    // added twice.  A superclass not yet listed is added on the way.
    int AddClass(ClassDesc* cd, int dllIndex, int classIndex, bool shown = true);
    // The same for the deferred descriptor of a library not loaded yet.
    int AddDeferredClass(DeferredClassDesc* deferred, int dllIndex, int classIndex);
    // 1 when the class was listed and is removed, else 0.
    int DeleteClass(ClassDesc* cd);
    ClassDesc* FindClass(SClass_ID superClassId, Class_ID cid);
    ClassEntry* FindClassEntry(SClass_ID superClassId, Class_ID cid);
    SubClassList* GetClassList(SClass_ID superClassId);
    int Count() const { return static_cast<int>(m_lists.size()); }
    SubClassList& operator[](int i) { return *m_lists[i]; }

  private:
    std::vector<SubClassList*> m_lists;
};
