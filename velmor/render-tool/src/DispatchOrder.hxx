// The order in which a batch hands its models to the workers.
#ifndef VELMOR_RENDER_DISPATCHORDER_HXX
#define VELMOR_RENDER_DISPATCHORDER_HXX

#include "OutputPlan.hxx"

#include <cstdint>
#include <vector>

namespace velmor::render {

/// Indices of jobs, the largest input file first (ties and files that
/// cannot be examined keep input order, the latter last). Larger files take
/// longer, so the workers finish close together instead of one of them
/// reading a large model alone at the end.
std::vector<std::size_t> LargestFirst(const OutputPlan& plan);

/// The same order for given sizes.
std::vector<std::size_t> LargestFirst(const std::vector<std::uintmax_t>& sizes);

} // namespace velmor::render

#endif
