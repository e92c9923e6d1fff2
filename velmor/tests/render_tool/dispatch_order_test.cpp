// The order in which a batch hands its models to the workers.
#include "DispatchOrder.hxx"

#include "ToolRun.hxx"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

using namespace velmor::render;

namespace {

// One row per case: the size of each job in input order, and the job indices in the order
// LargestFirst should hand them out.
struct OrderRow {
    const char* name;
    std::vector<std::uintmax_t> sizes;
    std::vector<std::size_t> order;
};

void PrintTo(const OrderRow& row, std::ostream* os) {
    *os << row.name;
}

class DispatchOrderTest : public testing::TestWithParam<OrderRow> {};

// Bigger jobs go first and equal sizes keep their input order; for {3, 3, 7, 3} the 7 at index 2
// leads, then indices 0, 1 and 3 as given, and for {0, 2, 0, 2} the two 2s (indices 1, 3) precede
// the two empty ones (0, 2).
TEST_P(DispatchOrderTest, LargestFirstTiesInInputOrder) {
    EXPECT_EQ(LargestFirst(GetParam().sizes), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DispatchOrderTest,
                         testing::Values(OrderRow{"NoJob", {}, {}}, OrderRow{"OneJob", {5}, {0}},
                                         OrderRow{"Different", {1, 9, 4}, {1, 2, 0}},
                                         OrderRow{"TiesKeepInputOrder", {3, 3, 7, 3}, {2, 0, 1, 3}},
                                         OrderRow{"EmptyFilesLast", {0, 2, 0, 2}, {1, 3, 0, 2}}),
                         [](const testing::TestParamInfo<OrderRow>& info) {
                             return std::string(info.param.name);
                         });

// The link at index 2 comes first because it is weighed by the 1000 bytes of the file it points
// to; small.stl follows, and the missing file and the root folder trail in their input order.
TEST(DispatchOrder, FilesAreWeighedByTheirBytesAndMissingOnesGoLast) {
    namespace fs = std::filesystem;
    ScratchFolder folder;
    const fs::path& root = folder.Path();
    folder.Write("small.stl", std::string(10, 'x'));
    folder.Write("large.step", std::string(1000, 'x'));
    fs::create_symlink(root / "large.step", root / "link.step");
    OutputRequest request;
    request.inputs = {(root / "missing.step").string(), (root / "small.stl").string(),
                      (root / "link.step").string(), root.string()};
    EXPECT_EQ(LargestFirst(OutputPlan::Make(request)), (std::vector<std::size_t>{2, 1, 0, 3}));
}

} // namespace
