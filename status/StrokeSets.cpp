// The current stroke set, its files, the preference block and the command
// table with the commands that run a handler of their own.
//
// A set file (32-bit little-endian integers):
//   0  version, 0
//   4  record count
//   8  records: 26 bytes stroke name, crossing, operate-on kind, 40 bytes
//      command name, point count n (at most 150), then n points (x, y)
// The command is stored by its name, so a file follows the names in use.
#include <status/Strokes.h>

#include <services/AppShellServices.h>
#include <services/MtlEditorServices.h>

#include <baskel/FileContents.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/controls/ColorPick.h>
#include <orvane/ids.h>
#include <orvane/interact/ViewExp.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int kStrokeFileVersion = 0;
constexpr int kProgramDir = 18;
constexpr const char* kPrefsFileName = "StrokeSet1.prf";
constexpr const char* kDefaultSetName = "StrokeSet1";
constexpr const char* kSetExtension = ".str";
constexpr size_t kRecordNameBytes = 26;
constexpr size_t kRecordHeaderBytes = 78;
// A set file holds at most this many records of the most points: anything
// larger is not one of ours.
constexpr size_t kMaxSetFileBytes = 64u << 20;

constexpr int kOtherVersionText = 30826;
constexpr int kDefaultStrokeCommand = 30828;
constexpr int kNoLightsText = 30002;
constexpr int kLightColourTitle = 30840;
constexpr int kNotACameraText = 30841;

constexpr int kMoveModeIndex = 91;
constexpr int kRotateModeIndex = 92;
constexpr int kScaleModeIndex = 93;

// Display-time and mark-size limits of the preference dialog.
constexpr int kMaxDisplayTime = 2000;
constexpr int kMinPointSize = 3;
constexpr int kMaxPointSize = 20;

// Owns the records of the current set. The vector moves its unique_ptrs when it grows or is
// sorted, not the records, so a pointer from FindStroke or GetStroke stays good until that record
// is removed or the set is cleared.
std::vector<std::unique_ptr<StrokeRecord>>& Set()
{
    static std::vector<std::unique_ptr<StrokeRecord>> s_set;
    return s_set;
}

// Usable values before any file is read: extentsTime 300, gridTime 300, pointSize 4, and a
// reviewOrder of 1, which sorts by command name.
StrokePrefs s_prefs = {300, 300, 4, 1, "StrokeSet1"};
bool s_initialised = false;
// Where the program started: earlier runs kept the preference file there.
std::string s_startupDirectory;

const char* ResourceText(int id)
{
    return getResMgr()->getString(id);
}

void WarnBox(int text, UINT icon)
{
    Interface* core = GetCOREInterface();
    ModalMessageBoxA(core ? core->GetMainWindow() : nullptr, ResourceText(text), ResourceText(kStrokesCaption),
                     MB_OK | icon);
}

TimeValue Now()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetTime() : 0;
}

// Evaluates the node at the current time, so the object is the one the node shows now. Null for a
// null node, which lets callers pass a node unchecked.
Object* NodeObject(INode* node)
{
    return node ? node->EvalWorldState(Now()).obj : nullptr;
}

bool IsOfSuperClass(INode* node, SClass_ID superClass)
{
    Object* object = NodeObject(node);
    return object && object->SuperClassID() == superClass;
}

// The stroke nodes that are lights; warns when there are none.
std::vector<LightObject*> CollectStrokeLights()
{
    std::vector<LightObject*> lights;
    for (INode* node : StrokeNodes()) {
        // The superclass test is what makes the static_cast valid; without it a camera or a mesh
        // would be treated as a light.
        if (IsOfSuperClass(node, LIGHT_CLASS_ID))
            lights.push_back(static_cast<LightObject*>(NodeObject(node)));
    }
    if (lights.empty())
        WarnBox(kNoLightsText, MB_ICONWARNING);
    return lights;
}

