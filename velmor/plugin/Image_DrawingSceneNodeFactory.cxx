/*
 * Builds one root scene node for a model's drawing and hangs the graph of each selected sheet
 * below it, with the framework's default scene node factory converting each sheet.
 */
#include <Image_DrawingSceneNodeFactory.hxx>

#include <velmor/ModelData_Drawing.hxx>
#include <velmor/ModelPrs_SceneNodeFactoryImpl.hxx>

namespace velmor {
namespace internal {

Image_DrawingSceneNodeFactory::Image_DrawingSceneNodeFactory() = default;

ModelPrs_SceneNode Image_DrawingSceneNodeFactory::CreateGraph(const ModelData_Model& model,
                                                              int sheetIndex) {
    // The member factory's implementation turns a single sheet into its subgraph.
    const ModelPrs_SceneNodeFactoryImpl* factory = myNodeFactory.Impl();
    // A real node: a default-built handle here is null and takes no children.
    ModelPrs_SceneNode root(Base_PublicObject::initialized);
    const ModelData_Drawing drawing = model.Drawing();
    if (drawing.IsNull()) {
        return root;
    }
    ModelData_Drawing::SheetIterator sheets(drawing);
    // index counts every sheet, selected or not, so sheetIndex 1 picks the second sheet the
    // iterator yields.
    for (int index = 0; sheets.HasNext(); ++index) {
        const ModelData_DrawingSheet sheet = sheets.Next();
        if (sheetIndex < 0 || sheetIndex == index) {
            root.AddChildNode(factory->CreateGraph(sheet));
        }
    }
    return root;
}

} // namespace internal
} // namespace velmor
