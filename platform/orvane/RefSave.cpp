// The core's part of saving and loading an animatable: note tracks,
// application data and custom attributes.
#include <orvane/AnimChunks.h>
#include <orvane/ChunkIO.h>
#include <orvane/CustAttrib.h>
#include <orvane/NoteTrack.h>

namespace {

// Writes the least significant byte first whatever the host's byte order, so 0x00000102 is
// appended as 02 01 00 00. GetU32 must keep to the same order.
void PutU32(std::vector<BYTE>& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// Reads four bytes without a bounds check, so the caller proves the length first, as ReadIdList
// does.
DWORD GetU32(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// Appends, in order, the attributes of the ids that exist by the time it
// runs (after the whole file is read, when the attributes were saved after
// their owner).  Deletes itself after running.
class CustAttribPatch final : public PostLoadCallback {
  public:
    CustAttribPatch(ReferenceMaker* owner, std::vector<int> ids) : m_owner(owner), m_ids(std::move(ids)) {}
    void proc(ILoad* iload) override
    {
        AppendAttribs(m_owner, iload, m_ids);
        delete this;
    }

    // Static so that ReferenceMaker::Load can run it at once when no wait is needed. Ids that
    // resolve to nothing, such as -1, are skipped.
    static void AppendAttribs(ReferenceMaker* owner, ILoad* iload, const std::vector<int>& ids)
    {
        for (int id : ids) {
            ReferenceTarget* t = iload->ObjectById(id);
            // Only objects of the attribute superclass: a damaged file may
            // name anything.
            if (!t || t->SuperClassID() != CUST_ATTRIB_CLASS_ID)
                continue;
            // Asked for only after the checks above, so a list without one usable id allocates no
            // container.
            CustAttribContainer* cc = owner->AllocCustAttribContainer();
            // An id listed twice, or an attribute the owner already has, is appended once.
            if (cc->FindCustAttrib(static_cast<CustAttrib*>(t)) < 0)
                cc->AppendCustAttrib(static_cast<CustAttrib*>(t));
        }
    }

  private:
    ~CustAttribPatch() = default;

    // Not owned: the owner must still exist when the callback runs.
    ReferenceMaker* m_owner;
    std::vector<int> m_ids;
};

// Accepts only a body of exactly the size its count implies: a count of 2 needs 4 + 2 * 4 = 12
// bytes. Everything is checked before the first id is added, so a refused body leaves `ids`
// untouched.
bool ReadIdList(const std::vector<BYTE>& body, std::vector<int>* ids)
{
    if (body.size() < 4)
        return false;
    DWORD count = GetU32(body.data());
    if (count > MAX_CUST_ATTRIBS || body.size() != 4 + size_t(count) * 4)
        return false;
    for (DWORD i = 0; i < count; ++i)
        ids->push_back(static_cast<int>(GetU32(body.data() + 4 + 4 * i)));
    return true;
}

} // namespace

int ReferenceMaker::Save(ISave* isave)
{
    CustAttribContainer* cc = GetCustAttribContainer();
    if (TestAFlag(A_WORK3) || !cc || cc->GetNumCustAttribs() == 0)
        return IO_OK;
    std::vector<BYTE> bytes;
    PutU32(bytes, static_cast<DWORD>(cc->GetNumCustAttribs()));
    for (int i = 0; i < cc->GetNumCustAttribs(); ++i)
        PutU32(bytes, static_cast<DWORD>(isave->RefIdOf(cc->GetCustAttrib(i))));
    return WriteBytesChunk(isave, CUSTATTRIB_LIST_CHUNK, bytes);
}

int ReferenceMaker::Load(ILoad* iload)
{
    if (TestAFlag(A_WORK3))
        return IO_OK;
    std::vector<int> ids;
    IOResult result = ReadBytesChunks(iload, CUSTATTRIB_LIST_CHUNK,
                                      [&ids](const std::vector<BYTE>& body) { return ReadIdList(body, &ids); });
    if (result != IO_OK)
        return result;
    bool allThere = true;
    // A negative id will never name an object, so it must not cause a wait. With 5 loaded, {5, -1}
    // is appended now, while {5, 9} with 9 still unread postpones the whole list, which keeps the
    // saved order.
    for (int id : ids)
        allThere = allThere && (id < 0 || iload->ObjectById(id) != nullptr);
    if (allThere)
        CustAttribPatch::AppendAttribs(this, iload, ids);
    else
        iload->AddPostLoadCallback(new CustAttribPatch(this, ids));
    return IO_OK;
}

// Each note track gets a chunk of its own, matching LoadAnimatableChunk, which handles one chunk
// per call.
IOResult SaveAnimatableChunks(ReferenceMaker* obj, ISave* isave)
{
    if (!obj || !isave)
        return IO_ERROR;
    for (int i = 0; i < obj->NumNoteTracks(); ++i) {
        isave->BeginChunk(NOTETRACK_CHUNK);
        IOResult r = obj->GetNoteTrack(i)->Save(isave);
        // Closed before the result is tested, so a failed write still leaves chunk nesting
        // balanced.
        isave->EndChunk();
        if (r != IO_OK)
            return IO_ERROR;
    }
    if (AnimAppData* data = obj->GetAppData()) {
        isave->BeginChunk(APPDATA_CHUNK);
        IOResult r = data->Save(isave);
        isave->EndChunk();
        if (r != IO_OK)
            return IO_ERROR;
    }
    CustAttribContainer* cc = obj->GetCustAttribContainer();
    if (cc && cc->GetNumCustAttribs() > 0) {
        // With the flag set, the base Save would return at once and leave this chunk empty.
        obj->ClearAFlag(A_WORK3);
        isave->BeginChunk(CUSTATTRIB_CHUNK);
        // The qualified call bypasses overrides, so only the attribute list is written here.
        IOResult r = obj->ReferenceMaker::Save(isave);
        isave->EndChunk();
        if (r != IO_OK)
            return IO_ERROR;
    }
    return IO_OK;
}

// Keep these ids in step with the switch in LoadAnimatableChunk, which answers any other id with
// an error.
bool IsAnimatableChunk(USHORT id)
{
    return id == NOTETRACK_CHUNK || id == APPDATA_CHUNK || id == CUSTATTRIB_CHUNK;
}

IOResult LoadAnimatableChunk(ReferenceMaker* obj, ILoad* iload)
{
    if (!obj || !iload)
        return IO_ERROR;
    switch (iload->CurrentChunkId()) {
    case NOTETRACK_CHUNK: {
        NoteTrack* track = NewDefaultNoteTrack();
        if (track->Load(iload) != IO_OK) {
            // The object has not been given the track yet, so a failed one must be freed here.
            track->DeleteThis();
            return IO_ERROR;
        }
        obj->AddNoteTrack(track);
        return IO_OK;
    }
    case APPDATA_CHUNK: {
        // Read into a temporary first, so a failed read adds no entries to the object.
        AnimAppData loaded;
        if (loaded.Load(iload) != IO_OK)
            return IO_ERROR;
        for (int i = 0; i < loaded.Count(); ++i) {
            const AppDataChunk* c = loaded.At(i);
            obj->AddAppDataChunk(c->classID, c->superClassID, c->subID, c->Length(), c->Data());
        }
        return IO_OK;
    }
    case CUSTATTRIB_CHUNK:
        obj->ClearAFlag(A_WORK3);
        return obj->ReferenceMaker::Load(iload);
    default:
        return IO_ERROR;
    }
}
