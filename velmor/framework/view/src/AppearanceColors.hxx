// Colours of model appearances as the scene passes them down to geometry.
#pragma once

#include "RenderGeometry.hxx"

namespace velmor {
class ModelData_Appearance;
class ModelData_Color;
} // namespace velmor

namespace velmor::internal {

RgbaColor ToRgba(const ModelData_Color& color);

/// The colours appearance gives replace those in colors; the others stay.
void Override(InheritedColors& colors, const ModelData_Appearance& appearance);

/// The colours set in over replace those in colors; the others stay.
void Override(InheritedColors& colors, const InheritedColors& over);

} // namespace velmor::internal
