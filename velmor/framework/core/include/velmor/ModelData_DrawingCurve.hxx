// One 2D curve of a drawing sheet.
#ifndef VELMOR_MODELDATA_DRAWINGCURVE_HXX
#define VELMOR_MODELDATA_DRAWINGCURVE_HXX

#include <velmor/Base_Macros.hxx>
#include <velmor/ModelData_XY.hxx>

#include <vector>

namespace velmor {

/// A line segment, an open polyline or a full circle in sheet coordinates
/// (millimetres, origin at the sheet's lower-left corner).
class VELMOR_CORE_EXPORT ModelData_DrawingCurve {
public:
    enum Kind { Line, Polyline, Circle };

    /// Segment from start to end.
    static ModelData_DrawingCurve MakeLine(const ModelData_XY& start, const ModelData_XY& end);
    /// Polyline through points; throws std::invalid_argument for fewer than two.
    static ModelData_DrawingCurve MakePolyline(const std::vector<ModelData_XY>& points);
    /// Circle; throws std::invalid_argument unless radius > 0.
    static ModelData_DrawingCurve MakeCircle(const ModelData_XY& center, double radius);

    Kind CurveKind() const { return myKind; }
    /// Line: start and end. Polyline: its points. Circle: the centre.
    const std::vector<ModelData_XY>& Points() const { return myPoints; }
    /// Circle radius (0 for other kinds).
    double Radius() const { return myRadius; }
    /// The curve as a polyline; a circle becomes segments+1 points
    /// (closed), segments at least 3.
    std::vector<ModelData_XY> Discretize(int segments = 64) const;

private:
    ModelData_DrawingCurve(Kind kind, std::vector<ModelData_XY> points, double radius);

    Kind myKind;
    std::vector<ModelData_XY> myPoints;
    double myRadius;
};

} // namespace velmor

#endif
