// Convert To: the stack menu's conversion part for nodes whose objects have
// no modifiers, and the conversion of each node's object to a base object of
// the chosen class, in one undo step.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/ModifyTaskIds.h>
#include <cmdpanel/intern/StackEdits.h>
#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/GeomPipeline.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <quenta/MacroRecorder.h>

namespace modify_convert {

// The classes objects are converted to, in menu order.
const Class_ID kConversionTargets[] = {triObjectClassID};

// The header over the conversion items (the default module's text) and the
// undo step (the program's own).
constexpr int kConvertHeaderText = 31119;
constexpr int kConvertUndoText = 63354;

// The previous object stays alive while the node's reference moves off it.
constexpr DWORD kConvertKeepAlive = A_LOCK_TARGET;

std::string ConvertUndoName()
{
    char text[256] = {};
    LoadStringA(GetModuleHandleA(nullptr), kConvertUndoText, text, sizeof text);
    return text;
}

ClassDesc* ConversionClassDesc(Class_ID cid)
{
    Interface* core = GetCOREInterface();
    DllDir* dir = core ? core->GetDllDir() : nullptr;
    if (!dir)
        return nullptr;
    for (SClass_ID superClass : {GEOMOBJECT_CLASS_ID, SHAPE_CLASS_ID})
        if (ClassDesc* cd = dir->ClassDir().FindClass(superClass, cid))
            return cd;
    return nullptr;
}

// The classes of the targets `object` can become, each known to the class
// directory (its name is the menu item).
std::vector<Class_ID> ConversionTypes(Object* object)
{
    std::vector<Class_ID> types;
    for (const Class_ID& cid : kConversionTargets)
        if (object->CanConvertToType(cid) && ConversionClassDesc(cid))
            types.push_back(cid);
    return types;
}

TimeValue ConvertTime()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetTime() : 0;
}

} // namespace modify_convert

using namespace modify_convert;

bool ModifyTask::AppendConvertToItems(HMENU menu, std::vector<Class_ID>& classes, INodeTab& nodes, bool namesOnly)
{
    classes.clear();
    m_table.CollectLevelNodes(0, nodes);
    if (nodes.Count() == 0)
        return true;
    for (int i = 0; i < nodes.Count(); ++i) {
        Object* object = nodes[i] ? nodes[i]->GetObjectRef() : nullptr;
        if (!object || object->SuperClassID() == GEN_DERIVOB_CLASS_ID)
            return true;
    }
    Object* first = nodes[0]->GetObjectRef();
    classes = ConversionTypes(first);
    if (classes.empty() || (classes.size() == 1 && first->ClassID() == classes[0])) {
        classes.clear();
        return true;
    }
    if (namesOnly || !menu)
        return false;
    const char* header = getResMgr()->getString(kConvertHeaderText);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 0, header ? header : "");
    for (size_t i = 0; i < classes.size(); ++i)
        AppendMenuA(menu, MF_STRING, modify_ids::kConvertToFirstCommand + i,
                    ConversionClassDesc(classes[i])->ClassName());
    return false;
}

BOOL ModifyTask::ModifyConvertToBaseObject(Class_ID cid, INodeTab& nodes)
{
    if (!ConfirmNodesEditable(nodes))
        return FALSE;
    EndStackEditing();
    ClearStackTable();
    theHold.Begin();
    if (IsPinStackChecked())
        SetPinStack(FALSE, IsPinStackEnabled());
    const TimeValue t = ConvertTime();
    BOOL done = TRUE;
    for (int i = 0; i < nodes.Count() && done; ++i) {
        INode* node = nodes[i];
        Object* previous = node ? node->GetObjectRef() : nullptr;
        if (previous) {
            NotifyCollapseEnumProc pre(true, node);
            EnumGeomPipeline(&pre, previous);
        }
        // A stack is converted through what it evaluates to, which makes the
        // conversion collapse it.
        Object* source =
            previous && previous->SuperClassID() == GEN_DERIVOB_CLASS_ID ? previous->Eval(t).obj : previous;
        if (!source || !source->CanConvertToType(cid)) {
            done = FALSE;
            break;
        }
        Object* converted = source->ConvertToType(t, cid);
        Object* result = converted ? converted->CollapseObject() : nullptr;
        // A conversion made only on the way to the collapsed object is
        // nobody's.
        if (converted && converted != result && converted != source && converted != previous)
            converted->CheckAutoDeleteFromCore();
        if (result && (result == source || result == previous))
            result = dynamic_cast<Object*>(result->Clone(NoRemap()));
        if (!result) {
            done = FALSE;
            break;
        }
        result->SetObjectFlag(OBJECT_LOCKED);
        if (macroRecorder) {
            macroRecorder->FunctionCall(
                "convertTo", 2, 0, mr_reftarg, node, mr_classobj, static_cast<unsigned long>(cid.PartA()),
                static_cast<unsigned long>(cid.PartB()), static_cast<unsigned long>(result->SuperClassID()), 0);
            macroRecorder->EmitPending();
        }
        previous->SetAFlag(kConvertKeepAlive);
        node->SetObjectRef(result);
        node->InvalidateWorldStateCache();
        node->NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
        previous->ClearAFlag(kConvertKeepAlive);
        NotifyCollapseEnumProc post(false, node, result);
        EnumGeomPipeline(&post, previous);
        previous->CheckAutoDeleteFromCore();
    }
    // A node that cannot convert ends the pass: the nodes before it keep
    // their new objects, in a step of their own, so the hold never stays
    // open for the next command to fill.
    const std::string undo = ConvertUndoName();
    if (theHold.Holding())
        theHold.Put(new StackRebuildRestore(this, undo.c_str(), true));
    TaskRebuildStack();
    Tab<INode*> flashed;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        flashed.Append(1, &node);
    }
    CmdFlashNodes(t, flashed);
    RedrawViews();
    theHold.Accept(undo.c_str());
    return done;
}

void ModifyTask::RunConvertToChoice(Class_ID cid)
{
    // A hold already open belongs to whoever opened it.
    const bool ownHold = !theHold.Holding();
    if (ownHold)
        theHold.Begin();
    INodeTab nodes;
    m_table.CollectLevelNodes(0, nodes);
    ModifyConvertToBaseObject(cid, nodes);
    if (ownHold)
        theHold.Accept(ConvertUndoName().c_str());
    if (HWND list = StackListWindow())
        InvalidateRect(list, nullptr, TRUE);
    RedrawViews();
    BuildStackList();
}
