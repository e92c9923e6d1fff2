// Whether an input's pictures are up to date, as make decides for targets.
#ifndef VELMOR_RENDER_UPTODATE_HXX
#define VELMOR_RENDER_UPTODATE_HXX

#include "OutputPlan.hxx"

namespace velmor::render {

/// True when every picture of job exists as a regular file and was changed
/// no earlier than the input (a picture as old as its input is up to date,
/// as for make); false when the input cannot be examined.
bool IsUpToDate(const RenderJob& job);

} // namespace velmor::render

#endif
