// Writes the benchmark's large single STEP solid: a stepped shaft, the
// revolution of a staircase profile, so that its side is about 5,000
// cylindrical and planar (annular) faces of a few edges each, each face with
// a colour of its own, written through OCCT's XCAF STEP writer with its
// default settings (about 13 MB).
//
// Usage: make_step_solid OUTPUT.step [FACES]
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr double InnerRadius = 40.0; ///< mm, of the narrow steps
constexpr double OuterRadius = 42.0; ///< mm, of the wide steps
constexpr double StepHeight = 0.2;   ///< mm

/// The closed profile in the XZ plane: out from the axis, up a staircase of
/// `steps` vertical segments whose radius alternates, back to the axis at
/// the top and down the axis.
TopoDS_Wire Profile(int steps) {
    BRepBuilderAPI_MakePolygon polygon;
    polygon.Add(gp_Pnt(0, 0, 0));
    polygon.Add(gp_Pnt(InnerRadius, 0, 0));
    for (int k = 0; k < steps; ++k) {
        const double radius = k % 2 == 0 ? InnerRadius : OuterRadius;
        const double top = (k + 1) * StepHeight;
        polygon.Add(gp_Pnt(radius, 0, top));
        const double next = k + 1 == steps ? 0.0 : (k % 2 == 0 ? OuterRadius : InnerRadius);
        polygon.Add(gp_Pnt(next, 0, top));
    }
    polygon.Close();
    return polygon.Wire();
}

/// A colour of its own for face number index: hues round the circle, with
/// lightness stepping so that neighbours differ.
Quantity_Color ColourOf(int index, int count) {
    const double hue = 360.0 * index / count;
    const double lightness = 0.35 + 0.15 * (index % 4);
    return Quantity_Color(hue, lightness, 0.8, Quantity_TOC_HLS);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_step_solid OUTPUT.step [FACES]\n");
        return 2;
    }
    const std::string output = argv[1];
    const int faces = argc == 3 ? std::atoi(argv[2]) : 5000;
    if (faces < 5) {
        std::fprintf(stderr, "make_step_solid: FACES must be a number from 5\n");
        return 2;
    }
    // The writer's statistics are of no use here.
    Message::DefaultMessenger()->ChangePrinters().Clear();

    // Two discs, and per step a cylinder and (but the last) an annulus.
    const TopoDS_Face profile = BRepBuilderAPI_MakeFace(Profile(faces / 2), true).Face();
    const TopoDS_Shape solid =
        BRepPrimAPI_MakeRevol(profile, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape();

    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    const Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    const TDF_Label part = shapes->AddShape(solid, false);
    TDataStd_Name::Set(part, "stepped shaft");
    int faceCount = 0;
    for (TopExp_Explorer face(solid, TopAbs_FACE); face.More(); face.Next()) {
        ++faceCount;
    }
    int index = 0;
    for (TopExp_Explorer face(solid, TopAbs_FACE); face.More(); face.Next(), ++index) {
        const TDF_Label faceLabel = shapes->AddSubShape(part, face.Current());
        colors->SetColor(faceLabel, ColourOf(index, faceCount), XCAFDoc_ColorSurf);
    }

    STEPCAFControl_Writer writer;
    writer.SetColorMode(true);
    writer.SetNameMode(true);
    if (!writer.Transfer(doc, STEPControl_AsIs) ||
        writer.Write(output.c_str()) != IFSelect_RetDone) {
        std::fprintf(stderr, "make_step_solid: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s: one solid of %d faces, each with its own colour\n", output.c_str(), faceCount);
    return 0;
}
