// Scene graphs as short text, so tests can state a whole graph in one line.
#ifndef VELMOR_TESTS_IMAGE_SCENEGRAPHTEXT_HXX
#define VELMOR_TESTS_IMAGE_SCENEGRAPHTEXT_HXX

#include <velmor/ModelPrs_SceneNode.hxx>

#include <string>

namespace velmor {
namespace testing {

/// "name(child child ...)": a node is named after its source object ("*"
/// for a plain node, "?" for a source without a name); leaves have no
/// parentheses. A null node is "null".
inline std::string GraphText(const ModelPrs_SceneNode& node) {
    if (node.IsNull()) {
        return "null";
    }
    const ModelData_BaseObject source = node.Source();
    std::string text = source.IsNull() ? "*" : source.Name().ToUTF8();
    if (text.empty()) {
        text = "?";
    }
    const auto children = node.ChildNodes();
    if (!children.empty()) {
        text += "(";
        for (std::size_t i = 0; i < children.size(); ++i) {
            text += (i ? " " : "") + GraphText(children[i]);
        }
        text += ")";
    }
    return text;
}

} // namespace testing
} // namespace velmor

#endif
