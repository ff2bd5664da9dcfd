// The explorer-style scene file dialogs (save and open) share one hook and
// child template: the "+" button that numbers the typed name, a preview
// frame under the file list showing the selected file's thumbnail, and the
// folder shown last.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>

namespace SceneFiles {

enum class SceneDialogKind { Save, Open };

struct SceneDialogSetup {
    SceneDialogKind kind = SceneDialogKind::Save;
    // The dialog's extension text; ".zip" (the archive dialog) has no "+".
    std::string extensionText;
    // Receives the dialog's folder whenever it changes; may be null.
    std::string* lastFolder = nullptr;
};

// Control ids of the dialog and its child template.
constexpr int kNextNameButton = 1285;
constexpr int kPreviewFrame = 1649;
constexpr int kExplorerTemplate = 261;
// The old-style template (default module) and its folder text.
constexpr int kOldStyleTemplate = 318;
constexpr int kOldStyleFolderText = 1088;
// The extension text the dialogs start with (string 8518).
constexpr int kDialogExtensionText = 8518;
// The name buffer of every scene file dialog, in characters.
constexpr DWORD kNameBufferSize = 512;
// The application folder the dialogs start in when nothing is remembered.
constexpr int kAppDirectory = 1;

// Makes the dialog explorer style with the shared hook and template; the
// setup must outlive the dialog.
void UseSceneExplorerDialog(OPENFILENAMEA& dialog, SceneDialogSetup* setup);

} // namespace SceneFiles
