#include <modes/StdModes.h>

#include <orvane/interact/TransformMode.h>

namespace {

// A procedure that takes no action yet: every message ends the interaction.
class InertMouseProc : public TransformModeProc {
  public:
    int proc(HWND, int, int, int, IPoint2) override { return 0; }
    Transformer* GetTransformer() override { return nullptr; }
};

struct StdModeRow {
    int id;
    int modeClass;
    int points;
    SceneRedrawHandler* changeFGCode;
};

// The previous mode needs a new foreground unless it ran with this code.
BOOL ChangeFGFrom(CommandMode* oldMode, SceneRedrawHandler* code)
{
    if (code == CHANGE_FG_NONE)
        return FALSE;
    return !oldMode || oldMode->ChangeFGProc() != code;
}

// A standard mode answering from its table row; Base is the plain or the
// transform command mode.
template <class Base> class RowMode : public Base {
  public:
    explicit RowMode(const StdModeRow& row) : m_row(row) {}
    int Class() override { return m_row.modeClass; }
    int ID() override { return m_row.id; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        if (numPoints)
            *numPoints = m_row.points;
        return &m_proc;
    }
    SceneRedrawHandler* ChangeFGProc() override { return m_row.changeFGCode; }
    BOOL ChangeFG(CommandMode* oldMode) override { return ChangeFGFrom(oldMode, m_row.changeFGCode); }
    // FIXME: buttons, prompts and cursors of the standard modes are not
    // shown yet.
    void EnterMode() override {}
    void ExitMode() override {}

  protected:
    StdModeRow m_row;
    InertMouseProc m_proc;
};

using StdMode = RowMode<CommandMode>;

// Move, rotate and the scales: superclass 1 and the ninth slot.
class StdTransformMode : public RowMode<TransformCommandMode> {
  public:
    using RowMode::RowMode;
    TransformModeProc* GetTransformModeProc() override { return &m_proc; }
};

constexpr int kTwoPoints = 2;
constexpr int kOnePoint = 1;

StdTransformMode s_move({MODE_ID_MOVE, MOVE_COMMAND, kTwoPoints, CHANGE_FG_SELECTED});
StdTransformMode s_rotate({MODE_ID_ROTATE, ROTATE_COMMAND, kTwoPoints, CHANGE_FG_SELECTED});
StdTransformMode s_scale({MODE_ID_SCALE, SCALE_COMMAND, kTwoPoints, CHANGE_FG_SELECTED});
StdTransformMode s_uscale({MODE_ID_USCALE, USCALE_COMMAND, kTwoPoints, CHANGE_FG_SELECTED});
StdTransformMode s_squash({MODE_ID_SQUASH, SQUASH_COMMAND, kTwoPoints, CHANGE_FG_SELECTED});

StdMode s_fixedModes[] = {
    StdMode({MODE_ID_SELECT, SELECT_COMMAND, kTwoPoints, CHANGE_FG_SELECTED}),
    StdMode({MODE_ID_LINK, HIERARCHY_COMMAND, kTwoPoints, CHANGE_FG_SELECTED}),
    StdMode({MODE_ID_BIND_WARP, HIERARCHY_COMMAND, kTwoPoints, CHANGE_FG_SELECTED}),
    StdMode({200, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({201, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({202, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({203, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({204, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({205, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({210, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({211, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({212, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({213, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({214, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({215, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE}),
    StdMode({MODE_ID_PLAY, ANIMATION_COMMAND, kOnePoint, CHANGE_FG_ANIMATED}),
    StdMode({MODE_ID_NULL, NULL_COMMAND, kOnePoint, CHANGE_FG_NONE}),
};

// The working modes by id 1-6; replaceable by a panel's own modes.
CommandMode* const kDefaultWorkingModes[] = {&s_move, &s_rotate, &s_scale, &s_uscale, &s_squash, &s_fixedModes[0]};
CommandMode* s_overrides[] = {&s_move, &s_rotate, &s_scale, &s_uscale, &s_squash, &s_fixedModes[0]};

InertMouseProc s_middlePanProc;
InertMouseProc s_rightClickProc;

} // namespace

CommandMode* GetStdCommandModeObject(int id)
{
    if (id >= MODE_ID_MOVE && id <= MODE_ID_SELECT)
        return s_overrides[id - MODE_ID_MOVE];
    for (StdMode& mode : s_fixedModes) {
        if (mode.ID() == id)
            return &mode;
    }
    return nullptr;
}

CommandMode* GetDefaultModeOfClass(int modeClass)
{
    if (modeClass >= ROTATE_COMMAND && modeClass <= SELECT_COMMAND)
        return kDefaultWorkingModes[modeClass - MOVE_COMMAND];
    return kDefaultWorkingModes[0];
}

MouseCallBack* GetMiddlePanProc()
{
    return &s_middlePanProc;
}

MouseCallBack* GetRightClickProc()
{
    return &s_rightClickProc;
}
