// How a scene node's geometry is drawn.
#ifndef VELMOR_MODELPRS_DISPLAYMODE_HXX
#define VELMOR_MODELPRS_DISPLAYMODE_HXX

namespace velmor {

/// Display mode of a scene node and, unless they set their own, of its
/// descendants. Annotation and drawing lines are drawn in every mode. Any
/// other value is drawn as ModelPrs_DM_Shaded.
enum ModelPrs_DisplayMode {
    ModelPrs_DM_Wireframe = 0,           ///< edges only; meshes without edges show their triangles
    ModelPrs_DM_Shaded = 1,              ///< lit faces (the default)
    ModelPrs_DM_ShadedWithBoundaries = 2 ///< lit faces with B-rep edges on top
};

} // namespace velmor

#endif
