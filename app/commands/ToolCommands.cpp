// The Tools menu's commands: transform dialogs, the array and align
// flyouts, the material windows and the particle view.
#include <app/commands/intern/AppCommandHandlers.h>

#include <app/Application.h>
#include <app/KeyRouting.h>

#include <scene/Scene.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/interact/ActionTable.h>
#include <orvane/interact/CommandMode.h>

namespace {

// The array flyout (button 60120) and the align flyout (button 50012),
// with their entries.
constexpr int kArrayFlyout = 60120;
// These numbers are what MainToolbarSetFlyout stores and MainToolbarGetFlyout hands back, so they
// must follow the order of the button's entries.
constexpr int kArrayEntryArray = 0;
constexpr int kArrayEntrySnapshot = 1;
constexpr int kArrayEntrySpacing = 2;
constexpr int kAlignFlyout = 50012;
// Numbered from 0 again, so an entry number means something only together with its flyout: 1 is
// the snapshot on one and the normal align on the other.
constexpr int kAlignEntryAlign = 0;
constexpr int kAlignEntryNormal = 1;
constexpr int kAlignEntryHighlight = 2;
constexpr int kAlignEntryCamera = 3;
constexpr int kAlignEntryView = 4;
// The class of the command modes that end in the move mode after an axis
// align.
constexpr int kModeClassAxisAlignReturnsToMove = 17;

// The particle view library's entry that opens one more window; it answers
// 0 when no more may be opened.
const char kDoParticleViewEntry[] = "DoParticleView";
using DoParticleViewFn = int (*)(HWND owner, int index, HWND appWindow);
const char kParticleViewLimitText[] = "The maximum number of particle views has been reached.";

// The entry may come straight from the toolbar through OnArrayFlyout, so an unknown number is
// ignored.
void RunArrayEntry(HWND window, int entry)
{
    switch (entry) {
    case kArrayEntryArray:
        DoArray(window, 0);
        break;
    case kArrayEntrySnapshot:
        SnapshotCommand();
        break;
    case kArrayEntrySpacing:
        ShowSpacingTool(window, nullptr);
        break;
    default:
        break;
    }
}

// Runs the axis align and then, for one class of mode, puts the user back in the move mode.
void AlignToView()
{
    CommandMode* mode = ModeStackGetTop();
    // Taken before the align runs, since the command may change the mode stack and the pointer
    // might then no longer describe the mode the user started from. An empty stack gives 0, which
    // never matches 17.
    const int modeClass = mode ? mode->Class() : 0;
    AxisAlignCommand();
    if (modeClass == kModeClassAxisAlignReturnsToMove)
        ModeStackSetStd(kModeIdObjectMove);
}

// Takes no window, unlike RunArrayEntry, because none of the align commands needs an owner.
void RunAlignEntry(int entry)
{
    switch (entry) {
    case kAlignEntryAlign:
        AlignCommand();
        break;
    case kAlignEntryNormal:
        NormalAlignCommand();
        break;
    case kAlignEntryHighlight:
        PlaceHighlightCommand();
        break;
    // The camera entry runs the picked-normal command, which is separate from NormalAlignCommand
    // under entry 1.
    case kAlignEntryCamera:
        AlignToPickedNormalCommand();
        break;
    case kAlignEntryView:
        AlignToView();
        break;
    default:
        break;
    }
}

// Shows the entry on the flyout, then runs it.
void RunFromFlyout(int flyout, int entry, HWND window)
{
    // The button is set first so that it offers the last tool used. After OnSnapshot the array
    // flyout holds entry 1, and OnArrayFlyout then reads 1 and takes another snapshot.
    MainToolbarSetFlyout(flyout, entry);
    if (flyout == kArrayFlyout)
        RunArrayEntry(window, entry);
    else
        RunAlignEntry(entry);
}

} // namespace

LRESULT OnTransformTypeIn(const CommandMessage&)
{
    ShowTransformTypeIn();
    return 0;
}

LRESULT OnDisplayFloater(const CommandMessage&)
{
    OpenDisplayFloater();
    return 0;
}

