/*
 * Turns a model traversal into text lines in myTrace, one per part visited and per instance or
 * assembly entered or left. Entering goes through Enter, which logs the event and returns whether
 * to descend.
 */
#include <velmor/testsupport/TraceVisitor.hxx>

#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_Part.hxx>

namespace velmor {
namespace testsupport {

void TraceVisitor::operator()(const ModelData_Part& part) {
    myTrace.push_back("part " + part.Name().ToUTF8());
}

bool TraceVisitor::Enter(const std::string& what, const ModelData_SceneGraphElement& element) {
    const std::string name = element.Name().ToUTF8();
    myTrace.push_back("enter " + what + " " + name);
    // The entry is logged even for a skipped name, so the trace shows the skip; matching is by
    // exact UTF-8 name.
    return mySkip.count(name) == 0;
}

bool TraceVisitor::VisitEnter(const ModelData_Instance& instance) {
    return Enter("instance", instance);
}

bool TraceVisitor::VisitEnter(const ModelData_Assembly& assembly) {
    return Enter("assembly", assembly);
}

void TraceVisitor::VisitLeave(const ModelData_Instance& instance) {
    myTrace.push_back("leave instance " + instance.Name().ToUTF8());
}

void TraceVisitor::VisitLeave(const ModelData_Assembly& assembly) {
    myTrace.push_back("leave assembly " + assembly.Name().ToUTF8());
}

} // namespace testsupport
} // namespace velmor
