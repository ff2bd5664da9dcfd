// A drawing linker for the real-program drop tests: a global utility
// plug-in of the linker's class that stays running and answers the linker
// interface.  Each link appends one line to the file named by
// LUMO_TEST_LINKER_LOG:
//   "link <file> part=<part> quiet=<quiet> flags=<flags>"
// and adds one node, "Drawing01" (the next free number), a flat square of
// the core's mesh at the construction plane's origin, as a linked drawing
// brings in its geometry.  A library of its own: a test adds it with
// ProgramCopy::AddPlugins only where it drops a drawing.
#include <ombra/Ombra.h>

#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/TriObject.h>
#include <orvane/interact/DragAndDrop.h>
#include <orvane/plugin.h>

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

const char kLogVariable[] = "LUMO_TEST_LINKER_LOG";
const char kDrawingBaseName[] = "Drawing";

void AppendLine(const char* line)
{
    char path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA(kLogVariable, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    if (FILE* log = std::fopen(path, "ab")) {
        std::fputs(line, log);
        std::fputc('\n', log);
        std::fclose(log);
    }
}

// A 10 x 10 square lying on the construction plane.
TriObject* NewSquare()
{
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->GetMesh();
    const Point3 verts[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const int faces[][3] = {{0, 1, 2}, {0, 2, 3}};
    mesh.setNumVerts(4);
    mesh.setNumFaces(2);
    for (int i = 0; i < 4; ++i)
        mesh.setVert(i, verts[i]);
    for (int i = 0; i < 2; ++i)
        mesh.faces()[i].setVerts(faces[i][0], faces[i][1], faces[i][2]);
    return object;
}

class TestDrawingLinker final : public GUP, public DrawingLinker {
  public:
    DWORD Start() override { return kGUPKeep; }
    void Stop() override {}
    DWORD_PTR Control(DWORD id) override
    {
        return id == DRAWING_LINKER_INTERFACE_ID ? reinterpret_cast<DWORD_PTR>(static_cast<DrawingLinker*>(this)) : 0;
    }
    void DeleteThis() override { delete this; }
    bool SaveData(std::vector<BYTE>& out) override
    {
        out.clear();
        return true;
    }
    bool LoadData(const BYTE*, size_t) override { return true; }

    int LinkFile(const char* file, int part, BOOL quiet, int flags) override
    {
        char line[MAX_PATH + 64] = {};
        std::snprintf(line, sizeof line, "link %s part=%d quiet=%d flags=%d", file ? file : "", part,
                      static_cast<int>(quiet), flags);
        AppendLine(line);
        Interface* ip = GetCOREInterface();
        INode* node = ip ? ip->CreateObjectNode(NewSquare()) : nullptr;
        if (!node)
            return 0;
        CStr name(kDrawingBaseName);
        ip->MakeNameUnique(name);
        node->SetNodeNameRaw(name.data());
        return 1;
    }
};

class LinkerDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return static_cast<GUP*>(new TestDrawingLinker); }
    const char* ClassName() override { return "Test Drawing Linker"; }
    SClass_ID SuperClassID() override { return kGUPSuperClassId; }
    Class_ID ClassID() override { return DRAWING_LINKER_CLASS_ID; }
    const char* Category() override { return ""; }
};

LinkerDesc g_linker;

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "The drop tests' drawing linker";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i == 0 ? &g_linker : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
