#include <modes/tests/ModeTestSupport.h>

#include <modes/StdModes.h>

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

} // namespace modetest
