/*
 * Gives the command-mode and playback tests a known starting state and readable results. While a
 * fixture object lives, its own member doubles are installed as the panel, animation and status
 * services and its scene is the current one; the destructor resets the mode stack and playback and
 * detaches them again. Test modes and doubles append lines to one shared log, which the fixture
 * empties at the start. Joining that log or naming the stack's entries yields one string that a
 * test can compare whole.
 */
#include <modes/tests/ModeTestSupport.h>

#include <modes/StdModes.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>

#include <orvane/Control.h>
#include <orvane/INode.h>

#include <algorithm>

namespace modetest {

std::vector<std::string>& Log()
{
    static std::vector<std::string> s_log;
    return s_log;
}

std::string JoinLog()
{
    std::string text;
    for (const std::string& line : Log())
        text += (text.empty() ? "" : ", ") + line;
    return text;
}

void CollectHoldStep(HoldStep* step, const char* name, void* context)
{
    auto* steps = static_cast<HoldSteps*>(context);
    // The emplaced unique_ptr takes ownership, so the step is deleted with the HoldSteps; its name
    // sits at the same index in the other vector.
    steps->steps.emplace_back(step);
    steps->names.push_back(name ? name : "");
}

WindowCore::WindowCore()
{
    main =
        CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
}

WindowCore::~WindowCore()
{
    DestroyWindow(main);
}

int WindowCore::RegisterDlgWnd(HWND window)
{
    listed.push_back(window);
    return 1;
}

int WindowCore::UnRegisterDlgWnd(HWND window)
{
    // A window registered twice needs two calls, as one match is erased at a time.
    auto at = std::find(listed.begin(), listed.end(), window);
    if (at == listed.end())
        return 0;
    listed.erase(at);
    return 1;
}

bool WindowCore::Listed(HWND window) const
{
    return std::find(listed.begin(), listed.end(), window) != listed.end();
}

ModeFixture::ModeFixture()
{
    Log().clear();
    GetCommandModeStack().ResetForTest();
    GetTimeAndPlayback().ResetForTest();
    GetCommandModeStack().SetMouseManager(&mouse);
    InstallCmdPanelServices(&panel);
    InstallAnimationServices(&slider);
    InstallStatusServices(&status);
    SetCurrentScene(&scene);
}

ModeFixture::~ModeFixture()
{
    GetCommandModeStack().ResetForTest();
    GetTimeAndPlayback().ResetForTest();
    InstallCmdPanelServices(nullptr);
    InstallAnimationServices(nullptr);
    InstallStatusServices(nullptr);
    scene.refs[SCENE_REF_SOUND] = nullptr;
    SetCurrentScene(nullptr);
}

// Index 0 is the top of the stack, so the walk runs downwards from the last entry. A mode missing
// from `modes` shows as "std" and its ID: a test mode "a" above an unlisted mode with ID 5 gives
// "[std5 a]".
std::string ModeFixture::StackNames()
{
    CommandModeStack& stack = GetCommandModeStack();
    std::string names;
    for (int i = stack.GetSize() - 1; i >= 0; --i) {
        CommandMode* mode = stack.GetEntry(i);
        std::string name = "std" + std::to_string(mode->ID());
        for (TestMode* t : modes) {
            if (t == mode)
                name = t->Name();
        }
        names += (names.empty() ? "" : " ") + name;
    }
    return "[" + names + "]";
}

Node* NewSceneNode(BaseNode* parent, const char* name, const Matrix3& tm, Object* object)
{
    Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    if (!node->GetTransformController())
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    node->SetNodeNameRaw(name);
    if (object)
        node->ReplaceReference(NODE_REF_OBJECT, object);
    parent->AddChild(node, -1);
    // Set last, once the controller and the parent are in place.
    node->SetNodeTransform(0, tm);
    return node;
}

} // namespace modetest
