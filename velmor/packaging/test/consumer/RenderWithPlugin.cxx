// Renders a model to a picture through the installed plug-in and framework:
//   render-with-plugin <model> <picture> <width> <height>
#include <Image_Writer.hxx>
#include <Image_WriterParameters.hxx>

#include <velmor/Base_UTF16String.hxx>
#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>

#include <cstdio>
#include <cstdlib>

// Exit codes: 2 for a wrong argument count, 1 when reading or rendering fails, 0 after the picture
// is written.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: render-with-plugin <model> <picture> <width> <height>\n");
        return 2;
    }
    velmor::ModelData_Model model;
    velmor::ModelData_ModelReader reader;
    // argv[1] is the model path; on failure the reader's own error text is printed.
    if (!reader.Read(velmor::Base_UTF16String(argv[1]), model)) {
        std::fprintf(stderr, "render-with-plugin: %s\n", reader.ErrorText().ToUTF8().c_str());
        return 1;
    }
    velmor::Image_Writer writer;
    // strtoull without an end pointer reads the leading digits and gives 0 for text that is not a
    // number, e.g. "640px" gives 640 and "wide" gives 0.
    writer.Parameters().SetWidth(std::strtoull(argv[3], nullptr, 10));
    writer.Parameters().SetHeight(std::strtoull(argv[4], nullptr, 10));
    // Opaque white: every colour component is 1.
    writer.Parameters().SetBackgroundColor(velmor::ModelData_Color(1.0f, 1.0f, 1.0f));
    // WriteFile runs only after Transfer succeeded, because || stops at the first failure.
    if (!writer.Transfer(model) || !writer.WriteFile(velmor::Base_UTF16String(argv[2]))) {
        std::fprintf(stderr, "render-with-plugin: %s could not be rendered to %s\n", argv[1],
                     argv[2]);
        return 1;
    }
    std::printf("render-with-plugin: wrote %s\n", argv[2]);
    return 0;
}
