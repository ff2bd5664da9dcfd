/*
 * Settles name clashes between the materials of freshly merged nodes and those already in the
 * scene or the given library. The constructor of the settling class first lists the scene's
 * materials, leaving out those the merged nodes carry, then pairs each distinct merged material
 * with its namesake. Run then takes the pairs in turn, asking the user until an answer is meant
 * for the rest too. Settling a pair either names the merged material or repoints node material
 * references from one of the two to the other.
 */
#include <files/intern/MergeMaterials.h>

#include <files/intern/NameClashDialog.h>

#include <scene/BaseNode.h>
#include <services/MtlEditorServices.h>

#include <orvane/builtin/MtlLib.h>
#include <orvane/ids.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace SceneFiles {
namespace {

constexpr int kClashDialog = 1052;
constexpr int kClashRename = 1123;
constexpr int kClashUseScene = 1184;
constexpr int kClashUseMerged = 1185;
constexpr DWORD kClashHelp = 9110;
// Default names are tried this often before the material keeps the last.
constexpr int kDefaultNameTries = 100000;

// The materials a merged one may clash with, by name.
class SceneMaterialNames {
  public:
    SceneMaterialNames(const std::vector<INode*>& merged, INode* root, MtlBaseLib* library)
    {
        // This set must be complete before the first Add, which consults it. A material that a
        // merged node shares with an older node therefore counts as merged and never clashes with
        // itself. A node without a material puts null in the set, which is harmless because Add
        // turns null away first.
        for (INode* node : merged)
            m_merged.insert(node->GetNodeMaterial());
        if (library) {
            // The library goes in before the nodes, and Find returns the first match, so a library
            // material wins over a node's material of the same name. Entries that are not
            // materials become null in the cast and are dropped by Add.
            for (int i = 0; i < library->Count(); ++i)
                Add(dynamic_cast<Mtl*>((*library)[i]));
        }
        for (INode* node : Nodes(root))
            Add(node->GetNodeMaterial());
    }

    Mtl* Find(const char* name) const
    {
        // The match is exact and case-sensitive: "Steel" does not clash with "steel".
        for (Mtl* material : m_scene) {
            if (std::strcmp(material->GetName().data(), name) == 0)
                return material;
        }
        return nullptr;
    }
    void Add(Mtl* material)
    {
        if (material && material->SuperClassID() == MATERIAL_CLASS_ID && !m_merged.count(material) &&
            std::find(m_scene.begin(), m_scene.end(), material) == m_scene.end())
            m_scene.push_back(material);
    }

    // Every node under `root`, not the root itself.
    static std::vector<INode*> Nodes(INode* root)
    {
        std::vector<INode*> out;
        // An explicit stack keeps deep hierarchies off the call stack. A null root leaves one null
        // entry, which is skipped, so the result is empty.
        std::vector<BaseNode*> pending{root ? AsBaseNode(root) : nullptr};
        while (!pending.empty()) {
            BaseNode* node = pending.back();
            pending.pop_back();
            if (!node)
                continue;
            if (node != AsBaseNode(root))
                out.push_back(node);
            for (int i = 0; i < node->m_children.Count(); ++i)
                pending.push_back(node->m_children[i]);
        }
        return out;
    }

