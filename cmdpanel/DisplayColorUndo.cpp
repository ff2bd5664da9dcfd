// The scene's display-colour bits, each change an undo object of the undo
// manager, and the "Hide Frozen Objects" switch.
#include <cmdpanel/intern/DisplayTask.h>

#include <cmdpanel/intern/DisplayAttributes.h>
#include <services/CmdPanelServices.h>

#include <scene/Scene.h>

#include <revoka/UndoManager.h>

using namespace display_ids;

namespace {

constexpr int kColorUndoSize = 24;

int s_hideFrozenObjects = 0;

void StoreDisplayColorBit(int bit, BOOL on)
{
    if (Scene* scene = GetScene())
        scene->SetSceneDisplayFlags(bit, on);
}

// One display-colour bit switched: undo puts the opposite state back,
// redo the recorded one.
class DisplayColorUndo : public UndoObject {
  public:
    DisplayColorUndo(int bit, BOOL on) : m_bit(bit), m_on(on) {}

    void UndoRedo(int redo) override
    {
        StoreDisplayColorBit(m_bit, redo ? m_on : !m_on);
        UpdateDisplayTaskControls();
        DisplayAttrib::RefreshAfterDisplayChange();
    }
    int Size() override { return kColorUndoSize; }
    int IsStep() override { return 1; }

  private:
    int m_bit;
    BOOL m_on;
};

} // namespace

BOOL GetDisplayColorBit(int bit)
{
    Scene* scene = GetScene();
    return scene && (scene->displayWord & bit) ? TRUE : FALSE;
}

void SetDisplayColorBit(int bit, BOOL on)
{
    if (!GetDisplayColorBit(bit) == !on)
        return;
    StoreDisplayColorBit(bit, on);
    if (UndoManager* undo = getUndoMgr())
        undo->addOp(new DisplayColorUndo(bit, on), kColorUndoLabel);
}

void SetDisplayTaskHideFrozen(BOOL on)
{
    s_hideFrozenObjects = on ? 1 : 0;
}

BOOL GetDisplayTaskHideFrozen()
{
    return s_hideFrozenObjects;
}
