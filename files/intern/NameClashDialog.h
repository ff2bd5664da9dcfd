// The question a merge asks when an incoming item's name is taken.  Every
// such dialog of resource module 1 has the name field and the "apply to
// all" box below; the caller names its dialog, the buttons that answer it
// and what each answers, and whatever else its dialog shows and follows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace SceneFiles {

constexpr int kClashNameEdit = 1186;
constexpr int kClashApplyAllBox = 1187;

struct NameClashQuestion {
    struct Button {
        int control;
        int choice;
    };
    // A dialog of resource module 1 and the buttons that end it.
    int dialog = 0;
    std::vector<Button> buttons;
    // Centred on its owner, with this context help (0: none); the help key
    // opens the topic only when `answersHelpKey`.
    bool centred = false;
    DWORD helpId = 0;
    bool answersHelpKey = false;
    // A text control set to `message` (0: none).
    int messageControl = 0;
    std::string message;
    // In the name field at start.
    std::string name;
    std::vector<int> disabledAtStart;
    // Called with the typed name as it changes, and once at start when
    // `followAtStart`.
    std::function<void(HWND dialog, const std::string& typed)> followEdit;
    bool followAtStart = false;
};

struct NameClashAnswer {
    std::string typed;
    bool applyToAll = false;
    int choice = 0;
};

// Shows the question over the main window; false when it was cancelled
// (`answer` is left as it was then).
bool AskNameClash(const NameClashQuestion& question, NameClashAnswer* answer);

// While a typed name is `blocked`, "apply to all" is cleared and
// `control` disabled; otherwise `control` is enabled.
void BlockWhileTyped(HWND dialog, bool blocked, int control);

} // namespace SceneFiles