// Gives all the gathered lights one colour. The dialog opens on the colour they share, or on black
// when they differ. A cancelled dialog and an empty gathering change nothing, yet still return 1
// like a finished run.
int SetStrokeLightsColor()
{
    const std::vector<LightObject*> lights = CollectStrokeLights();
    if (lights.empty())
        return 1;
    const TimeValue t = Now();
    const Point3 first = lights[0]->GetRGBColor(t);
    Point3 start = first;
    for (LightObject* light : lights) {
        if (light->GetRGBColor(t) != first)
            start = Point3(0.0f, 0.0f, 0.0f);
    }
    // Channels go from 0..1 floats to 0..255 integers, cutting the fraction: 0.5 becomes 127 and
    // comes back as about 0.498. Accepting the dialog unchanged can therefore still shift a colour
    // slightly.
    DWORD colour =
        RGB(static_cast<int>(start.x * 255.0f), static_cast<int>(start.y * 255.0f), static_cast<int>(start.z * 255.0f));
    if (!HSVDlg_Do(nullptr, &colour, nullptr, nullptr, ResourceText(kLightColourTitle)))
        return 1;
    const Point3 chosen(GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f);
    for (LightObject* light : lights)
        light->SetRGBColor(t, chosen);
    return 1;
}

int ToggleStrokeLights()
{
    const std::vector<LightObject*> lights = CollectStrokeLights();
    if (lights.empty())
        return 1;
    const BOOL first = lights[0]->GetUseLight();
    // Mixed states all go off; otherwise they all flip.
    int on = first ? 0 : 1;
    // Lights that are all off give first = 0 and on = 1, so they light up; off, on, off finds a
    // difference at the second light and sets on to 0.
    for (LightObject* light : lights) {
        if (light->GetUseLight() != first)
            on = 0;
    }
    for (LightObject* light : lights)
        light->SetUseLight(on);
    return 1;
}

int ShowStrokePreferencesCommand()
{
    GetStrokeDialogs().showPreferences();
    return 1;
}

// Sorts first because the review sees the set in its stored order. The sort reorders the shared
// set itself, so an index taken earlier may mean another record afterwards.
int ReviewStrokesCommand()
{
    SortStrokes();
    GetStrokeDialogs().reviewStrokes(true);
    return 1;
}

// Looks at the first gathered node only, and warns when there is none or it is not a camera. The
// viewport keeps its view in that case.
int CameraViewFromStroke()
{
    Interface* core = GetCOREInterface();
    const std::vector<INode*>& nodes = StrokeNodes();
    if (!core || nodes.empty() || !IsOfSuperClass(nodes[0], CAMERA_CLASS_ID)) {
        WarnBox(kNotACameraText, MB_ICONWARNING);
        return 1;
    }
    // Each view taken from the core is handed back with ReleaseViewExp, so an early return must
    // not be put between the two calls.
    if (ViewExp* view = core->GetActiveViewExp()) {
        view->SetViewCamera(nodes[0]);
        core->ReleaseViewExp(view);
    }
    return 1;
}

// The constraint dialog's end codes 1-6 (X, Y, Z, XY, YZ, ZX) as axis
// constraints; 0 (Escape) sets none.
constexpr int kConstraintOfEndCode[] = {-1, 3, 4, 5, 2, 0, 1};

// Translates the dialog's end code through the table: code 4 (XY) becomes constraint 2. Code 0 and
// codes past the table leave the current constraints as they are, so the -1 at the front is never
// passed on.
int ShowConstraintsPicker()
{
    const int code = GetStrokeDialogs().pickConstraints();
    Interface* core = GetCOREInterface();
    if (code > 0 && code < static_cast<int>(std::size(kConstraintOfEndCode)) && core)
        core->SetAxisConstraints(kConstraintOfEndCode[code]);
    return 1;
}

// The main command runs before the picker opens, so the mode is already switched when the user
// chooses an axis, and it stays switched if the picker is escaped.
int RunMainCommandThenConstraints(int index)
{
    if (Interface* core = GetCOREInterface())
        core->ExecuteMainCommand(index);
    return ShowConstraintsPicker();
}

int MoveAndConstrain()
{
    return RunMainCommandThenConstraints(kMoveModeIndex);
}

int RotateAndConstrain()
{
    return RunMainCommandThenConstraints(kRotateModeIndex);
}

int ScaleAndConstrain()
{
    return RunMainCommandThenConstraints(kScaleModeIndex);
}

int OpenMaterialEditorCommand()
{
    // Script errors are the editor's to report; the stroke goes on.
    GetMtlEditorServices().RunScriptText(" vMaterialED.fOpen() ");
    return 1;
}

