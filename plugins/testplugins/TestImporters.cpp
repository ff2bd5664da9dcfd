// The team's test importer library: one importer that reads a text file of
// node names (extension TNL), one name a line, and makes a test box node
// of each.  A library of its own, so that tests can leave it out or have
// it loaded on demand.  Its class list resource (TestImporters.rc) lists
// the same class.
#include "TestClasses.h"

#include <orvane/ClassDesc.h>
#include <orvane/ids.h>
#include <orvane/plugin.h>
#include <orvane/services/ImportExport.h>

#include <fstream>
#include <string>

namespace {

const Class_ID TEST_NODE_IMPORTER_CLASS(0x7E570010, 0);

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

NodeImporterDesc g_nodeImporter;

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Lumo test importers";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i == 0 ? &g_nodeImporter : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
