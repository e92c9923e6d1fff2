// Settings of a scene node factory.
#ifndef VELMOR_MODELPRS_SCENENODEFACTORYPARAMETERS_HXX
#define VELMOR_MODELPRS_SCENENODEFACTORYPARAMETERS_HXX

#include <velmor/ModelAlgo_BRepMesherParameters.hxx>

namespace velmor {

/// How a ModelPrs_SceneNodeFactory turns B-rep geometry into triangles.
class ModelPrs_SceneNodeFactoryParameters {
public:
    /// Default mesher settings.
    ModelPrs_SceneNodeFactoryParameters()
        : ModelPrs_SceneNodeFactoryParameters(ModelAlgo_BRepMesherParameters()) {}
    explicit ModelPrs_SceneNodeFactoryParameters(const ModelAlgo_BRepMesherParameters& mesher)
        : myMesher(mesher) {}

    const ModelAlgo_BRepMesherParameters& MesherParameters() const { return myMesher; }
    void SetMesherParameters(const ModelAlgo_BRepMesherParameters& mesher) { myMesher = mesher; }

private:
    ModelAlgo_BRepMesherParameters myMesher;
};

} // namespace velmor

#endif
