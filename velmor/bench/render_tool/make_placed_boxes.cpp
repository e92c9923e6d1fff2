// Writes a STEP assembly of one box placed N times on a square grid,
// through OCCT's XCAF STEP writer: the parts-scaling benchmark's STEP model.
//
// Usage: make_placed_boxes N OUTPUT.step
#include <BRepPrimAPI_MakeBox.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    // A wrong argument count leaves count at 0, and strtol gives 0 for non-numeric text, so both
    // end in the usage message.
    const long count = argc == 3 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (count < 1) {
        std::fprintf(stderr, "usage: make_placed_boxes N OUTPUT.step\n");
        return 2;
    }
    // The writer's statistics are of no use here.
    Message::DefaultMessenger()->ChangePrinters().Clear();

    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());

    // The box is stored once as a plain shape (not an assembly) and referenced by every component
    // below.
    const TDF_Label box = shapes->AddShape(BRepPrimAPI_MakeBox(8.0, 8.0, 8.0).Shape(), false);
    TDataStd_Name::Set(box, "box");
    const TDF_Label top = shapes->NewShape();
    TDataStd_Name::Set(top, "placed boxes");
    // side = ceil(sqrt(count)) columns: for example, count 10 gives side 4 and rows 0 to 2, with
    // two boxes in the last row. The 8 mm boxes on a 10 mm pitch leave 2 mm gaps.
    const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (long i = 0; i < count; ++i) {
        gp_Trsf move;
        move.SetTranslation(gp_Vec(10.0 * static_cast<double>(i % side),
                                   10.0 * static_cast<double>(i / side), 0.0));
        shapes->AddComponent(top, box, TopLoc_Location(move));
    }
    // Rebuilds the top shape from its new components before the transfer reads it.
    shapes->UpdateAssemblies();

    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    // Write is attempted only after Transfer succeeds; either failure gives exit status 1.
    if (!writer.Transfer(doc, STEPControl_AsIs) || writer.Write(argv[2]) != IFSelect_RetDone) {
        std::fprintf(stderr, "make_placed_boxes: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
