// Colours a file gives shapes, found by the shape: what a reader that reads
// colours itself (rather than through OCCT's XDE colour tool) hands the
// model builder.
#ifndef VELMOR_IMPORT_SHAPECOLOURS_HXX
#define VELMOR_IMPORT_SHAPECOLOURS_HXX

#include <velmor/ModelData_Color.hxx>

#include <NCollection_DataMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>

#include <optional>
#include <string>

namespace velmor::internal {

class ShapeColours {
public:
    /// What the file gives one shape.
    struct Entry {
        std::optional<ModelData_Color> surface;
        std::optional<ModelData_Color> curve;
        /// Set when the file's colour was skipped or clamped by the colour
        /// rule: the end of the warning (ModelData_ColorRule::FileColor).
        std::string problem;
    };

    /// Adds what the file gives shape; a later entry for the same shape
    /// overrides the colours it sets.
    void Add(const TopoDS_Shape& shape, const Entry& entry) {
        if (Entry* known = myEntries.ChangeSeek(shape)) {
            known->surface = entry.surface ? entry.surface : known->surface;
            known->curve = entry.curve ? entry.curve : known->curve;
            known->problem = entry.problem.empty() ? known->problem : entry.problem;
            return;
        }
        myEntries.Bind(shape, entry);
    }

    /// What the file gives shape (the same shape in the same place,
    /// whatever its orientation), or null.
    const Entry* Find(const TopoDS_Shape& shape) const { return myEntries.Seek(shape); }

    bool IsEmpty() const { return myEntries.IsEmpty(); }

private:
    NCollection_DataMap<TopoDS_Shape, Entry, TopTools_ShapeMapHasher> myEntries;
};

} // namespace velmor::internal

#endif
