// Cloning the selection by a Shift-drag: the first copies are made as the
// drag starts (sharing everything, with undo off) and the drag moves them;
// at its end the Clone Options dialog chooses the kind, the name and the
// number of copies, and the clone becomes one undo step.  Cancelling the
// drag or the dialog deletes the copies and selects the sources again.
//
// The state lives in the caller's SelCloneState (the transform modes'
// processor, the mirror tool's cloner); the dialog's choices persist for
// the program run.
#pragma once

#include <services/SelectServices.h>

#include <windows.h>

#include <string>

namespace Selection {

void MakeSelectionClones(SelCloneState& state, int initial);
void CancelSelectionClones(SelCloneState& state);
// presetKind < 0: ask with the Clone Options dialog; else that object kind,
// controllers copied, one copy, no dialog.
void FinishSelectionClones(SelCloneState& state, int presetKind);
void AcceptSelectionClones(SelCloneState& state);

// ---- the Clone Options dialog (the program's dialog 134) ----
namespace CloneOptionsDialog {
constexpr int kTemplate = 134;
constexpr int kCopy = 1071;
constexpr int kInstance = 1072;
constexpr int kReference = 1073;
constexpr int kControllerCopy = 1074;
constexpr int kControllerInstance = 1075;
constexpr int kNameEdit = 1076;
constexpr int kCopiesEdit = 1077;
constexpr int kCopiesSpinner = 1078;
constexpr int kControllerGroup = 1263;
constexpr int kHelpTopic = 9160;
constexpr int kNameMax = 255;
constexpr int kCopiesMax = 5000;
// Message box text and caption of an empty name.
constexpr int kEmptyNameText = 10184;
constexpr int kEmptyNameCaption = 10185;
} // namespace CloneOptionsDialog

// What the dialog shows and keeps between clones.
struct CloneOptions {
    int objectKind = 0;     // 0 copy, 1 instance, 2 reference
    int controllerKind = 0; // 0 copy, 1 instance
    int copies = 1;         // 0: not a transform mode (field disabled)
    std::string name;
    bool offerShare = true;
    bool offerController = false;
};
CloneOptions& GetCloneOptions();
// The dialog procedure (its parameter: the CloneOptions to edit).
INT_PTR CALLBACK CloneOptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace Selection
