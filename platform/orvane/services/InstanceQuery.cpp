/*
 * Answers whether a target has at least two distinct users, by walking its dependents and stopping
 * at the second one that counts. Direct callers come through GetInstanceQuery, published calls
 * through DispatchFunction, and both end in IsInstanced on the same single object.
 */
#include <orvane/services/InstanceQuery.h>

#include <orvane/FunctionPublishing.h>
#include <orvane/Reference.h>

#include <vector>

namespace {

bool CountsAsUser(ReferenceMaker* maker, ReferenceTarget* target)
{
    if (!maker || !maker->IsRealDependency(target))
        return false;
    SClass_ID sclass = maker->SuperClassID();
    return sclass != SYSTEM_HOLDER_CLASS_ID && sclass != HOLDER_MAKER_CLASS_ID;
}

class CoreInstanceQuery : public FPInterfaceDesc, public InstanceQuery {
  public:
    // clang-format off
    CoreInstanceQuery()
        : FPInterfaceDesc(INSTANCE_QUERY_INTERFACE_ID, "InstanceQuery", 0, nullptr, FP_CORE,
                          INSTANCE_QUERY_FN_IS_INSTANCED, "isInstanced", 0, TYPE_BOOL, 0, 1,
                              "target", 0, TYPE_REFTARG,
                          p_end)
    {
    }
    // clang-format on

    BOOL IsInstanced(ReferenceTarget* target) override
    {
        if (!target)
            return FALSE;
        // A maker holding the target in several of its slots is one user.
        std::vector<ReferenceMaker*> users;
        // With dependents A, A, a system holder and B, the first A is stored, the second is
        // skipped as known, the holder is not counted, and B makes two, so the answer is TRUE.
        for (int i = 0; i < target->NumDependents(); ++i) {
            ReferenceMaker* maker = target->GetDependent(i);
            if (!CountsAsUser(maker, target))
                continue;
            bool known = false;
            for (ReferenceMaker* user : users)
                known = known || user == maker;
            if (known)
                continue;
            users.push_back(maker);
            if (users.size() > 1)
                return TRUE;
        }
        return FALSE;
    }

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        if (fid != INSTANCE_QUERY_FN_IS_INSTANCED)
            return FPS_NO_SUCH_FUNCTION;
        // A call without its argument asks about nothing.
        ReferenceTarget* target = nullptr;
        // An argument of another type is treated like a missing one: the target stays null and the
        // call succeeds with FALSE.
        if (p && p->Count() > 0 && p->params[0].type == TYPE_REFTARG)
            target = p->params[0].r;
        result.Load(TYPE_BOOL, IsInstanced(target));
        return FPS_OK;
    }
};

CoreInstanceQuery& Query()
{
    // Built on the first call, so code that asks during static initialization, even before
    // s_registerQueryAtLoad is constructed, still gets a complete object.
    static CoreInstanceQuery query;
    return query;
}

// Registers the query while the core loads, before anyone can look it up.
struct RegisterQueryAtLoad {
    RegisterQueryAtLoad() { Query(); }
} s_registerQueryAtLoad;

} // namespace

InstanceQuery* GetInstanceQuery()
{
    return &Query();
}
