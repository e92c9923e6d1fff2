// What every fuzz target of the importer checks of one read: a failed read
// leaves the model as it was and gives one line that names the file; a
// read adds roots and no error text; what it added is then visited.
#ifndef VELMOR_FUZZ_READERCONTRACT_HXX
#define VELMOR_FUZZ_READERCONTRACT_HXX

#include <velmor/Base_FileName.hxx>
#include <velmor/Base_UTF16String.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>

#include <filesystem>
#include <string>

namespace velmor::fuzz {

/// Reads path into a model that already holds one root and checks the
/// reader's contract; fail(what, detail) reports a broken one. A model that
/// was read is visited by visitor (a ModelData_Model::ElementVisitor that
/// checks its values).
template <class Visitor, class Fail>
void CheckRead(const std::filesystem::path& path, Visitor& visitor, Fail fail) {
    ModelData_Model model;
    model.AddRoot(ModelData_Part(Base_UTF16String("already there")));
    ModelData_ModelReader reader;
    const bool read = reader.Read(Base_FileName::FromPath(path), model);
    const std::string text = reader.ErrorText().ToUTF8();
    if (!read) {
        if (model.NumberOfRoots() != 1) {
            fail("a failed read changed the model", text);
        }
        if (text.rfind("cannot read \"" + path.string() + "\": ", 0) != 0 ||
            text.find('\n') != std::string::npos) {
            fail("a failed read gives one line naming the file", text);
        }
        return;
    }
    if (!text.empty() || model.NumberOfRoots() < 2) {
        fail("a read adds roots and no error text", text);
    }
    model.Accept(visitor);
}

} // namespace velmor::fuzz

#endif
