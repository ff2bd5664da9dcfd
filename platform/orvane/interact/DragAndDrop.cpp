/*
 * Recognises what an OLE drag carries and passes it to a window's handler. FindDataObjectDropType
 * asks the registered clip formats first and the dropped file names second; the DragEnter and Drop
 * overloads that take a data object run it, then call the overload that takes the drop type it
 * found. The steps share static state: recognition stores the data object, clears the loaded flag
 * and, for files, fills current_package, which FileDropType::Load later reads. So recognition has
 * to come before loading.
 */
#include <orvane/interact/DragAndDrop.h>

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// {00000000-0000-0000-C000-000000000046} and {00000121-...}: IUnknown and
// IDropSource, spelled out so the core needs no GUID library.
const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kIidDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kIidDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

const size_t kMaxDroppedName = MAX_PATH;

// The list is a function static so that it exists as soon as the first drop type is constructed,
// whatever the order in which static objects are initialised. Its construction finishes before
// that of a static drop type, so it is also destroyed later, and the destructors can still use it.
std::vector<const DropType*>& LiveTypes()
{
    static std::vector<const DropType*> types;
    return types;
}

// The extension of the last path element (URL query and fragment left
// out), with its dot; empty when there is none.
std::string ExtensionOf(const char* text)
{
    std::string name(text);
    name = name.substr(0, name.find_first_of("?#"));
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    // A dot in a directory name is no extension: in "C:\dir.v2\readme" the last dot is at 6 and
    // the last slash at 9, so the result is empty.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return name.substr(dot);
}

class OneFileDropType : public FileDropType {
  public:
    explicit OneFileDropType(int code) : m_code(code) {}
    int TypeCode() override { return m_code; }

  private:
    int m_code;
};

OneFileDropType s_sceneFile(SCENEFILE_DROPTYPE);
OneFileDropType s_imageFile(IMAGEFILE_DROPTYPE);
OneFileDropType s_importFile(IMPORTFILE_DROPTYPE);
OneFileDropType s_scriptFile(SCRIPTFILE_DROPTYPE);
OneFileDropType s_packageFile(PACKAGEFILE_DROPTYPE);

struct ExtensionType {
    const char* extension;
    FileDropType* type;
};

// Extensions missing here are not refused: FindDropType gives them s_importFile, which therefore
// has no row. Several rows may share one type object.
const ExtensionType kExtensionTypes[] = {
    {".kiv", &s_sceneFile}, {".bmp", &s_imageFile}, {".jpg", &s_imageFile},   {".jpeg", &s_imageFile},
    {".png", &s_imageFile}, {".tga", &s_imageFile}, {".tif", &s_imageFile},   {".tiff", &s_imageFile},
    {".gif", &s_imageFile}, {".ks", &s_scriptFile}, {".zip", &s_packageFile},
};

// The names of a shell file list (CF_HDROP) in the data object, or false.
bool ReadFileNames(IDataObject* data, URLTab& names)
{
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (data->GetData(&format, &medium) != S_OK)
        return false;
    bool ok = false;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        HDROP drop = static_cast<HDROP>(medium.hGlobal);
        // Index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char name[kMaxDroppedName + 1] = {};
            if (DragQueryFileA(drop, i, name, sizeof name) > 0)
                names.Add(name);
        }
        // An empty list counts as failure, so after true the caller may read entry 0.
        ok = names.Count() > 0;
    }
    // Freed by hand as ReleaseStgMedium would for an HGLOBAL medium.
    if (medium.pUnkForRelease)
        medium.pUnkForRelease->Release();
    else if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal)
        GlobalFree(medium.hGlobal);
    return ok;
}

// Clip data names a drop type by its address, which means something only
// in the process that made it.  It is ours when the address is a live drop
// type here and that drop type answers, as its data object, the very
// object being dropped: data of another instance arrives through a proxy,
// so it is refused even where the address happens to match.
bool IsOwnClipData(DropType* type, IDataObject* data)
{
    // Must come first: the address was read from clip data and may point at nothing, and the next
    // step makes a virtual call through it. IsLive compares addresses without following them.
    if (!DropType::IsLive(type))
        return false;
    void* own = nullptr;
    if (type->QueryInterface(kIidDataObject, &own) != S_OK || !own)
        return false;
    // The reference is given back at once because only the address is compared below. A drop type
    // that keeps the base QueryInterface has no IDataObject to answer and was refused above.
    static_cast<IUnknown*>(own)->Release();
    return own == static_cast<void*>(data);
}

} // namespace