// The position of an entry here is its row number in the command table, 0 to 9. The row lists
// further down refer to those numbers, so inserting or moving an entry means renumbering them.
struct OwnHandlerRow {
    int stringId;
    StrokeHandler handler;
};
constexpr OwnHandlerRow kOwnHandlerRows[] = {
    {31113, SetStrokeLightsColor},      {30922, ToggleStrokeLights},   {30923, ShowStrokePreferencesCommand},
    {30924, ReviewStrokesCommand},      {30925, CameraViewFromStroke}, {30926, MoveAndConstrain},
    {30927, RotateAndConstrain},        {30928, ScaleAndConstrain},    {30929, ShowConstraintsPicker},
    {10524, OpenMaterialEditorCommand},
};

// Main commands need not be unique: strings 30940 and 31044 both run 131. A row is therefore
// identified by its name or number, not by mainIndex.
struct MainCommandRow {
    int stringId;
    int mainIndex;
};
// Rows 10 onwards, each the string of its name and the main command it runs.
constexpr MainCommandRow kMainCommandRows[] = {
    {30930, 178}, {30931, 76},  {30932, 75},  {30933, 174}, {30935, 62},  {30936, 61},  {30937, 103}, {30938, 122},
    {30939, 11},  {30940, 131}, {30941, 60},  {30942, 44},  {30943, 78},  {30944, 68},  {30946, 43},  {30947, 3},
    {30948, 111}, {30949, 163}, {30950, 119}, {30951, 107}, {30952, 109}, {30953, 113}, {30954, 114}, {30955, 118},
    {30956, 120}, {30957, 127}, {30958, 130}, {30959, 28},  {30960, 110}, {30961, 138}, {30962, 106}, {30963, 173},
    {30964, 152}, {30965, 155}, {30966, 153}, {30967, 154}, {30968, 18},  {30969, 4},   {30970, 54},  {30971, 47},
    {30972, 27},  {30973, 139}, {30974, 112}, {30975, 22},  {30976, 97},  {30977, 73},  {30978, 86},  {30979, 176},
    {30980, 175}, {30981, 143}, {30983, 183}, {30984, 64},  {30985, 100}, {30986, 69},  {30987, 56},  {30988, 39},
    {30989, 80},  {30990, 115}, {30991, 29},  {30992, 148}, {30993, 30},  {30994, 147}, {30995, 146}, {30996, 151},
    {30997, 117}, {30998, 55},  {30999, 38},  {31000, 20},  {31001, 63},  {31002, 48},  {31003, 135}, {31004, 9},
    {31005, 8},   {31006, 7},   {31007, 13},  {31008, 121}, {31009, 87},  {10526, 201}, {31012, 67},  {31013, 58},
    {31014, 19},  {31015, 21},  {31016, 91},  {31017, 123}, {31018, 32},  {31019, 12},  {31020, 53},  {31021, 52},
    {31022, 126}, {31023, 125}, {31024, 102}, {31025, 96},  {31026, 128}, {31027, 177}, {31028, 184}, {31029, 70},
    {31030, 136}, {31031, 31},  {31032, 145}, {31034, 104}, {31035, 105}, {31036, 71},  {31040, 0},   {31041, 181},
    {31042, 99},  {31043, 92},  {31044, 131}, {31047, 134}, {31048, 133}, {31049, 33},  {31050, 93},  {31051, 140},
    {31052, 158}, {31053, 15},  {31054, 116}, {31055, 157}, {31056, 142}, {31057, 90},  {31058, 141}, {31059, 159},
    {31060, 150}, {31061, 156}, {31062, 14},  {31064, 129}, {31065, 79},  {31066, 182}, {31067, 74},  {31069, 132},
    {31070, 185}, {31071, 170}, {31073, 37},  {31074, 108}, {31075, 187}, {31076, 65},  {31077, 137}, {31078, 24},
    {31079, 1},   {31080, 94},  {31081, 45},  {31082, 144}, {31083, 101}, {31084, 166}, {31085, 168}, {31086, 40},
    {31087, 2},   {31088, 36},  {31089, 46},  {31090, 35},  {31091, 72},  {31092, 88},  {31093, 23},  {31095, 34},
    {31097, 81},  {31098, 186}, {31099, 42},  {31100, 41},  {31101, 165}, {31102, 169}, {31103, 17},  {31104, 16},
    {31105, 167}, {31106, 6},   {31107, 26},  {31108, 164}, {31109, 5},   {31110, 25},  {31111, 161}, {31112, 16},
};

