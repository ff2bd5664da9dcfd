// A small scene behind the engine's application adapter: named nodes with
// a position, rotation and scale, a selection, the globals with effects,
// and two published interfaces.  Replaying recorded lines on a fresh
// FakeScene and comparing with the scene the records were made on checks
// a record by its effect.
#pragma once

#include <quenta/KivException.h>
#include <quenta/ScriptHost.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

class INode;

struct FakeNode {
    std::string name;
    float pos[3] = {0, 0, 0};
    float rot[4] = {0, 0, 0, 1}; // quaternion x y z w
    float scale[3] = {1, 1, 1};
    bool hidden = false;
    int material = -1; // into FakeScene::materials
};

// A material of the editor's slots: its class (the script word that makes
// one) and name.
struct FakeMtl {
    std::string cls;
    std::string name;
};

class FakeScene : public quenta::IScriptHost {
  public:
    FakeScene();

    // Stable handles the recorder receives as INode*.
    INode* Handle(const std::string& name);
    // A new material, and the handle the recorder receives for it.
    int AddMaterial(const std::string& cls, const std::string& name);
    INode* MaterialHandle(int index) { return reinterpret_cast<INode*>(&materials[size_t(index)]); }
    FakeNode& Node(const std::string& name);

    std::vector<FakeNode> nodes;
    std::set<std::string> selection;
    int sliderTime = 0;
    int subobjectLevel = 0;
    bool animate = false;
    std::string coordsys = "world";
    std::vector<int> mainCommands;
    std::vector<std::string> savedFiles;
    bool statusPanelVisible = true;
    int rollupThreshold = 30;
    // The keyword arguments of the last scene call, "name=value" each.
    std::vector<std::string> lastKeywords;
    // The editor's 24 sample slots, each a material's index or -1, and the
    // material library by name.
    std::deque<FakeMtl> materials;
    std::vector<int> slots = std::vector<int>(24, -1);
    std::map<std::string, int> library;

    bool SameState(const FakeScene& other, std::string& why) const;

    bool HasInterface(const std::string& name) override;
    quenta::CallStatus Call(const std::string& iface, const std::string& fn, const std::vector<quenta::Value>& args,
                            const std::vector<quenta::KeywordArg>& keywords, quenta::Value& result,
                            std::string& error) override;
    quenta::CallStatus GetProperty(const quenta::Value& target, const std::string& prop, quenta::Value& result,
                                   std::string& error) override;
    quenta::CallStatus SetProperty(const quenta::Value& target, const std::string& prop, const quenta::Value& value,
                                   std::string& error) override;
    quenta::CallStatus GetGlobal(const std::string& name, quenta::Value& result) override;
    quenta::CallStatus SetGlobal(const std::string& name, const quenta::Value& value, std::string& error) override;
    std::string NodeName(INode* node) override;
    quenta::CallStatus GetElement(const std::string& array, const quenta::Value& key, quenta::Value& result,
                                  std::string& error) override;
    quenta::CallStatus SetElement(const std::string& array, const quenta::Value& key, const quenta::Value& value,
                                  std::string& error) override;
    std::string TargetText(ReferenceTarget* target) override;

  private:
    std::vector<FakeNode*> Targets(const quenta::Value& target);
    quenta::Value MaterialValue(int index);
    // The material a value names, -1 for none.
    int MaterialIndex(const quenta::Value& value) const;
    // What any material's description reads like: class, name.
    std::string Describe(int index) const;
    quenta::CallStatus SceneCall(const std::string& fn, const std::vector<quenta::Value>& args, std::string& error);
};
