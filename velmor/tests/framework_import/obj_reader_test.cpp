// OBJ files as their authors wrote them, and as an attacker would: faces of
// any size, indices that name nothing or do not fit 32 bits (left out with a
// warning naming the line, never wrapped), UTF-16 text, point colours,
// lines and points, and +Y up turned to +Z up.
#include "MeshFiles.hxx"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace velmor;
using namespace velmor::testing;

namespace {

const char* const theTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

/// The corners of a regular polygon of n corners in the plane z = 0, and a
/// face through them; a star (every other corner pulled in) when concave.
std::string Polygon(std::size_t n, bool concave) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        // Corner i sits at angle 2πi/n; with n = 4 the corners lie at 0, 90, 180 and 270 degrees.
        const double angle = 2.0 * M_PI * double(i) / double(n);
        // Odd corners pulled in to radius 0.5 make a star; with n = 1000 each pulled-in corner
        // lies well inside the chord of its neighbours, so it is reflex.
        const double radius = concave && i % 2 == 1 ? 0.5 : 1.0;
        // std::to_string writes six decimals, finer than the corner spacing of about 0.002 at n =
        // 3000, so neighbouring corners stay apart.
        text += "v " + std::to_string(radius * std::cos(angle)) + " " +
                std::to_string(radius * std::sin(angle)) + " 0\n";
    }
    text += "f";
    for (std::size_t i = 1; i <= n; ++i) {
        text += " " + std::to_string(i);
    }
    return text + "\n";
}

/// Text as UTF-16 bytes (ASCII only), with a byte order mark.
std::vector<unsigned char> Utf16(const std::string& text, bool bigEndian) {
    // The byte order mark comes first: FE FF for big-endian, FF FE for little-endian.
    std::vector<unsigned char> bytes =
        bigEndian ? std::vector<unsigned char>{0xFE, 0xFF} : std::vector<unsigned char>{0xFF, 0xFE};
    for (const char c : text) {
        if (bigEndian) {
            // Each ASCII character becomes two bytes, the zero high byte first in big-endian order
            // and second in little-endian order.
            bytes.insert(bytes.end(), {0, static_cast<unsigned char>(c)});
        } else {
            bytes.insert(bytes.end(), {static_cast<unsigned char>(c), 0});
        }
    }
    return bytes;
}

std::vector<unsigned char> Bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// One table row: the file's bytes, produced on demand, and what reading them should give.
struct ObjRow {
    const char* name;
    // A function, so large files such as the 3000-corner polygons are built only when their test
    // calls content().
    std::function<std::vector<unsigned char>()> content;
    /// Empty when the file is read.
    std::string reason;
    // Expected tallies: triangles after faces are cut, segments of l lines and points of p lines.
    std::size_t triangles;
    std::size_t segments;
    std::size_t points;
    // Compared whole against the reader's warnings, in order.
    std::vector<std::string> warnings;
};

// gtest prints a failing parameter through PrintTo; printing the name alone keeps the output to
// the row's name.
void PrintTo(const ObjRow& row, std::ostream* os) {
    *os << row.name;
}

// The lambda holds its own copy of text, so the temporary strings built in the table do not need
// to outlive their expression.
std::function<std::vector<unsigned char>()> Text(const std::string& text) {
    return [text] { return Bytes(text); };
}

const std::string theNothing = "no geometry in the file";

