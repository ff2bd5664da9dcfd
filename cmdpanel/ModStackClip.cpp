// The modifier clipboard: entries and references, the drop test, the data
// object and the clip format.
#include <cmdpanel/intern/ModStackClip.h>

#include <baskel/DebugPrint.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/ids.h>
#include <tessal/Box3.h>
#include <tessal/Matrix3.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr char kClipFormatName[] = "CF_KIVMODSTACKCLIP";
const IID kClipIidUnknown = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kClipIidDataObject = {0x0000010E, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kClipIidDropSource = {0x00000121, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A function-local static is constructed on first use, so a clip made during start-up already
// finds the list ready. The list holds plain pointers and owns none of them: the constructor adds
// a clip and the destructor takes it out.
std::vector<ModStackClip*>& LiveClips()
{
    static std::vector<ModStackClip*> clips;
    return clips;
}

// The tymed member is a set of bits, so a request naming several media passes as long as
// TYMED_HGLOBAL is among them.
bool IsClipFormat(const FORMATETC* format)
{
    return format && format->cfFormat == ModStackClip::Format() && (format->tymed & TYMED_HGLOBAL);
}

FORMATETC ClipFormatEtc()
{
    FORMATETC format = {ModStackClip::Format(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return format;
}

// The live clip a data object's clip data names, when that data object is
// the clip's own; else null.
ModStackClip* OwnClipOf(IDataObject* data)
{
    if (!data)
        return nullptr;
    FORMATETC format = ClipFormatEtc();
    STGMEDIUM medium = {};
    if (data->GetData(&format, &medium) != S_OK)
        return nullptr;
    // The handle is only compared with the addresses of live clips and not dereferenced, since a
    // foreign object may put anything in it.
    ModStackClip* clip = ModStackClip::FindLiveClip(medium.hGlobal);
    // A foreign object's medium is its own to free; a clip's frees nothing.
    if (!clip)
        ReleaseStgMedium(&medium);
    // The cast yields the clip's IDataObject base address, which is what the caller's pointer must
    // equal. A different data object that merely passes on a live clip's handle therefore gives
    // null.
    if (!clip || static_cast<IDataObject*>(clip) != data)
        return nullptr;
    return clip;
}

// Made at start-up: the drag-and-drop manager asks every registered format.
ModStackClipFormat s_modStackClipFormat;

} // namespace

ModStackClip::ModStackClip()
{
    LiveClips().push_back(this);
}

ModStackClip::~ModStackClip()
{
    ClearClip();
    std::vector<ModStackClip*>& clips = LiveClips();
    clips.erase(std::remove(clips.begin(), clips.end(), this), clips.end());
}

CLIPFORMAT ModStackClip::Format()
{
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatA(kClipFormatName));
}

ModStackClip* ModStackClip::FindLiveClip(const void* address)
{
    for (ModStackClip* clip : LiveClips()) {
        if (static_cast<const void*>(clip) == address)
            return clip;
    }
    return nullptr;
}

// Frees the entry with the contexts it owns, but leaves the reference to the modifier alone.
// Callers drop that reference first, because erasing the entry renumbers those after it.
void ModStackClip::DestroyEntry(int i)
{
    Entry* entry = m_entries[i];
    for (ModContext* context : entry->contexts)
        delete context;
    delete entry;
    m_entries.erase(m_entries.begin() + i);
}

void ModStackClip::ClearClip()
{
    // Hold is suspended so that dropping the references is not recorded for undo. The entries stay
    // in place until the references are gone, since GetReference and SetReference index into them.
    theHold.Suspend();
    DeleteAllRefsFromMe();
    theHold.Resume();
    while (!m_entries.empty())
        DestroyEntry(static_cast<int>(m_entries.size()) - 1);
    m_hasObjectSpace = FALSE;
    m_hasSpaceWarp = FALSE;
}

void ModStackClip::AddToClip(Modifier* modifier, const ModContext& context)
{
    if (!modifier)
        return;
    // A modifier has one entry however often it is added. Adding A, A and B gives two entries,
    // references 0 and 1, with two contexts under A and one under B.
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [modifier](const Entry* entry) { return entry->modifier == modifier; });
    Entry* entry = found != m_entries.end() ? *found : nullptr;
    const bool added = entry == nullptr;
    if (added) {
        entry = new Entry;
        m_entries.push_back(entry);
    }
    entry->contexts.push_back(context.Clone());
    // The entry must already be in the list here: its index is the reference number, and
    // SetReference ignores numbers past the end. A repeated modifier already has its reference.
    if (added) {
        theHold.Suspend();
        MakeRefByID(FOREVER, NumEntries() - 1, modifier);
        theHold.Resume();
    }
    const SClass_ID superClass = modifier->SuperClassID();
    if (superClass == WSM_CLASS_ID)
        m_hasSpaceWarp = TRUE;
    if (superClass == OSM_CLASS_ID)
        m_hasObjectSpace = TRUE;
}

// Entry 0 alone decides for the whole clip: its modifier's input type is tested against the node's
// object as evaluated at the current time, or at time 0 without a core interface.
BOOL ModStackClip::CanDropOnNode(INode* node)
{
    if (!node || node->IsGroupHeadNode() || m_entries.empty() || !m_entries[0]->modifier)
        return FALSE;
    Interface* core = GetCOREInterface();
    const TimeValue t = core ? core->GetTime() : 0;
    Object* object = node->EvalWorldState(t).obj;
    // A world-space result (a particle system, a space warp) takes no
    // object-space modifier from the clip.
    if (!object || object->IsWorldSpaceObject())
        return FALSE;
    const Class_ID input = m_entries[0]->modifier->InputType();
    // Every object is an object: a modifier of the generic class takes any.
    if (input == defObjectClassID)
        return TRUE;
    return object->CanConvertToType(input) ? TRUE : FALSE;
}

// ---- references ----

RefTargetHandle ModStackClip::GetReference(int i)
{
    return i >= 0 && i < NumEntries() ? m_entries[i]->modifier : nullptr;
}

void ModStackClip::SetReference(int i, RefTargetHandle target)
{
    if (i >= 0 && i < NumEntries())
        m_entries[i]->modifier = static_cast<Modifier*>(target);
}

RefResult ModStackClip::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    if (message != REFMSG_TARGET_DELETED)
        return REF_SUCCEED;
    // AddToClip keeps one entry per modifier, so the search can stop at the first match. Stopping
    // also avoids going on with an index that the erase has shifted.
    for (int i = 0; i < NumEntries(); ++i) {
        if (m_entries[i]->modifier != target)
            continue;
        // Let go of it before the entry goes, so that the references of
        // the later entries move down with their entries.
        theHold.Suspend();
        DeleteReference(i);
        theHold.Resume();
        DestroyEntry(i);
        break;
    }
    return REF_SUCCEED;
}

