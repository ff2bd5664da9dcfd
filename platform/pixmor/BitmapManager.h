// The bitmap manager: opened once at start-up with the program's callback
// object, it creates bitmaps, knows the I/O devices by file extension and
// answers the file-name questions of map paths and numbered frames.  Main
// thread only.
#pragma once

#include <pixmor/Bitmap.h>
#include <pixmor/BitmapDevice.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/PixmorExport.h>

#include <baskel/NameTab.h>

#include <windows.h>

#include <string>
#include <vector>

class DllDir;
class FPInterface;

// The program's side, kept from OpenBMM until CloseBMM.  The virtual order
// is an interface: do not reorder, and add no destructor.
class BMMInterface {
  public:
    virtual HINSTANCE AppInst() = 0;
    virtual HWND AppWnd() = 0;
    virtual DllDir* AppDllDir() = 0;
    virtual const char* GetDir(int which) = 0;
    virtual int GetMapDirCount() = 0;
    virtual const char* GetMapDir(int i) = 0;
    virtual BOOL AddMapDir(const char* dir, int updateIni) = 0;
    virtual FPInterface* GetFPInterface() = 0;
};

// The callback object of the missing-files query: its first operation
// replaces a table of names by the files they stand for.
class AuxFileExpander {
  public:
    virtual void ExpandAuxFileNames(NameTab& names) = 0;

  protected:
    ~AuxFileExpander() = default;
};

// Gathers the names of the external files a scene uses (the scene model
// installs it).
using SceneFileGatherer = void (*)(NameTab& names);

class BitmapManager {
  public:
    // A new bitmap of the info's size and type; null for a bad size or type
    // or when memory runs out.  The info's flags, aspect and gamma come
    // along.
    PIXMOR_API Bitmap* Create(BitmapInfo* info);
    // Reads the file the info names (its device name, else its extension,
    // picks the device) into a new bitmap of type 7; the info takes the
    // file's size, type 7 and, when the file has alpha, the alpha flag.
    // Null with a BMMRes in `status` for a missing, unreadable, damaged or
    // oversized file.
    PIXMOR_API Bitmap* Load(BitmapInfo* info, int* status = nullptr);

    BOOL IsInitialized() const { return m_initialized; }
    PIXMOR_API BOOL Initialize();

    // The device for a file name's extension, or null.
    PIXMOR_API const BMMDevice* DeviceForFile(const char* fileName) const;
    // The device of that name (any case), or null.
    PIXMOR_API const BMMDevice* DeviceByName(const char* deviceName) const;
    // The info's device: by its device name when it has one, else by the
    // extension of its name.
    PIXMOR_API const BMMDevice* DeviceFor(const BitmapInfo& info) const;
    // Devices beside the built-in formats, looked up before them; the
    // caller keeps the device alive until it removes it.
    PIXMOR_API void AddDevice(const BMMDevice* device);
    PIXMOR_API void RemoveDevice(const BMMDevice* device);
    // The added devices that write frames without a file of their own
    // kind (no extension), newest first: what an output device is chosen
    // from.
    PIXMOR_API std::vector<const BMMDevice*> OutputDevices() const;
    // Lets the user choose the output device `info` writes to, through the
    // modal-question seam: on OK its device name becomes the chosen
    // device's (its device data cleared when the device changed) and the
    // answer is TRUE; Cancel, or no device to choose, keeps `info`.
    PIXMOR_API BOOL SelectDeviceOutput(BitmapInfo* info, HWND owner);
    PIXMOR_API BOOL CanImport(const char* fileName) const;

    // Bracket the post-load steps of a scene open; Reset cleans up at a
    // scene reset.
    PIXMOR_API void BeginSceneLoad();
    PIXMOR_API void EndSceneLoad();
    PIXMOR_API void Reset();
    // Shown bitmaps are drawn anew through the new display gamma table.
    PIXMOR_API void DisplayGammaChanged();

    // The external files of the scene that cannot be found as given nor
    // along the map paths: the gathered names expanded through
    // `expander`, then filtered.  Answers the number of missing files.
    PIXMOR_API int GetMissingFiles(NameTab& missing, AuxFileExpander* expander);
    PIXMOR_API void SetSceneFileGatherer(SceneFileGatherer gatherer);

    BMMInterface* Interface() const { return m_interface; }

  private:
    friend PIXMOR_API void OpenBMM(BMMInterface*);
    friend PIXMOR_API void CloseBMM();

    BMMInterface* m_interface = nullptr;
    BOOL m_initialized = FALSE;
    int m_loadDepth = 0;
    SceneFileGatherer m_gatherer = nullptr;
    std::vector<const BMMDevice*> m_addedDevices;
};

// The one manager; never null (it exists before OpenBMM and after
// CloseBMM, without the program's callback object).
PIXMOR_API extern BitmapManager* TheManager;

PIXMOR_API void OpenBMM(BMMInterface* bmmInterface);
PIXMOR_API void CloseBMM();

// When the info's name does not exist as given, looks for its file part in
// each map path of the program and stores the first hit back into the
// info.  True when a file was found.
PIXMOR_API BOOL BMMGetFullFilename(BitmapInfo* info);
// Appends "\" unless the path ends in "\" or "/".  `path` must have room
// for one more character.
PIXMOR_API void BMMAppendSlash(char* path);
// The name of frame `number`: four zero-filled digits before the extension
// ("shot.tga", 1 -> "shot0001.tga"); kBmmNoFrameNumber copies the name.
// `out` holds MAX_PATH characters; the result is cut to fit.
PIXMOR_API void BMMCreateNumberedFilename(const char* name, int number, char* out);
// The file exists and is not a folder.
PIXMOR_API BOOL BMMIsFile(const char* name);
// Replaces a mapped-drive path by its network form; false when there is
// none.  `path` holds MAX_PATH characters.
PIXMOR_API BOOL BMMGetUniversalName(char* path);

// The folder history of the file dialogs: the folders files were last
// chosen in, the newest first, kept in the program's plug-in configuration
// folder between runs.  A dialog binds its history combo box with
// SetDlgInfo and fills it with LoadList; choosing an entry (SetPath) moves
// the dialog to that folder.
class BitmapHistoryList {
  public:
    // Forgets the dialog and the list in memory.
    PIXMOR_API void Init();
    // Reads the kept list (an absent or damaged file gives an empty list).
    PIXMOR_API void LoadDefaults();
    // `dialog` is the hook's child window of a common file dialog; the
    // combo box is its control `comboId`.  `pathId` is not used.
    PIXMOR_API void SetDlgInfo(HWND dialog, int comboId, int pathId);
    PIXMOR_API void LoadList();
    PIXMOR_API void SetPath();
    // Puts `path` first, once (compared without case); the oldest beyond
    // the limit drop out.
    PIXMOR_API void NewPath(const char* path);
    // Writes the list; a failed write keeps the file that was there.
    PIXMOR_API void SaveList();

    int Count() const { return static_cast<int>(m_folders.size()); }
    const char* Folder(int i) const { return m_folders[static_cast<size_t>(i)].c_str(); }

  private:
    std::vector<std::string> m_folders;
    HWND m_dialog = nullptr;
    int m_comboId = 0;
};
PIXMOR_API extern BitmapHistoryList bmmHistoryList;
