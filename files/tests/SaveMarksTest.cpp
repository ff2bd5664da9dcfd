// The save marks of a partial save: the nodes asked for and those they
// depend on through a look-at controller, in one pass in scene order.
#include <files/SaveMarks.h>

#include <scene/tests/SceneFixture.h>

#include <orvane/INodeTab.h>
#include <orvane/builtin/DefaultControls.h>

#include <string>

namespace {

class SaveMarksTest : public scenetest::SceneFixture {
  protected:
    // Makes `viewer` look at `target`.
    static void LookAt(BaseNode* viewer, BaseNode* target)
    {
        Control* lookAt = CreateLookatControl();
        viewer->ReplaceReference(NODE_REF_TM, lookAt);
        lookAt->SetTarget(target);
    }

    static std::string Marked(std::initializer_list<BaseNode*> nodes)
    {
        std::string marked;
        for (BaseNode* node : nodes) {
            if (node->m_flags2 & NODE2_SAVE_MARKED)
                marked += node->m_name.data();
        }
        return marked;
    }
};

TEST_F(SaveMarksTest, MarksTheTableAndWhatItLooksAt)
{
    // Walked in this order: A, B, C, D.  C looks at B, B looks at A.
    Node* a = NewTestNode("A");
    Node* b = NewTestNode("B");
    Node* c = NewTestNode("C");
    Node* d = NewTestNode("D");
    LookAt(c, b);
    LookAt(b, a);
    const struct {
        const char* name;
        std::vector<BaseNode*> table;
        std::string expected;
    } cases[] = {
        {"a look-at target comes along", {b}, "AB"},
        {"a target's viewer stays out", {a}, "A"},
        // The question passes through B, unmarked when A is asked, to C.
        {"a chain of look-ats is followed", {c}, "ABC"},
        {"marks of an earlier save are cleared", {d}, "D"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        INodeTab table;
        for (BaseNode* node : row.table) {
            INode* entry = node;
            table.Append(1, &entry);
        }
        SceneFiles::MarkNodesForSave(table);
        EXPECT_EQ(row.expected, Marked({a, b, c, d}));
    }
}

TEST_F(SaveMarksTest, MarksTheSelection)
{
    Node* a = NewTestNode("A");
    Node* b = NewTestNode("B");
    Node* c = NewTestNode("C");
    LookAt(c, a);
    c->SetNodeSelectedBit();
    b->m_flags2 |= NODE2_SAVE_MARKED;
    SceneFiles::MarkSelectedForSave();
    EXPECT_EQ("AC", Marked({a, b, c}));
}

} // namespace
