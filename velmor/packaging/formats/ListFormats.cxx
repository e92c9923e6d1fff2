// Prints the formats velmor-render reads and writes, one line each:
//   model <name> <extension>...     a model format of the importer
//   picture <extension>...          the picture formats of the plug-in
// The shell completion and the thumbnailer entry are made from this list at
// build time, so they follow the importer's and the plug-in's own tables.
#include <Image_ConverterExportedFactory.hxx>

#include <velmor/Base_FileFormatRecognizer.hxx>
#include <velmor/ModelData_ModelReader.hxx>

#include <cstdio>
#include <memory>
#include <string>

namespace {

bool PrintLine(const std::string& line) {
    return std::printf("%s\n", line.c_str()) >= 0;
}

bool PrintModelFormats() {
    for (const velmor::ModelData_ModelReader::SupportedFormat& format :
         velmor::ModelData_ModelReader::SupportedFormats()) {
        std::string line = "model " + format.name.ToUTF8();
        for (const velmor::Base_UTF16String& extension : format.extensions) {
            line += ' ' + extension.ToUTF8();
        }
        if (!PrintLine(line)) {
            return false;
        }
    }
    return true;
}

bool PrintPictureFormats() {
    const std::unique_ptr<velmor::internal::Base_ConverterExportedFactory> factory(
        CreateConverterFactory());
    const std::shared_ptr<velmor::internal::Base_FileFormatRecognizer> recognizer =
        factory ? factory->CreateRecognizer() : nullptr;
    if (!recognizer) {
        std::fprintf(stderr, "velmor-formats: the plug-in offers no file format recognizer\n");
        return false;
    }
    std::string line = "picture";
    for (const velmor::Base_ByteString& extension : recognizer->WriteExtensions()) {
        line += ' ' + std::string(extension.begin(), extension.end());
    }
    return PrintLine(line);
}

} // namespace

int main() {
    const bool printed = PrintModelFormats() && PrintPictureFormats();
    return printed && std::fflush(stdout) == 0 ? 0 : 1;
}