// The 10 own-handler rows come first and the 168 main-command rows follow, so valid rows run from
// 0 to 177.
constexpr int kCommandCount = static_cast<int>(std::size(kOwnHandlerRows) + std::size(kMainCommandRows));
static_assert(kCommandCount == 178, "the stroke command table has 178 rows");

// Rows whose command works on objects: kinds 1-4, default 1.
constexpr int kObjectRows[] = {0, 1, 21, 24, 51, 64, 68, 70, 71, 72, 75, 76, 132, 168, 169, 177};
// Row 4 is CameraViewFromStroke, which uses just one node. MakeCommand takes the first list that
// holds a row, so a row belongs in one list at most.
constexpr int kSingleObjectRows[] = {4, 108, 122, 125};
constexpr int kSingleOrSelectionRow = 11;

template <size_t N> bool InRows(const int (&rows)[N], int row)
{
    return std::find(std::begin(rows), std::end(rows), row) != std::end(rows);
}

// Builds one row from the two tables and the row lists. Row 12, for example, is
// kMainCommandRows[2]: string 30932, main command 75, no handler. The name stays blank here;
// LoadStrokeSystem fills it from the resources.
StrokeCommand MakeCommand(int row)
{
    StrokeCommand command = {};
    if (row < static_cast<int>(std::size(kOwnHandlerRows))) {
        command.stringId = kOwnHandlerRows[row].stringId;
        command.ownHandler = 1;
        command.handler = kOwnHandlerRows[row].handler;
    } else {
        const MainCommandRow& main = kMainCommandRows[row - std::size(kOwnHandlerRows)];
        command.stringId = main.stringId;
        command.mainIndex = main.mainIndex;
    }
    if (InRows(kObjectRows, row)) {
        // Allows kinds 1 to 4 and leaves kStrokeNoObjects at 0, so such a command is not allowed
        // for a stroke without objects.
        for (int kind = kStrokeSingleObject; kind <= kStrokeSelection; ++kind)
            command.allowed[kind] = 1;
        command.defaultKind = kStrokeSingleObject;
    } else if (InRows(kSingleObjectRows, row)) {
        command.allowed[kStrokeSingleObject] = 1;
        command.defaultKind = kStrokeSingleObject;
    } else if (row == kSingleOrSelectionRow) {
        command.allowed[kStrokeSingleObject] = 1;
        command.allowed[kStrokeSelection] = 1;
        command.defaultKind = kStrokeSingleObject;
    } else {
        command.allowed[kStrokeNoObjects] = 1;
        command.defaultKind = kStrokeNoObjects;
    }
    return command;
}

// The table is built on first use and then shared. Its entries stay writable because
// LoadStrokeSystem writes the names into them; until it has, no lookup by a real command name
// succeeds.
StrokeCommand* Commands()
{
    static StrokeCommand s_commands[kCommandCount] = {};
    static bool s_made = false;
    if (!s_made) {
        for (int row = 0; row < kCommandCount; ++row)
            s_commands[row] = MakeCommand(row);
        s_made = true;
    }
    return s_commands;
}

// Cuts the text to size - 1 characters and zeroes the rest, so the target is always terminated and
// holds no leftover bytes. That matters for the preference block, which is saved whole. The size
// must be at least 1 and the text not null.
void CopyText(char* target, size_t size, const char* text)
{
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(target, text, length);
    std::memset(target + length, 0, size - length);
}

// The text of a fixed-size field, to its terminator or its end.
std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// ---- reading and writing set files ----

class ByteReader {
  public:
    // Keeps a reference, not a copy: the string must outlive the reader.
    explicit ByteReader(const std::string& bytes) : m_bytes(bytes) {}
    bool Read(void* target, size_t size)
    {
        // The subtraction cannot wrap, since m_at only advances after this test and so never
        // passes the end. A read that does not fit moves nothing and leaves the target as it was.
        if (m_bytes.size() - m_at < size)
            return false;
        std::memcpy(target, m_bytes.data() + m_at, size);
        m_at += size;
        return true;
    }
    bool ReadInt(int& value)
    {
        int32_t stored = 0;
        if (!Read(&stored, sizeof stored))
            return false;
        value = stored;
        return true;
    }

  private:
    const std::string& m_bytes;
    size_t m_at = 0;
};

