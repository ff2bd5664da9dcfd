// The descriptor of a built-in class whose instances are made with `new T`.
#pragma once

#include <orvane/ClassDesc.h>
#include <orvane/Reference.h>

namespace orvane {

// Answers questions about one class from five values fixed at construction and makes a new T on
// request. Both text pointers are kept as given, so the texts must outlive the descriptor.
template <typename T> class SimpleDesc : public ClassDesc {
  public:
    SimpleDesc(SClass_ID sclass, Class_ID cid, const char* name, const char* category, bool isPublic)
        : m_sclass(sclass), m_cid(cid), m_name(name), m_category(category), m_public(isPublic)
    {
    }
    int IsPublic() override { return m_public ? 1 : 0; }
    // The void pointer carries the ReferenceTarget address, so a caller must cast it back to that
    // type and not to T.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new T); }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return m_cid; }
    const char* Category() override { return m_category; }

  private:
    SClass_ID m_sclass;
    Class_ID m_cid;
    const char* m_name;
    const char* m_category;
    bool m_public;
};

} // namespace orvane