LRESULT OnSelectionFloater(const CommandMessage&)
{
    ShowSelectionFloater();
    return 0;
}

LRESULT OnMirror(const CommandMessage&)
{
    MirrorCommand();
    return 0;
}

LRESULT OnArray(const CommandMessage& message)
{
    RunFromFlyout(kArrayFlyout, kArrayEntryArray, message.window);
    return 0;
}

LRESULT OnSnapshot(const CommandMessage& message)
{
    RunFromFlyout(kArrayFlyout, kArrayEntrySnapshot, message.window);
    return 0;
}

LRESULT OnSpacingTool(const CommandMessage& message)
{
    RunFromFlyout(kArrayFlyout, kArrayEntrySpacing, message.window);
    return 0;
}

LRESULT OnArrayFlyout(const CommandMessage& message)
{
    // Repeats whatever entry the button shows. The flyout is only read, so RunFromFlyout isn't
    // needed.
    RunArrayEntry(message.window, MainToolbarGetFlyout(kArrayFlyout));
    return 0;
}

LRESULT OnAlign(const CommandMessage& message)
{
    RunFromFlyout(kAlignFlyout, kAlignEntryAlign, message.window);
    return 0;
}

LRESULT OnNormalAlign(const CommandMessage& message)
{
    RunFromFlyout(kAlignFlyout, kAlignEntryNormal, message.window);
    return 0;
}

LRESULT OnPlaceHighlight(const CommandMessage& message)
{
    RunFromFlyout(kAlignFlyout, kAlignEntryHighlight, message.window);
    return 0;
}

LRESULT OnAlignCamera(const CommandMessage& message)
{
    RunFromFlyout(kAlignFlyout, kAlignEntryCamera, message.window);
    return 0;
}

LRESULT OnAlignToView(const CommandMessage& message)
{
    RunFromFlyout(kAlignFlyout, kAlignEntryView, message.window);
    return 0;
}

LRESULT OnAlignFlyout(const CommandMessage&)
{
    // The align button's counterpart of OnArrayFlyout: it runs the entry the button already shows.
    RunAlignEntry(MainToolbarGetFlyout(kAlignFlyout));
    return 0;
}

LRESULT OnMaterialEditor(const CommandMessage&)
{
    // Nothing else opens the material editor, so this command does.
    OpenMtlEditor();
    return 0;
}

LRESULT OnMaterialBrowser(const CommandMessage&)
{
    OpenMtlBrowser();
    return 0;
}

LRESULT OnDeactivateMaps(const CommandMessage&)
{
    DeactivateAllViewportMaps();
    return 0;
}

LRESULT OnAddDefaultLights(const CommandMessage&)
{
    ShowAddDefaultLightsDialog();
    return 0;
}

LRESULT OnSpaceBarAction(const CommandMessage&)
{
    // The action is looked up at each press, so a changed assignment takes effect at once. With
    // none assigned the key does nothing.
    if (ActionItem* action = FindSpaceBarAction())
        action->Execute();
    return 0;
}

LRESULT OnParticleView(const CommandMessage& message)
{
    // GetModuleHandle finds only a library that is already loaded and adds no reference to it, so
    // there is nothing to free. If the particle view isn't loaded the command ends quietly.
    HMODULE library = GetModuleHandleA(GetParticleViewLibraryName());
    if (!library)
        return 0;
    // GetProcAddress checks only the name. The compiler can't verify the signature, so
    // DoParticleViewFn has to match the library's function in arguments and result.
    auto open =
        reinterpret_cast<DoParticleViewFn>(reinterpret_cast<void*>(GetProcAddress(library, kDoParticleViewEntry)));
    if (!open)
        return 0;
    // Only a 0 answer brings up the message. A missing library or entry has already returned above
    // without one.
    if (!open(message.window, -1, GetAppWindow())) {
        // The application object supplies just the title, so the message still appears when there
        // is none.
        Application* app = GetApplication();
        ModalMessageBoxA(message.window, kParticleViewLimitText, app ? app->m_productName.c_str() : "", MB_OK);
    }
    return 0;
}
