// The crash save's evaluate-and-save of the scene, run under the guard the
// program installs: a node whose evaluation faults or throws becomes a red
// box and the save goes on.
#include <scene/tests/SceneFixture.h>

#include <app/CrashGuard.h>
#include <app/Startup.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>
#include <services/neutral/NeutralFileServices.h>

#include <orvane/Object.h>
#include <orvane/TriObject.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using scenetest::SceneFixture;
using scenetest::TestObject;

// ---- EvaluateAndSaveScene ----

enum class Fault { None, AccessViolation, CppException };

// An object whose evaluation fails in the way its fault field selects. With Fault::None it
// evaluates like a plain TestObject, so the same tree also serves as the case without a failure.
class FaultingObject : public TestObject {
  public:
    ObjectState Eval(TimeValue t) override
    {
        if (fault == Fault::AccessViolation) {
            // The volatile pointer keeps the compiler from removing the store, so the access
            // violation really happens.
            int* volatile target = nullptr;
            *target = 1;
        }
        if (fault == Fault::CppException)
            throw std::runtime_error("evaluation failed");
        return TestObject::Eval(t);
    }
    Fault fault = Fault::None;
};

// Evaluates its object the way the node pipeline does, so the test decides
// what the evaluation does.
class EvalNode : public Node {
  public:
    const ObjectState& EvalWorldStateAt(TimeValue t, BOOL) override
    {
        // If the evaluation fails, this assignment is never reached and the node keeps its
        // previous state. A node without an object gets an empty state.
        m_worldState = m_object ? m_object->Eval(t) : ObjectState();
        return m_worldState;
    }
};

// Takes the place of the real file services: nothing is written to disk. Each call is kept as one
// string of the path and three numbers, and the caller gets whatever answer the test has set.
class RecordingSaver : public NeutralFileServices {
  public:
    BOOL SaveSceneThroughSaver(const char* path, int a, int b, int c) override
    {
        saves.push_back(std::string(path) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(c));
        return answer;
    }
    BOOL answer = TRUE;
    std::vector<std::string> saves;
};

class EvaluateAndSave : public SceneFixture {
  protected:
    void SetUp() override
    {
        // The base fixture comes first because it provides the scene. The filter and the scene
        // guard must both be in place before a test evaluates a failing object, or the fault would
        // end the test program.
        SceneFixture::SetUp();
        InstallAppExceptionFilter();
        InstallSceneGuard(RunSceneGuarded);
        InstallFileServices(&m_saver);
    }
    void TearDown() override
    {
        // Undone in reverse order. The installed pointer leads to a member of this fixture, so it
        // has to be cleared before the fixture is destroyed.
        InstallFileServices(nullptr);
        InstallSceneGuard(nullptr);
        SceneFixture::TearDown();
    }
    // Builds a named node around the object and hangs it under the given parent, or under the
    // scene root when there is none.
    EvalNode* NewEvalNode(const char* name, Object* object, BaseNode* parent = nullptr)
    {
        EvalNode* node = new EvalNode;
        node->SetNodeNameRaw(name);
        node->ReplaceReference(NODE_REF_OBJECT, object);
        (parent ? parent : m_root)->AddChild(node, -1);
        return node;
    }
    RecordingSaver m_saver;
};

TEST_F(EvaluateAndSave, AFailingObjectBecomesARedBoxAndTheSaveGoesOn)
{
    // The result follows the saver's answer, not the fault: an object that fails still gives TRUE
    // when the save succeeds, and the last row gives FALSE only because the saver does.
    struct Case {
        const char* name;
        Fault fault;
        BOOL saverAnswer;
        BOOL expected;
    } cases[] = {
        {"nothing fails", Fault::None, TRUE, TRUE},
        {"access violation", Fault::AccessViolation, TRUE, TRUE},
        {"C++ exception", Fault::CppException, TRUE, TRUE},
        {"saver fails", Fault::CppException, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultingObject* failing = new FaultingObject;
        failing->fault = c.fault;
        EvalNode* bad = NewEvalNode("bad", failing);
        TestObject* childObject = new TestObject;
        // The child hangs below the failing node and "later" beside it, so the two show separately
        // that the walk goes down past a failure and on to the next sibling.
        NewEvalNode("child", childObject, bad);
        TestObject* laterObject = new TestObject;
        NewEvalNode("later", laterObject);
        m_saver.answer = c.saverAnswer;
        m_saver.saves.clear();

        // 7 is neither TRUE nor FALSE, so the check below also proves that FALSE is written when
        // no node fails.
        BOOL badNode = 7;
        EXPECT_EQ(c.expected, EvaluateAndSaveScene(m_root, "C:\\r\\x_recover.lumo", &badNode));
        const bool failed = c.fault != Fault::None;
        EXPECT_EQ(failed ? TRUE : FALSE, badNode);
        // The walk went on below and after the failing node.
        EXPECT_EQ(1, childObject->evalCount);
        EXPECT_EQ(1, laterObject->evalCount);
        // Exactly one save per run, with the same path and numbers whether or not a node failed.
        EXPECT_EQ(std::vector<std::string>{"C:\\r\\x_recover.lumo 1 0 0"}, m_saver.saves);
        // The box is expected in the node's own object reference. Without a fault the original
        // object is still there and the cast gives null.
        auto* dummy = dynamic_cast<DummyObject*>(bad->GetReference(NODE_REF_OBJECT));
        ASSERT_EQ(failed, dummy != nullptr);
        if (dummy) {
            EXPECT_EQ(Point3(-5.0f, -5.0f, -5.0f), dummy->GetBox().pmin);
            EXPECT_EQ(Point3(5.0f, 5.0f, 5.0f), dummy->GetBox().pmax);
            EXPECT_EQ(RGB(255, 0, 0), dummy->GetColor());
        }
        // Empties the root so that the next case walks only its own three nodes.
        m_root->m_children.SetCount(0);
    }
    // After all the cases, including those that faulted, no guard may be left armed.
    EXPECT_EQ(0, ArmedGuardCount());
}

} // namespace