// ---- URLTab ----

URLTab& URLTab::operator=(const URLTab& other)
{
    // Without this test Clear would free the very texts that are about to be copied.
    if (this == &other)
        return *this;
    Clear();
    for (int i = 0; i < other.Count(); ++i)
        Add(other[i]);
    package = other.package;
    return *this;
}

void URLTab::Add(const char* text)
{
    // Null is stored as an empty text, so entries are never null pointers. The copy takes n + 1
    // bytes to include the terminator.
    const size_t n = std::strlen(text ? text : "");
    char* copy = new char[n + 1];
    std::memcpy(copy, text ? text : "", n + 1);
    Append(1, &copy);
}

void URLTab::Clear()
{
    for (int i = 0; i < Count(); ++i)
        delete[](*this)[i];
    // The count drops to zero once the texts are freed, so a second Clear, such as the
    // destructor's after an explicit one, frees nothing twice.
    ZeroCount();
    package = false;
}

// ---- DropType ----

IDataObject* DropType::current_dataobject = nullptr;
bool DropType::loaded = false;

DropType::DropType()
{
    LiveTypes().push_back(this);
}

DropType::~DropType()
{
    std::vector<const DropType*>& live = LiveTypes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Searches by address only, so a dangling or made-up pointer may be passed; null answers false.
bool DropType::IsLive(const DropType* type)
{
    const std::vector<const DropType*>& live = LiveTypes();
    return type && std::find(live.begin(), live.end(), type) != live.end();
}

HRESULT DropType::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // The pointer is handed out without AddRef, since AddRef and Release keep no count. A drop
    // type that is to pass IsOwnClipData has to override this method and answer IDataObject too.
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, kIidDropSource)) {
        *out = static_cast<IDropSource*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT DropType::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    // Escape is tested before the button, so pressing it cancels even if the button is released at
    // the same moment.
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (!(keyState & MK_LBUTTON))
        return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT DropType::GiveFeedback(DWORD)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

bool DropType::Load(bool)
{
    loaded = true;
    return true;
}

// ---- FileDropType ----

URLTab FileDropType::current_package;

bool FileDropType::IsURL(const char* text)
{
    return text && std::strstr(text, "://") != nullptr;
}

// A given text wins over the data object and leaves current_package alone. The package is replaced
// only when names were read from the data, and the first name alone decides the type.
FileDropType* FileDropType::FindDropType(const char* text, IDataObject* data)
{
    if (!text && data) {
        URLTab names;
        if (!ReadFileNames(data, names))
            return nullptr;
        // Copied before text is set: names frees its texts at the end of this block, so text has
        // to point into current_package.
        current_package = names;
        text = current_package[0];
    }
    if (!text || !*text)
        return nullptr;
    const std::string extension = ExtensionOf(text);
    if (extension.empty())
        return nullptr;
    for (const ExtensionType& entry : kExtensionTypes) {
        // The comparison ignores case, so ".PNG" finds ".png".
        if (lstrcmpiA(extension.c_str(), entry.extension) == 0)
            return entry.type;
    }
    // An unknown extension still makes an import file, whereas a name without extension was
    // refused above: "a.xyz" gives s_importFile, "readme" gives null.
    return &s_importFile;
}

bool FileDropType::DownloadPackage(URLTab& files, const char*, HWND, bool)
{
    for (int i = 0; i < files.Count(); ++i) {
        if (IsURL(files[i]))
            return false;
    }
    return true;
}

const char* FileDropType::GetDownloadDirectory()
{
    // The returned pointer stays valid because the buffer is static, but each call writes it
    // again.
    static char directory[MAX_PATH + 1];
    const DWORD n = GetTempPathA(sizeof directory, directory);
    // GetTempPathA answers 0 on failure and the needed size when the buffer is too small; both
    // become an empty directory.
    if (n == 0 || n > MAX_PATH)
        directory[0] = '\0';
    return directory;
}

bool FileDropType::DownloadUrlToDisk(HWND, const char*, const char*, DWORD)
{
    return false;
}

bool FileDropType::Load(bool forDrop)
{
    // Cleared first so that each early return leaves the shared flag false.
    loaded = false;
    if (current_package.Count() == 0)
        return false;
    // A URL anywhere in the package fails the load, even when the first entry is a local file.
    if (!DownloadPackage(current_package, GetDownloadDirectory(), nullptr, forDrop))
        return false;
    const DWORD attributes = GetFileAttributesA(current_package[0]);
    // Only the first entry is checked on disk: it must exist and must not be a directory.
    loaded = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    return loaded;
}

// ---- DropScriptDropType ----

void* DropScriptDropType::current_dropscript = nullptr;

DropScriptDropType::DragQuestion DropScriptDropType::dragQuestion = nullptr;

bool DropScriptDropType::RunDropScriptDragEnter(FPParams* params)
{
    // The last argument tells the hook which question is asked: false for entering, true for
    // moving over. Without a hook or a current script the answer is false.
    return dragQuestion && current_dropscript && dragQuestion(current_dropscript, params, false);
}

bool DropScriptDropType::RunDropScriptDragOver(FPParams* params)
{
    return dragQuestion && current_dropscript && dragQuestion(current_dropscript, params, true);
}

// ---- DropClipFormat ----

Tab<DropClipFormat*> DropClipFormat::clipFmts;

DropClipFormat::DropClipFormat()
{
    DropClipFormat* self = this;
    clipFmts.Append(1, &self);
}

DropClipFormat::~DropClipFormat()
{
    // Runs backwards so that deleting an entry does not shift those still to be visited.
    for (int i = clipFmts.Count() - 1; i >= 0; --i) {
        if (clipFmts[i] == this)
            clipFmts.Delete(i, 1);
    }
}

DropType* DropClipFormat::FindDropType(IDataObject* data)
{
    if (!data)
        return nullptr;
    for (int i = 0; i < clipFmts.Count(); ++i) {
        DropClipFormat* format = clipFmts[i];
        if (!format || !format->CheckClipFormat(data))
            continue;
        DropType* type = format->ParseDataObject(data);
        // A format that claimed the data but gave an unacceptable address does not end the search;
        // the formats registered after it are still asked.
        if (IsOwnClipData(type, data))
            return type;
    }
    return nullptr;
}

DropType* FindDataObjectDropType(IDataObject* data)
{
    // Set before the null test, so a call with null also clears the state of the previous drag. No
    // reference is taken on the object.
    DropType::current_dataobject = data;
    DropType::loaded = false;
    if (!data)
        return nullptr;
    if (DropType* own = DropClipFormat::FindDropType(data))
        return own;
    return FileDropType::FindDropType(nullptr, data);
}

// ---- DragAndDropHandler ----

HRESULT DragAndDropHandler::DragEnter(HWND, DropType*, DWORD, POINT, DWORD* effect)
{
    if (effect)
        *effect = DROP_EFFECT_NONE;
    return E_FAIL;
}

HRESULT DragAndDropHandler::DragEnter(HWND hwnd, IDataObject* data, DWORD keyState, POINT pt, DWORD* effect)
{
    DropType* type = FindDataObjectDropType(data);
    if (!type)
        return E_FAIL;
    // A virtual call, so a handler that overrides only the drop type overload also serves data
    // objects.
    return DragEnter(hwnd, type, keyState, pt, effect);
}

HRESULT DragAndDropHandler::Drop(HWND, DropType*, DWORD, POINT, DWORD* effect)
{
    if (effect)
        *effect = DROP_EFFECT_NONE;
    return E_FAIL;
}

HRESULT DragAndDropHandler::Drop(HWND hwnd, IDataObject* data, DWORD keyState, POINT pt, DWORD* effect)
{
    // The drop is recognised afresh, which clears loaded again; a Load done during drag enter does
    // not carry over.
    DropType* type = FindDataObjectDropType(data);
    if (!type)
        return E_FAIL;
    return Drop(hwnd, type, keyState, pt, effect);
}

HRESULT DragAndDropHandler::DragOver(HWND, DWORD, POINT, DWORD* effect)
{
    if (effect)
        *effect = DROP_EFFECT_NONE;
    return E_FAIL;
}

HRESULT DragAndDropHandler::WindowDragOver(HWND hwnd, DWORD keyState, POINT pt, DWORD* effect)
{
    return DragOver(hwnd, keyState, pt, effect);
}

HRESULT DragAndDropHandler::DragLeave(HWND)
{
    return E_FAIL;
}