void AppendInt(std::string& bytes, int value)
{
    const int32_t stored = value;
    bytes.append(reinterpret_cast<const char*>(&stored), sizeof stored);
}

// Writes exactly `size` bytes, padded with zeros. A text that fills the field gets no terminator:
// "Alt+Shift+" and 16 letters make 26 bytes, the whole name field. FieldText reads such a field
// back correctly.
void AppendField(std::string& bytes, const char* text, size_t size)
{
    std::string field(size, '\0');
    std::memcpy(&field[0], text, strnlen(text, size));
    bytes += field;
}

// After kDropped the reader stands at the start of the next record and reading can go on; after
// kDamaged its position means nothing, so the loop has to stop.
enum class RecordRead { kKept, kDropped, kDamaged };

// Reads one record; a record whose command is unknown is dropped, one that
// claims more points than a record holds, or more bytes than the file has,
// ends the reading.
RecordRead ReadStrokeRecord(ByteReader& reader, std::unique_ptr<StrokeRecord>& record)
{
    record = std::make_unique<StrokeRecord>();
    char name[kRecordNameBytes];
    char command[kStrokeFileCommandNameSize];
    int pointCount = 0;
    // The reads run left to right and stop at the first failure, so their order here is the file's
    // layout and must match WriteStrokeRecord.
    if (!reader.Read(name, sizeof name) || !reader.ReadInt(record->crossing) || !reader.ReadInt(record->kind) ||
        !reader.Read(command, sizeof command) || !reader.ReadInt(pointCount))
        return RecordRead::kDamaged;
    // Tested before the loop because the points go straight into the record's fixed array of
    // kMaxStrokePoints entries.
    if (pointCount < 0 || pointCount > kMaxStrokePoints)
        return RecordRead::kDamaged;
    for (int i = 0; i < pointCount; ++i) {
        if (!reader.ReadInt(record->points[i].x) || !reader.ReadInt(record->points[i].y))
            return RecordRead::kDamaged;
    }
    record->pointCount = pointCount;
    CopyText(record->name, sizeof record->name, FieldText(name, sizeof name).c_str());
    // The command is looked up only after the points are consumed; dropping the record any earlier
    // would leave the reader in the middle of it.
    record->commandRow = FindStrokeCommand(FieldText(command, sizeof command).c_str());
    return record->commandRow < 0 ? RecordRead::kDropped : RecordRead::kKept;
}

// Appends 78 bytes and 8 more for each point, so a stroke of 3 points takes 102. The count is
// clamped to the range ReadStrokeRecord accepts.
void WriteStrokeRecord(std::string& bytes, const StrokeRecord& record)
{
    AppendField(bytes, record.name, kRecordNameBytes);
    AppendInt(bytes, record.crossing);
    AppendInt(bytes, record.kind);
    AppendField(bytes, StrokeCommandName(&record), kStrokeFileCommandNameSize);
    const int count = std::clamp(record.pointCount, 0, kMaxStrokePoints);
    AppendInt(bytes, count);
    for (int i = 0; i < count; ++i) {
        AppendInt(bytes, record.points[i].x);
        AppendInt(bytes, record.points[i].y);
    }
}

// Ends in a separator, so a file name can be appended directly. It is empty when the shell gives
// no directory, and paths built on it are then relative to the current one.
std::string ProgramDirectory()
{
    const char* dir = GetAppShellServices().GetAppDir(kProgramDir);
    std::string path = dir ? dir : "";
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path;
}

// Fills a local block first and assigns s_prefs only at the end, so a file that is missing or not
// exactly 52 bytes leaves the preferences untouched.
bool ReadPrefsFrom(const std::string& path)
{
    std::string bytes;
    if (ReadFileContents(path.c_str(), &bytes, sizeof(StrokePrefs)) != ERROR_SUCCESS ||
        bytes.size() != sizeof(StrokePrefs))
        return false;
    StrokePrefs read;
    std::memcpy(&read, bytes.data(), sizeof read);
    // The main thread sleeps the display times: keep them to the dialog's range.
    read.extentsTime = std::clamp(read.extentsTime, 0, kMaxDisplayTime);
    read.gridTime = std::clamp(read.gridTime, 0, kMaxDisplayTime);
    read.pointSize = std::clamp(read.pointSize, kMinPointSize, kMaxPointSize);
    read.reviewOrder = read.reviewOrder ? 1 : 0;
    // Terminated before the name check, whose string functions would otherwise run past the field
    // when the file fills all 36 bytes.
    read.setName[kStrokeSetNameSize - 1] = '\0';
    if (!IsSafeStrokeSetName(read.setName))
        CopyText(read.setName, sizeof read.setName, kDefaultSetName);
    s_prefs = read;
    return true;
}

