#include "support/LogCapture.h"

#include "engine/core/Log.h"

namespace eng::test {

namespace {
// The capture receiving the lines now, so that stopping an older one leaves a newer one alone.
LogCapture* s_receiving = nullptr;
}  // namespace

LogCapture::LogCapture(bool startNow) {
    if (startNow)
        start();
}

LogCapture::~LogCapture() {
    stop();
}

void LogCapture::start() {
    s_receiving = this;
    setLogHook([this](const std::string& line) { m_lines.push_back(line); });
}

void LogCapture::stop() {
    if (s_receiving != this)
        return;
    s_receiving = nullptr;
    setLogHook({});
}

std::size_t LogCapture::count(const std::string& fragment) const {
    std::size_t found = 0;
    for (const std::string& line : m_lines)
        found += line.find(fragment) != std::string::npos;
    return found;
}

std::string LogCapture::text() const {
    std::string joined;
    for (const std::string& line : m_lines)
        joined += line + "\n";
    return joined;
}

}  // namespace eng::test
