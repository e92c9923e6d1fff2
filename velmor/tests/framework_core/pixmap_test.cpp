/*
 * Checks pixel maps and small value types. A pixel map allocates rows whose byte length is padded
 * to a multiple of four, and copies share one pixel buffer. The colour and coordinate types have
 * fixed sizes, and colour components are read and written by checked index.
 */
#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_PixMap.hxx>
#include <velmor/ModelData_Point.hxx>
#include <velmor/ModelData_XY.hxx>
#include <velmor/ModelData_XYZ.hxx>

#include <gtest/gtest.h>

using namespace velmor;

TEST(CorePixMap, RowsArePaddedToFourBytes) {
    struct Row {
        ModelData_PixelFormat format;
        std::uint32_t width;
        std::size_t bytesPerPixel;
        std::size_t rowBytes;
    };
    // Width times bytes per pixel is rounded up to a multiple of four. RGB at 5 wide is 15 bytes,
    // padded to 16; Gray at 7 wide gives 8; Alpha at 1 wide gives 4; RGB at 4 wide and RGBA at 3
    // wide are already 12.
    const Row rows[] = {
        {ModelData_PF_RGB, 5, 3, 16}, {ModelData_PF_RGB, 4, 3, 12},  {ModelData_PF_RGBA, 3, 4, 12},
        {ModelData_PF_Gray, 7, 1, 8}, {ModelData_PF_Alpha, 1, 1, 4},
    };
    for (const Row& row : rows) {
        ModelData_PixMap map(row.format, row.width, 3);
        EXPECT_EQ(map.PixelFormat(), row.format);
        EXPECT_EQ(map.BytesPerPixel(), row.bytesPerPixel);
        EXPECT_EQ(map.RowBytes(), row.rowBytes) << row.format << " x " << row.width;
        EXPECT_EQ(map.SizeBytes(), row.rowBytes * 3);
        // Row addresses step by the padded length, so row 2 starts at twice RowBytes.
        EXPECT_EQ(map.Row(2), map.PixelData() + 2 * row.rowBytes);
    }
}

TEST(CorePixMap, CopiesShareThePixels) {
    ModelData_PixMap map(ModelData_PF_RGB, 2, 2);
    ModelData_PixMap copy = map;
    // The copy writes the first byte of row 1, which the original sees at offset RowBytes.
    copy.ChangeRow(1)[0] = 200;
    EXPECT_EQ(map.PixelData()[map.RowBytes()], 200);
    // Row 2 is past the last row of a map two rows high, so ChangeRow returns null.
    EXPECT_EQ(map.ChangeRow(2), nullptr);
}

TEST(CorePixMap, NullAndInvalidMaps) {
    const ModelData_PixMap none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.PixelFormat(), ModelData_PF_Undefined);
    EXPECT_EQ(none.Width(), 0u);
    EXPECT_EQ(none.PixelData(), nullptr);
    EXPECT_THROW(ModelData_PixMap(ModelData_PF_Undefined, 1, 1), std::invalid_argument);
}

TEST(CoreValues, ColorHasFourCheckedComponents) {
    static_assert(sizeof(ModelData_Color) == 16, "colour size");
    ModelData_Color color;
    // The default colour is opaque black, with alpha 1.
    EXPECT_EQ(color, ModelData_Color(0, 0, 0, 1));
    color.SetValue(2, 0.5f);
    EXPECT_FLOAT_EQ(color.Value(2), 0.5f);
    // Component 2 is blue.
    EXPECT_FLOAT_EQ(color.B(), 0.5f);
    EXPECT_THROW(color.SetValue(4, 1.0f), std::out_of_range);
    EXPECT_THROW(color.Value(-1), std::out_of_range);
}

TEST(CoreValues, CoordinatesConvertFromTheirBases) {
    static_assert(sizeof(ModelData_Point) == 24, "point size");
    const internal::ModelData_BaseXYZ<double> base(1, 2, 3);
    EXPECT_EQ(ModelData_XYZ(base).Z(), 3.0);
    EXPECT_EQ(ModelData_Point(base), ModelData_Point(1, 2, 3));
    EXPECT_EQ(ModelData_XY(internal::ModelData_BaseXY<double>(4, 5)).Y(), 5.0);
}
