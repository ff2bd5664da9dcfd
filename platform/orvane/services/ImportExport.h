// Importer and exporter plug-ins (superclasses 0xA10 and 0xA20) and the
// host objects the program hands them.  An importer builds what it reads
// only through ImportInterfaceImpl and the ImportNode handles it asks for;
// an exporter reaches the scene only through ExportSceneAccess.  Fixed
// orders; the host operations the program leaves unused answer 0.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

class Atmospheric;
class INode;
class Interface;
class Object;
class SceneEnumerator;
class Texmap;

// Answers of an importer's DoImport.
const int IMPEXP_FAIL = 0;
const int IMPEXP_SUCCESS = 1;
const int IMPEXP_CANCEL = 2;

// One node the importer asked for.  Belongs to the scene once attached.
class ImportNode {
  public:
    virtual void SetObject(Object*) {}
    virtual void SetTransform(TimeValue, const Matrix3&) {}
    virtual void SetName(const char*) {}
    virtual void SetObjectOffsetPosition(const Point3&) {}
    virtual INode* GetNode() { return nullptr; }
    virtual int ImportNodeReserved6() { return 0; }
    virtual int ImportNodeReserved7() { return 0; }
    virtual int ImportNodeReserved8() { return 0; }
    virtual int ImportNodeReserved9() { return 0; }
    virtual int ImportNodeReserved10() { return 0; }
    virtual int ImportNodeReserved11() { return 0; }
    virtual int ImportNodeReserved12() { return 0; }
    virtual int ImportNodeReserved13() { return 0; }
    virtual int ImportNodeReserved14() { return 0; }
    virtual int ImportNodeReserved15() { return 0; }

  protected:
    ~ImportNode() = default;
};

// Lives for one import call.  The create operations answer null for a
// class the class directory does not have.
class ImportInterfaceImpl {
  public:
    virtual ImportNode* NewNode() { return nullptr; }
    virtual void RedrawViews() {}
    // Type 1: target camera; any other type: free camera.
    virtual Object* NewCamera(int) { return nullptr; }
    virtual Object* NewObject() { return nullptr; }
    virtual Object* NewLight(int) { return nullptr; }
    virtual void* Create(SClass_ID, Class_ID) { return nullptr; }
    virtual int BindToTarget(ImportNode* /*lookAtNode*/, ImportNode* /*targetNode*/) { return 0; }
    // A null node is ignored (answers 0).
    virtual int AddNodeToScene(ImportNode*) { return 0; }
    virtual void SetAnimRange(Interval&) {}
    virtual Interval GetAnimRange() { return NEVER; }
    virtual void SetEnvironmentMap(Texmap*) {}
    virtual void SetAmbientColor(TimeValue, const Point3&) {}
    virtual void SetBackgroundColor(TimeValue, const Point3&) {}
    virtual void UseEnvironmentMap(BOOL) {}
    virtual void AddAtmospheric(Atmospheric*) {}
    // 1, or 0 when the user cancels the question to save changes.
    virtual int NewScene() { return 0; }
    virtual int ImportReserved17() { return 0; }
    virtual int ImportReserved18() { return 0; }
    virtual int ImportReserved19() { return 0; }
    virtual int ImportReserved20() { return 0; }
    virtual int ImportReserved21() { return 0; }
    virtual int ImportReserved22() { return 0; }
    virtual int ImportReserved23() { return 0; }
    virtual int ImportReserved24() { return 0; }
    virtual int ImportReserved25() { return 0; }
    virtual int ImportReserved26() { return 0; }
    virtual int ImportQuery27() { return 0; }

  protected:
    ~ImportInterfaceImpl() = default;
};

// What an exporter is given: the scene through its enumerator.
struct ExportSceneAccess {
    SceneEnumerator* scene = nullptr;
};

// Made by an importer class's descriptor; the host deletes it.
class ImporterPlugin {
  public:
    virtual ~ImporterPlugin() = default;
    virtual int ExtCount() { return 0; }
    // IMPEXP_FAIL, IMPEXP_SUCCESS or IMPEXP_CANCEL.
    virtual int DoImport(const char* /*name*/, ImportInterfaceImpl*, Interface*, BOOL /*suppressPrompts*/)
    {
        return IMPEXP_FAIL;
    }
    // The extension without its dot; null for an index outside.
    virtual const char* Ext(int) { return nullptr; }
    virtual const char* ShortDesc() { return ""; }
    // -1 not stated, 0 no, nonzero yes.
    virtual int ZoomExtents() { return -1; }
};

// Made by an exporter class's descriptor; the host deletes it.
class ExporterPlugin {
  public:
    virtual ~ExporterPlugin() = default;
    virtual int ExtCount() { return 0; }
    virtual const char* Ext(int) { return nullptr; }
    // Nonzero is success.
    virtual int DoExport(const char* /*name*/, ExportSceneAccess*, Interface*, BOOL /*suppressPrompts*/,
                         DWORD /*options*/)
    {
        return 0;
    }
    virtual const char* ShortDesc() { return ""; }
    // Nonzero when the exporter supports every bit of `options` for its
    // extension `ext`.
    virtual BOOL SupportsOptions(int /*ext*/, DWORD /*options*/) { return FALSE; }
};
