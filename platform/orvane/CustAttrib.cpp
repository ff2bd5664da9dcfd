/*
 * Holds the attributes of one animatable in a vector whose position is at once the attribute
 * index, the reference number and the sub-animatable number. Insertion and removal change the slot
 * table and the reference in separate steps, record the slot step when a hold is open, and then
 * tell the owner's dependents that the structure changed. Change messages from an attribute take
 * the same way out through TellOwner.
 */
#include <orvane/CustAttrib.h>
#include <orvane/Hold.h>
#include <orvane/RefKind.h>

#include "intern/AnimRestore.h"
#include "intern/CoreAssert.h"

#include <algorithm>

CustAttribContainer::CustAttribContainer(Animatable* owner) : m_owner(owner) {}

CustAttrib* CustAttribContainer::GetCustAttrib(int i) const
{
    if (i < 0 || i >= GetNumCustAttribs())
        return nullptr;
    return m_attribs[i];
}

int CustAttribContainer::FindCustAttrib(const CustAttrib* attrib) const
{
    auto it = std::find(m_attribs.begin(), m_attribs.end(), attrib);
    return it == m_attribs.end() ? -1 : static_cast<int>(it - m_attribs.begin());
}

BOOL CustAttribContainer::AppendCustAttrib(CustAttrib* attrib)
{
    return InsertCustAttrib(GetNumCustAttribs(), attrib);
}

// An insertion is two records: the new empty slot, then the reference in
// it; undo takes them back in the opposite order.
BOOL CustAttribContainer::InsertCustAttrib(int at, CustAttrib* attrib)
{
    // Position GetNumCustAttribs() is valid and appends. A duplicate is tested outside ORV_CHECK,
    // so it is simply refused.
    if (!ORV_CHECK(attrib && at >= 0 && at <= GetNumCustAttribs()) || FindCustAttrib(attrib) >= 0)
        return FALSE;
    InsertSlot(at);
    if (theHold.Holding())
        theHold.Put(new orvane::CustAttribSlotRestore(this, at, true));
    // The slot has to exist by now, since SetReference ignores an index outside the table.
    if (!MakeRefByID(FOREVER, at, attrib)) {
        // Refused (a cycle): the empty slot goes again.
        EraseSlot(at);
        // The insertion is already on the hold, so its reversal is recorded too and the two cancel
        // out.
        if (theHold.Holding())
            theHold.Put(new orvane::CustAttribSlotRestore(this, at, false));
        return FALSE;
    }
    TellOwner(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    return TRUE;
}

BOOL CustAttribContainer::RemoveCustAttrib(int i)
{
    if (!ORV_CHECK(i >= 0 && i < GetNumCustAttribs()))
        return FALSE;
    // Keep this container out of automatic deletion bookkeeping while the
    // slot empties; the attribute itself may go.
    DeleteReference(i);
    // Only after the reference is gone may the slot go: erasing moves later attributes, and so
    // their reference numbers, down by one.
    EraseSlot(i);
    if (theHold.Holding())
        theHold.Put(new orvane::CustAttribSlotRestore(this, i, false));
    TellOwner(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    return TRUE;
}

void CustAttribContainer::SetReference(int i, RefTargetHandle target)
{
    if (i < 0 || i >= GetNumCustAttribs())
        return;
    StoreRefOfKind(m_attribs[i], target, CUST_ATTRIB_CLASS_ID);
}

CStr CustAttribContainer::SubAnimName(int i)
{
    CustAttrib* ca = GetCustAttrib(i);
    return ca ? CStr(ca->GetName()) : CStr();
}

RefResult CustAttribContainer::NotifyRefChanged(Interval changeInt, RefTargetHandle, PartID& partID, RefMessage message)
{
    TellOwner(changeInt, partID, message);
    // TellOwner has already passed the message to the owner's dependents.
    return REF_STOP;
}

void CustAttribContainer::TellOwner(Interval changeInt, PartID partID, RefMessage message)
{
    // A null owner, or one that is no ReferenceMaker, gives null here and nobody is told.
    // IsRefTarget is what makes the static_cast below valid.
    ReferenceMaker* owner = dynamic_cast<ReferenceMaker*>(m_owner);
    if (owner && owner->IsRefTarget())
        static_cast<ReferenceTarget*>(owner)->NotifyDependents(changeInt, partID, message);
}

void CustAttribContainer::InsertSlot(int at)
{
    if (at < 0 || at > GetNumCustAttribs())
        return;
    m_attribs.insert(m_attribs.begin() + at, nullptr);
}

void CustAttribContainer::EraseSlot(int at)
{
    if (at < 0 || at >= GetNumCustAttribs())
        return;
    m_attribs.erase(m_attribs.begin() + at);
}
