// A file services double that records the saves made through the scene
// saver ("path quiet selected flags" each) and may run a hook during a save
// (a save that pumps messages, say); installed while it lives.
#pragma once

#include <services/neutral/NeutralFileServices.h>

#include <functional>
#include <string>
#include <vector>

class RecordingFileServices : public NeutralFileServices {
  public:
    RecordingFileServices() { InstallFileServices(this); }
    ~RecordingFileServices() override { InstallFileServices(nullptr); }

    BOOL SaveSceneThroughSaver(const char* path, int quiet, int selectedOnly, int flags) override
    {
        saves.push_back(std::string(path ? path : "") + " " + std::to_string(quiet) + " " +
                        std::to_string(selectedOnly) + " " + std::to_string(flags));
        if (duringSave)
            duringSave();
        return answer;
    }

    // Merges, imports and xref scenes: "merge path all dup", "import path
    // suppress", "xref path dialog".
    int SceneIOMergeFromFile(const char* path, int mergeAll, int, int, int, int duplicateAction, NameTab*) override
    {
        calls.push_back("merge " + std::string(path ? path : "") + " " + std::to_string(mergeAll) + " " +
                        std::to_string(duplicateAction));
        return fileAnswer;
    }
    int ImpExpImportFile(const char* path, BOOL suppressPrompts, DWORD) override
    {
        calls.push_back("import " + std::string(path ? path : "") + " " + std::to_string(suppressPrompts));
        return fileAnswer;
    }
    BOOL AddXRefScene(const char* path, BOOL showDialog) override
    {
        calls.push_back("xref " + std::string(path ? path : "") + " " + std::to_string(showDialog));
        return fileAnswer;
    }
    // Scene files end in ".lumo".
    BOOL IsKnownSceneExtension(const char* path) override
    {
        const std::string name = path ? path : "";
        return name.size() > 5 && name.compare(name.size() - 5, 5, ".lumo") == 0;
    }

    // The xref question before an object is changed for good: each node
    // asked, answered from `xrefAnswers` in turn (1, nothing to ask, once
    // they run out).
    int ConfirmXRefObjectEdit(INode* node) override
    {
        xrefAsked.push_back(node);
        if (xrefAnswers.empty())
            return 1;
        const int answer = xrefAnswers.front();
        xrefAnswers.erase(xrefAnswers.begin());
        return answer;
    }

    // The current material library's file ("" when it has none) and its
    // saves: "matlib save" each.
    const char* GetMatLibNameBuffer() override { return libraryFile.c_str(); }
    void SaveMatLibCommand(HWND) override { calls.push_back("matlib save"); }
    // The library open dialog: "matlib open <merge>" each; `duringOpen`
    // stands for what the user opens into the library.
    int OpenMatLibDialog(HWND owner, int merge, MtlBaseLib* lib) override
    {
        calls.push_back("matlib open " + std::to_string(merge));
        openOwner = owner;
        if (duringOpen)
            duringOpen(lib);
        return 1;
    }

    std::string libraryFile;
    std::vector<std::string> saves;
    std::vector<INode*> xrefAsked;
    std::vector<int> xrefAnswers;
    std::vector<std::string> calls;
    int fileAnswer = 1;
    std::function<void()> duringSave;
    std::function<void(MtlBaseLib*)> duringOpen;
    HWND openOwner = nullptr;
    BOOL answer = TRUE;
};
