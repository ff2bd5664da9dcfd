#include <baskel/PathUtil.h>

namespace {

// Index of the last '\', '/' or ':' in the text, or -1.
int LastSeparator(const char* text)
{
    int at = -1;
    for (int i = 0; text[i]; i++) {
        if (text[i] == '\\' || text[i] == '/' || text[i] == ':')
            at = i;
    }
    return at;
}

} // namespace

void SplitPathFile(const CStr& path, CStr* dir, CStr* file)
{
    const char* text = path.data();
    const int sep = LastSeparator(text);
    const int len = path.Length();
    if (dir) {
        // A drive colon belongs to the directory ("C:"); a slash does not.
        const int dirLen = sep >= 0 && text[sep] == ':' ? sep + 1 : sep;
        *dir = dirLen > 0 ? path.Substr(0, dirLen) : CStr();
    }
    if (file)
        *file = path.Substr(sep + 1, len - sep - 1);
}

void SplitFilename(const CStr& path, CStr* dir, CStr* name, CStr* ext)
{
    CStr file;
    SplitPathFile(path, dir, &file);
    const int dot = file.last('.');
    if (name)
        *name = dot >= 0 ? file.Substr(0, dot) : file;
    if (ext)
        *ext = dot >= 0 ? file.Substr(dot, file.Length() - dot) : CStr();
}
