/*
 * A public handle over ModelPrs_SceneNodeImpl. Children are stored as handles, so one node may sit
 * under several parents. Each parent's listing of a child is counted in the child's parents
 * counter, which AddChildNode, RemoveChildNode and the impl's destructor keep in step. Links that
 * would close a cycle are refused. Most getters answer defaults on a null handle, while setters
 * either throw or do nothing.
 */
#include <velmor/ModelPrs_SceneNode.hxx>

#include "ModelPrs_SceneNodeImpl.hxx"

#include <algorithm>
#include <stdexcept>

namespace velmor {

using internal::ModelPrs_SceneNodeImpl;
using internal::NodeImpl;

namespace {

// Throws logic_error naming the operation, for calls that cannot do without a node.
ModelPrs_SceneNodeImpl& Require(const ModelPrs_SceneNode& node, const char* operation) {
    ModelPrs_SceneNodeImpl* impl = NodeImpl(node);
    if (impl == nullptr) {
        throw std::logic_error(std::string(operation) + " on a null scene node");
    }
    return *impl;
}

} // namespace

ModelPrs_SceneNode::ModelPrs_SceneNode(Base_PublicObject::InitializedTag)
    : Base_PublicObject(new ModelPrs_SceneNodeImpl()) {}

ModelPrs_SceneNode::ModelPrs_SceneNode(internal::ModelPrs_SceneNodeImpl* impl) noexcept
    : Base_PublicObject(impl) {}

void ModelPrs_SceneNode::AddChildNode(const ModelPrs_SceneNode& child) {
    ModelPrs_SceneNodeImpl& self = Require(*this, "AddChildNode");
    const ModelPrs_SceneNodeImpl* childImpl = NodeImpl(child);
    if (childImpl == nullptr) {
        throw std::invalid_argument("AddChildNode: the child node is null");
    }
    // Reaches is true when the child is this node or lies below it, so adding a node to itself is
    // refused too. For example, if B is below A, then A cannot be added under B.
    if (childImpl->Reaches(&self)) {
        throw std::invalid_argument("AddChildNode: the child contains this node (a cycle)");
    }
    // A child may be added twice. It is then listed twice and counted as two parents.
    self.children.push_back(child);
    // The increment pairs with the decrements in RemoveChildNode and in the impl's destructor.
    NodeImpl(child)->parents.fetch_add(1, std::memory_order_relaxed);
}

bool ModelPrs_SceneNode::RemoveChildNode(const ModelPrs_SceneNode& child) {
    ModelPrs_SceneNodeImpl* self = NodeImpl(*this);
    if (self == nullptr) {
        return false;
    }
    // Every listing of the child is removed. For example, a child listed twice gives removed = 2,
    // and its parents count drops by 2 at once.
    const auto before = self->children.size();
    self->children.erase(
        std::remove_if(self->children.begin(), self->children.end(),
                       [&](const ModelPrs_SceneNode& c) { return c.IsSame(child); }),
        self->children.end());
    const auto removed = static_cast<std::uint32_t>(before - self->children.size());
    if (removed != 0) {
        NodeImpl(child)->parents.fetch_sub(removed, std::memory_order_relaxed);
    }
    return removed != 0;
}

std::vector<ModelPrs_SceneNode> ModelPrs_SceneNode::ChildNodes() const {
    const ModelPrs_SceneNodeImpl* self = NodeImpl(*this);
    return self ? self->children : std::vector<ModelPrs_SceneNode>{};
}

std::size_t ModelPrs_SceneNode::NumberOfChildNodes() const {
    const ModelPrs_SceneNodeImpl* self = NodeImpl(*this);
    return self ? self->children.size() : 0;
}

// A null handle is ignored here, unlike SetTransformation, which throws.
void ModelPrs_SceneNode::SetDisplayMode(ModelPrs_DisplayMode mode) {
    if (ModelPrs_SceneNodeImpl* self = NodeImpl(*this)) {
        self->displayMode = mode;
        self->hasDisplayMode = true;
    }
}

bool ModelPrs_SceneNode::HasDisplayMode() const {
    const ModelPrs_SceneNodeImpl* self = NodeImpl(*this);
    return self && self->hasDisplayMode;
}

ModelPrs_DisplayMode ModelPrs_SceneNode::DisplayMode() const {
    const ModelPrs_SceneNodeImpl* self = NodeImpl(*this);
    // A node with no mode set reports shaded.
    return self && self->hasDisplayMode ? self->displayMode : ModelPrs_DM_Shaded;
}

gp_Trsf ModelPrs_SceneNode::Transformation() const {
    const ModelPrs_SceneNodeImpl* self = NodeImpl(*this);
    return self && self->transformation ? *self->transformation : gp_Trsf();
}

void ModelPrs_SceneNode::SetTransformation(const gp_Trsf& transformation) {
    // An identity clears any earlier transformation, and only other forms are stored.
    Require(*this, "SetTransformation").transformation =
        transformation.Form() == gp_Identity ? nullptr : std::make_unique<gp_Trsf>(transformation);
}

ModelData_BaseObject ModelPrs_SceneNode::Source() const {
    const ModelPrs_SceneNodeImpl* self = NodeImpl(*this);
    return self ? self->source : ModelData_BaseObject();
}

// True for nodes made from representations, PMI elements and sheets, and false for grouping nodes.
// Asking does not build the geometry.
bool ModelPrs_SceneNode::HasGeometry() const {
    const ModelPrs_SceneNodeImpl* self = NodeImpl(*this);
    return self && self->geometry;
}

} // namespace velmor
