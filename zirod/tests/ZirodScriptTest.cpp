// Scripts reaching the editor through the `zirod` interface, and the put
// that asks for the slot.
#include "ZirodSceneFixture.h"

#include <zirod/ZirodScript.h>

#include <modal/ModalQuestion.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <memory>

namespace {

// Runs script text against the material editor and compares what it prints, which slots change and
// which dialogs are asked. Answers to dialogs are queued before a script runs and the transcript
// is taken after it, so nothing waits for a user and an unexpected question shows up. Scripts
// count slots from 1 to 24 while the editor's own methods count from 0, so most expectations
// differ by one from the script's number. A put to slot 0 means that the user chooses.
const Interface_ID kZirodInterfaceId(0x2c7b3f6e, 0x16fb35d4);

class ZirodScriptTest : public ZirodSceneTest {
  protected:
    void SetUp() override
    {
        ZirodSceneTest::SetUp();
        InitCustomControls(GetModuleHandleA(nullptr));
        // Drops questions left over from earlier tests, so that each test counts only its own.
        Modal::TakeTranscript();
        m_mtl = NewDefaultStdMat();
        m_mtl->SetName("Offered");
        // Scripts reach this material as testMtls[1], since their list counts from 1.
        m_script.offered.push_back(m_mtl);
    }

    // Names longer than 63 characters would be cut, and a missing control gives an empty string.
    std::string ChosenName(HWND dialog)
    {
        char text[64] = {};
        GetDlgItemTextA(dialog, 1172, text, int(sizeof(text)));
        return text;
    }

    // A missing button counts as unchecked. The state is read before the button interface is
    // released.
    bool IsChecked(HWND dialog, int id)
    {
        ICustButton* button = GetICustButton(GetDlgItem(dialog, id));
        const bool checked = button != nullptr && button->IsChecked();
        ReleaseICustButton(button);
        return checked;
    }

