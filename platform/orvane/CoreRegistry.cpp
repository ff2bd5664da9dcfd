/*
 * Keeps two process-wide tables, one of core interfaces and one of descriptors, beside two plain
 * pointers that are set and read back. RegisterDescriptor enters a descriptor in its own table
 * and, when it carries FP_CORE, passes it on to the core table as well. Lookups scan in
 * registration order, answer the first match, and answer null when there is none. The tables hold
 * bare pointers and delete nothing, so a registered object must outlive its entry.
 */
#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>

#include "intern/DescRegistry.h"

#include <algorithm>
#include <vector>

namespace {

// Function-local statics: descriptors of other modules register during
// their static initialisation, in an order nobody controls.
std::vector<FPInterface*>& Registry()
{
    static std::vector<FPInterface*> registry;
    return registry;
}

Interface* g_coreInterface = nullptr;
IAppInternal* g_appInternal = nullptr;

} // namespace

BOOL RegisterCOREInterface(FPInterface* fpi)
{
    if (!fpi)
        return FALSE;
    Interface_ID id = fpi->GetInterfaceID();
    for (FPInterface* known : Registry()) {
        // The pointer test comes before the ID test: registering the same object again succeeds
        // without a second entry, while a different object with a taken ID is refused.
        if (known == fpi)
            return TRUE;
        if (known->GetInterfaceID() == id)
            return FALSE;
    }
    Registry().push_back(fpi);
    return TRUE;
}

void UnregisterCOREInterface(FPInterface* fpi)
{
    std::vector<FPInterface*>& reg = Registry();
    for (size_t i = 0; i < reg.size(); ++i) {
        if (reg[i] == fpi) {
            // Later entries move down one place, so an index used with GetCOREInterfaceAt does not
            // survive a removal. An object is entered at most once, so the search can stop here.
            reg.erase(reg.begin() + i);
            return;
        }
    }
}

FPInterface* GetCOREInterface(Interface_ID id)
{
    for (FPInterface* fpi : Registry()) {
        if (fpi->GetInterfaceID() == id)
            return fpi;
    }
    return nullptr;
}

int NumCOREInterfaces()
{
    return static_cast<int>(Registry().size());
}

FPInterface* GetCOREInterfaceAt(int i)
{
    if (i < 0 || i >= NumCOREInterfaces())
        return nullptr;
    return Registry()[i];
}

FPInterface* FindCOREInterfaceByName(const char* name)
{
    if (!name)
        return nullptr;
    for (FPInterface* fpi : Registry()) {
        FPInterfaceDesc* desc = fpi->GetDescriptor();
        // Letter case is ignored, and an interface without a descriptor is passed over.
        if (desc && lstrcmpiA(desc->internal_name.c_str(), name) == 0)
            return fpi;
    }
    return nullptr;
}

void SetCOREInterface(Interface* ip)
{
    g_coreInterface = ip;
}

Interface* GetCOREInterface()
{
    return g_coreInterface;
}

void SetIAppInternal(IAppInternal* ai)
{
    g_appInternal = ai;
}

IAppInternal* GetIAppInternal()
{
    return g_appInternal;
}

// ---- every descriptor, and the mixins of each class ----

namespace {

std::vector<FPInterfaceDesc*>& Descriptors()
{
    static std::vector<FPInterfaceDesc*> descriptors;
    return descriptors;
}

bool IsClassMixin(FPInterfaceDesc* desc, ClassDesc* cd)
{
    return desc->cd == cd && (desc->flags & FP_MIXIN) != 0;
}

} // namespace

namespace orvane {

void RegisterDescriptor(FPInterfaceDesc* desc)
{
    std::vector<FPInterfaceDesc*>& all = Descriptors();
    if (std::find(all.begin(), all.end(), desc) == all.end())
        all.push_back(desc);
    if (desc->flags & FP_CORE)
        RegisterCOREInterface(desc);
}

void UnregisterDescriptor(FPInterfaceDesc* desc)
{
    std::vector<FPInterfaceDesc*>& all = Descriptors();
    all.erase(std::remove(all.begin(), all.end(), desc), all.end());
}

} // namespace orvane

FPInterfaceDesc* GetFPInterfaceDesc(Interface_ID id)
{
    for (FPInterfaceDesc* d : Descriptors()) {
        if (d->ID == id)
            return d;
    }
    return nullptr;
}

int NumClassInterfaces(ClassDesc* cd)
{
    if (!cd)
        return 0;
    int n = 0;
    for (FPInterfaceDesc* d : Descriptors())
        n += IsClassMixin(d, cd) ? 1 : 0;
    return n;
}

FPInterfaceDesc* GetClassInterfaceAt(ClassDesc* cd, int i)
{
    if (!cd || i < 0)
        return nullptr;
    for (FPInterfaceDesc* d : Descriptors()) {
        // The count goes down only on a mixin of this class, because && skips the decrement
        // otherwise. With i = 1 the first mixin lowers it to 0 and the second is answered; an
        // index past the last mixin falls through to null.
        if (IsClassMixin(d, cd) && i-- == 0)
            return d;
    }
    return nullptr;
}

FPInterfaceDesc* GetClassInterface(ClassDesc* cd, Interface_ID id)
{
    if (!cd)
        return nullptr;
    for (FPInterfaceDesc* d : Descriptors()) {
        if (IsClassMixin(d, cd) && d->ID == id)
            return d;
    }
    return nullptr;
}
