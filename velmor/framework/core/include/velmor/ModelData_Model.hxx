// A CAD model: scene-graph roots plus an optional 2D drawing.
#ifndef VELMOR_MODELDATA_MODEL_HXX
#define VELMOR_MODELDATA_MODEL_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_Drawing.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>

#include <cstddef>
#include <vector>

namespace velmor {

class ModelData_Assembly;
class ModelData_Instance;
class ModelData_Part;

/// Model handle. Traversal by Accept():
/// - roots are walked in the order they were added;
/// - a part is visited (operator()) and has no children;
/// - an assembly: VisitEnter(assembly); when it returns true, each child
///   instance in order, then VisitLeave(assembly);
/// - an instance: VisitEnter(instance); when it returns true, its referenced
///   element, then VisitLeave(instance);
/// - VisitLeave is called only after a VisitEnter that returned true;
/// - an element shared by several instances is visited once per instance
///   (the walk follows paths, not objects); null references are skipped;
/// - the graph has no cycles (building one throws).
class VELMOR_CORE_EXPORT ModelData_Model : public ModelData_BaseObject {
public:
    /// Element visitor. Slots in order: destructor, part visit,
    /// VisitEnter(instance), VisitEnter(assembly), VisitLeave(instance),
    /// VisitLeave(assembly). Defaults: visits do nothing, enters return true.
    class VELMOR_CORE_EXPORT ElementVisitor {
    public:
        virtual ~ElementVisitor();
        virtual void operator()(const ModelData_Part& part);
        virtual bool VisitEnter(const ModelData_Instance& instance);
        virtual bool VisitEnter(const ModelData_Assembly& assembly);
        virtual void VisitLeave(const ModelData_Instance& instance);
        virtual void VisitLeave(const ModelData_Assembly& assembly);
    };

    /// Element visitor that treats instances and assemblies alike: their
    /// enters and leaves forward to the scene-graph-element overloads, which
    /// take slots 6 and 7.
    class VELMOR_CORE_EXPORT CombinedElementVisitor : public ElementVisitor {
    public:
        ~CombinedElementVisitor() override;
        bool VisitEnter(const ModelData_Instance& instance) override;
        bool VisitEnter(const ModelData_Assembly& assembly) override;
        void VisitLeave(const ModelData_Instance& instance) override;
        void VisitLeave(const ModelData_Assembly& assembly) override;
        virtual bool VisitEnter(const ModelData_SceneGraphElement& element);
        virtual void VisitLeave(const ModelData_SceneGraphElement& element);
    };

    /// New empty model with an empty name.
    ModelData_Model() : ModelData_Model(Base_UTF16String()) {}
    /// New empty model.
    explicit ModelData_Model(const Base_UTF16String& name);
    /// Null model handle.
    explicit ModelData_Model(std::nullptr_t) noexcept {}

    /// Adds a root (part, assembly or instance); throws
    /// std::invalid_argument for a null element.
    void AddRoot(const ModelData_SceneGraphElement& element);
    std::size_t NumberOfRoots() const;
    std::vector<ModelData_SceneGraphElement> Roots() const;
    bool IsEmpty() const { return NumberOfRoots() == 0; }

    /// The model's drawing (null when it has none).
    ModelData_Drawing Drawing() const;
    void SetDrawing(const ModelData_Drawing& drawing);

    /// Walks the scene graph (see the class comment); a null model visits
    /// nothing.
    void Accept(ElementVisitor& visitor) const;
};

} // namespace velmor

#endif