    ZirodScriptHandles m_script;
    Mtl* m_mtl = nullptr;
};

TEST_F(ZirodScriptTest, WithTheEditorClosedTheActiveSlotIsOnlyStored)
{
    EXPECT_EQ("", m_script.Run("zirod.SetActiveMtlSlot(4, false)"));
    EXPECT_EQ("4\n", m_script.Run("print(zirod.GetActiveMtlSlot())"));
    EXPECT_EQ("", m_script.Run("zirod.SetActiveMtlSlot(25, true)"));
    EXPECT_EQ("4\n", m_script.Run("print(zirod.GetActiveMtlSlot())")) << "a slot beyond 24 is ignored";
    // Script slot 4 is editor slot 3, and the refused 25 has not moved it.
    EXPECT_EQ(3, m_editor->ActiveSlot());
    // A material prints as its place in the list of materials the script has been handed, so the
    // test can follow the text back to the pointer.
    EXPECT_EQ("known[0]\n", m_script.Run("print(zirod.GetCurMtl())"));
    ASSERT_EQ(1u, m_script.known.size());
    EXPECT_EQ(SlotMtl(3), m_script.known[0]);
    EXPECT_EQ("true\n", m_script.Run("print(zirod.GetTopMtlSlot(4) == zirod.GetCurMtl())"));

    // Open, the edited material is the current one.
    m_editor->SetEditorWindow(OpenPlainEditorWindow());
    m_script.Run("zirod.SetActiveMtlSlot(2, true)");
    EXPECT_EQ(1, m_editor->ActiveSlot());
    m_script.Run("print(zirod.GetCurMtl())");
    EXPECT_EQ(m_editor->EditedMtl(), m_script.known.back());
}

TEST_F(ZirodScriptTest, APutToSlotZeroAsksForOneOfTheFirstSixSlots)
{
    const std::string firstName = SlotMtl(0)->GetName().data();
    const std::string thirdName = SlotMtl(2)->GetName().data();
    // Each drive clicks one slot button, then ends the chooser one way.
    const struct {
        // The message and wParam that end the chooser: a button id for WM_COMMAND, nothing for
        // WM_CLOSE.
        UINT endMessage;
        WPARAM endCommand;
        int expectSlot; // -1: nothing put
    } cases[] = {
        {WM_COMMAND, IDOK, 2},
        {WM_CLOSE, 0, 2}, // the close box puts as OK does
        {WM_COMMAND, IDCANCEL, -1},
    };
    for (const auto& c : cases) {
        // Clears out the material put by the case before. Otherwise it would still be in a slot,
        // the put would only name that slot instead of opening the chooser, and the cancel case
        // would find it at 2.
        m_editor->MtlEditorReset(1);
        std::string shownBefore, shownAfter;
        bool firstChecked = false, thirdChecked = false;
        ModalAnswer answer;
        // Runs while the chooser is open. All reading has to happen before the last message, which
        // ends the dialog, and the results are checked after the script returns.
        answer.drive = [&](HWND dialog) {
            shownBefore = ChosenName(dialog);
            firstChecked = IsChecked(dialog, 1165);
            // Sent as a real click would arrive, with the id and notification in wParam and the
            // control in lParam. Button 1165 is the first slot, so 1167 is the third, editor slot
            // 2. SendMessage returns only after the dialog has handled it, so the name can be read
            // at once.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1167, BN_CLICKED), LPARAM(GetDlgItem(dialog, 1167)));
            shownAfter = ChosenName(dialog);
            thirdChecked = IsChecked(dialog, 1167) && !IsChecked(dialog, 1165);
            SendMessageW(dialog, c.endMessage, c.endCommand, 0);
        };
        Modal::QueueAnswer(answer);
        EXPECT_EQ("", m_script.Run("zirod.PutMtlToMtlEditor(testMtls[1], 0)")) << c.endMessage;
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        ASSERT_EQ(1u, asked.size());
        EXPECT_EQ(ModalKind::Dialog, asked[0].kind);
        EXPECT_EQ(L"#111", asked[0].text);
        EXPECT_TRUE(firstChecked) << "the chooser starts on the first slot";
        EXPECT_EQ(firstName, shownBefore);
        EXPECT_TRUE(thirdChecked);
        EXPECT_EQ(thirdName, shownAfter);
        // Cancelling is no script error: the script still says nothing, and -1 means that the
        // material is in no slot.
        EXPECT_EQ(c.expectSlot, m_editor->FindSlotOf(m_mtl)) << c.endMessage;
    }
}

TEST_F(ZirodScriptTest, AMaterialAlreadyInASlotIsNamedNotPutAgain)
{
    // Editor slot 5 is the #6 of the message. Although the script passes 0, the single question is
    // this message box and not the chooser.
    m_editor->MtlEditorPutMtlToSlot(5, m_mtl);
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ("", m_script.Run("zirod.PutMtlToMtlEditor(testMtls[1], 0)"));
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(ModalKind::MessageBox, asked[0].kind);
    EXPECT_EQ(UINT(MB_OK), asked[0].style);
    EXPECT_EQ(L"The material Offered is already in sample slot #6.", asked[0].text);
    EXPECT_EQ(5, m_editor->FindSlotOf(m_mtl));
}

TEST_F(ZirodScriptTest, SlotsBeyondTheEditorsAreRefusedNamingTheArgument)
{
    // A snapshot of every slot, so the end of the test can show that only script slot 3, editor
    // slot 2, has changed.
    MtlBase* before[kZirodSlots];
    for (int slot = 0; slot < kZirodSlots; ++slot)
        before[slot] = m_editor->MtlEditorGetSlotMtl(slot);
    const struct {
        const char* script;
        const char* expect;
    } cases[] = {
        {"zirod.PutMtlToMtlEditor(testMtls[1], 3)", ""},
        {"zirod.PutMtlToMtlEditor(testMtls[1], 25)",
         "error: PutMtlToMtlEditor: slot 25 is not a sample slot (1 to 24)"},
        {"zirod.PutMtlToMtlEditor(testMtls[1], -2)",
         "error: PutMtlToMtlEditor: slot -2 is not a sample slot (1 to 24)"},
        {"zirod.GetTopMtlSlot(25)", "error: GetTopMtlSlot: slot 25 is not a sample slot (1 to 24)"},
    };
    for (const auto& c : cases) {
        const std::string said = m_script.Run(c.script);
        // Only the start of the output is compared, so text after the message does not matter.
        EXPECT_EQ(0u, said.find(c.expect)) << c.script << ": " << said;
    }
    for (int slot = 0; slot < kZirodSlots; ++slot)
        EXPECT_EQ(slot == 2 ? m_mtl : before[slot], m_editor->MtlEditorGetSlotMtl(slot)) << slot;
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

TEST_F(ZirodScriptTest, ThePutIgnoresWhatIsNoMaterialAndUnknownIdsAnswerMinusOne)
{
    FPInterface* zirod = GetCOREInterface(kZirodInterfaceId);
    ASSERT_NE(nullptr, zirod);
    Node* node = NewNode("Box01");
    MtlBase* before = m_editor->MtlEditorGetSlotMtl(0);
    FPParams params;
    FPValue target, slot;
    // A node is a reference target, so it fits the parameter's type tag without being a material.
    // The call still answers FPS_OK and slot 1, editor slot 0, keeps what it had.
    target.Load(TYPE_REFTARG, static_cast<ReferenceTarget*>(node));
    slot.Load(TYPE_INT, 1);
    params.Add(target);
    params.Add(slot);
    FPValue result;
    // Function 3 is the put, called directly with the target first and the slot second; 7 is an id
    // the interface does not have.
    EXPECT_EQ(FPS_OK, zirod->Invoke(3, 0, result, &params));
    EXPECT_EQ(before, m_editor->MtlEditorGetSlotMtl(0));
    EXPECT_EQ(FPS_NO_SUCH_FUNCTION, zirod->Invoke(7, 0, result, &params));
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

TEST_F(ZirodScriptTest, ScriptTextRunsOnBehalfOfTheEditorAndItsErrorsStayInside)
{
    EXPECT_TRUE(GetMtlEditorServices().RunScriptText("zirod.SetActiveMtlSlot(5, false)"));
    EXPECT_EQ(4, m_editor->ActiveSlot());
    // Failing text, whether it does not run at all or names a refused slot, answers false and
    // raises no dialog.
    EXPECT_FALSE(GetMtlEditorServices().RunScriptText(" vMaterialED.fOpen() "));
    EXPECT_FALSE(GetMtlEditorServices().RunScriptText("zirod.GetTopMtlSlot(25)"));
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

} // namespace
