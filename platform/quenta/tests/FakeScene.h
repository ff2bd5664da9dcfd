// A small scene behind the engine's application adapter: named nodes with
// a position, rotation and scale, a selection, the globals with effects,
// and two published interfaces.  Replaying recorded lines on a fresh
// FakeScene and comparing with the scene the records were made on checks
// a record by its effect.
#pragma once

#include <quenta/KivException.h>
#include <quenta/ScriptHost.h>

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
};

class FakeScene : public quenta::IScriptHost {
  public:
    FakeScene();

    // Stable handles the recorder receives as INode*.
    INode* Handle(const std::string& name);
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

  private:
    std::vector<FakeNode*> Targets(const quenta::Value& target);
    quenta::CallStatus SceneCall(const std::string& fn, const std::vector<quenta::Value>& args, std::string& error);
};
