/*
 * Prepares a test case in two steps joined by the stored scene path and name: CopyScene must
 * succeed first, because StartOnScene passes that path and waits for that name in the caption.
 */
#include <testsupport/SceneRun.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/RunSupport.h>

namespace runtest {

bool SceneRun::CopyScene(const wchar_t* name)
{
    std::string error;
    m_scene = fixture::CopyScene(m_dir.Path(), name, &error);
    m_sceneName = name;
    EXPECT_FALSE(m_scene.empty()) << error;
    return !m_scene.empty();
}

HWND SceneRun::StartOnScene(const std::wstring& plugins, const std::wstring& answers, const std::wstring& environment)
{
    m_program.AddPlugins(L"plugins", plugins);
    // Quoted, so that a path with blanks stays one argument.
    if (!m_program.Start(L"\"" + m_scene + L"\"", answers, environment)) {
        ADD_FAILURE() << "the copy did not start";
        return nullptr;
    }
    HWND window = m_program.WaitForMainWindow();
    if (!window || !WaitForCaption(window, m_sceneName.c_str())) {
        ADD_FAILURE() << "the scene did not open: " << m_program.Transcript();
        return nullptr;
    }
    return window;
}

} // namespace runtest
