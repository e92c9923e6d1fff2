/*
 * Implements assemblies, the scene graph nodes that hold an ordered list of instances. Before an
 * instance is added, ModelData_Reaches searches the graph below it for this assembly, so no
 * assembly can end up inside itself and the graph stays free of cycles.
 */
#include <velmor/ModelData_Assembly.hxx>

#include "internal/ModelData_GraphSearch.hxx"
#include "internal/ModelData_SceneGraphImpl.hxx"

#include <stdexcept>

namespace velmor {

using namespace internal;

ModelData_Assembly::ModelData_Assembly(const Base_UTF16String& name)
    : ModelData_SceneGraphElement(new ModelData_AssemblyImpl(name)) {}

// Leaves the default-constructed result when element is not an assembly; otherwise it assigns
// element to the result through the base class.
ModelData_Assembly ModelData_Assembly::Cast(const ModelData_SceneGraphElement& element) {
    ModelData_Assembly result;
    if (element.IsAssembly()) {
        static_cast<ModelData_SceneGraphElement&>(result) = element;
    }
    return result;
}

ModelData_Instance ModelData_Assembly::AddInstance(const ModelData_SceneGraphElement& element,
                                                   const gp_Trsf& transformation,
                                                   const Base_UTF16String& name) {
    // The element is checked here, so a null element fails with this method's message rather than
    // later inside the instance.
    if (element.IsNull()) {
        throw std::invalid_argument("ModelData_Assembly::AddInstance: null element");
    }
    ModelData_Instance instance(element, transformation, name);
    AddInstance(instance);
    return instance;
}

void ModelData_Assembly::AddInstance(const ModelData_Instance& instance) {
    auto& impl = CheckedImplOf<ModelData_AssemblyImpl>(*this, "ModelData_Assembly::AddInstance");
    if (instance.IsNull()) {
        throw std::invalid_argument("ModelData_Assembly::AddInstance: null instance");
    }
    // Refuses the instance when this assembly can be reached from it, directly or through nested
    // instances; for example, adding an instance of assembly A to A itself.
    if (ModelData_Reaches(instance, &impl)) {
        throw std::invalid_argument(
            "ModelData_Assembly::AddInstance: the element contains this assembly");
    }
    // Instances are kept in insertion order, and nothing stops the same instance from being added
    // twice.
    impl.myInstances.push_back(instance);
}

std::size_t ModelData_Assembly::NumberOfInstances() const {
    const auto* impl = ImplOf<ModelData_AssemblyImpl>(*this);
    return impl ? impl->myInstances.size() : 0;
}

std::vector<ModelData_Instance> ModelData_Assembly::Instances() const {
    const auto* impl = ImplOf<ModelData_AssemblyImpl>(*this);
    return impl ? impl->myInstances : std::vector<ModelData_Instance>();
}

} // namespace velmor
