// Camera projection of a viewport.
#ifndef VELMOR_MODELPRS_CAMERAPROJECTIONTYPE_HXX
#define VELMOR_MODELPRS_CAMERAPROJECTIONTYPE_HXX

namespace velmor {

/// Projection of a viewport's camera. Any other value projects as
/// ModelPrs_CPT_Perspective.
enum ModelPrs_CameraProjectionType {
    ModelPrs_CPT_Perspective = 0, ///< 30 degree vertical field of view
    ModelPrs_CPT_Orthographic = 1 ///< parallel projection
};

} // namespace velmor

#endif
