// Element visitor that writes down what the traversal does.
#ifndef VELMOR_TESTSUPPORT_TRACEVISITOR_HXX
#define VELMOR_TESTSUPPORT_TRACEVISITOR_HXX

#include <velmor/ModelData_Model.hxx>

#include <set>
#include <string>
#include <vector>

namespace velmor {
namespace testsupport {

/// Records "part <name>", "enter instance <name>", "enter assembly <name>",
/// "leave instance <name>", "leave assembly <name>" in visiting order.
/// VisitEnter returns false for the names listed in skip.
class TraceVisitor : public ModelData_Model::ElementVisitor {
public:
    explicit TraceVisitor(std::set<std::string> skip = {}) : mySkip(std::move(skip)) {}

    void operator()(const ModelData_Part& part) override;
    bool VisitEnter(const ModelData_Instance& instance) override;
    bool VisitEnter(const ModelData_Assembly& assembly) override;
    void VisitLeave(const ModelData_Instance& instance) override;
    void VisitLeave(const ModelData_Assembly& assembly) override;

    const std::vector<std::string>& Trace() const { return myTrace; }

private:
    bool Enter(const std::string& what, const ModelData_SceneGraphElement& element);

    std::set<std::string> mySkip;
    std::vector<std::string> myTrace;
};

} // namespace testsupport
} // namespace velmor

#endif