int CompareIgnoringCase(const char* a, const char* b)
{
    // CompareStringA answers 1, 2 or 3 for less, equal or greater; taking away CSTR_EQUAL (2)
    // gives the usual -1, 0 or 1.
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1) - CSTR_EQUAL;
}

} // namespace

// ---- the set ----

void AddStroke(StrokeRecord* record)
{
    // The set takes ownership, so the record must come from new and not be in the set already.
    // Names are not checked for duplicates.
    if (record)
        Set().emplace_back(record);
}

// Finds the record by address, not by name, and deletes it; the caller's pointer is dead
// afterwards. A pointer that is not in the set is ignored.
void RemoveStroke(StrokeRecord* record)
{
    auto& set = Set();
    const auto found =
        std::find_if(set.begin(), set.end(), [record](const auto& entry) { return entry.get() == record; });
    if (found != set.end())
        set.erase(found);
}

void ClearStrokes()
{
    Set().clear();
}

// Matches case exactly and returns the first hit in the current order, so with duplicate names a
// sort can change which record is found.
StrokeRecord* FindStroke(const char* name)
{
    for (const auto& record : Set()) {
        if (std::strcmp(record->name, name) == 0)
            return record.get();
    }
    return nullptr;
}

// Orders by command name when reviewOrder is set, otherwise by stroke name, ignoring case in both.
// Records that compare equal may swap places, as std::sort is not stable.
void SortStrokes()
{
    const bool byCommand = s_prefs.reviewOrder != 0;
    std::sort(Set().begin(), Set().end(), [byCommand](const auto& a, const auto& b) {
        const char* left = byCommand ? StrokeCommandName(a.get()) : a->name;
        const char* right = byCommand ? StrokeCommandName(b.get()) : b->name;
        return CompareIgnoringCase(left, right) < 0;
    });
}

int StrokeCount()
{
    return static_cast<int>(Set().size());
}

StrokeRecord* GetStroke(int index)
{
    return index >= 0 && index < StrokeCount() ? Set()[index].get() : nullptr;
}

// Returns a pointer into the command table, so callers must not free it. An unchosen command (row
// -1) gives an empty text rather than null, which keeps sorting and saving free of null checks.
const char* StrokeCommandName(const StrokeRecord* record)
{
    if (!record || record->commandRow < 0 || record->commandRow >= kCommandCount)
        return "";
    return Commands()[record->commandRow].name;
}

// ---- preferences ----

StrokePrefs& GetStrokePrefs()
{
    return s_prefs;
}

std::string StrokePrefsPath()
{
    return ProgramDirectory() + kPrefsFileName;
}

bool LoadStrokePrefs()
{
    // The program directory wins. SaveStrokePrefs writes only there, so after one save the older
    // file is no longer consulted as long as the new one reads well.
    if (ReadPrefsFrom(StrokePrefsPath()))
        return true;
    // Earlier runs kept the file in the directory the program started in.
    return !s_startupDirectory.empty() && ReadPrefsFrom(s_startupDirectory + "\\" + kPrefsFileName);
}

bool SaveStrokePrefs()
{
    return ReplaceFileContents(StrokePrefsPath().c_str(), &s_prefs, sizeof s_prefs).Ok();
}

void SetDefaultStrokePrefs()
{
    s_prefs = StrokePrefs{300, 300, 4, 1, ""};
    CopyText(s_prefs.setName, sizeof s_prefs.setName, kDefaultSetName);
}

// ---- set files ----

bool IsSafeStrokeSetName(const char* name)
{
    if (!name || !*name)
        return false;
    // Two dots are refused anywhere, so a name like "a..b" is turned down as well.
    return !std::strpbrk(name, "\\/:") && !std::strstr(name, "..");
}

std::string StrokeFilePath(const char* setName)
{
    return ProgramDirectory() + setName + kSetExtension;
}

