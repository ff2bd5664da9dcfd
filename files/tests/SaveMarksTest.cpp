// The save marks of a partial save: the nodes asked for, those they depend
// on through a look-at controller, and whole node systems, in one pass in
// scene order.
#include <files/SaveMarks.h>

#include <scene/tests/SceneFixture.h>

#include <orvane/ExtInterfaces.h>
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

// The object of a node of a node system: it lists the system's nodes for a
// save (and none for any other list).
class SystemObject : public scenetest::TestObject, public INodeSystem {
  public:
    void* GetInterface(ULONG id) override
    {
        return id == I_MASTER ? static_cast<INodeSystem*>(this) : TestObject::GetInterface(id);
    }
    using TestObject::GetInterface;
    void GetSystemNodes(INodeTab& nodes, int listKind) override
    {
        if (listKind != NODE_SYSTEM_LIST_FOR_SAVE)
            return;
        for (INode* member : members)
            nodes.Append(1, &member);
    }
    std::vector<INode*> members;
};

// The same system driven by a transform controller, as a multi-node system
// keeps it.
class SystemControl : public scenetest::LookatControl, public INodeSystem {
  public:
    SystemControl() : LookatControl(nullptr) {}
    void* GetInterface(ULONG id) override
    {
        return id == I_MASTER ? static_cast<INodeSystem*>(this) : LookatControl::GetInterface(id);
    }
    using LookatControl::GetInterface;
    void GetSystemNodes(INodeTab& nodes, int listKind) override
    {
        if (listKind != NODE_SYSTEM_LIST_FOR_SAVE)
            return;
        for (INode* member : members)
            nodes.Append(1, &member);
    }
    std::vector<INode*> members;
};

// Walked in this order: A, B, C, D, E.  B, C and E form a node system
// (through their objects, or their transform controllers), with a missing
// member listed as null; D stands alone.
TEST_F(SaveMarksTest, MarksTheWholeNodeSystemOfAMarkedNode)
{
    for (const bool throughControl : {false, true}) {
        SCOPED_TRACE(throughControl ? "controller" : "object");
        Node* a = NewTestNode("A");
        Node* b = NewTestNode("B");
        Node* c = NewTestNode("C");
        Node* d = NewTestNode("D");
        Node* e = NewTestNode("E");
        const std::vector<INode*> members = {b, nullptr, c, e};
        for (Node* member : {b, c, e}) {
            if (throughControl) {
                auto* control = new SystemControl;
                control->members = members;
                member->ReplaceReference(NODE_REF_TM, control);
            } else {
                auto* object = new SystemObject;
                object->members = members;
                member->ReplaceReference(NODE_REF_OBJECT, object);
            }
        }
        const struct {
            const char* name;
            std::vector<BaseNode*> selected;
            std::string expected;
        } cases[] = {
            // B is walked before the marked member: it comes along all the same.
            {"a member brings the others", {c}, "BCE"},
            {"the first member", {b}, "BCE"},
            {"no member marked", {a, d}, "AD"},
        };
        for (const auto& row : cases) {
            SCOPED_TRACE(row.name);
            for (Node* node : {a, b, c, d, e})
                node->ClearNodeSelectedBit();
            for (BaseNode* node : row.selected)
                node->SetNodeSelectedBit();
            SceneFiles::MarkSelectedForSave();
            EXPECT_EQ(row.expected, Marked({a, b, c, d, e}));
        }
        for (Node* node : {a, b, c, d, e})
            node->ClearNodeSelectedBit();
    }
}

} // namespace
