#include "ModelPrefetcher.hxx"

#include <velmor/ModelData_ModelReader.hxx>

#include <stdexcept>

namespace velmor::render {

LoadedModel ReadModel(const std::string& path) {
    LoadedModel loaded;
    ModelData_ModelReader reader;
    if (!reader.Read(Base_UTF16String(path), loaded.model)) {
        loaded.error = reader.ErrorText().ToUTF8();
    }
    return loaded;
}

ModelPrefetcher::ModelPrefetcher(const std::vector<RenderJob>& jobs) {
    for (const RenderJob& job : jobs) {
        myInputs.push_back(job.input);
    }
    StartRead(0);
}

void ModelPrefetcher::StartRead(std::size_t index) {
    myNextIndex = index;
    if (index < myInputs.size()) {
        myNext = std::async(std::launch::async, ReadModel, myInputs[index]);
    }
}

LoadedModel ModelPrefetcher::Take(std::size_t index) {
    if (index != myNextIndex || !myNext.valid()) {
        throw std::logic_error("models are taken in order, each once");
    }
    LoadedModel loaded = myNext.get();
    StartRead(index + 1);
    return loaded;
}

} // namespace velmor::render
