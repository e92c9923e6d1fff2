/*
 * Orders a plan's jobs for dispatch by input file size, largest first.
 */
#include "DispatchOrder.hxx"

#include <algorithm>
#include <numeric>

#include <sys/stat.h>

namespace velmor::render {

std::vector<std::size_t> LargestFirst(const OutputPlan& plan) {
    std::vector<std::uintmax_t> sizes;
    sizes.reserve(plan.Size());
    for (std::size_t i = 0; i < plan.Size(); ++i) {
        // The input's bytes as given; a link counts as what it names.
        struct stat status {};
        // stat follows links. A failing stat or a non-regular file counts as 0 bytes and so sorts
        // last.
        sizes.push_back(::stat(plan.Input(i).c_str(), &status) == 0 && S_ISREG(status.st_mode)
                            ? static_cast<std::uintmax_t>(status.st_size)
                            : 0);
    }
    return LargestFirst(sizes);
}

std::vector<std::size_t> LargestFirst(const std::vector<std::uintmax_t>& sizes) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // stable_sort keeps plan order among equal sizes: sizes {5, 9, 5} give {1, 0, 2}.
    std::stable_sort(order.begin(), order.end(),
                     [&sizes](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    return order;
}

} // namespace velmor::render
