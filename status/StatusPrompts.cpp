// The prompt line: the prompt stack and temporary prompts.
#include <status/StatusPanel.h>

#include <orvane/controls/CustCtrl.h>

#include <cstring>
#include <string>

void StatusPanel::SetPromptText(const char* text)
{
    ICustStatus* field = m_lower ? m_lower->GetICustStatus(statusids::kPromptField) : nullptr;
    if (!field)
        return;
    // A text already shown is not written again (a push over the same
    // prompt, a pop back to it): only what is still to be painted is.
    HWND window = field->GetHwnd();
    const char* shown = text ? text : "";
    std::string current(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    GetWindowTextA(window, current.data(), static_cast<int>(current.size()));
    if (std::strcmp(current.c_str(), shown) != 0) {
        field->SetText(shown);
        field->Repaint();
    }
    UpdateWindow(window);
}

void StatusPanel::EndTempPrompt()
{
    if (!m_tempPending)
        return;
    KillTimer(m_window, statusids::kTempPromptTimer);
    m_tempPending = false;
}

void StatusPanel::PushPrompt(const char* text)
{
    EndTempPrompt();
    m_prompts.emplace_back(text ? text : "");
    SetPromptText(m_prompts.back().c_str());
}

// Popping the last entry leaves its text shown.
void StatusPanel::PopPrompt()
{
    if (m_prompts.empty())
        return;
    EndTempPrompt();
    m_prompts.pop_back();
    if (!m_prompts.empty())
        SetPromptText(m_prompts.back().c_str());
}

void StatusPanel::ReplacePrompt(const char* text)
{
    EndTempPrompt();
    if (m_prompts.empty())
        return;
    m_prompts.back() = text ? text : "";
    SetPromptText(m_prompts.back().c_str());
}

// Zero milliseconds: shown until something else replaces it.
void StatusPanel::DisplayTempPrompt(const char* text, int milliseconds)
{
    EndTempPrompt();
    if (milliseconds) {
        SetTimer(m_window, statusids::kTempPromptTimer, static_cast<UINT>(milliseconds), nullptr);
        m_tempPending = true;
    }
    SetPromptText(text);
}

void StatusPanel::RemoveTempPrompt()
{
    if (m_mode == 1 && !m_prompts.empty())
        SetPromptText(m_prompts.back().c_str());
    EndTempPrompt();
}

// Any timer of the panel ends the temporary prompt; outside prompt mode 1
// its text stays.
void StatusPanel::OnTempPromptTimer()
{
    if (m_mode == 1 && !m_prompts.empty())
        SetPromptText(m_prompts.back().c_str());
    m_tempPending = false;
    KillTimer(m_window, statusids::kTempPromptTimer);
}

// 1 prompt layout showing the stack top again, 2 prompt layout as it is,
// 3 progress layout with the Cancel button placed, 4 leaving it where it is.
void StatusPanel::SetMode(int mode)
{
    m_mode = mode;
    if (mode >= 3)
        ProgressLayout();
    else
        PromptLayout();
}
