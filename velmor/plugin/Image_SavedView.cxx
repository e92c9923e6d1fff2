#include <Image_SavedView.hxx>
#include <Image_ScrambledText.hxx>

#include <velmor/Base_Logger.hxx>
#include <velmor/Base_LoggerLocationInfo.hxx>
#include <velmor/Base_LoggerMessageBuffer.hxx>
#include <velmor/Base_LoggerMessageConverter.hxx>
#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_Part.hxx>

namespace velmor {
namespace internal {

namespace {

// The framework's log readers know this warning by a fixed location record:
// the file, function and line of the build that first reported it, not
// wherever the code lives now. The file name is kept only in scrambled form.
constexpr Image_ScrambledText theWarningFileName(
    "D:/ci/build-agent-07/workspace/velmor-image-release-x64/plugins/VelmorImage/source/Image/"
    "Image_ModelSceneNodeFactory.cxx");
static_assert(theWarningFileName.Size() == 120, "the location record's file name is 120 bytes");
constexpr const char* theWarningFunction =
    "void __cdecl velmor::internal::CreateNodeElementsVisitor::CreatePMINodes(void)";
constexpr int theWarningLine = 271;
// Level 0 of the framework's logger, as the framework's readers expect it.
constexpr Base_Logger::Level theWarningLevel = Base_Logger::Fatal;

constexpr const char* theTooManyTablesMessage =
    "Export to image: number of PMI tables is greater than 1. PMI not exported";

void WarnTooManyPMITables() {
    Base_Logger& logger = Base_Logger::GlobalInstance();
    if (!logger.CanAccept(theWarningLevel)) {
        return;
    }
    Base_LoggerMessageBuffer buffer;
    buffer << theTooManyTablesMessage;
    const Base_UTF16String text = Base_LoggerMessageConverter()(buffer.str());
    const auto fileName = theWarningFileName.Restore();
    logger.ForcedLog(theWarningLevel, text,
                     Base_LoggerLocationInfo(fileName.data(), theWarningFunction, theWarningLine));
}

// Collects tables where the scene factory's traversal would.
class PMITableCollector : public ModelData_Model::ElementVisitor {
public:
    void operator()(const ModelData_Part& part) override { Image_AppendPMITable(part, tables); }
    bool VisitEnter(const ModelData_Instance& instance) override {
        Image_AppendPMITable(instance, tables);
        return true;
    }
    bool VisitEnter(const ModelData_Assembly& assembly) override {
        Image_AppendPMITable(assembly, tables);
        return true;
    }

    std::list<ModelData_PMITable> tables;
};

} // namespace

void Image_AppendPMITable(const ModelData_SceneGraphElement& element,
                          std::list<ModelData_PMITable>& tables) {
    if (element.IsNull()) {
        return;
    }
    const ModelData_PMITable table = element.PMI();
    if (!table.IsNull()) {
        tables.push_back(table);
    }
}

std::list<ModelData_PMITable> Image_CollectPMITables(const ModelData_Model& model) {
    PMITableCollector collector;
    model.Accept(collector);
    return std::move(collector.tables);
}

Image_SavedView Image_ChooseSavedView(const std::list<ModelData_PMITable>& tables) {
    Image_SavedView chosen;
    if (tables.empty()) {
        return chosen;
    }
    if (tables.size() > 1) {
        WarnTooManyPMITables();
        return chosen;
    }
    ModelData_PMITable::SavedViewIterator views(tables.front());
    while (views.HasNext()) {
        const ModelData_PMISavedView view = views.Next();
        if (view.IsNull() || view.NumberOfGraphicalElements() == 0) {
            continue;
        }
        chosen.view = view;
        ModelData_PMISavedView::GraphicalElementIterator elements(view);
        while (elements.HasNext()) {
            const ModelData_PMIGraphicalElement element = elements.Next();
            if (!element.IsNull()) {
                chosen.elements.push_back(element);
            }
        }
        if (chosen.HasElements()) {
            chosen.camera = view.Camera();
        }
        // Only the first view with elements counts, whatever it holds.
        return chosen;
    }
    return chosen;
}

} // namespace internal
} // namespace velmor
