/*
 * Reads a CAD file into a fresh model and hands it to the writer, returning whether the read and
 * the transfer succeeded, plus the reader's error text when reading fails.
 */
#include <Binding_ModelFile.hxx>

#include <Image_Writer.hxx>

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>

namespace velmor {
namespace internal {

Binding_TransferResult Binding_TransferFile(Image_Writer& writer, const Base_UTF16String& path) {
    Binding_TransferResult result;
    ModelData_Model model;
    ModelData_ModelReader reader;
    result.read = reader.Read(path, model);
    if (!result.read) {
        result.readError = reader.ErrorText();
        return result;
    }
    result.transferred = writer.Transfer(model);
    return result;
}

} // namespace internal
} // namespace velmor
