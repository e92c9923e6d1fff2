// Colours and textures of model appearances as the scene passes them down to geometry.
#pragma once

#include "RenderGeometry.hxx"

namespace velmor {
class ModelData_Appearance;
class ModelData_Color;
} // namespace velmor

namespace velmor::internal {

RgbaColor ToRgba(const ModelData_Color& color);

class SharedTextures;

/// The colours appearance gives replace those in colors; the others stay.
void Override(InheritedColors& colors, const ModelData_Appearance& appearance);

/// The colours and texture appearance gives replace those in colors; the
/// others stay. Textures are converted through textures.
void Override(InheritedColors& colors, const ModelData_Appearance& appearance,
              SharedTextures& textures);

/// What is set in over replaces it in colors; the others stay.
void Override(InheritedColors& colors, const InheritedColors& over);

} // namespace velmor::internal
