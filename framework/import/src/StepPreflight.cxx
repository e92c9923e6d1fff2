/*
 * Inspects a parsed STEP entity model before OCCT translates it. StepCameraDefects gives one entry
 * per 3D camera, in entity order, naming what makes its view reference system unusable.
 * NeutraliseMalformedColours rewrites invalid RGB colours and transparencies in place as NaN. Both
 * walk entities 1..NbEntities and do nothing for a null model.
 */
#include "StepPreflight.hxx"

#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_Direction.hxx>
#include <StepVisual_CameraModelD3.hxx>
#include <StepVisual_ColourRgb.hxx>
#include <StepVisual_SurfaceStyleTransparent.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <gp_XYZ.hxx>

#include <cmath>
#include <limits>

namespace velmor::internal {

namespace {
/// The direction's ratios, or nothing when they are not three finite
/// numbers of some length.
std::optional<gp_XYZ> VectorOf(const Handle(StepGeom_Direction) & direction) {
    if (direction.IsNull() || direction->NbDirectionRatios() != 3) {
        return std::nullopt;
    }
    const gp_XYZ v(direction->DirectionRatiosValue(1), direction->DirectionRatiosValue(2),
                   direction->DirectionRatiosValue(3));
    // A modulus below 1e-12 counts as zero, so (0,0,0) and (1e-13,0,0) are both rejected.
    // Normalising lets the caller compare directions by angle alone, whatever their given lengths.
    if (!std::isfinite(v.X()) || !std::isfinite(v.Y()) || !std::isfinite(v.Z()) ||
        v.Modulus() < 1e-12) {
        return std::nullopt;
    }
    return v.Normalized();
}

std::optional<std::string> DefectOf(const StepVisual_CameraModelD3& camera) {
    const Handle(StepGeom_Axis2Placement3d) system = camera.ViewReferenceSystem();
    if (system.IsNull()) {
        return std::string("it has no view reference system");
    }
    // An axis placement without an axis looks along +Z, so that default stands in when none is
    // given.
    std::optional<gp_XYZ> view = gp_XYZ(0, 0, 1);
    if (system->HasAxis()) {
        view = VectorOf(system->Axis());
        if (!view) {
            return std::string("its view direction is zero");
        }
    }
    // With no up direction there is nothing that can be parallel, so the camera is accepted.
    if (!system->HasRefDirection()) {
        return std::nullopt;
    }
    const std::optional<gp_XYZ> reference = VectorOf(system->RefDirection());
    if (!reference) {
        return std::string("its up direction is zero");
    }
    // For unit vectors the cross product's modulus is the sine of the angle between them. For
    // example, view (0,0,1) and up (0,0,-5), normalised to (0,0,-1), give modulus 0 and so this
    // defect.
    if (view->Crossed(*reference).Modulus() < 1e-9) {
        return std::string("its up direction is parallel to its view direction");
    }
    return std::nullopt;
}
} // namespace

std::vector<std::optional<std::string>> StepCameraDefects(const Handle(Interface_InterfaceModel) &
                                                          model) {
    std::vector<std::optional<std::string>> defects;
    if (model.IsNull()) {
        return defects;
    }
    // Entity indices start at 1.
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(StepVisual_CameraModelD3) camera =
            Handle(StepVisual_CameraModelD3)::DownCast(model->Value(i));
        if (!camera.IsNull()) {
            defects.push_back(DefectOf(*camera));
        }
    }
    return defects;
}

void NeutraliseMalformedColours(const Handle(Interface_InterfaceModel) & model) {
    if (model.IsNull()) {
        return;
    }
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // NaN fails isfinite, so a NaN already present also counts as bad. For RGB, values above 1 are
    // not bad.
    const auto isBad = [](double value) { return !std::isfinite(value) || value < 0.0; };
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(Standard_Transient)& entity = model->Value(i);
        if (const Handle(StepVisual_ColourRgb) rgb = Handle(StepVisual_ColourRgb)::DownCast(entity);
            !rgb.IsNull()) {
            if (isBad(rgb->Red()) || isBad(rgb->Green()) || isBad(rgb->Blue())) {
                // All three components are replaced, not just the bad one. For example, (255,-1,0)
                // becomes (NaN,NaN,NaN).
                rgb->SetRed(notANumber);
                rgb->SetGreen(notANumber);
                rgb->SetBlue(notANumber);
            }
        } else if (const Handle(StepVisual_SurfaceStyleTransparent) transparent =
                       Handle(StepVisual_SurfaceStyleTransparent)::DownCast(entity);
                   !transparent.IsNull()) {
            // Transparency must lie in 0..1. For example, 1.5 and -0.2 both become NaN, while 1.0
            // stays.
            if (isBad(transparent->Transparency()) || transparent->Transparency() > 1.0) {
                transparent->SetTransparency(notANumber);
            }
        }
    }
}

} // namespace velmor::internal
