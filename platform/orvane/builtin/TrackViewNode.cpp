/*
 * Implements a named, ordered table of sub-nodes and controllers, in which reference i is the
 * target of item i. AddNode and AddController both go through AddItem, which makes the row first
 * and then the reference that fills it. SetReference admits only a target of the row's kind, and
 * the typed getters rely on that for their casts. Save writes the rows without their targets; Load
 * rebuilds them with null targets, to be filled through SetReference afterwards.
 */
#include <orvane/ChunkIO.h>
#include <orvane/Hold.h>
#include <orvane/RefKind.h>
#include <orvane/builtin/TrackViewNode.h>

#include "../intern/CoreAssert.h"
#include "intern/Bytes.h"
#include "intern/ChunkLoop.h"
#include "intern/FolderClasses.h"
#include "../intern/SimpleDesc.h"

namespace {

// Chunk of a track-view node: u32 hidden, u32 entry count, then per entry
// u32 kind (1 node, 0 controller), u32 id part A, u32 id part B, u32 name
// length and the name bytes.  The entries' targets are the references the
// scene writer stores.
const USHORT kTrackViewNodeChunk = 0x5600;
// Kind, two ID parts and name length: the 16 bytes an entry takes even with an empty name.
const size_t kMinItemBytes = 4 * 4;

} // namespace

RefTargetHandle ITrackViewNode::GetReference(int i)
{
    return i >= 0 && i < NumItems() ? m_items[i].target : nullptr;
}

void ITrackViewNode::SetReference(int i, RefTargetHandle target)
{
    if (i < 0 || i >= NumItems())
        return;
    // An item is a sub-node or a controller, as it was added.
    if (m_items[i].isNode ? RefFitsKind<ITrackViewNode>(target) : RefFitsKind<Control>(target))
        m_items[i].target = target;
}

// The table's shape is not recorded in the hold: track-view nodes are built
// by the scene, not by user actions.
int ITrackViewNode::AddItem(RefTargetHandle target, const char* name, Class_ID id, int pos, bool isNode)
{
    // IDs are unique among added items, so a second item with the same ID is refused with -1.
    if (!target || FindItem(id) >= 0)
        return -1;
    // Any position outside the table appends: with 3 items, both -1 and 7 become 3.
    if (pos < 0 || pos > NumItems())
        pos = NumItems();
    // The row must exist, with isNode set, before the reference is made, since SetReference checks
    // both the index and the kind. Its target starts null for the same reason: the reference call
    // fills it.
    m_items.insert(m_items.begin() + pos, Item{nullptr, CStr(name ? name : ""), id, isNode});
    if (!MakeRefByID(FOREVER, pos, target)) {
        // Takes the row out again, so a refused reference leaves the table as it was.
        m_items.erase(m_items.begin() + pos);
        return -1;
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    return pos;
}

int ITrackViewNode::AddNode(ITrackViewNode* node, const char* name, Class_ID id, int pos)
{
    return AddItem(node, name, id, pos, true);
}

int ITrackViewNode::AddController(Control* c, const char* name, Class_ID id, int pos)
{
    return AddItem(c, name, id, pos, false);
}

int ITrackViewNode::FindItem(Class_ID id) const
{
    for (int i = 0; i < NumItems(); ++i) {
        if (m_items[i].id == id)
            return i;
    }
    return -1;
}

void ITrackViewNode::RemoveItem(int i)
{
    if (i < 0 || i >= NumItems())
        return;
    // Undo must not record this: a restored reference would go back to index i, which belongs to
    // another item, or to none, once the row is erased.
    theHold.Suspend();
    // Comes before the erase, while index i still names the target to let go.
    DeleteReference(i);
    m_items.erase(m_items.begin() + i);
    theHold.Resume();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

ITrackViewNode* ITrackViewNode::GetNode(int i)
{
    if (i < 0 || i >= NumItems() || !m_items[i].isNode)
        return nullptr;
    // The cast needs no check of its own because SetReference stored only a target that fits the
    // row's kind. A row whose target is not yet set gives null.
    return static_cast<ITrackViewNode*>(m_items[i].target);
}

Control* ITrackViewNode::GetController(int i)
{
    if (i < 0 || i >= NumItems() || m_items[i].isNode)
        return nullptr;
    return static_cast<Control*>(m_items[i].target);
}

const char* ITrackViewNode::GetName(int i) const
{
    return i >= 0 && i < NumItems() ? m_items[i].name.data() : "";
}

void ITrackViewNode::SetName(int i, const char* name)
{
    if (ORV_CHECK(i >= 0 && i < NumItems()))
        m_items[i].name = name ? name : "";
}

Class_ID ITrackViewNode::GetItemID(int i) const
{
    return i >= 0 && i < NumItems() ? m_items[i].id : Class_ID(0, 0);
}

int ITrackViewNode::Save(ISave* isave)
{
    orvane::ByteWriter w;
    w.U32(m_hidden ? 1 : 0);
    w.U32(static_cast<DWORD>(NumItems()));
    for (const Item& item : m_items) {
        w.U32(item.isNode ? 1 : 0);
        w.U32(item.id.PartA());
        w.U32(item.id.PartB());
        w.Text(item.name.data());
    }
    return WriteBytesChunk(isave, kTrackViewNodeChunk, w);
}

// Sizes the table with empty entries; the loader then sets each slot.
int ITrackViewNode::Load(ILoad* iload)
{
    return orvane::ReadEachChunk(iload, [this](USHORT id, const std::vector<BYTE>& body) {
        if (id != kTrackViewNodeChunk)
            return true;
        orvane::ByteReader r(body);
        bool hidden = r.U32() != 0;
        DWORD count = r.U32();
        // Bounds the count by the bytes left before looping: 40 bytes can hold at most 2 entries,
        // so a count of 3 fails here.
        if (!r.ok() || count > r.Left() / kMinItemBytes)
            return false;
        // Rows are read into a local table, so a damaged chunk returns false with the old items
        // and references still in place.
        std::vector<Item> items;
        for (DWORD i = 0; i < count; ++i) {
            bool isNode = r.U32() != 0;
            DWORD a = r.U32();
            DWORD b = r.U32();
            CStr name = r.Text();
            items.push_back(Item{nullptr, name, Class_ID(a, b), isNode});
        }
        if (!r.ok())
            return false;
        // The old references are dropped while their rows still exist; replacing m_items first
        // would lose the targets to release.
        DeleteAllRefsFromMe();
        m_items = items;
        m_hidden = hidden;
        return true;
    });
}

RefTargetHandle ITrackViewNode::Clone(RemapDir& remap)
{
    auto* copy = new ITrackViewNode(IsHidden());
    // Position -1 appends, so the copies keep the order of the originals.
    for (const Item& item : m_items)
        copy->AddItem(remap.CloneRef(item.target), item.name.data(), item.id, -1, item.isNode);
    return copy;
}

ITrackViewNode* CreateITrackViewNode(BOOL hidden)
{
    return new ITrackViewNode(hidden);
}

namespace {
orvane::SimpleDesc<ITrackViewNode> g_trackViewNodeDesc(REF_TARGET_CLASS_ID, trackViewNodeClassID, "Track View Node", "",
                                                       false);
} // namespace

namespace orvane {

void AppendTrackViewNodeClass(std::vector<ClassDesc*>& list)
{
    // The list gets the address of a static descriptor and must not delete it.
    list.push_back(&g_trackViewNodeDesc);
}

} // namespace orvane
