// The descriptor that stands for a class of a library the plug-in
// directory has only described (deferred loading): the names, ids and
// listed texts come from the library's class list; Create and Load load
// the library first.
#pragma once

#include <orvane/ClassDesc.h>
#include <orvane/plugin.h>

class DllDir;

class DeferredClassDesc final : public ClassDesc {
  public:
    DeferredClassDesc(DllDir& owner, int dllIndex, const PluginClassRecord& record)
        : m_owner(owner), m_dllIndex(dllIndex), m_record(record)
    {
    }
    ~DeferredClassDesc() = default;

    // The real descriptor, the library loaded first; null (the failure
    // logged once by the loader) when it cannot be had.
    ClassDesc* Load();

    int IsPublic() override { return (m_record.flags & ORVANE_CLASS_PUBLIC) ? 1 : 0; }
    void* Create(BOOL loading) override;
    const char* ClassName() override { return m_record.name.c_str(); }
    SClass_ID SuperClassID() override { return m_record.superClassId; }
    Class_ID ClassID() override { return m_record.classId; }
    const char* Category() override { return m_record.category.c_str(); }
    const char* Ext() override { return m_record.extensions.c_str(); }
    const char* Description() override { return m_record.description.c_str(); }
    DWORD SupportedOptions() override { return m_record.options; }
    Class_ID InputType() override { return m_record.inputType; }

  private:
    DllDir& m_owner;
    int m_dllIndex;
    PluginClassRecord m_record;
};
