/*
 * Covers PMI tables attached to parts and drawings attached to models. Tables, saved views and
 * drawings are walked with HasNext/Next iterators that return each stored entry in order, null
 * entries included. The saved-view iterator also throws out_of_range when Next is called past the
 * end. Cameras, polylines, sheets and drawing curves check their input, and a refused set leaves
 * the earlier state in place.
 */
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <cmath>

using namespace velmor;

TEST(CorePMI, TablesIterateViewsAndElementsInOrderIncludingNulls) {
    const ModelData_PMICamera camera =
        testsupport::MakeCamera({100, 100, 100}, {0, 0, 0}, {0, 0, 1});
    // The middle saved view is a null handle, kept in its place.
    ModelData_PMITable table =
        testsupport::MakePMITable({testsupport::MakeSavedView("Empty", 0), ModelData_PMISavedView(),
                                   testsupport::MakeSavedView("Three", 2, camera, 1)});
    ModelData_Part part = testsupport::MakeBoxPart("P");
    part.SetPMI(table);
    EXPECT_TRUE(part.PMI().IsSame(table));

    ModelData_PMITable::SavedViewIterator views(part.PMI());
    ASSERT_TRUE(views.HasNext());
    EXPECT_EQ(views.Next().NumberOfGraphicalElements(), 0u);
    ASSERT_TRUE(views.HasNext());
    // The null view comes back as null instead of being skipped.
    EXPECT_TRUE(views.Next().IsNull());
    ASSERT_TRUE(views.HasNext());
    const ModelData_PMISavedView view = views.Next();
    EXPECT_FALSE(views.HasNext());
    EXPECT_THROW(views.Next(), std::out_of_range);

    // The count includes the null third element read below.
    EXPECT_EQ(view.NumberOfGraphicalElements(), 3u);
    EXPECT_TRUE(view.Camera().IsSame(camera));
    EXPECT_DOUBLE_EQ(view.Camera().Location().X(), 100.0);
    EXPECT_DOUBLE_EQ(view.Camera().UpDirection().Z(), 1.0);

    ModelData_PMISavedView::GraphicalElementIterator elements(view);
    const ModelData_PMIGraphicalElement first = elements.Next();
    EXPECT_EQ(first.Name(), Base_UTF16String("Three.0"));
    ASSERT_EQ(first.NumberOfPolylines(), 1u);
    EXPECT_EQ(first.PolylineAt(0).size(), 5u);
    EXPECT_FALSE(elements.Next().IsNull());
    EXPECT_TRUE(elements.Next().IsNull());
    EXPECT_FALSE(elements.HasNext());
}

TEST(CorePMI, DefaultCameraIsNullAndReadsNeutral) {
    const ModelData_PMICamera camera;
    EXPECT_TRUE(camera.IsNull());
    // A null camera reads a neutral state: location at the origin, Z up, perspective projection
    // and a zero window.
    EXPECT_EQ(camera.Location(), ModelData_Point(0, 0, 0));
    EXPECT_EQ(camera.UpDirection(), ModelData_Direction(0, 0, 1));
    EXPECT_TRUE(ModelData_PMISavedView(Base_UTF16String("v")).Camera().IsNull());
    EXPECT_TRUE(testsupport::MakeBoxPart("P").PMI().IsNull());
    EXPECT_EQ(camera.ProjectionType(), ModelData_PMIPT_Perspective);
    EXPECT_EQ(camera.ViewWindowWidth(), 0.0);
    ModelData_PMICamera null;
    // A setter on a null camera throws logic_error instead of being ignored.
    EXPECT_THROW(null.SetViewWindow(1, 1), std::logic_error);
}

