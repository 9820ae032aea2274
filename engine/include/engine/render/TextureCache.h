#pragma once
// Textures loaded once and shared by key, with background decoding.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace eng {

class Image;
class Scheduler;
class Texture2D;

/// Owns one reference to every cached texture. Async loads decode on one loader thread (in a
/// build without threads, on the main thread when asked) and upload on the main thread through
/// the scheduler, so no GL call ever leaves the main thread.
class TextureCache {
public:
    using TextureCallback = std::function<void(Texture2D*)>;

    /// `scheduler` runs the main-thread half of async loads; it must outlive the cache.
    explicit TextureCache(Scheduler* scheduler);
    /// Stops the loader thread and releases every texture.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture for a file, loaded on first use; keyed by the full path. Null (and a log
    /// line) when the file cannot be found or decoded.
    Texture2D* addImage(const std::string& path);
    /// The texture for `key`, created from `image` unless the key is already cached.
    Texture2D* addImage(const Image& image, const std::string& key);
    /// Loads a file in the background. `callback` (may be empty) runs on the main thread with
    /// the texture, or null on failure. Callbacks run in request order, also for paths already
    /// cached or queued.
    void addImageAsync(const std::string& path, TextureCallback callback);
    /// Blocks until the loader has finished every queued file, then runs the scheduler's
    /// pending main-thread functions (uploads and callbacks). For deterministic frame steps.
    void waitForAsyncLoads();
    /// Requests whose callback has not run yet.
    size_t pendingAsyncLoads() const;
    /// Lets the loader thread decode what is queued and end, so that a program that is ending
    /// runs no thread of the engine's; a later async load starts it again.
    void stopLoader();

    /// The cached texture under `pathOrKey` as given, then under its full path; null if none.
    Texture2D* getTextureForKey(const std::string& pathOrKey) const;
    /// Drops every texture whose only reference is the cache's.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }

private:
    struct AsyncRequest;

    void startLoaderIfNeeded();
    void loaderLoop();
    // Decodes the request's file and marks it decoded (on the loader, or inline without one).
    void decode(AsyncRequest& request);
    // Queues a main-thread pass over the finished requests.
    void postDrain();
    bool isReady(const AsyncRequest& request) const;
    void drainFinishedRequests();
    void finishRequest(AsyncRequest& request);
    std::string keyFor(const std::string& path) const;

    Scheduler* m_scheduler;
    std::unordered_map<std::string, Texture2D*> m_textures;
    // Queued main-thread passes hold a weak copy and do nothing once the cache is gone.
    std::shared_ptr<bool> m_alive;

    // Shared with the loader thread, guarded by m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::shared_ptr<AsyncRequest>> m_queue;
    bool m_loaderBusy = false;
    bool m_quit = false;
    std::thread m_loader;

    // Main thread only: requests in order, waiting for their callback.
    std::deque<std::shared_ptr<AsyncRequest>> m_inFlight;
};

}  // namespace eng
