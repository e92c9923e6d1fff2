// Writers, settings and models the image writer's tests share.
#ifndef VELMOR_TESTS_IMAGE_WRITERTESTSUPPORT_HXX
#define VELMOR_TESTS_IMAGE_WRITERTESTSUPPORT_HXX

#include <Image_Writer.hxx>
#include <Image_Writer_Private.hxx>

#include <velmor/Base_Logger.hxx>
#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_PixMap.hxx>
#include <velmor/ModelData_RepresentationSelector.hxx>
#include <velmor/testsupport/ModelBuilder.hxx>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor {
namespace testing {

inline const ModelData_Color theRed(1.0f, 0.0f, 0.0f, 1.0f);

/// The writer's working side, whose picture tests read and set.
inline internal::Image_Writer_Private& PrivateOf(Image_Writer& writer) {
    return *static_cast<internal::Image_Writer_Private*>(writer.Private());
}

/// Gives writer a picture without rendering one.
inline void Hold(Image_Writer& writer, const ModelData_PixMap& picture) {
    PrivateOf(writer).pixMap = picture;
}

/// One B-rep box part.
inline ModelData_Model BoxModel() {
    return testsupport::MakeModel({testsupport::MakeBoxPart("Box")});
}

/// New settings of a small picture on red.
inline Image_WriterParameters SmallRed(std::uint64_t width = 64, std::uint64_t height = 48) {
    Image_WriterParameters parameters;
    parameters.SetWidth(width);
    parameters.SetHeight(height);
    parameters.SetBackgroundColor(theRed);
    return parameters;
}

/// A selector whose comparison fails the way a framework call may.
class ThrowingSelector : public ModelData_RepresentationSelector {
public:
    ThrowingSelector() : ModelData_RepresentationSelector(MaskKind) {}
    bool IsEqual(const ModelData_RepresentationSelector&) const override {
        throw std::runtime_error("selector comparison failed");
    }
};

/// Texts of the error records logged while it lives.
class ErrorLog {
public:
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Base_LoggerRecord& record : myCapture.Records()) {
            EXPECT_EQ(record.level, Base_Logger::Error);
            EXPECT_FALSE(record.fileName.empty());
            texts.push_back(record.message.ToUTF8());
        }
        return texts;
    }

private:
    Base_LoggerCapture myCapture;
};

} // namespace testing
} // namespace velmor

#endif
