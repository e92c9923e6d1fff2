// A C stream that closes when its owner goes.
#ifndef VELMOR_RENDER_OWNEDFILE_HXX
#define VELMOR_RENDER_OWNEDFILE_HXX

#include <velmor/Base_UniqueOwner.hxx>

#include <cstdio>

namespace velmor::render {

struct OwnedFileTraits {
    static std::FILE* Empty() noexcept { return nullptr; }
    static void Close(std::FILE* file) noexcept { std::fclose(file); }
};
using OwnedFile = velmor::internal::Base_UniqueOwner<std::FILE*, OwnedFileTraits>;

} // namespace velmor::render

#endif
