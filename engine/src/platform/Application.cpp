/*
 * Keeps a file-local pointer to one application for lookups; a second constructed meanwhile stays
 * unregistered, and only the registered one's destructor clears the pointer.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
Application* g_instance = nullptr;
}  // namespace

Application* Application::getInstance() {
    return g_instance;
}

Application::Application() {
    if (g_instance) {
        logWarn("Application: an application already exists; the new one is not registered");
        return;
    }
    g_instance = this;
}

Application::~Application() {
    if (g_instance == this)
        g_instance = nullptr;
}

}  // namespace eng
