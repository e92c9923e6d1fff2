#pragma once

#include "FrameRenderer.hxx"

#include <velmor/Base_LoadableModule.hxx>

#include <filesystem>
#include <memory>
#include <string>

namespace velmor::internal {

/// The renderer module (libVelmorViewGL beside the view library): the GL
/// renderer with OSMesa and what that brings (LLVM, ...), loaded when the
/// first renderer is made. Programs that never draw never map them, and one
/// that warms its renderer up on a spare thread loads them there too.
class RendererModule {
public:
    /// File name of the module in the view library's folder.
    static const char* const FileName;
    /// The function the module exports to make renderers.
    static const char* const EntryName;
    /// What the entry is: a new renderer, or null with the reason in error.
    using CreateFunction = FrameRenderer* (*)(std::string& error);

    /// Loads the module at path; null and the reason on failure.
    static std::unique_ptr<RendererModule> Load(const std::filesystem::path& path,
                                                std::string& error);

    /// A new renderer made by the module of this process (loaded by the first
    /// call and kept until the process ends); null with the reason on failure.
    static std::unique_ptr<FrameRenderer> CreateShared(std::string& error);

    /// A new renderer, or null with the reason.
    std::unique_ptr<FrameRenderer> CreateRenderer(std::string& error) const;

private:
    RendererModule(Base_LoadableModule library, CreateFunction create)
        : myLibrary(std::move(library)), myCreate(create) {}

    Base_LoadableModule myLibrary;
    CreateFunction myCreate;
};

} // namespace velmor::internal