TEST(CorePMI, CameraKeepsItsProjectionAndWindow) {
    ModelData_PMICamera camera = testsupport::MakeCamera({0, 0, 50}, {0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(camera.ProjectionType(), ModelData_PMIPT_Perspective);
    camera.SetProjectionType(ModelData_PMIPT_Parallel);
    camera.SetViewWindow(120, 80);
    // The copy shares the camera, so it sees the changes made earlier.
    const ModelData_PMICamera shared = camera;
    EXPECT_EQ(shared.ProjectionType(), ModelData_PMIPT_Parallel);
    EXPECT_EQ(shared.ViewWindowWidth(), 120.0);
    EXPECT_EQ(shared.ViewWindowHeight(), 80.0);
    EXPECT_THROW(camera.SetViewWindow(-1, 80), std::invalid_argument);
    EXPECT_THROW(camera.SetViewWindow(1, NAN), std::invalid_argument);
    // The refused calls left the window as it was.
    EXPECT_EQ(camera.ViewWindowWidth(), 120.0);
}

TEST(CorePMI, PolylinesNeedTwoPoints) {
    ModelData_PMIGraphicalElement element{Base_UTF16String("e")};
    EXPECT_THROW(element.AddPolyline({{0, 0, 0}}), std::invalid_argument);
    // The refused polyline was not added, so index 0 is out of range.
    EXPECT_THROW(element.PolylineAt(0), std::out_of_range);
}

TEST(CoreDrawing, SheetsIterateInOrderWithTheirCurves) {
    ModelData_Model model;
    EXPECT_TRUE(model.Drawing().IsNull());
    model.SetDrawing(testsupport::MakeDrawing(3));
    EXPECT_EQ(model.Drawing().NumberOfSheets(), 3u);

    ModelData_Drawing::SheetIterator sheets(model.Drawing());
    int index = 0;
    while (sheets.HasNext()) {
        const ModelData_DrawingSheet sheet = sheets.Next();
        EXPECT_EQ(sheet.Name(), Base_UTF16String("Sheet " + std::to_string(index)));
        EXPECT_DOUBLE_EQ(sheet.Width(), 297.0);
        // Border, index + 1 lines, one circle.
        ASSERT_EQ(sheet.NumberOfCurves(), std::size_t(index) + 3);
        EXPECT_EQ(sheet.Curve(0).CurveKind(), ModelData_DrawingCurve::Polyline);
        EXPECT_EQ(sheet.Curve(1).CurveKind(), ModelData_DrawingCurve::Line);
        EXPECT_EQ(sheet.Curve(sheet.NumberOfCurves() - 1).CurveKind(),
                  ModelData_DrawingCurve::Circle);
        ++index;
    }
    EXPECT_EQ(index, 3);
    // A null drawing gives an iterator with nothing to yield.
    ModelData_Drawing::SheetIterator none{ModelData_Drawing()};
    EXPECT_FALSE(none.HasNext());
}

TEST(CoreDrawing, CurvesCheckTheirInputAndDiscretize) {
    // A zero radius, a one-point polyline, a zero sheet width and a null sheet are each refused.
    EXPECT_THROW(ModelData_DrawingCurve::MakeCircle({0, 0}, 0.0), std::invalid_argument);
    EXPECT_THROW(ModelData_DrawingCurve::MakePolyline({{0, 0}}), std::invalid_argument);
    EXPECT_THROW(ModelData_DrawingSheet(Base_UTF16String("s"), 0.0, 10.0), std::invalid_argument);
    EXPECT_THROW(
        ModelData_Drawing(Base_PublicObject::initialized).AddSheet(ModelData_DrawingSheet()),
        std::invalid_argument);

    // Four segments give five points, the last repeating the first to close the circle. Point 0
    // lies at angle 0, at the centre plus the radius in X, which is (15, 20). Point 1 lies a
    // quarter turn on, at (10, 25).
    const auto circle = ModelData_DrawingCurve::MakeCircle({10, 20}, 5).Discretize(4);
    ASSERT_EQ(circle.size(), 5u);
    EXPECT_NEAR(circle[0].X(), 15.0, 1e-12);
    EXPECT_NEAR(circle[1].Y(), 25.0, 1e-12);
    EXPECT_EQ(circle.front(), circle.back());
    // With the default argument, a line discretizes to its two end points.
    EXPECT_EQ(ModelData_DrawingCurve::MakeLine({0, 0}, {1, 1}).Discretize().size(), 2u);
}
