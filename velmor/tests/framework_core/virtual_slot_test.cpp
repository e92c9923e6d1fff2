// Plug-ins built against these headers rely on the order of virtual
// functions. Under the Itanium C++ ABI a pointer to a virtual member holds
// 1 + its byte offset in the vtable, and a virtual destructor takes two
// entries (complete and deleting), so a class whose destructor comes first
// has its next function at entry 2.
#include <velmor/Base_ConverterExportedFactory.hxx>
#include <velmor/Base_FileFormatRecognizer.hxx>
#include <velmor/Base_Writer_Private.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_RepresentationSelector.hxx>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace velmor;

namespace {
// Reads the first word of an Itanium member-function pointer and turns it into a vtable index;
// with 8-byte pointers entry 2 is stored as 1 + 16 = 17, 17 % 8 is 1, and (17 - 1) / 8 gives 2.
template <class PMF> std::ptrdiff_t VtableEntry(PMF pmf) {
    // The build stops where member pointers are not two words, since the word read below would
    // then mean nothing.
    static_assert(sizeof(PMF) == 2 * sizeof(std::uintptr_t), "Itanium member pointer");
    std::uintptr_t words[2];
    std::memcpy(words, &pmf, sizeof(words));
    // A virtual pointer's first word leaves remainder 1; any other remainder means the function is
    // not virtual and the index returned is meaningless.
    EXPECT_EQ(words[0] % sizeof(void*), 1u) << "not a virtual function";
    return static_cast<std::ptrdiff_t>((words[0] - 1) / sizeof(void*));
}

using EV = ModelData_Model::ElementVisitor;
using CEV = ModelData_Model::CombinedElementVisitor;
using RV = ModelData_Part::RepresentationVisitor;
using WP = internal::Base_Writer_Private;
using FR = internal::Base_FileFormatRecognizer;
using CF = internal::Base_ConverterExportedFactory;
} // namespace

TEST(CoreVirtualSlots, ElementVisitors) {
    // The casts pick one overload from each overloaded name; without them the address of an
    // overloaded member would not resolve to a single pointer.
    EXPECT_EQ(VtableEntry(static_cast<void (EV::*)(const ModelData_Part&)>(&EV::operator())), 2);
    EXPECT_EQ(VtableEntry(static_cast<bool (EV::*)(const ModelData_Instance&)>(&EV::VisitEnter)),
              3);
    EXPECT_EQ(VtableEntry(static_cast<bool (EV::*)(const ModelData_Assembly&)>(&EV::VisitEnter)),
              4);
    EXPECT_EQ(VtableEntry(static_cast<void (EV::*)(const ModelData_Instance&)>(&EV::VisitLeave)),
              5);
    EXPECT_EQ(VtableEntry(static_cast<void (EV::*)(const ModelData_Assembly&)>(&EV::VisitLeave)),
              6);
    // The combined visitor's two functions are expected at 7 and 8, straight after the element
    // visitor's last entry at 6.
    EXPECT_EQ(VtableEntry(
                  static_cast<bool (CEV::*)(const ModelData_SceneGraphElement&)>(&CEV::VisitEnter)),
              7);
    EXPECT_EQ(VtableEntry(
                  static_cast<void (CEV::*)(const ModelData_SceneGraphElement&)>(&CEV::VisitLeave)),
              8);
}

TEST(CoreVirtualSlots, RepresentationVisitorAndSelector) {
    EXPECT_EQ(VtableEntry(
                  static_cast<void (RV::*)(const ModelData_PolyRepresentation&)>(&RV::operator())),
              2);
    EXPECT_EQ(VtableEntry(
                  static_cast<void (RV::*)(const ModelData_BRepRepresentation&)>(&RV::operator())),
              3);
    // IsEqual sits at 2, directly after the two destructor entries.
    EXPECT_EQ(VtableEntry(&ModelData_RepresentationSelector::IsEqual), 2);
}

TEST(CoreVirtualSlots, WriterPrivate) {
    // Both Transfer overloads and both WriteFile overloads have fixed adjacent slots, so the order
    // of overloads matters as much as the order of names.
    EXPECT_EQ(VtableEntry(static_cast<bool (WP::*)(const ModelData_BIMModel&)>(&WP::Transfer)), 2);
    EXPECT_EQ(
        VtableEntry(static_cast<bool (WP::*)(const ModelData_Model&,
                                             const internal::ModelData_SceneGraphElementFilter&)>(
            &WP::Transfer)),
        3);
    EXPECT_EQ(VtableEntry(static_cast<bool (WP::*)(std::ostream&)>(&WP::WriteFile)), 4);
    EXPECT_EQ(VtableEntry(static_cast<bool (WP::*)(const Base_UTF16String&)>(&WP::WriteFile)), 5);
    EXPECT_EQ(VtableEntry(&WP::NumericHint), 6);
    EXPECT_EQ(VtableEntry(&WP::RepresentationMasks), 7);
}

TEST(CoreVirtualSlots, RecognizerHasItsDestructorLast) {
    // Entry 0 means nothing precedes RecognizeFileToRead, the destructor included, so these four
    // take entries 0 to 3.
    EXPECT_EQ(VtableEntry(&FR::RecognizeFileToRead), 0);
    EXPECT_EQ(VtableEntry(&FR::RecognizeFileToWrite), 1);
    EXPECT_EQ(VtableEntry(&FR::ReadExtensions), 2);
    EXPECT_EQ(VtableEntry(&FR::WriteExtensions), 3);
}

TEST(CoreVirtualSlots, ConverterFactory) {
    // The nine factory functions must occupy entries 2 through 10 in exactly this order.
    EXPECT_EQ(VtableEntry(&CF::IsReadable), 2);
    EXPECT_EQ(VtableEntry(&CF::IsWritable), 3);
    EXPECT_EQ(VtableEntry(&CF::CreateReader), 4);
    EXPECT_EQ(VtableEntry(&CF::CreateWriter), 5);
    EXPECT_EQ(VtableEntry(&CF::IsStreamReadable), 6);
    EXPECT_EQ(VtableEntry(&CF::IsStreamWritable), 7);
    EXPECT_EQ(VtableEntry(&CF::IsBIMWritable), 8);
    EXPECT_EQ(VtableEntry(&CF::SetWriterParameters), 9);
    EXPECT_EQ(VtableEntry(&CF::CreateRecognizer), 10);
}
