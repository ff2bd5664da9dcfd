// Pipelines for the stack table's tests: nodes with test boxes, derived
// objects and test bends, built by a few calls and freed with the fixture.
#pragma once

#include <cmdpanel/ModStackTable.h>

#include <plugins/testplugins/TestBend.h>
#include <plugins/testplugins/TestBox.h>

#include <orvane/INodeTab.h>
#include <orvane/Object.h>
#include <orvane/testing/PipelineNode.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// A modifier of the world-space kind, for space-warp bindings.
class TestSpaceWarpMod : public Modifier {
  public:
    SClass_ID SuperClassID() override { return WSM_CLASS_ID; }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
};

class StackFixture : public ::testing::Test {
  protected:
    void TearDown() override
    {
        for (PipelineNode* node : m_nodes) {
            node->Release();
            node->DeleteThis();
        }
    }

    // A derived object holding `below` with the modifiers, top first.
    static DerivedObject* Derived(Object* below, std::initializer_list<Modifier*> mods, bool spaceWarps = false)
    {
        DerivedObject* derived = new DerivedObject(below, spaceWarps);
        for (auto it = mods.end(); it != mods.begin();) {
            --it;
            derived->AddModifier(*it, nullptr, 0);
        }
        return derived;
    }

    PipelineNode* Node(Object* object, bool groupHead = false)
    {
        m_nodes.push_back(new PipelineNode(object, groupHead));
        return m_nodes.back();
    }

    static INodeTab Tab(std::initializer_list<INode*> nodes)
    {
        INodeTab tab;
        for (INode* node : nodes)
            tab.Append(1, &node);
        return tab;
    }

    // Builds and expands the table for the nodes, as a rebuild does.
    void Show(std::initializer_list<INode*> nodes)
    {
        INodeTab tab = Tab(nodes);
        m_table.BuildStackTable(tab);
        m_table.ExpandStackTable();
    }

    ModStackTable m_table;
    std::vector<PipelineNode*> m_nodes;
};
