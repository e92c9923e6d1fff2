#pragma once

#include "FrameRenderer.hxx"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace velmor::internal {

/// Keeps one idle renderer for the process. A new GL context compiles its
/// shaders and pipeline code on its first frame, which costs about as much
/// as drawing a large model: viewports take the idle renderer instead of
/// making their own, and a program can have it made and warmed up while it
/// does other work (reading the model).
class RendererPool {
public:
    static RendererPool& Instance();

    /// Makes and warms up the idle renderer on the calling thread, unless
    /// there is one already or another thread is making it; with the buffers
    /// of antialiased frames of frameWidth x frameHeight pixels unless either
    /// is 0.
    void WarmUp(std::uint32_t frameWidth, std::uint32_t frameHeight);

    /// The idle renderer (waiting while one is being warmed up), or a new one;
    /// null with the reason in `error` when no context can be made.
    std::unique_ptr<FrameRenderer> Take(std::string& error);

    /// Keeps `renderer` as the idle one if there is none and it can move to
    /// another thread; otherwise it is destroyed.
    void Give(std::unique_ptr<FrameRenderer> renderer);

private:
    RendererPool() = default;

    std::mutex myMutex;
    std::condition_variable myWarmedUp;
    bool myWarming = false;
    std::unique_ptr<FrameRenderer> myIdle;
};

} // namespace velmor::internal
