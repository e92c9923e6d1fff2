// Members that framework headers define inline, exported by this library as
// the framework's plug-ins do. This unit is built with -fkeep-inline-functions
// so that each definition below is emitted even though nothing here calls it;
// none of it runs when the library is loaded.
#include <velmor/ModelAlgo_BRepMesherParameters.hxx>
#include <velmor/ModelData_BodyList.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_XY.hxx>
#include <velmor/ModelData_XYZ.hxx>
#include <velmor/ModelPrs_BackgroundStyle.hxx>
#include <velmor/ModelPrs_InteractiveEvent.hxx>
#include <velmor/ModelPrs_SceneNodeFactoryParameters.hxx>
#include <velmor/ModelPrs_ViewPortImplBackend.hxx>

#include <boost/serialization/singleton.hpp>