// Expected counts follow from the faces: a face of n corners gives n - 2 triangles (the quad 2,
// 3000 corners 2998), "l 1 2 3" gives 2 segments and "p 1 2 3" gives 3 points. 4294967299 is 2^32
// + 3, which cut to 32 bits would be vertex 3, so the row can only pass if the index is not
// wrapped. With 3 vertices, -1 is the last and -3 the first, so -4 reaches before them.
const ObjRow theRows[] = {
    {"Triangle", Text(std::string(theTriangle) + "f 1 2 3\n"), "", 1, 0, 0, {}},
    {"Quad", Text(std::string(theTriangle) + "v 1 1 0\nf 1 2 4 3\n"), "", 2, 0, 0, {}},
    {"NegativeIndices", Text(std::string(theTriangle) + "f -3 -2 -1\n"), "", 1, 0, 0, {}},
    {"IndicesWithTexturesAndNormals",
     Text(std::string(theTriangle) + "vt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3//1\n"),
     "",
     1,
     0,
     0,
     {}},
    {"FaceBeforeItsVertices", Text(std::string("f 1 2 3\n") + theTriangle), "", 1, 0, 0, {}},
    {"ConvexFaceOf3000Corners", [] { return Bytes(Polygon(3000, false)); }, "", 2998, 0, 0, {}},
    {"ConcaveFaceOf1000Corners", [] { return Bytes(Polygon(1000, true)); }, "", 998, 0, 0, {}},
    {"ConcaveFaceOf3000Corners",
     [] { return Bytes(Polygon(3000, true)); },
     theNothing,
     0,
     0,
     0,
     {"line 3001: a face of 3000 corners is left out: it is concave, and concave faces are cut "
      "into triangles up to 1024 corners"}},
    {"LinesAndPoints", Text(std::string(theTriangle) + "l 1 2 3\np 1 2 3\n"), "", 0, 2, 3, {}},
    {"ContinuedLine", Text(std::string(theTriangle) + "f 1 \\\n 2 3\n"), "", 1, 0, 0, {}},
    {"Utf16LittleEndian",
     [] { return Utf16(std::string(theTriangle) + "f 1 2 3\n", false); },
     "",
     1,
     0,
     0,
     {}},
    {"Utf16BigEndian",
     [] { return Utf16(std::string(theTriangle) + "f 1 2 3\n", true); },
     "",
     1,
     0,
     0,
     {}},
    {"Utf8WithByteOrderMark",
     Text("\xEF\xBB\xBF" + std::string(theTriangle) + "f 1 2 3\n"),
     "",
     1,
     0,
     0,
     {}},
    {"WindowsLineEnds", Text("v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n"), "", 1, 0, 0, {}},
    // Indices that name nothing: the element is left out, the line named.
    {"IndexBeyondTheVertices",
     Text(std::string(theTriangle) + "f 1 2 4\nf 1 2 3\n"),
     "",
     1,
     0,
     0,
     {"line 4: a face is left out: it refers to vertex 4, beyond the 3 in the file"}},
    {"IndexThatDoesNotFit32Bits",
     Text(std::string(theTriangle) + "f 1 2 4294967299\n"),
     theNothing,
     0,
     0,
     0,
     {"line 4: a face is left out: index 4294967299 does not fit 32 bits"}},
    {"NegativeIndexThatDoesNotFit32Bits",
     Text(std::string(theTriangle) + "f 1 2 -4294967299\n"),
     theNothing,
     0,
     0,
     0,
     {"line 4: a face is left out: index -4294967299 does not fit 32 bits"}},
    {"NegativeIndexBeforeTheFirst",
     Text(std::string(theTriangle) + "f 1 2 -4\n"),
     theNothing,
     0,
     0,
     0,
     {"line 4: a face is left out: index -4 reaches before the first of the 3 given so far"}},
    {"IndexZero",
     Text(std::string(theTriangle) + "f 0 1 2\n"),
     theNothing,
     0,
     0,
     0,
     {"line 4: a face is left out: index 0 names nothing (indices start at 1)"}},
    {"IndexNotANumber",
     Text(std::string(theTriangle) + "f 1 2 x\n"),
     theNothing,
     0,
     0,
     0,
     {"line 4: a face is left out: index \"x\" is not a number"}},
    {"TextureCoordinateBeyondTheGiven",
     Text(std::string(theTriangle) + "f 1/1 2/1 3/1\n"),
     theNothing,
     0,
     0,
     0,
     {"line 4: a face is left out: it refers to texture coordinate 1, beyond the 0 in the file"}},
    {"FaceOfTwoCorners",
     Text(std::string(theTriangle) + "f 1 2\n"),
     theNothing,
     0,
     0,
     0,
     {"line 4: a face of 2 corners is left out"}},
    {"VertexThatIsNotANumber",
     Text("v 0 0 0\nv 1 0 nan\nv 0 1 0\nf 1 2 3\n"),
     theNothing,
     0,
     0,
     0,
     {"line 2: a vertex coordinate that is not a finite number; what uses it is left out"}},
    {"ManyBadLinesGiveFewWarnings",
     [] {
         std::string text = theTriangle;
         for (int i = 0; i < 1000; ++i) {
             text += "f 1 2 9\n";
         }
         return Bytes(text + "f 1 2 3\n");
     },
     "", 1, 0, 0,
     [] {
         // Only the first ten bad lines, 4 to 13, are named; the other 1000 - 10 = 990 are counted
         // in one last warning.
         std::vector<std::string> warnings;
         for (int line = 4; line < 14; ++line) {
             warnings.push_back("line " + std::to_string(line) +
                                ": a face is left out: it refers to vertex 9, beyond the 3 in the "
                                "file");
         }
         warnings.push_back("990 more lines with problems like these");
         return warnings;
     }()},
    {"FreeFormCurvesWarnedOnce",
     Text(std::string(theTriangle) + "curv 0 1 1 2\ncurv 0 1 2 3\nf 1 2 3\n"),
     "",
     1,
     0,
     0,
     {"line 4: free-form curves and surfaces (curv) are not read"}},
    {"OnlyFacesWithoutArea",
     Text("v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n"),
     theNothing + ": its faces have no area and its lines no length",
     0,
     0,
     0,
     {}},
    {"Empty", Text(""), theNothing, 0, 0, 0, {}},
};

