/*
 * Holds a model's root scene graph elements and its drawing, and walks the graph for an
 * ElementVisitor. Accept hands each root to Traversal, which passes parts to the visitor's call
 * operator. Assemblies and instances are bracketed with VisitEnter and VisitLeave, and their
 * children are visited only when VisitEnter returns true. CombinedElementVisitor folds the
 * instance and assembly overloads into one pair that takes a ModelData_SceneGraphElement.
 */
#include <velmor/ModelData_Model.hxx>

#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_Part.hxx>

#include "internal/ModelData_SceneGraphImpl.hxx"

#include <stdexcept>

namespace velmor {

using namespace internal;

namespace {
// Depth-first walk. The graph has no cycles: assemblies and instances refuse
// the edges that would close one.
class Traversal {
public:
    explicit Traversal(ModelData_Model::ElementVisitor& visitor) : myVisitor(visitor) {}

    // An element that is none of the three kinds is skipped without notice.
    void Visit(const ModelData_SceneGraphElement& element) {
        if (element.IsPart()) {
            myVisitor(ModelData_Part::Cast(element));
        } else if (element.IsAssembly()) {
            VisitAssembly(ModelData_Assembly::Cast(element));
        } else if (element.IsInstance()) {
            VisitInstance(ModelData_Instance::Cast(element));
        }
    }

private:
    void VisitAssembly(const ModelData_Assembly& assembly) {
        // When VisitEnter returns false, both the children and the matching VisitLeave are
        // skipped, so Enter and Leave pair up only for nodes that were entered.
        if (!myVisitor.VisitEnter(assembly)) {
            return;
        }
        // Instances() returns a copy, so the loop sees the children as they were when the assembly
        // was reached.
        for (const ModelData_Instance& child : assembly.Instances()) {
            Visit(child);
        }
        myVisitor.VisitLeave(assembly);
    }

    void VisitInstance(const ModelData_Instance& instance) {
        if (!myVisitor.VisitEnter(instance)) {
            return;
        }
        const ModelData_SceneGraphElement reference = instance.Reference();
        // A null reference is not visited, but the instance still receives its VisitLeave.
        if (!reference.IsNull()) {
            Visit(reference);
        }
        myVisitor.VisitLeave(instance);
    }

    ModelData_Model::ElementVisitor& myVisitor;
};
} // namespace

// The default visitor ignores parts and enters every node, so a subclass that overrides only the
// part operator still reaches every part.
ModelData_Model::ElementVisitor::~ElementVisitor() = default;
void ModelData_Model::ElementVisitor::operator()(const ModelData_Part&) {}
bool ModelData_Model::ElementVisitor::VisitEnter(const ModelData_Instance&) {
    return true;
}
bool ModelData_Model::ElementVisitor::VisitEnter(const ModelData_Assembly&) {
    return true;
}
void ModelData_Model::ElementVisitor::VisitLeave(const ModelData_Instance&) {}
void ModelData_Model::ElementVisitor::VisitLeave(const ModelData_Assembly&) {}

ModelData_Model::CombinedElementVisitor::~CombinedElementVisitor() = default;

// Each typed overload forwards to the element overload, so a subclass that overrides only the two
// element versions treats instances and assemblies alike.
bool ModelData_Model::CombinedElementVisitor::VisitEnter(const ModelData_Instance& instance) {
    return VisitEnter(static_cast<const ModelData_SceneGraphElement&>(instance));
}

bool ModelData_Model::CombinedElementVisitor::VisitEnter(const ModelData_Assembly& assembly) {
    return VisitEnter(static_cast<const ModelData_SceneGraphElement&>(assembly));
}

void ModelData_Model::CombinedElementVisitor::VisitLeave(const ModelData_Instance& instance) {
    VisitLeave(static_cast<const ModelData_SceneGraphElement&>(instance));
}

void ModelData_Model::CombinedElementVisitor::VisitLeave(const ModelData_Assembly& assembly) {
    VisitLeave(static_cast<const ModelData_SceneGraphElement&>(assembly));
}

// By default every node is entered and leaving does nothing.
bool ModelData_Model::CombinedElementVisitor::VisitEnter(const ModelData_SceneGraphElement&) {
    return true;
}

void ModelData_Model::CombinedElementVisitor::VisitLeave(const ModelData_SceneGraphElement&) {}

ModelData_Model::ModelData_Model(const Base_UTF16String& name)
    : ModelData_BaseObject(new ModelData_ModelImpl(name)) {}

// Roots are kept in order; the same element may be added more than once and is then visited once
// for each entry.
void ModelData_Model::AddRoot(const ModelData_SceneGraphElement& element) {
    auto& impl = CheckedImplOf<ModelData_ModelImpl>(*this, "ModelData_Model::AddRoot");
    if (element.IsNull()) {
        throw std::invalid_argument("ModelData_Model::AddRoot: null element");
    }
    impl.myRoots.push_back(element);
}

std::size_t ModelData_Model::NumberOfRoots() const {
    const auto* impl = ImplOf<ModelData_ModelImpl>(*this);
    return impl ? impl->myRoots.size() : 0;
}

std::vector<ModelData_SceneGraphElement> ModelData_Model::Roots() const {
    const auto* impl = ImplOf<ModelData_ModelImpl>(*this);
    return impl ? impl->myRoots : std::vector<ModelData_SceneGraphElement>();
}

ModelData_Drawing ModelData_Model::Drawing() const {
    const auto* impl = ImplOf<ModelData_ModelImpl>(*this);
    return impl ? impl->myDrawing : ModelData_Drawing();
}

void ModelData_Model::SetDrawing(const ModelData_Drawing& drawing) {
    CheckedImplOf<ModelData_ModelImpl>(*this, "ModelData_Model::SetDrawing").myDrawing = drawing;
}

// Walks a copy of the roots taken at the start, and keeps no record of visited elements. A part
// shared along several paths therefore reaches the visitor once for each path.
void ModelData_Model::Accept(ElementVisitor& visitor) const {
    Traversal traversal(visitor);
    for (const ModelData_SceneGraphElement& root : Roots()) {
        traversal.Visit(root);
    }
}

} // namespace velmor