  private:
    std::set<Mtl*> m_merged;
    std::vector<Mtl*> m_scene;
};

// The typed name can be taken only while no scene material has it.
NameClashQuestion MaterialClashQuestion(const SceneMaterialNames* scene, const std::string& name)
{
    NameClashQuestion question;
    question.dialog = kClashDialog;
    question.buttons = {{IDOK, kMaterialAutoRename},
                        {kClashRename, kMaterialTypedName},
                        {kClashUseScene, kMaterialUseScene},
                        {kClashUseMerged, kMaterialUseMerged}};
    question.centred = true;
    question.helpId = kClashHelp;
    question.answersHelpKey = true;
    question.name = name;
    // The edit field starts with the clashing name itself, so the rename button has to start
    // disabled. The followEdit callback keeps the scene pointer, so the name list must outlive the
    // dialog.
    question.disabledAtStart = {kClashRename};
    question.followEdit = [scene](HWND dialog, const std::string& typed) {
        BlockWhileTyped(dialog, scene->Find(typed.c_str()) != nullptr, kClashRename);
    };
    return question;
}

// Default names until none of the scene's materials has it; a naming that
// changes nothing (switched off) leaves the name as it is.
void GiveFreeDefaultName(Mtl* material, const SceneMaterialNames& scene)
{
    // The name is tested before each try, so one that is already free is not touched. If the scene
    // has A and B, and the service turns A into B and then C, the loop runs twice and stops at C.
    for (int i = 0; i < kDefaultNameTries && scene.Find(material->GetName()); ++i) {
        const std::string before = material->GetName().data();
        GetMtlEditorServices().ZirodNameDefaultMtl(material);
        if (before == material->GetName().data())
            return;
    }
}

// The material reference itself changes, as a load sets it: the node's
// material assignment would wrap it for a sub-object selection.
void PutMaterialInPlace(INode* root, Mtl* from, Mtl* to)
{
    // Nodes are matched by the material pointer they hold, not by name, since both materials of a
    // clash have the same name.
    for (INode* node : SceneMaterialNames::Nodes(root)) {
        if (node->GetNodeMaterial() == from)
            AsBaseNode(node)->ReplaceReference(NODE_REF_MATERIAL, to);
    }
}

class ClashSettling {
  public:
    ClashSettling(const std::vector<INode*>& merged, INode* root, MtlBaseLib* library)
        : m_root(root), m_library(library), m_scene(merged, root, library)
    {
        // Several nodes may share one material; only its first appearance gets past this set, so
        // the user is asked once per material and not once per node.
        std::set<Mtl*> considered;
        for (INode* node : merged) {
            Mtl* material = node->GetNodeMaterial();
            if (!material || !considered.insert(material).second)
                continue;
            if (Mtl* same = m_scene.Find(material->GetName()))
                m_pairs.emplace_back(material, same);
        }
    }

    void Run()
    {
        // The pairs were fixed in the constructor, so names changed while settling neither add nor
        // remove a question.
        for (const auto& pair : m_pairs)
            Settle(pair.first, pair.second);
    }

  private:
    void Settle(Mtl* merged, Mtl* scene)
    {
        std::string name = merged->GetName().data();
        // Once an answer applies to all, the dialog is skipped and m_choice keeps the last choice
        // for the remaining pairs.
        if (!m_applyToAll) {
            NameClashAnswer answer;
            answer.typed = name;
            answer.choice = kMaterialAutoRename;
            // Cancel settles this clash and the rest by default names.
            if (!AskNameClash(MaterialClashQuestion(&m_scene, name), &answer)) {
                answer.choice = kMaterialAutoRename;
                answer.applyToAll = true;
            }
            m_choice = answer.choice;
            m_applyToAll = answer.applyToAll;
            name = answer.typed;
        }
        switch (m_choice) {
        case kMaterialAutoRename:
            GiveFreeDefaultName(merged, m_scene);
            Keep(merged);
            break;
        case kMaterialTypedName:
            merged->SetName(name.c_str());
            Keep(merged);
            break;
        case kMaterialUseScene:
            // The merged nodes give up their own material for the scene's; they are reached only
            // if they already hang below the root.
            PutMaterialInPlace(m_root, merged, scene);
            break;
        case kMaterialUseMerged:
            // The arguments are swapped here: nodes that held the scene's material now take the
            // merged one.
            PutMaterialInPlace(m_root, scene, merged);
            break;
        default:
            break;
        }
    }
    void Keep(Mtl* material)
    {
        if (m_library)
            m_library->Add(material);
        m_scene.Add(material);
    }

    INode* m_root;
    MtlBaseLib* m_library;
    SceneMaterialNames m_scene;
    std::vector<std::pair<Mtl*, Mtl*>> m_pairs;
    bool m_applyToAll = false;
    int m_choice = kMaterialAutoRename;
};

} // namespace

void SettleMaterialClashes(const std::vector<INode*>& merged, INode* root, MtlBaseLib* library)
{
    ClashSettling settling(merged, root, library);
    settling.Run();
}

} // namespace SceneFiles
