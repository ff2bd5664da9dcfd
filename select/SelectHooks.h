// What select/ calls in its own Parts that are not built yet.  Every call
// goes to a replaceable hook set: the installed one when there is one, else
// the neutral set below, which says once on the debug output that it stood
// in.  Tests install recording doubles.  One block per feature to come; the
// block goes when its feature lands here.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/INode.h>

#include <baskel/Tab.h>

class SelectHooks {
  public:
    static constexpr const char* kServiceSetName = "select hooks";

    virtual ~SelectHooks() = default;

    // ---- named selection sets ----
    // The name of a named selection set whose nodes equal the table; null
    // when there is none.
    virtual const char* FindNamedSelSetMatching(const Tab<INode*>&)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
};

inline SelectHooks& GetSelectHooks()
{
    return ServiceSet<SelectHooks>::Get();
}

inline void InstallSelectHooks(SelectHooks* hooks)
{
    ServiceSet<SelectHooks>::Install(hooks);
}
