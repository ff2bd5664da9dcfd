// The road of the Modify tab with the test plug-ins: a selected test box
// carrying the test modifier, shown in the Modify task, shows the
// modifier's page in the task's rollup area; hiding the task takes it away.
#include <cmdpanel/tests/ModifyFixture.h>

#include <orvane/ClassDesc.h>
#include <orvane/plugin.h>

using namespace modifytest;

namespace {

class ModifyShowTest : public ModifyFixture {
  protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        m_library = LoadLibraryW((lumotest::BinDir() + L"\\TestPlugins.dlo").c_str());
    }
    void TearDown() override
    {
        ModifyFixture::TearDown();
        // The library stays loaded: the scene's objects are its classes'.
    }

    ClassDesc* FindClass(const char* name)
    {
        auto count = GetPluginExport<OrvPluginClassCountFn>(m_library, ORVANE_EXPORT_CLASS_COUNT);
        auto classAt = GetPluginExport<OrvPluginClassFn>(m_library, ORVANE_EXPORT_CLASS);
        if (!count || !classAt)
            return nullptr;
        for (int i = 0; i < count(); ++i) {
            ClassDesc* cd = classAt(i);
            if (cd && std::string(cd->ClassName()) == name)
                return cd;
        }
        return nullptr;
    }

    HMODULE m_library = nullptr;
};

TEST_F(ModifyShowTest, TheSelectedModifiersPageIsInTheTasksRollupArea)
{
    ASSERT_TRUE(m_library);
    ClassDesc* boxClass = FindClass("Test Box");
    ClassDesc* bendClass = FindClass("Test Bend");
    ASSERT_TRUE(boxClass && bendClass);
    Object* box = dynamic_cast<Object*>(static_cast<ReferenceTarget*>(boxClass->Create(FALSE)));
    Modifier* bend = dynamic_cast<Modifier*>(static_cast<ReferenceTarget*>(bendClass->Create(FALSE)));
    ASSERT_TRUE(box && bend);
    Node* node = NewTestNode("box", nullptr, false);
    DerivedObject* derived = CreateDerivedObject(box);
    derived->AddModifier(bend);
    node->ReplaceReference(NODE_REF_OBJECT, derived);
    m_selection.nodes.push_back(node);

    ModifyTask& task = MakeTask();
    RollupContainer* rollups = task.TaskGetRollupWindow();
    ASSERT_TRUE(rollups);
    const int before = rollups->GetNumPanels();
    task.TaskShow();
    EXPECT_TRUE(IsWindowVisible(task.TaskGetWindow()));
    EXPECT_EQ(static_cast<ReferenceTarget*>(bend), task.EditedObject());
    ASSERT_EQ(before + 1, rollups->GetNumPanels());
    HWND page = rollups->GetPanelDlg(before);
    ASSERT_TRUE(page);
    EXPECT_TRUE(IsChild(task.TaskGetWindow(), page));
    EXPECT_EQ(before, rollups->GetPanelIndex(page));

    task.TaskHide();
    EXPECT_EQ(before, rollups->GetNumPanels());
}

} // namespace
