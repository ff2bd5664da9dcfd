// Rename Preview: the last preview movie copied to a name chosen in a
// Save As dialog.
#include <render/MakePreview.h>

#include <services/AppShellServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kNoPreviewText = 20609;
constexpr int kSaveAsTitle = 20610;
constexpr int kMovieFilterName = 20739;
constexpr int kSameFileText = 10514;
constexpr int kReplaceText = 20611;
constexpr int kCopyFailedText = 20619;
constexpr int kPreviewDir = 6;
const char kMovieExtension[] = ".avi";
const char kMoviePattern[] = "*.avi";
const char kCopySuffix[] = ".tmp";
constexpr size_t kCopyChunk = 64 * 1024;

const char* Res(int id)
{
    return getResMgr()->getString(id);
}

void Warn(HWND owner, const std::string& text)
{
    ModalMessageBoxA(owner, text.c_str(), GetAppTitleText(), MB_OK | MB_ICONWARNING);
}

// The resource text is a format that takes the path; a result longer than the buffer is cut short.
std::string WithPath(int id, const std::string& path)
{
    char text[2 * MAX_PATH + 256];
    std::snprintf(text, sizeof text, Res(id), path.c_str());
    return text;
}

bool EndsInMovieExtension(const std::string& name)
{
    const size_t length = sizeof kMovieExtension - 1;
    // Needs at least one character before the extension: a.avi passes, while .avi alone does not
    // and gets the extension added once more. Letter case is ignored.
    return name.size() >= length + 1 && _stricmp(name.c_str() + name.size() - length, kMovieExtension) == 0;
}

bool FileExistsA(const std::string& name)
{
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Asks for the copy's name until one is accepted; false when cancelled.
bool AskCopyName(HWND owner, const std::string& source, std::string& chosen)
{
    // The dialog expects a name and a pattern, each ended by a zero byte, and one more zero after
    // the last pair. Adding the zeros as characters keeps them inside the string.
    std::string filter = std::string(Res(kMovieFilterName)) + '\0' + kMoviePattern + '\0' + '\0';
    const char* initialDir = GetAppShellServices().GetAppDir(kPreviewDir);
    char name[MAX_PATH] = "";
    for (;;) {
        OPENFILENAMEA ofn = {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = filter.c_str();
        ofn.lpstrFile = name;
        ofn.nMaxFile = sizeof name;
        ofn.lpstrInitialDir = initialDir;
        ofn.lpstrTitle = Res(kSaveAsTitle);
        // The dialog is not told to ask about overwriting. The extension may be added after it
        // closes, so the question below concerns the final name.
        ofn.Flags = OFN_HIDEREADONLY;
        if (!ModalGetSaveFileNameA(&ofn))
            return false;
        std::string path = name;
        if (!EndsInMovieExtension(path))
            path += kMovieExtension;
        if (_stricmp(path.c_str(), source.c_str()) == 0) {
            Warn(owner, WithPath(kSameFileText, path));
            name[0] = 0;
            continue;
        }
        if (FileExistsA(path) && ModalMessageBoxA(owner, WithPath(kReplaceText, path).c_str(), GetAppTitleText(),
                                                  MB_YESNO | MB_ICONWARNING) != IDYES) {
            // Asked again with the name's file part.
            const size_t slash = path.find_last_of("\\/");
            lstrcpynA(name, path.c_str() + (slash == std::string::npos ? 0 : slash + 1), sizeof name);
            continue;
        }
        chosen = path;
        return true;
    }
}

// Copies through a temporary file beside the target, which takes the
// target's place only once it is whole: a failed copy keeps the file that
// was there.
bool CopyMovie(const std::string& source, const std::string& target)
{
    FILE* from = std::fopen(source.c_str(), "rb");
    if (!from)
        return false;
    // Lying in the target's directory, the temporary file can take the target's place by a rename.
    const std::string temp = target + kCopySuffix;
    FILE* to = std::fopen(temp.c_str(), "wb");
    if (!to) {
        std::fclose(from);
        return false;
    }
    std::vector<char> buffer(kCopyChunk);
    bool ok = true;
    for (;;) {
        const size_t read = std::fread(buffer.data(), 1, buffer.size(), from);
        if (read && std::fwrite(buffer.data(), 1, read, to) != read)
            ok = false;
        // A short read means the end or an error; ferror tells them apart after the loop.
        if (read < buffer.size() || !ok)
            break;
    }
    ok = ok && !std::ferror(from);
    std::fclose(from);
    // Buffered data may be written only now, so closing can still fail. fclose stands first in the
    // expression so that the file is closed even when the copy has already failed.
    ok = std::fclose(to) == 0 && ok;
    if (ok && MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // Also reached when the move fails, so the temporary file is removed then too.
    DeleteFileA(temp.c_str());
    return false;
}

} // namespace

// Makes sure there is a movie before asking for a name. Cancelling the dialog ends quietly, while
// a failed copy is reported with the target's path.
void RunSavePreviewAs(HWND owner, int mode)
{
    char source[MAX_PATH] = "";
    GetPreviewFileName(mode, source, sizeof source);
    // Opening the file shows that it exists and can be read; an empty name is not tried.
    FILE* probe = source[0] ? std::fopen(source, "rb") : nullptr;
    if (!probe) {
        Warn(owner, Res(kNoPreviewText));
        return;
    }
    std::fclose(probe);
    std::string target;
    if (!AskCopyName(owner, source, target))
        return;
    if (!CopyMovie(source, target))
        Warn(owner, WithPath(kCopyFailedText, target));
}
