// The Debug menu's scene-model entries.
#include <scene/PipelineDebug.h>

#include <scene/BaseNode.h>
#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ServiceSet.h>

namespace {

constexpr int kRedrawNormal = 2;

} // namespace

void ShowDebugPipelineDialog()
{
    static const NeutralAnswerNote note("scene model", __func__);
}

void ShowPipelineTimerDialog()
{
    static const NeutralAnswerNote note("scene model", __func__);
}

void SetSelectionDisplayFlag(int on)
{
    const TimeValue t = CmdGetTime();
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        auto* node = dynamic_cast<BaseNode*>(NodeSelGetNode(selection, i));
        if (!node)
            continue;
        node->SetDisplayLinks(on);
        node->InvalidateNodeRect(t, TRUE, kAllViewports);
        node->MarkNodeForRedraw(kAllViewports);
    }
    RedrawViews(t, kRedrawNormal);
}
