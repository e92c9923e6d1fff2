// Bits that name a part's representations.
#ifndef VELMOR_MODELDATA_REPRESENTATIONMASK_HXX
#define VELMOR_MODELDATA_REPRESENTATIONMASK_HXX

namespace velmor {

/// A part has at most one B-rep and three registered poly representations
/// (fine, medium, coarse); masks combine these bits.
enum ModelData_RepresentationMask {
    ModelData_RM_BRep = 0x01,
    ModelData_RM_FinePoly = 0x10,
    ModelData_RM_MediumPoly = 0x20,
    ModelData_RM_CoarsePoly = 0x40,
    ModelData_RM_Poly = 0x70,
    ModelData_RM_Any = 0x71
};

} // namespace velmor

#endif
