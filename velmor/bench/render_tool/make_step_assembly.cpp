// Writes the benchmark's large STEP assembly: occt-misc parts, each stored
// once with its own colour, placed many times as instances of sub-assemblies,
// written through OCCT's XCAF STEP writer.
//
// Usage: make_step_assembly OUTPUT.step [SAMPLE_FOLDER]
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Reader.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct PartSource {
    const char* file; ///< under the sample folder
    const char* name;
    double red, green, blue;
};

// Mechanical parts of different kinds (analytic solids, free-form surfaces,
// many small faces), all about 50 to 250 mm across; about 8 MB of STEP.
const PartSource Parts[] = {
    {"occ/Top.brep", "top half", 0.55, 0.57, 0.60},
    {"occ/Bottom.brep", "bottom half", 0.45, 0.47, 0.52},
    {"occ/Motor-c.brep", "motor casing", 0.20, 0.40, 0.75},
    {"occ/Axis_of_bearing.brep", "bearing axis", 0.80, 0.62, 0.20},
    {"occ/MODERN_Sink_1.brep", "sink", 0.85, 0.85, 0.88},
    {"occ/CrankArm.brep", "crank arm", 0.65, 0.20, 0.15},
    {"occ/bottle.brep", "bottle", 0.15, 0.55, 0.30},
    {"occ/Pump_Nut.brep", "pump nut", 0.70, 0.70, 0.72},
    {"step/screw.step", "screw", 0.85, 0.80, 0.60},
};

/// Every part fits a cell of this size (mm) with room to spare.
constexpr double Cell = 250.0;
/// How each part is repeated in one module, and how many modules there are.
constexpr int CopiesPerModule = 2;
constexpr int ModuleRows = 4;
constexpr int ModuleColumns = 1;

TopoDS_Shape ReadShape(const std::string& path) {
    TopoDS_Shape shape;
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".step") == 0) {
        STEPControl_Reader reader;
        if (reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.TransferRoots() > 0) {
            shape = reader.OneShape();
        }
        return shape;
    }
    BRep_Builder builder;
    BRepTools::Read(shape, path.c_str(), builder);
    return shape;
}

TopLoc_Location Translation(double x, double y, double z) {
    gp_Trsf move;
    move.SetTranslation(gp_Vec(x, y, z));
    return TopLoc_Location(move);
}

/// Places shape with the centre of its box at (x, y, 0), turned by angle
/// about the vertical through that centre.
TopLoc_Location CentredAt(const TopoDS_Shape& shape, double x, double y, double angle) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    const gp_Pnt centre =
        box.IsVoid() ? gp_Pnt() : (box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2.0;
    gp_Trsf toOrigin;
    toOrigin.SetTranslation(gp_Vec(centre, gp_Pnt(0, 0, 0)));
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), angle);
    gp_Trsf move;
    move.SetTranslation(gp_Vec(x, y, 0));
    return TopLoc_Location(move * turn * toOrigin);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_step_assembly OUTPUT.step [SAMPLE_FOLDER]\n");
        return 2;
    }
    const std::string output = argv[1];
    const std::string samples = argc == 3 ? argv[2] : "/usr/share/opencascade/data";
    // The writer's statistics are of no use here.
    Message::DefaultMessenger()->ChangePrinters().Clear();

    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    const Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());

    // One module: every part, a few times each, side by side.
    const TDF_Label module = shapes->NewShape();
    TDataStd_Name::Set(module, "module");
    double x = 0.0;
    for (const PartSource& source : Parts) {
        const TopoDS_Shape shape = ReadShape(samples + "/" + source.file);
        if (shape.IsNull()) {
            std::fprintf(stderr, "make_step_assembly: cannot read %s/%s\n", samples.c_str(),
                         source.file);
            return 1;
        }
        const TDF_Label part = shapes->AddShape(shape, false);
        TDataStd_Name::Set(part, source.name);
        colors->SetColor(part,
                         Quantity_Color(source.red, source.green, source.blue, Quantity_TOC_RGB),
                         XCAFDoc_ColorSurf);
        for (int copy = 0; copy < CopiesPerModule; ++copy) {
            shapes->AddComponent(module, part, CentredAt(shape, x, copy * Cell, copy * 0.7));
        }
        x += Cell;
    }

    const TDF_Label top = shapes->NewShape();
    TDataStd_Name::Set(top, "bench assembly");
    for (int row = 0; row < ModuleRows; ++row) {
        for (int column = 0; column < ModuleColumns; ++column) {
            const TDF_Label placed = shapes->AddComponent(
                top, module,
                Translation(column * x, row * CopiesPerModule * Cell, (row + column) * Cell / 4));
            // Every third module wears one colour of its own over its parts'.
            if ((row * ModuleColumns + column) % 3 == 0) {
                colors->SetColor(placed, Quantity_Color(0.9, 0.75, 0.1, Quantity_TOC_RGB),
                                 XCAFDoc_ColorSurf);
            }
        }
    }
    shapes->UpdateAssemblies();

    STEPCAFControl_Writer writer;
    writer.SetColorMode(true);
    writer.SetNameMode(true);
    if (!writer.Transfer(doc, STEPControl_AsIs) ||
        writer.Write(output.c_str()) != IFSelect_RetDone) {
        std::fprintf(stderr, "make_step_assembly: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
