/*
 * Forwards the render settings' requests to their element manager and accepts a null one, so
 * callers need no check of their own.
 */
#include <render/intern/ElementManagerHooks.h>

#include <render/RenderElementMgr.h>

#include <orvane/Reference.h>

void ResetElementManager(RenderElementMgr* manager)
{
    if (manager)
        manager->ResetElements();
}

void CopyElementManagerElements(RenderElementMgr* target, RenderElementMgr* source)
{
    // Copying a manager onto itself must stop here, since emptying the target would also empty the
    // source.
    if (!target || !source || target == source)
        return;
    target->RemoveAllRenderElements();
    for (int i = 0; i < source->Count(); ++i) {
        const ElementEntry* entry = source->Entry(i);
        ReferenceTarget* element = entry ? entry->target : nullptr;
        if (!element)
            continue;
        auto* copy = static_cast<ReferenceTarget*>(CloneRefHierarchy(element));
        // A clone the target does not accept has no owner, so it is deleted here.
        if (copy && !target->AddRenderElement(copy, entry))
            copy->DeleteThis();
    }
}

IOResult SaveElementManager(RenderElementMgr* manager, ISave* isave)
{
    // No manager counts as success, so saving continues.
    return manager ? static_cast<IOResult>(manager->Save(isave)) : IO_OK;
}

IOResult LoadElementManager(RenderElementMgr* manager, ILoad* iload)
{
    return manager ? static_cast<IOResult>(manager->Load(iload)) : IO_OK;
}
