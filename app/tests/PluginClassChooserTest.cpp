// The plug-in class chooser, driven through the modal seam.
#include <app/PluginClassChooser.h>

#include <modal/ModalQuestion.h>

#include <gtest/gtest.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>

#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace chooser {
namespace {

constexpr ULONG kSoundSuperClass = 0x0D00;
constexpr int kChooserList = 1531;

class NamedDesc : public ClassDesc {
  public:
    NamedDesc(const char* name, ULONG classA, int isPublic) : m_name(name), m_classA(classA), m_public(isPublic) {}
    int IsPublic() override { return m_public; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return kSoundSuperClass; }
    Class_ID ClassID() override { return Class_ID(m_classA, 0); }
    const char* Category() override { return ""; }

  private:
    const char* m_name;
    ULONG m_classA;
    int m_public;
};

// Lists a class when the answer's low byte is set: 0x100 counts as no.
class ByteFilter : public PluginClassFilter {
  public:
    int ListClass(ClassDesc* cd) override { return cd->ClassName()[0] == 'H' ? 0x100 : 0x201; }
};

class ChooserWorld {
  public:
    ChooserWorld()
    {
        for (NamedDesc* cd : {&m_beep, &m_hidden, &m_hum, &m_chime})
            m_directory.AddClass(cd, 0, 0);
    }
    ClassDirectory& Directory() { return m_directory; }
    NamedDesc& Chime() { return m_chime; }

  private:
    NamedDesc m_beep{"Beep", 0x101, 1};
    NamedDesc m_hidden{"Hidden", 0x102, 0};
    NamedDesc m_hum{"Hum", 0x103, 1};
    NamedDesc m_chime{"Chime", 0x104, 1};
    ClassDirectory m_directory;
};

std::string& ListedNames()
{
    static std::string s_names;
    return s_names;
}

// Notes the list's entries, picks the one named `pick` (none when empty)
// and presses `button`.
ModalAnswer Choose(const std::string& pick, int button)
{
    ModalAnswer answer;
    answer.drive = [pick, button](HWND dialog) {
        HWND list = GetDlgItem(dialog, kChooserList);
        ListedNames().clear();
        const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = "";
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            ListedNames() += std::string(text) + ";";
            if (pick == text)
                SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    };
    return answer;
}

// Public classes the filter takes, in directory order; OK answers the
// chosen one, OK without a choice and Cancel answer nothing.
TEST(PluginClassChooser, ListsThePublicClassesTheFilterTakesAndAnswersTheChosenOne)
{
    ChooserWorld world;
    ByteFilter filter;
    const std::vector<ClassDesc*> listed = ChooserClasses(world.Directory(), kSoundSuperClass, &filter);
    ASSERT_EQ(2u, listed.size());
    EXPECT_STREQ("Beep", listed[0]->ClassName());
    EXPECT_STREQ("Chime", listed[1]->ClassName());
    EXPECT_EQ(3u, ChooserClasses(world.Directory(), kSoundSuperClass, nullptr).size());
    EXPECT_TRUE(ChooserClasses(world.Directory(), 0x0E00, nullptr).empty());

    Modal::QueueAnswer(Choose("Chime", IDOK));
    EXPECT_EQ(&world.Chime(), RunPluginClassChooser(world.Directory(), nullptr, "Sound", kSoundSuperClass, &filter));
    EXPECT_EQ("Beep;Chime;", ListedNames());
    Modal::QueueAnswer(Choose("", IDOK));
    EXPECT_EQ(nullptr, RunPluginClassChooser(world.Directory(), nullptr, "Sound", kSoundSuperClass, &filter));
    Modal::QueueAnswer(Choose("Chime", IDCANCEL));
    EXPECT_EQ(nullptr, RunPluginClassChooser(world.Directory(), nullptr, "Sound", kSoundSuperClass, &filter));
    Modal::QueueAnswer(Choose("", IDOK));
    EXPECT_EQ(nullptr, RunPluginClassChooser(world.Directory(), nullptr, "Sound", 0x0E00, nullptr));
    EXPECT_EQ("", ListedNames());
}

} // namespace
} // namespace chooser
