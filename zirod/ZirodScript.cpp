/*
 * Script calls arrive at DispatchFunction, which unpacks the parameters and asks the editor object
 * from GetTheMtlEditor, directly or through the static helpers below it. A put runs from
 * CheckedPut to ZirodPutMtlToMtlEditor and on to PutToSlot, either at once or after
 * ZirodPutMtlAskSlot has let the user choose. The chooser's dialog procedure and the function that
 * opens it share s_chosenSlot, which is reset before the dialog opens and holds the choice once it
 * ends. Slots are 0-based inside this code and gain one where a message shows them.
 */
#include <zirod/ZirodScript.h>

#include <zirod/MtlEditor.h>

#include <services/AppShellServices.h>

#include <aidra/HelpSys.h>
#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <string>

namespace {

const Interface_ID kZirodInterfaceId(0x2c7b3f6e, 0x16fb35d4);

// Each id stands both in the descriptor that publishes the functions and in DispatchFunction's
// switch. An id published without a case there ends in FPS_NO_SUCH_FUNCTION.
enum {
    kFnGetCurMtl = 0,
    kFnSetActiveMtlSlot = 1,
    kFnGetActiveMtlSlot = 2,
    kFnPutMtlToMtlEditor = 3,
    kFnGetTopMtlSlot = 4,
    kFnOkMtlForScene = 5,
    kFnUpdateMtlEditorBrackets = 6,
};

// The slot a script puts to: 0 asks the user, 1 to 24 are the slots.
// Declared as an int, not an index: the engine refuses index 0, which
// this one function needs.
constexpr int kAskForSlot = -1;

// The slot chooser: dialog 111 of module 1 with one check button per
// slot of the first row.
constexpr int kChooserModule = 1;
constexpr int kChooserDialog = 111;
// The button ids must follow each other without gaps, since slot n is button 1165 + n. The six
// buttons take 1165 to 1170, and a click on 1168 chooses slot 3.
constexpr int kFirstSlotButton = 1165;
constexpr int kChooserSlots = 6;
constexpr int kSlotNameLabel = 1172;
constexpr int kChooserHelpTopic = 10003;
constexpr int kChooserHelpType = 1;

// "%s is already in sample slot #%d" and its caption.
constexpr int kIdsAlreadyInSlot = 10169;
constexpr int kIdsAlreadyInSlotCaption = 10141;

// The 0-based choice, written by the dialog procedure and read by ZirodPutMtlAskSlot after the
// dialog has ended. Two choosers open at once would share it.
int s_chosenSlot = 0;

std::string SlotText(int slot)
{
    return std::to_string(slot + 1);
}

// False for kAskForSlot too, so a caller that accepts the asking value has to test for it
// separately.
bool IsSlot(int slot)
{
    return slot >= 0 && slot < kZirodSlots;
}

// Slots beyond the editor's are refused whole, naming the argument.
void RefuseSlot(const char* function, int slot)
{
    // This function always leaves by the exception, so callers go on to use the slot without an
    // else. A script's put to slot 25 arrives here as 24 and is reported as slot 25 again.
    const std::string text = std::string(function) + ": slot " + SlotText(slot) + " is not a sample slot (1 to " +
                             std::to_string(kZirodSlots) + ")";
    throw KivException(text.c_str());
}

// CheckedPut casts the target down to MtlBase on the strength of this test. Null answers false, so
// a put of nothing is dropped there.
bool IsMaterialOrMap(ReferenceTarget* target)
{
    if (target == nullptr)
        return false;
    const SClass_ID superClass = target->SuperClassID();
    return superClass == MATERIAL_CLASS_ID || superClass == TEXMAP_CLASS_ID;
}

// Expects a 0-based slot already checked by the caller. The brackets are updated after the put, so
// that they are worked out from the slot's new content.
void PutToSlot(int slot, MtlBase* mtl)
{
    MtlEditor* editor = GetTheMtlEditor();
    editor->MtlEditorPutMtlToSlot(slot, mtl);
    editor->MtlEditorUpdateBrackets();
}

// The put without the type check.
class ZirodInterface : public FPInterfaceDesc {
  public:
    // clang-format off
    ZirodInterface()
        : FPInterfaceDesc(kZirodInterfaceId, "zirod", 0, nullptr, FP_CORE,
                          kFnGetCurMtl, "GetCurMtl", 0, TYPE_REFTARG, 0, 0,
                          kFnSetActiveMtlSlot, "SetActiveMtlSlot", 0, TYPE_VOID, 0, 2,
                              "slot", 0, TYPE_INDEX,
                              "forceUpdate", 0, TYPE_BOOL,
                          kFnGetActiveMtlSlot, "GetActiveMtlSlot", 0, TYPE_INDEX, 0, 0,
                          kFnPutMtlToMtlEditor, "PutMtlToMtlEditor", 0, TYPE_VOID, 0, 2,
                              "mtl", 0, TYPE_REFTARG,
                              "slot", 0, TYPE_INT,
                          kFnGetTopMtlSlot, "GetTopMtlSlot", 0, TYPE_REFTARG, 0, 1,
                              "slot", 0, TYPE_INDEX,
                          kFnOkMtlForScene, "OkMtlForScene", 0, TYPE_BOOL, 0, 1,
                              "mtl", 0, TYPE_MTL,
                          kFnUpdateMtlEditorBrackets, "UpdateMtlEditorBrackets", 0, TYPE_VOID, 0, 0,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params) override
    {
        switch (fid) {
        case kFnGetCurMtl:
            result.Load(TYPE_REFTARG, static_cast<ReferenceTarget*>(GetCurMtl()));
            return FPS_OK;
        case kFnSetActiveMtlSlot:
            // Arguments declared TYPE_INDEX are used as they come, already 0-based. Only the put's
            // slot, declared TYPE_INT, is lowered by one in this switch.
            SetActiveMtlSlot(FPParamsGetValue(params, 0).AsInt(), FPParamsGetValue(params, 1).AsInt());
            return FPS_OK;
        case kFnGetActiveMtlSlot:
            result.Load(TYPE_INDEX, GetTheMtlEditor()->ActiveSlot());
            return FPS_OK;
        case kFnPutMtlToMtlEditor:
            // Scripts count slots from 1; 0 asks.
            CheckedPut(FPParamsGetValue(params, 0).r, FPParamsGetValue(params, 1).AsInt() - 1);
            return FPS_OK;
        case kFnGetTopMtlSlot:
            result.Load(TYPE_REFTARG,
                        static_cast<ReferenceTarget*>(GetTopMtlSlot(FPParamsGetValue(params, 0).AsInt())));
            return FPS_OK;
        case kFnOkMtlForScene: {
            auto* mtl = static_cast<MtlBase*>(FPParamsGetValue(params, 0).r);
            result.Load(TYPE_BOOL, GetTheMtlEditor()->MtlEditorOkMtlForScene(mtl) ? 1 : 0);
            return FPS_OK;
        }
        case kFnUpdateMtlEditorBrackets:
            GetTheMtlEditor()->MtlEditorUpdateBrackets();
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }

  private:
    // With the window open this is the material being edited, which need not be the one at the top
    // of the slot. With it closed, the active slot's own material is the answer.
    static MtlBase* GetCurMtl()
    {
        MtlEditor* editor = GetTheMtlEditor();
        return editor->MtlEditorIsOpen() ? editor->EditedMtl() : editor->MtlEditorGetSlotMtl(editor->ActiveSlot());
    }

    // A slot out of range is ignored here, while GetTopMtlSlot throws for it. With the editor
    // closed only the index is stored, and forceUpdate has no effect.
    static void SetActiveMtlSlot(int slot, int forceUpdate)
    {
        if (!IsSlot(slot))
            return;
        MtlEditor* editor = GetTheMtlEditor();
        if (editor->MtlEditorIsOpen())
            editor->ZirodActivateSlot(slot, forceUpdate);
        else
            editor->SetActiveSlotIndex(slot);
    }

    static MtlBase* GetTopMtlSlot(int slot)
    {
        if (!IsSlot(slot))
            RefuseSlot("GetTopMtlSlot", slot);
        return GetTheMtlEditor()->MtlEditorGetSlotMtl(slot);
    }

    // Only materials and maps go into slots; anything else is ignored.
    static void CheckedPut(ReferenceTarget* target, int slot)
    {
        // The slot is checked before the target, so a bad slot throws even when the target is null
        // or of a kind that would be ignored.
        if (slot != kAskForSlot && !IsSlot(slot))
            RefuseSlot("PutMtlToMtlEditor", slot);
        if (IsMaterialOrMap(target))
            ZirodPutMtlToMtlEditor(static_cast<MtlBase*>(target), slot);
    }
};

// Nothing calls this object by name. Its construction at start-up is what hands the function table
// to FPInterfaceDesc, so it must stay although it looks idle.
ZirodInterface s_zirodInterface;

// Sets every button and not just the clicked one, which makes the check buttons act as a radio
// group: the former choice is cleared, and a click on the checked button leaves it checked.
void ShowChosenSlot(HWND dialog)
{
    for (int slot = 0; slot < kChooserSlots; ++slot) {
        // A control that yields no interface is skipped. Each interface obtained has to be
        // released again.
        if (ICustButton* button = GetICustButton(GetDlgItem(dialog, kFirstSlotButton + slot))) {
            button->SetCheck(slot == s_chosenSlot);
            ReleaseICustButton(button);
        }
    }
    MtlBase* mtl = GetTheMtlEditor()->MtlEditorGetSlotMtl(s_chosenSlot);
    SetDlgItemTextA(dialog, kSlotNameLabel, mtl != nullptr ? mtl->GetName().data() : "");
}

void InitSlotChooser(HWND dialog)
{
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
    for (int slot = 0; slot < kChooserSlots; ++slot) {
        if (ICustButton* button = GetICustButton(GetDlgItem(dialog, kFirstSlotButton + slot))) {
            button->SetType(CBT_CHECK);
            ReleaseICustButton(button);
        }
    }
    ShowChosenSlot(dialog);
}

} // namespace

// The slot is not range-checked on this path, so anything other than -1 must already be a valid
// 0-based slot, as CheckedPut ensures for scripts.
void ZirodPutMtlToMtlEditor(MtlBase* mtl, int slot)
{
    if (slot == kAskForSlot)
        ZirodPutMtlAskSlot(mtl);
    else
        PutToSlot(slot, mtl);
}

INT_PTR CALLBACK ZirodSlotChooserDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        InitSlotChooser(dialog);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id >= kFirstSlotButton && id < kFirstSlotButton + kChooserSlots) {
            s_chosenSlot = id - kFirstSlotButton;
            ShowChosenSlot(dialog);
            return TRUE;
        }
        if (id == IDOK || id == IDCANCEL) {
            // Cancel ends the dialog with 0, not IDCANCEL. The caller compares with IDOK alone.
            EndDialog(dialog, id == IDOK ? IDOK : 0);
            return TRUE;
        }
        return FALSE;
    }
    case WM_CLOSE:
        // The close box chooses as OK does.
        EndDialog(dialog, IDOK);
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
        // before the comparison.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(kChooserHelpType, kChooserHelpTopic);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void ZirodPutMtlAskSlot(MtlBase* mtl)
{
    if (mtl == nullptr)
        return;
    MtlEditor* editor = GetTheMtlEditor();
    const int slot = editor->FindSlotOf(mtl);
    // Slot 0 is a valid find, hence the test for 0 or more. The message shows the slot plus one,
    // so a material found in slot 2 is reported as being in #3.
    if (slot >= 0) {
        const std::string format = getResMgr()->getString(kIdsAlreadyInSlot);
        const std::string caption = getResMgr()->getString(kIdsAlreadyInSlotCaption);
        char text[512];
        // _snprintf writes no terminator when the text fills the limit, so a long material name
        // would leave the buffer open without the zero stored in its last byte.
        _snprintf(text, sizeof(text) - 1, format.c_str(), mtl->GetName().data(), slot + 1);
        text[sizeof(text) - 1] = '\0';
        ModalMessageBoxA(GetAppMainWindow(), text, caption.c_str(), MB_OK);
        return;
    }
    // Reset before the dialog opens, because WM_INITDIALOG already shows this slot as checked.
    // Each run therefore starts at the first slot, whatever was chosen last time.
    s_chosenSlot = 0;
    const INT_PTR answer = ModalDialogBox(getResMgr()->getHInst(kChooserModule), MAKEINTRESOURCEW(kChooserDialog),
                                          GetAppMainWindow(), ZirodSlotChooserDlgProc, 0);
    // Any other answer leaves the slots untouched, even if a button was clicked before cancelling.
    if (answer == IDOK)
        PutToSlot(s_chosenSlot, mtl);
}
