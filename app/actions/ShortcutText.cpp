// Shortcut texts and the key-name table behind them.
#include <app/actions/ActionManager.h>
#include <app/actions/ActionsIntern.h>

#include <lexari/ResourceManager.h>

namespace {

// Modifier names, in the order they are shown.
constexpr int kAltNameId = 20735;
constexpr int kShiftNameId = 20736;
constexpr int kControlNameId = 20737;

// A virtual key with a fixed text, or with the text of a resource string.
struct KeyName {
    BYTE key;
    // Null when the text is the string resource stringId; when text is set, stringId is not read.
    const char* text;
    int stringId;
};

const KeyName kKeyNames[] = {
    {VK_OEM_1, ";", 0},           {VK_OEM_PLUS, "=", 0},
    {VK_OEM_COMMA, ",", 0},       {VK_OEM_MINUS, "-", 0},
    {VK_OEM_PERIOD, ".", 0},      {VK_OEM_2, "/", 0},
    {VK_OEM_3, "`", 0},           {VK_OEM_4, "[", 0},
    {VK_OEM_5, "\\", 0},          {VK_OEM_6, "]", 0},
    {VK_OEM_7, "'", 0},           {VK_SPACE, nullptr, 20676},
    {VK_PRIOR, nullptr, 20677},   {VK_NEXT, nullptr, 20678},
    {VK_END, nullptr, 20679},     {VK_HOME, nullptr, 20680},
    {VK_LEFT, nullptr, 20681},    {VK_UP, nullptr, 20682},
    {VK_RIGHT, nullptr, 20683},   {VK_DOWN, nullptr, 20684},
    {VK_INSERT, nullptr, 20685},  {VK_NUMPAD0, nullptr, 20687},
    {VK_NUMPAD1, nullptr, 20688}, {VK_NUMPAD2, nullptr, 20689},
    {VK_NUMPAD3, nullptr, 20690}, {VK_NUMPAD4, nullptr, 20691},
    {VK_NUMPAD5, nullptr, 20692}, {VK_NUMPAD6, nullptr, 20693},
    {VK_NUMPAD7, nullptr, 20694}, {VK_NUMPAD8, nullptr, 20695},
    {VK_NUMPAD9, nullptr, 20696}, {VK_MULTIPLY, nullptr, 20697},
    {VK_ADD, nullptr, 20712},     {VK_SUBTRACT, nullptr, 20698},
    {VK_DECIMAL, nullptr, 20699}, {VK_DIVIDE, nullptr, 20700},
    {VK_F2, nullptr, 20701},      {VK_F3, nullptr, 20702},
    {VK_F4, nullptr, 20703},      {VK_F5, nullptr, 20704},
    {VK_F6, nullptr, 20705},      {VK_F7, nullptr, 20706},
    {VK_F8, nullptr, 20707},      {VK_F9, nullptr, 20708},
    {VK_F10, nullptr, 20709},     {VK_F11, nullptr, 20710},
    {VK_F12, nullptr, 20711},
};

// Answers null for a key the table lacks, such as a letter or digit; ShortcutText then shows the
// key code itself as a character.
const KeyName* FindKeyName(WORD key)
{
    for (const KeyName& name : kKeyNames) {
        if (name.key == key)
            return &name;
    }
    return nullptr;
}

} // namespace

const char* ActionString(int id)
{
    return getResMgr()->getString(id);
}

std::vector<ACCEL> CopyAccelEntries(HACCEL accel)
{
    std::vector<ACCEL> entries;
    if (!accel)
        return entries;
    // With a null buffer the call only counts the entries, so the vector can be sized before the
    // second call fills it.
    int count = CopyAcceleratorTableA(accel, nullptr, 0);
    if (count <= 0)
        return entries;
    entries.resize(static_cast<size_t>(count));
    count = CopyAcceleratorTableA(accel, entries.data(), count);
    // Trims the vector to the number really copied, so a second call that gets fewer entries, or
    // none, leaves no blank ones at the end.
    entries.resize(static_cast<size_t>(count > 0 ? count : 0));
    return entries;
}

// Joins the modifiers in the order Alt, Shift, Control and then the key. No separator is added
// here, so the modifier strings must carry their own plus sign: Control with 'A' is "Ctrl+"
// followed by "A".
std::string ShortcutText(const ACCEL& entry)
{
    std::string text;
    if (entry.fVirt & kAccelAlt)
        text += ActionString(kAltNameId);
    if (entry.fVirt & kAccelShift)
        text += ActionString(kShiftNameId);
    if (entry.fVirt & kAccelControl)
        text += ActionString(kControlNameId);
    // Only a virtual key is looked up. Without the flag the key is a character code, and the two
    // number ranges overlap: 'q' is 0x71, which is also VK_F2.
    const KeyName* name = (entry.fVirt & kAccelVirtualKey) ? FindKeyName(entry.key) : nullptr;
    if (name)
        text += name->text ? name->text : ActionString(name->stringId);
    else
        text += static_cast<char>(entry.key);
    return text;
}
