/*
 * Supplies the texts of mode classes, default behaviour for mouse and pick callbacks, and a
 * checked way from a command mode to its transform procedure. The default mouse procedure answers
 * 0, which ends the interaction.
 */
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/TransformMode.h>
#include <orvane/interact/PickMode.h>

#include <orvane/FunctionPublishing.h>

namespace {

struct ClassText {
    int modeClass;
    const char* text;
};

const ClassText kClassTexts[] = {
    {VIEWPORT_COMMAND, "VIEWPORT_COMMAND "}, {MOVE_COMMAND, "MOVE_COMMAND     "},
    {ROTATE_COMMAND, "ROTATE_COMMAND   "},   {SCALE_COMMAND, "SCALE_COMMAND    "},
    {USCALE_COMMAND, "USCALE_COMMAND   "},   {SQUASH_COMMAND, "SQUASH_COMMAND   "},
    {SELECT_COMMAND, "SELECT_COMMAND   "},   {HIERARCHY_COMMAND, "HIERARCHY_COMMAND"},
    {CREATE_COMMAND, "CREATE_COMMAND   "},   {MODIFY_COMMAND, "MODIFY_COMMAND   "},
    {MOTION_COMMAND, "MOTION_COMMAND   "},   {ANIMATION_COMMAND, "ANIMATION_COMMAND"},
    {CAMERA_COMMAND, "CAMERA_COMMAND   "},   {NULL_COMMAND, "NULL_COMMAND     "},
    {DISPLAY_COMMAND, "DISPLAY_COMMAND  "},
};

} // namespace

const char* CommandModeClassText(int modeClass)
{
    // Classes 1 to 15 have an entry; PICK_COMMAND (17), for one, falls through to null.
    for (const ClassText& entry : kClassTexts) {
        if (entry.modeClass == modeClass)
            return entry.text;
    }
    return nullptr;
}

MouseCallBack::~MouseCallBack() = default;

int MouseCallBack::proc(HWND, int, int, int, IPoint2)
{
    return 0;
}

void MouseCallBack::pan(IPoint2) {}

void MouseCallBack::InitMouseCallBack()
{
    // The interfaces are released while the table still lists them; resetting it first would lose
    // the pointers.
    for (int i = 0; i < NumInterfaces(); ++i) {
        BaseInterface* bi = GetInterfaceAt(i);
        if (bi)
            bi->ReleaseInterface();
    }
    InitInterfaceServer();
}

TransformModeProc* TransformModeProcOf(CommandMode* mode)
{
    // The superclass test is what justifies the cast below, so a mode answering
    // TRANSFORM_MODE_SUPERCLASS must derive from TransformCommandMode.
    if (!mode || mode->SuperClass() != TRANSFORM_MODE_SUPERCLASS)
        return nullptr;
    return static_cast<TransformCommandMode*>(mode)->GetTransformModeProc();
}

BOOL PickModeCallback::PickAnimatable(Animatable*)
{
    return TRUE;
}
