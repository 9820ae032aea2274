#include "engine/render/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {
// A build without threads (the browser build) decodes each file on the main thread when its
// load is asked for; the callback still waits for a later main-thread pass, as with the loader.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasLoaderThread = false;
#else
constexpr bool kHasLoaderThread = true;
#endif
}  // namespace

// One addImageAsync call. The loader thread writes `image` and `decodeOk` and then sets
// `decoded` under the cache mutex; the main thread reads them only after seeing `decoded`.
struct TextureCache::AsyncRequest {
    std::string path;
    std::string key;  // the full path; empty when the file does not exist
    TextureCallback callback;
    bool needsDecode = false;
    bool decoded = false;
    bool decodeOk = false;
    Image image;
    Texture2D* cachedTexture = nullptr;  // retained when the key was cached at request time
};

TextureCache::TextureCache(Scheduler* scheduler)
    : m_scheduler(scheduler), m_alive(std::make_shared<bool>(true)) {}

TextureCache::~TextureCache() {
    stopLoader();
    for (auto& request : m_inFlight)
        safeRelease(request->cachedTexture);
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string key = keyFor(path);
    if (key.empty()) {
        logWarn("TextureCache: cannot load %s", path.c_str());
        return nullptr;
    }
    auto found = m_textures.find(key);
    if (found != m_textures.end())
        return found->second;
    Image image;
    Texture2D* texture = image.initWithFile(key) ? Texture2D::createWithImage(image) : nullptr;
    if (!texture) {
        logWarn("TextureCache: cannot load %s", path.c_str());
        return nullptr;
    }
    texture->setPath(key);
    texture->retain();
    m_textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto found = m_textures.find(key);
    if (found != m_textures.end())
        return found->second;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) {
        logError("TextureCache: cannot make a texture for key %s", key.c_str());
        return nullptr;
    }
    texture->retain();
    m_textures.emplace(key, texture);
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, TextureCallback callback) {
    auto request = std::make_shared<AsyncRequest>();
    request->path = path;
    request->key = keyFor(path);
    request->callback = std::move(callback);
    auto cached = m_textures.find(request->key);
    // A key that is already in flight is not decoded twice. The later request stands behind the
    // earlier one in m_inFlight and looks the texture up in the cache when its turn comes.
    const bool alreadyQueued =
        std::any_of(m_inFlight.begin(), m_inFlight.end(),
                    [&](const auto& earlier) { return earlier->key == request->key; });
    if (cached != m_textures.end()) {
        request->cachedTexture = cached->second;
        // Held until the callback has run, so that clearing the cache in the meantime cannot
        // destroy the texture promised to this request.
        request->cachedTexture->retain();
    } else if (!request->key.empty() && !alreadyQueued) {
        request->needsDecode = true;
    }
    m_inFlight.push_back(request);

    if (request->needsDecode && !kHasLoaderThread) {
        decode(*request);
        postDrain();
    } else if (request->needsDecode) {
        startLoaderIfNeeded();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(request);
        }
        m_wake.notify_one();
    } else {
        // Nothing to decode, but the callback still waits for its turn on the main thread.
        postDrain();
    }
}

void TextureCache::startLoaderIfNeeded() {
    if (!m_loader.joinable())
        m_loader = std::thread(&TextureCache::loaderLoop, this);
}

void TextureCache::stopLoader() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_loader.joinable())
        m_loader.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = false;
}

void TextureCache::loaderLoop() {
    for (;;) {
        std::shared_ptr<AsyncRequest> request;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
            // Told to stop, the loader still decodes what was queued before it ends.
            if (m_queue.empty())
                return;
            request = std::move(m_queue.front());
            m_queue.pop_front();
            m_loaderBusy = true;
        }
        decode(*request);
        // Posted before the loader reports idle, so waitForAsyncLoads always finds it queued.
        postDrain();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_loaderBusy = false;
        }
        m_idle.notify_all();
    }
}

void TextureCache::decode(AsyncRequest& request) {
    // The file is read and decoded into a local image without the mutex, so the main thread is not
    // held up by it; the lock covers just the handover of the result.
    Image image;
    const bool ok = image.initWithFile(request.key);
    std::lock_guard<std::mutex> lock(m_mutex);
    request.image = std::move(image);
    request.decodeOk = ok;
    request.decoded = true;
}

void TextureCache::postDrain() {
    // The scheduler may run the function after the cache is gone. The weak pointer expires with
    // m_alive, and `this` is not touched then.
    std::weak_ptr<bool> alive = m_alive;
    m_scheduler->performFunctionInMainThread([this, alive] {
        if (alive.lock())
            drainFinishedRequests();
    });
}

bool TextureCache::isReady(const AsyncRequest& request) const {
    // needsDecode is settled before the request reaches the loader, so it can be read without the
    // lock.
    if (!request.needsDecode)
        return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    return request.decoded;
}

void TextureCache::drainFinishedRequests() {
    // Strictly in request order: a finished decode waits behind an unfinished earlier one.
    while (!m_inFlight.empty() && isReady(*m_inFlight.front())) {
        // The request leaves the list before its callback runs, so a callback may call
        // addImageAsync, and the local pointer keeps the request alive meanwhile.
        std::shared_ptr<AsyncRequest> request = std::move(m_inFlight.front());
        m_inFlight.pop_front();
        finishRequest(*request);
    }
}

void TextureCache::finishRequest(AsyncRequest& request) {
    Texture2D* texture = request.cachedTexture;
    if (!texture)
        texture = getTextureForKey(request.key);  // loaded by an earlier request
    if (!texture && request.decodeOk) {
        texture = addImage(request.image, request.key);
        if (texture)
            texture->setPath(request.key);
    }
    if (!texture)
        logWarn("TextureCache: cannot load %s", request.path.c_str());
    if (request.callback)
        request.callback(texture);
    safeRelease(request.cachedTexture);
}

void TextureCache::waitForAsyncLoads() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The lock must be released before the pending functions run, because isReady takes the
        // same non-recursive mutex. Loads that those callbacks start are not waited for.
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_loaderBusy; });
    }
    m_scheduler->runPendingFunctions();
}

size_t TextureCache::pendingAsyncLoads() const {
    return m_inFlight.size();
}

Texture2D* TextureCache::getTextureForKey(const std::string& pathOrKey) const {
    if (pathOrKey.empty())
        return nullptr;
    // The text is tried as it stands first, which finds textures stored under a caller's own key,
    // and then as a file name resolved to its full path.
    auto found = m_textures.find(pathOrKey);
    if (found == m_textures.end())
        found = m_textures.find(keyFor(pathOrKey));
    return found != m_textures.end() ? found->second : nullptr;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of one means that the cache holds the last reference. A texture promised to a
        // waiting request counts two or more and stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : m_textures)
        entry.second->release();
    m_textures.clear();
}

}  // namespace eng
