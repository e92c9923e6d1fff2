// Scene graphs of a model's drawing sheets.
#include "SceneGraphText.hxx"

#include <Image_DrawingSceneNodeFactory.hxx>

#include <velmor/Base_Memory.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

using internal::Image_DrawingSceneNodeFactory;
using testing::GraphText;

// A one-box model carrying a drawing with the given number of sheets; zero gives a drawing that
// has no sheets.
ModelData_Model ModelWithSheets(int sheets) {
    ModelData_Model model = testsupport::MakeModel({testsupport::MakeBoxPart("Box")});
    model.SetDrawing(testsupport::MakeDrawing(sheets));
    return model;
}

// The graph text shows the root as * with its children in parentheses. A negative index selects
// all sheets and an index in range selects that one sheet. An index past the last, or a model
// without a drawing, leaves the root alone.
TEST(DrawingSceneFactory, SheetIndexSelectsSheets) {
    // Each sheet graph is the paper with the sheet's curves below it.
    struct Row {
        const char* name;
        ModelData_Model model;
        int sheetIndex;
        const char* graph;
    } rows[] = {
        {"every sheet", ModelWithSheets(3), -1,
         "*(Sheet 0(Sheet 0) Sheet 1(Sheet 1) Sheet 2(Sheet 2))"},
        {"any negative index", ModelWithSheets(3), -7,
         "*(Sheet 0(Sheet 0) Sheet 1(Sheet 1) Sheet 2(Sheet 2))"},
        {"first sheet", ModelWithSheets(3), 0, "*(Sheet 0(Sheet 0))"},
        {"last sheet", ModelWithSheets(3), 2, "*(Sheet 2(Sheet 2))"},
        {"past the last sheet", ModelWithSheets(3), 3, "*"},
        {"drawing without sheets", ModelWithSheets(0), -1, "*"},
        {"no drawing", testsupport::MakeModel({testsupport::MakeBoxPart("Box")}), -1, "*"},
        {"no drawing, index 0", ModelData_Model(), 0, "*"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Image_DrawingSceneNodeFactory factory;
        const ModelPrs_SceneNode root = factory.CreateGraph(row.model, row.sheetIndex);
        // CreateGraph returns a root in every case, even for an empty model.
        ASSERT_FALSE(root.IsNull());
        EXPECT_EQ(GraphText(root), row.graph);
    }
}

TEST(DrawingSceneFactory, GraphsGoBackToTheFrameworkHeap) {
    const ModelData_Model model = ModelWithSheets(3);
    // The model is built before counting, so the check at the end of the block covers only the
    // factory and the two graphs it makes.
    const std::size_t before = velmor_live_allocations();
    {
        Image_DrawingSceneNodeFactory factory;
        const ModelPrs_SceneNode all = factory.CreateGraph(model, -1);
        const ModelPrs_SceneNode none = factory.CreateGraph(model, 5);
        EXPECT_EQ(all.NumberOfChildNodes(), 3u);
        EXPECT_EQ(none.NumberOfChildNodes(), 0u);
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}

} // namespace
} // namespace velmor