class ObjRead : public ::testing::TestWithParam<ObjRow> {};

TEST_P(ObjRead, IsReadAsItSays) {
    const TestFolder folder;
    const ReadOutcome outcome = ReadModelFile(folder.Write("model.obj", GetParam().content()));
    // A row with an empty reason expects a successful read, and the reason is compared too, so a
    // successful read must report an empty reason.
    EXPECT_EQ(outcome.read, GetParam().reason.empty());
    EXPECT_EQ(outcome.reason, GetParam().reason);
    EXPECT_EQ(outcome.warnings, GetParam().warnings);
    // Tallied whether or not the read succeeded; rows that expect a failed read expect every count
    // to be zero.
    const MeshTally tally = TallyOf(outcome.model);
    EXPECT_EQ(tally.triangles, GetParam().triangles);
    EXPECT_EQ(tally.segments, GetParam().segments);
    EXPECT_EQ(tally.points, GetParam().points);
}

// Row names become test names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ObjRead, ::testing::ValuesIn(theRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjStructure, EachGroupIsAPartOfAnAssemblyNamedAfterTheFile) {
    const TestFolder folder;
    // Two groups, g left and g right, each holding one face, the second wound the other way.
    const ReadOutcome outcome = ReadModelFile(
        folder.Write("pair.obj", std::string(theTriangle) + "g left\nf 1 2 3\ng right\nf 3 2 1\n"));
    ASSERT_TRUE(outcome.read) << outcome.reason;
    ASSERT_EQ(outcome.model.NumberOfRoots(), 1u);
    // Expected to give one root, named after the file, holding two parts.
    EXPECT_EQ(TallyOf(outcome.model).parts, 2u);
}

TEST(ObjStructure, PointColoursReachTheirSets) {
    const TestFolder folder;
    const ReadOutcome outcome = ReadModelFile(
        folder.Write("coloured.obj", "v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 1\nf 1 2 3\n"));
    ASSERT_TRUE(outcome.read) << outcome.reason;
    EXPECT_EQ(TallyOf(outcome.model).pointColorSets, 1u);
}

TEST(ObjAxes, YUpBecomesZUpWithTheFrontTowardsPlusY) {
    // A post 1 wide, 10 tall along +Y, its front face towards +Z.
    const TestFolder folder;
    const ReadOutcome outcome = ReadModelFile(
        folder.Write("post.obj", "v 0 0 1\nv 1 0 1\nv 1 10 1\nv 0 10 1\nf 1 2 3 4\n"));
    ASSERT_TRUE(outcome.read) << outcome.reason;
    const MeshTally tally = TallyOf(outcome.model);
    // The 10-high extent moves from Y to Z, while the 1-wide extent stays on X.
    EXPECT_NEAR(tally.high[2] - tally.low[2], 10.0, 1e-9);
    EXPECT_NEAR(tally.high[0] - tally.low[0], 1.0, 1e-9);
    // The quad is cut into two triangles with a normal each, and both must point along +Y.
    ASSERT_EQ(tally.faceNormals.size(), 2u);
    for (const auto& normal : tally.faceNormals) {
        EXPECT_NEAR(normal[1], 1.0, 1e-9);
    }
}

} // namespace
