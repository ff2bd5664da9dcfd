// The team's test importer library: one importer that reads a text file of
// node names (extension TNL), one name a line, and makes a test box node
// of each, and one exporter that writes the scene's node names so (the
// selected ones only under option 1, the one option it supports).  A
// library of its own, so that tests can leave it out or have it loaded on
// demand.  Its class list resource (TestImporters.rc) lists the same
// classes.
#include "TestClasses.h"

#include <orvane/ClassDesc.h>
#include <orvane/ids.h>
#include <orvane/plugin.h>
#include <orvane/services/ImportExport.h>

#include <orvane/AppServices.h>
#include <orvane/INode.h>

#include <fstream>
#include <string>

namespace {

const Class_ID TEST_NODE_IMPORTER_CLASS(0x7E570010, 0);
const Class_ID TEST_NODE_EXPORTER_CLASS(0x7E570011, 0);
const DWORD kSelectedOnlyOption = 1;

class NodeListImporter : public ImporterPlugin {
  public:
    int ExtCount() override { return 1; }
    const char* Ext(int i) override { return i == 0 ? "TNL" : nullptr; }
    const char* ShortDesc() override { return "Test Node List"; }
    int ZoomExtents() override { return 0; }
    int DoImport(const char* name, ImportInterfaceImpl* ii, Interface*, BOOL) override
    {
        std::ifstream in(name ? name : "");
        if (!in || !ii)
            return IMPEXP_FAIL;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                AddNode(ii, line);
        }
        return IMPEXP_SUCCESS;
    }

  private:
    static void AddNode(ImportInterfaceImpl* ii, const std::string& name)
    {
        ImportNode* node = ii->NewNode();
        if (!node)
            return;
        if (auto* box = static_cast<Object*>(ii->Create(GEOMOBJECT_CLASS_ID, TEST_BOX_CLASS)))
            node->SetObject(box);
        node->SetName(name.c_str());
        ii->AddNodeToScene(node);
    }
};

class NodeImporterDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return new NodeListImporter; }
    const char* ClassName() override { return "Test Node Importer"; }
    SClass_ID SuperClassID() override { return IMPORTER_CLASS_ID; }
    Class_ID ClassID() override { return TEST_NODE_IMPORTER_CLASS; }
    const char* Category() override { return ""; }
};

// Writes each node's name on a line of its own, in tree order.
class NodeNameWriter : public ITreeEnumProc {
  public:
    NodeNameWriter(std::ofstream& out, bool selectedOnly) : m_out(out), m_selectedOnly(selectedOnly) {}
    int callback(INode* node) override
    {
        if (!m_selectedOnly || node->Selected())
            m_out << node->GetNodeName() << "\n";
        return 0;
    }

  private:
    std::ofstream& m_out;
    bool m_selectedOnly;
};

class NodeListExporter : public ExporterPlugin {
  public:
    int ExtCount() override { return 1; }
    const char* Ext(int i) override { return i == 0 ? "TNL" : nullptr; }
    const char* ShortDesc() override { return "Test Node List"; }
    BOOL SupportsOptions(int, DWORD options) override { return (options & ~kSelectedOnlyOption) == 0; }
    int DoExport(const char* name, ExportSceneAccess* access, Interface*, BOOL, DWORD options) override
    {
        std::ofstream out(name ? name : "", std::ios::binary);
        if (!out || !access || !access->scene)
            return 0;
        NodeNameWriter writer(out, (options & kSelectedOnlyOption) != 0);
        access->scene->EnumTree(&writer);
        return out.good() ? 1 : 0;
    }
};

class NodeExporterDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return new NodeListExporter; }
    const char* ClassName() override { return "Test Node Exporter"; }
    SClass_ID SuperClassID() override { return EXPORTER_CLASS_ID; }
    Class_ID ClassID() override { return TEST_NODE_EXPORTER_CLASS; }
    const char* Category() override { return ""; }
};

NodeImporterDesc g_nodeImporter;
NodeExporterDesc g_nodeExporter;
ClassDesc* const g_formatClasses[] = {&g_nodeImporter, &g_nodeExporter};
const int kFormatClassCount = 2;

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Lumo test importer and exporter";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return kFormatClassCount;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i >= 0 && i < kFormatClassCount ? g_formatClasses[i] : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
