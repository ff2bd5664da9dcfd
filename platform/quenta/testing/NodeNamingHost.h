// A scripting adapter for tests that knows nothing but the names of nodes,
// which it gives the macro recorder as the program's adapter does.
#pragma once

#include <quenta/Quenta.h>
#include <quenta/ScriptHost.h>

#include <orvane/INode.h>

#include <string>
#include <vector>

// Answers false or Unknown to each scripting request except the name of a node, which it asks of
// the node itself; a null node has an empty name. The derived class makes itself the engine's host
// when constructed and clears the host when destroyed, so its scope bounds the time the engine can
// reach it.
class NodeNamingHost : public quenta::IScriptHost {
  public:
    bool HasInterface(const std::string&) override { return false; }
    quenta::CallStatus Call(const std::string&, const std::string&, const std::vector<quenta::Value>&,
                            const std::vector<quenta::KeywordArg>&, quenta::Value&, std::string&) override
    {
        return quenta::CallStatus::Unknown;
    }
    quenta::CallStatus GetProperty(const quenta::Value&, const std::string&, quenta::Value&, std::string&) override
    {
        return quenta::CallStatus::Unknown;
    }
    quenta::CallStatus SetProperty(const quenta::Value&, const std::string&, const quenta::Value&,
                                   std::string&) override
    {
        return quenta::CallStatus::Unknown;
    }
    quenta::CallStatus GetGlobal(const std::string&, quenta::Value&) override { return quenta::CallStatus::Unknown; }
    quenta::CallStatus SetGlobal(const std::string&, const quenta::Value&, std::string&) override
    {
        return quenta::CallStatus::Unknown;
    }
    std::string NodeName(INode* node) override { return node ? node->GetNodeName() : ""; }
};

// The same, installed while it lives.
class InstalledNodeNamingHost : public NodeNamingHost {
  public:
    InstalledNodeNamingHost() { quenta::QuentaSetHost(this); }
    // Sets no host at all rather than the previous one, so two of these must not overlap in time.
    ~InstalledNodeNamingHost() override { quenta::QuentaSetHost(nullptr); }
    // A copy's destructor would clear the host while the first object still lived.
    InstalledNodeNamingHost(const InstalledNodeNamingHost&) = delete;
    InstalledNodeNamingHost& operator=(const InstalledNodeNamingHost&) = delete;
};
