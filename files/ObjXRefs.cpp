/*
 * Publishes the xref object file table to scripts as a set of numbered functions. The constructor
 * describes each function, and DispatchFunction unpacks the script's arguments, calls the matching
 * method and loads its result. The methods hold almost no state and read the shared file table on
 * each call, so an index is only good until that table changes. A bad index raises an exception,
 * while an unknown file name gives 0 or false in the queries that take only a name.
 */
#include <files/ObjXRefs.h>

#include <files/XRefFiles.h>
#include <files/XRefObject.h>
#include <files/XRefOperations.h>

#include <orvane/Reference.h>

#include <cstring>

namespace xref {

namespace {

constexpr int IDS_OBJXREFS_DESCRIPTION = 60063;
constexpr ParamType2 kObjectTableByValue = TYPE_REFTARG | TYPE_TAB | TYPE_BY_VAL;

// These numbers tie the descriptor to the switch in DispatchFunction, so a new function needs an
// entry in all three places.
enum : FunctionID {
    kFnAddNewXRefObject = 0,
    kFnGetNumXRefObjects = 1,
    kFnGetXRefObject = 2,
    kFnGetNumFiles = 3,
    kFnGetFileName = 4,
    kFnReloadFile = 5,
    kFnIsFileUnresolved = 6,
    kFnIsFileDisabled = 7,
    kFnGetAllXRefObjects = 8,
};

const char kObjectIndexError[] = "The object index is not within the acceptable range";
const char kFileIndexError[] = "The file index is not within the acceptable range";

// The record a script names, also when its file is missing (so a missing
// file can be reported as unresolved).
XRefFileRecord* RecordNamed(const char* fileName)
{
    XRefFileTable& table = GetXRefFileTable();
    // Callers must be ready for null, which here means that the table has no record for the name.
    return table.Record(table.FindXRefFileOrRecord(fileName));
}

const char* Text(FPParams* params, int i)
{
    const char* text = FPParamsGetValue(params, i).AsString();
    // A missing string argument becomes an empty one, so the methods never receive a null name
    // from a script.
    return text ? text : "";
}

} // namespace

// clang-format off
ObjXRefs::ObjXRefs()
{
    // The last number on each function's line is its parameter count, and as many name and type
    // groups must follow: addNewXRefObject says 3 and lists fname, objname and proxy. Their order
    // is also the argument order DispatchFunction relies on.
    load_descriptor(kObjXRefsInterfaceID, "objXRefs", IDS_OBJXREFS_DESCRIPTION, nullptr, FP_CORE,
        kFnAddNewXRefObject, "addNewXRefObject", 0, TYPE_REFTARG, 0, 3,
            "fname", 0, TYPE_FILENAME,
            "objname", 0, TYPE_STRING,
            "proxy", 0, TYPE_BOOL,
        kFnGetNumXRefObjects, "getNumXRefObjects", 0, TYPE_INT, 0, 1,
            "fname", 0, TYPE_FILENAME,
        kFnGetXRefObject, "getXRefObject", 0, TYPE_REFTARG, 0, 2,
            "fname", 0, TYPE_FILENAME,
            "index", 0, TYPE_INDEX,
        kFnGetNumFiles, "getNumFiles", 0, TYPE_INT, 0, 0,
        kFnGetFileName, "getFileName", 0, TYPE_FILENAME, 0, 1,
            "index", 0, TYPE_INDEX,
        kFnReloadFile, "reloadFile", 0, TYPE_BOOL, 0, 1,
            "fname", 0, TYPE_FILENAME,
        kFnIsFileUnresolved, "isFileUnresolved", 0, TYPE_BOOL, 0, 1,
            "fname", 0, TYPE_FILENAME,
        kFnIsFileDisabled, "isFileDisabled", 0, TYPE_BOOL, 0, 1,
            "fname", 0, TYPE_FILENAME,
        kFnGetAllXRefObjects, "getAllXRefObjects", 0, kObjectTableByValue, 0, 0,
        p_end);
}
// clang-format on

ReferenceTarget* ObjXRefs::addNewXRefObject(const char* fileName, const char* objectName, BOOL proxy)
{
    return AddNewXRefObject(fileName, objectName, proxy);
}

int ObjXRefs::getNumXRefObjects(const char* fileName)
{
    const XRefFileRecord* record = RecordNamed(fileName);
    // An unknown file counts as having no objects. A script can therefore loop from 0 up to this
    // number without checking the name first.
    return record ? static_cast<int>(record->objects.size()) : 0;
}

ReferenceTarget* ObjXRefs::getXRefObject(const char* fileName, int index)
{
    const XRefFileRecord* record = RecordNamed(fileName);
    // Indices start at 0: with three objects 0 to 2 are valid and 3 throws. An unknown file throws
    // the same index error, whatever the index.
    if (!record || index < 0 || index >= static_cast<int>(record->objects.size()))
        throw KivException(kObjectIndexError, 0);
    return record->objects[static_cast<size_t>(index)].object;
}

int ObjXRefs::getNumFiles()
{
    return GetXRefFileTable().Count();
}

char* ObjXRefs::getFileName(int index)
{
    // The range check is left to the table, which answers null for an index it does not hold.
    const XRefFileRecord* record = GetXRefFileTable().Record(index);
    if (!record)
        throw KivException(kFileIndexError, 0);
    // The extra byte takes the closing zero, so a path of 12 characters needs 13. The copy comes
    // from new[] and must be freed with delete[].
    char* copy = new char[record->path.size() + 1];
    std::memcpy(copy, record->path.c_str(), record->path.size() + 1);
    return copy;
}

BOOL ObjXRefs::reloadFile(const char* fileName)
{
    // Uses a narrower lookup than RecordNamed, which also finds the record of a missing file. A
    // name not found gives FALSE, and no update is tried.
    const int index = GetXRefFileTable().FindXRefFile(fileName);
    return index >= 0 && UpdateXRefFile(index) ? TRUE : FALSE;
}

BOOL ObjXRefs::isFileUnresolved(const char* fileName)
{
    const XRefFileRecord* record = RecordNamed(fileName);
    // FALSE also covers a name the table does not know, so it does not prove that the file was
    // found.
    return record && (record->flags & kFileUnresolved) ? TRUE : FALSE;
}

BOOL ObjXRefs::isFileDisabled(const char* fileName)
{
    const XRefFileRecord* record = RecordNamed(fileName);
    return record && (record->flags & kFileDisabled) ? TRUE : FALSE;
}

void ObjXRefs::getAllXRefObjects(std::vector<ReferenceTarget*>& out)
{
    std::vector<XRefObject*> objects;
    GetXRefFileTable().CollectXRefObjects(objects);
    // Each pointer is converted to the base type on its way over, and whatever the caller's vector
    // held is replaced.
    out.assign(objects.begin(), objects.end());
}

int ObjXRefs::DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params)
{
    switch (fid) {
    case kFnAddNewXRefObject:
        result.Load(TYPE_REFTARG, addNewXRefObject(Text(params, 0), Text(params, 1),
                                                   FPParamsGetValue(params, 2).AsInt() ? TRUE : FALSE));
        return FPS_OK;
    case kFnGetNumXRefObjects:
        result.Load(TYPE_INT, getNumXRefObjects(Text(params, 0)));
        return FPS_OK;
    case kFnGetXRefObject:
        // The exception for a bad index is not caught here and goes on to the caller of
        // DispatchFunction.
        result.Load(TYPE_REFTARG, getXRefObject(Text(params, 0), FPParamsGetValue(params, 1).AsInt()));
        return FPS_OK;
    case kFnGetNumFiles:
        result.Load(TYPE_INT, getNumFiles());
        return FPS_OK;
    case kFnGetFileName: {
        char* name = getFileName(FPParamsGetValue(params, 0).AsInt());
        result.Load(TYPE_FILENAME | TYPE_BY_VAL, name);
        // This method is the caller that owns the copy, so it frees it once the result has been
        // loaded.
        delete[] name;
        return FPS_OK;
    }
    case kFnReloadFile:
        result.Load(TYPE_BOOL, reloadFile(Text(params, 0)));
        return FPS_OK;
    case kFnIsFileUnresolved:
        result.Load(TYPE_BOOL, isFileUnresolved(Text(params, 0)));
        return FPS_OK;
    case kFnIsFileDisabled:
        result.Load(TYPE_BOOL, isFileDisabled(Text(params, 0)));
        return FPS_OK;
    case kFnGetAllXRefObjects: {
        std::vector<ReferenceTarget*> all;
        getAllXRefObjects(all);
        // The table is a member and keeps its content between calls. Without this reset each call
        // would add the objects to those of the last one.
        m_allObjects.SetCount(0);
        for (ReferenceTarget* object : all)
            m_allObjects.Append(1, &object);
        // A value does not own a table: the result names the interface's
        // own, good until the next call.
        result.Load(kObjectTableByValue, &m_allObjects);
        return FPS_OK;
    }
    default:
        return FPS_NO_SUCH_FUNCTION;
    }
}

ObjXRefs& GetObjXRefs()
{
    // Built at the first call and shared from then on, so the table behind getAllXRefObjects is
    // shared by all callers too.
    static ObjXRefs s_objXRefs;
    return s_objXRefs;
}

} // namespace xref