// ---- the data object ----

HRESULT ModStackClip::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    // Cancelling is tested before dropping, so pressing Escape or the right button wins even when
    // the left button is released at the same moment.
    if (escapePressed || (keyState & MK_RBUTTON))
        return DRAGDROP_S_CANCEL;
    if (!(keyState & MK_LBUTTON))
        return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT ModStackClip::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (IsEqualIID(iid, kClipIidUnknown) || IsEqualIID(iid, kClipIidDataObject)) {
        *out = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    if (IsEqualIID(iid, kClipIidDropSource)) {
        *out = static_cast<IDropSource*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT ModStackClip::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!IsClipFormat(format) || !medium)
        return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    // No global memory is allocated: the handle is the clip's own address, which means something
    // only inside this process. OwnClipOf turns it back into a clip through FindLiveClip.
    medium->hGlobal = reinterpret_cast<HGLOBAL>(this);
    medium->pUnkForRelease = static_cast<IDataObject*>(this);
    return S_OK;
}

HRESULT ModStackClip::QueryGetData(FORMATETC* format)
{
    return IsClipFormat(format) ? S_OK : DV_E_FORMATETC;
}

HRESULT ModStackClip::GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out)
{
    if (!in || !out)
        return E_INVALIDARG;
    std::memcpy(out, in, sizeof(FORMATETC));
    return DATA_S_SAMEFORMATETC;
}

// ---- the clip format ----

BOOL ModStackClipFormat::CheckClipFormat(IDataObject* data)
{
    FORMATETC format = ClipFormatEtc();
    // The format is queried first, so data without it is turned down before GetData is asked for a
    // medium.
    if (!data || data->QueryGetData(&format) != S_OK)
        return FALSE;
    return OwnClipOf(data) != nullptr;
}

// Hands out the live clip itself as a DropType, not a copy, so the result is good only as long as
// the clip exists.
DropType* ModStackClipFormat::ParseDataObject(IDataObject* data)
{
    ModStackClip* clip = OwnClipOf(data);
    return clip ? static_cast<DropType*>(clip) : nullptr;
}
