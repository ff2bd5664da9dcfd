/*
 * Keeps hits in singly linked lists that own their records. New records go in at the head, so a
 * walk from First meets the latest hit first. Clear also runs from the destructors.
 */
#include <orvane/interact/HitLog.h>

void HitLog::LogHit(INode* node, ModContext* mc, DWORD distance, ULONG info, HitData* hitData)
{
    HitRecord* record = new HitRecord;
    record->m_node = node;
    record->m_modContext = mc;
    record->m_distance = distance;
    record->m_info = info;
    record->m_hitData = hitData;
    PrependHitRecord(record);
}

void HitLog::PrependHitRecord(HitRecord* record)
{
    if (!record)
        return;
    record->m_next = m_first;
    m_first = record;
}

void HitLog::Clear()
{
    while (m_first) {
        // Read before the record holding it is deleted.
        HitRecord* next = m_first->m_next;
        delete m_first->m_hitData;
        delete m_first;
        m_first = next;
    }
}

int HitLog::Count() const
{
    int n = 0;
    for (HitRecord* r = m_first; r; r = r->m_next)
        ++n;
    return n;
}

HitRecord* HitLog::ClosestHit() const
{
    HitRecord* best = m_first;
    for (HitRecord* r = m_first; r; r = r->m_next) {
        // The strict comparison keeps the earlier list entry among equals, which is the later
        // logged one: distances logged as 5, 3, 3 give the third hit.
        if (r->m_distance < best->m_distance)
            best = r;
    }
    return best;
}

void CtrlHitLog::LogHit(INode* node, DWORD distance, ULONG info, DWORD extra)
{
    CtrlHitRecord* record = new CtrlHitRecord;
    record->m_node = node;
    record->m_distance = distance;
    record->m_hitInfo = info;
    record->m_infoExtra = extra;
    record->m_next = m_first;
    m_first = record;
}

void CtrlHitLog::Clear()
{
    while (m_first) {
        CtrlHitRecord* next = m_first->m_next;
        delete m_first;
        m_first = next;
    }
}
