/*
 * Provides the window, key sender and fixture behind the action manager's tests. Translate sets
 * the modifier keys and hands a key message to the manager, whose accelerator tables send
 * WM_COMMAND to the test window. The window procedure reads the shared key routing record: during
 * a translation it runs the routed table's action, otherwise it records the command as plain. The
 * fixture points the settings and layout files into a temporary folder and puts them back
 * afterwards.
 */
#include "ActionsTestSupport.h"

#include <baskel/Assert.h>

namespace actiontest {

namespace {

const char kWindowClass[] = "LumoActionsTestWindow";

// The window whose procedure records commands; one pointer serves them all, so only one
// CommandWindow may exist at a time.
CommandWindow* s_current = nullptr;

} // namespace

CommandWindow::CommandWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    s_current = this;
    m_window = CreateWindowA(kWindowClass, "actions", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
}

CommandWindow::~CommandWindow()
{
    DestroyWindow(m_window);
    s_current = nullptr;
}

LRESULT CALLBACK CommandWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND || !s_current)
        return DefWindowProcA(window, message, wParam, lParam);
    KeyRouting& routing = GetKeyRouting();
    if (routing.translating) {
        // Switched off while the action runs, so a command the action itself sends is recorded as
        // plain, and back on before returning to the translation.
        routing.translating = false;
        ActionTable* table = routing.table;
        const int command = LOWORD(wParam);
        if (table && table->IsEnabled(command)) {
            ActionItem* item = table->GetAction(command);
            // Set only when the action ran; a disabled or missing one leaves it false, and the key
            // can go on to an older table.
            if (item && item->Execute())
                routing.executed = true;
        }
        routing.translating = true;
        return 0;
    }
    s_current->plain.push_back({LOWORD(wParam), HIWORD(wParam), lParam});
    return 0;
}

BOOL Translate(AppActionManager& manager, HWND window, WORD key, BYTE modifiers)
{
    BYTE state[256] = {};
    if (modifiers & kAccelControl)
        state[VK_CONTROL] = 0x80;
    if (modifiers & kAccelShift)
        state[VK_SHIFT] = 0x80;
    if (modifiers & kAccelAlt)
        state[VK_MENU] = 0x80;
    SetKeyboardState(state);
    MSG message = {};
    message.hwnd = window;
    // Windows reports a key pressed with Alt as a system key.
    message.message = (modifiers & kAccelAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    message.wParam = key;
    message.lParam = 1;
    BOOL translated = manager.TranslateActionKeys(&message);
    // Releases the modifiers again so they do not leak into the next key.
    BYTE clear[256] = {};
    SetKeyboardState(clear);
    return translated;
}

void ActionsFixture::SetUp()
{
    getCfgMgr()->setIniFile(lumotest::Narrow(m_dir.File(L"lumo.ini")).c_str());
    m_savedLayoutFile = GetCUIFrameMgr()->GetConfigFile();
    GetCUIFrameMgr()->SetConfigFile(lumotest::Narrow(m_dir.File(L"layout.cui")).c_str());
    Modal::SetScripted(true);
    Modal::TakeTranscript();
    ResetAssertCount();
    DisabledCommands().clear();
}

void ActionsFixture::TearDown()
{
    Modal::ClearAnswers();
    Modal::SetScripted(false);
    GetCUIFrameMgr()->SetConfigFile(m_savedLayoutFile.c_str());
    getCfgMgr()->setIniFile(nullptr);
}

std::string ActionsFixture::IniText(const char* section, const char* key)
{
    ConfigManager* config = getCfgMgr();
    // The current section is shared state, so it is restored after the read.
    std::string saved = config->getSection();
    config->setSection(section);
    char text[512] = "";
    BOOL found = config->getString(key, text, sizeof text);
    config->setSection(saved.c_str());
    return found ? text : "<none>";
}

} // namespace actiontest