// False means the set was not touched: the file could not be read or has another version. Once the
// version is accepted the result is true, even if damage further on cuts the set short.
bool LoadStrokeSet(const char* path)
{
    std::string bytes;
    if (ReadFileContents(path, &bytes, kMaxSetFileBytes) != ERROR_SUCCESS)
        return false;
    ByteReader reader(bytes);
    int version = -1;
    int count = 0;
    if (!reader.ReadInt(version) || version != kStrokeFileVersion) {
        WarnBox(kOtherVersionText, MB_ICONERROR);
        return false;
    }
    // Cleared only now, so that a refused file does not cost the user the strokes already loaded.
    ClearStrokes();
    if (!reader.ReadInt(count))
        return true;
    // The stored count is only an upper limit. A negative one reads nothing, and one that is too
    // large ends at the first record the file cannot fill.
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<StrokeRecord> record;
        const RecordRead read = ReadStrokeRecord(reader, record);
        if (read == RecordRead::kDamaged)
            break;
        if (read == RecordRead::kKept)
            AddStroke(record.release());
    }
    return true;
}

// Writes only what is in memory. Records that LoadStrokeSet dropped for an unknown command are
// therefore missing from the file once the set is saved over it.
bool SaveStrokeSet(const char* path)
{
    std::string bytes;
    AppendInt(bytes, kStrokeFileVersion);
    AppendInt(bytes, StrokeCount());
    for (const auto& record : Set())
        WriteStrokeRecord(bytes, *record);
    return ReplaceFileContents(path, bytes).Ok();
}

// Falls back to a set of one stroke, "CD", a level line through (0, 50), (50, 50) and (100, 50).
// It exists only in memory; nothing is written here.
void LoadOrCreateStrokeSet()
{
    if (LoadStrokeSet(StrokeFilePath(s_prefs.setName).c_str()))
        return;
    ClearStrokes();
    auto record = std::make_unique<StrokeRecord>();
    CopyText(record->name, sizeof record->name, "CD");
    record->kind = kStrokeNoObjects;
    record->crossing = 1;
    record->commandRow = FindStrokeCommand(ResourceText(kDefaultStrokeCommand));
    record->pointCount = 3;
    record->points[0] = IPoint2(0, 50);
    record->points[1] = IPoint2(50, 50);
    record->points[2] = IPoint2(100, 50);
    AddStroke(record.release());
    // The preferences must stop naming the set that failed to load, since the strokes now in
    // memory did not come from it.
    CopyText(s_prefs.setName, sizeof s_prefs.setName, kDefaultSetName);
}

// ---- the command table ----

int StrokeCommandCount()
{
    return kCommandCount;
}

// Clamps instead of failing: -1 gives row 0 and 500 gives row 177. A caller that must tell a bad
// row apart has to check it first.
StrokeCommand& GetStrokeCommand(int row)
{
    return Commands()[std::clamp(row, 0, kCommandCount - 1)];
}

// Compares exactly, case included, and the first row wins if two share a name. Gives -1 when
// nothing matches, which ReadStrokeRecord takes as the sign to drop a record.
int FindStrokeCommand(const char* name)
{
    for (int row = 0; row < kCommandCount; ++row) {
        if (std::strcmp(Commands()[row].name, name) == 0)
            return row;
    }
    return -1;
}

bool StrokeCommandAllows(int row, int kind)
{
    return row >= 0 && row < kCommandCount && kind >= 0 && kind < kStrokeKindCount &&
           Commands()[row].allowed[kind] != 0;
}

void InitStrokeSystem()
{
    if (s_initialised)
        return;
    s_initialised = true;
    char directory[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, directory);
    // A length of MAX_PATH or more means the buffer was too small and holds no usable path. The
    // startup directory then stays empty and LoadStrokePrefs skips its second place. It has to be
    // set before LoadStrokeSystem runs.
    if (length > 0 && length < MAX_PATH)
        s_startupDirectory = directory;
    LoadStrokeSystem();
}

// The order matters: records find their commands by name, so the names come first, and the
// preferences say which set file to open. With the names unset, the records of a set file would be
// dropped as unknown.
void LoadStrokeSystem()
{
    for (int row = 0; row < kCommandCount; ++row) {
        StrokeCommand& command = Commands()[row];
        CopyText(command.name, sizeof command.name, ResourceText(command.stringId));
    }
    if (!LoadStrokePrefs())
        SetDefaultStrokePrefs();
    // One reading of the set's file: one of another version says so once
    // and the default set takes its place.
    LoadOrCreateStrokeSet();
}
