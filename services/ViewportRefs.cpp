#include <services/ViewportRefs.h>

#include <services/ViewportServices.h>

#include <orvane/INode.h>

namespace {

const char* const kViewRefClassNames[] = {"CameraRef", "SpotRef", "GridViewRef", "ShapeViewRef"};

} // namespace

ViewportRefHolder::ViewportRefHolder(Viewport* viewport, ViewRefKind kind) : m_viewport(viewport), m_kind(kind) {}

ViewportRefHolder::~ViewportRefHolder()
{
    DeleteAllRefsFromMe();
}

Class_ID ViewportRefHolder::ClassID()
{
    return Class_ID(0, static_cast<ULONG>(m_kind));
}

void ViewportRefHolder::GetClassName(CStr& name)
{
    name = kViewRefClassNames[m_kind - kViewRefCamera];
}

RefTargetHandle ViewportRefHolder::GetReference(int i)
{
    return i >= 0 && i < NumRefs() ? m_refs[i] : nullptr;
}

void ViewportRefHolder::SetReference(int i, RefTargetHandle target)
{
    if (i < 0 || i >= NumRefs())
        return;
    // A node deleted without a message (a whole scene emptied at once) drops
    // its reference here: the holder and its viewport forget it too, so that
    // nothing draws through the freed node.
    if (i == NodeSlot() && !target && m_node && m_refs[i] == static_cast<RefTargetHandle>(m_node)) {
        if (m_viewport && m_viewport->viewNode == m_node)
            m_viewport->viewNode = nullptr;
        m_node = nullptr;
    }
    m_refs[i] = target;
}

RefResult ViewportRefHolder::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    const RefResult result = ViewRefChanged(this, target, message);
    if (message == REFMSG_TARGET_DELETED && target && target == static_cast<RefTargetHandle>(m_node))
        m_node = nullptr;
    return result;
}
