// Does building a model's scene graph scale linearly? Times CreateGraph on
// models of 1,000 and 100,000 parts and prints the time per part of each and
// their ratio (target: at most 1.3).
#include <Image_ModelSceneNodeFactory.hxx>

#include <velmor/ModelData_RepresentationMaskSelector.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace velmor;

namespace {

// Assemblies of 100 instances, each of its own poly part: instances,
// assemblies and representations all get nodes.
ModelData_Model MakeModelOfParts(int parts) {
    std::vector<ModelData_SceneGraphElement> assemblies;
    for (int first = 0; first < parts; first += 100) {
        std::vector<ModelData_SceneGraphElement> members;
        for (int i = first; i < std::min(parts, first + 100); ++i) {
            members.push_back(testsupport::MakePolyPart("part " + std::to_string(i)));
        }
        assemblies.push_back(
            testsupport::MakeAssembly("assembly " + std::to_string(first / 100), members));
    }
    return testsupport::MakeModel(assemblies);
}

// Best of several runs, in seconds per part.
double SecondsPerPart(const ModelData_Model& model, int parts, int runs) {
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        internal::Image_ModelSceneNodeFactory factory;
        factory.showPMI = false;
        factory.representationSelector =
            std::make_shared<ModelData_RepresentationMaskSelector>(0x71);
        const auto start = std::chrono::steady_clock::now();
        ModelPrs_SceneNode root = factory.CreateGraph(model);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (root.IsNull()) {
            std::fprintf(stderr, "create_graph_bench: no graph\n");
            std::exit(1);
        }
        best = std::min(best, took.count());
    }
    return best / parts;
}

} // namespace

int main() {
    const int small = 1000;
    const int large = 100000;
    double perPartSmall = 0;
    double perPartLarge = 0;
    for (int parts : {small, 10000, large}) {
        const ModelData_Model model = MakeModelOfParts(parts);
        const double perPart = SecondsPerPart(model, parts, parts == large ? 5 : 20);
        std::printf("CreateGraph, %d parts: %.3f us per part\n", parts, perPart * 1e6);
        (parts == small ? perPartSmall : perPartLarge) = perPart;
    }
    std::printf("ratio per part (%d / %d): %.2f (target <= 1.3)\n", large, small,
                perPartLarge / perPartSmall);
    return 0;
}
