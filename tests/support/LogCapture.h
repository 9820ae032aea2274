#pragma once
// Keeps the engine log lines written while a test runs, so that the test can ask what was
// logged. One capture receives the lines at a time: the one started last.

#include <cstddef>
#include <string>
#include <vector>

namespace eng::test {

/// Collects every engine log line from start() (or construction) until stop() (or
/// destruction). Lines kept stay readable after the capture stops.
class LogCapture {
public:
    /// Starts capturing at once unless `startNow` is false (fixtures whose set-up resets the
    /// log start it themselves once that is done).
    explicit LogCapture(bool startNow = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Sends the log lines here from now on, keeping the lines captured so far.
    void start();
    /// Stops capturing, if this capture is still the one receiving the lines.
    void stop();
    /// Forgets the lines captured so far.
    void clear() { m_lines.clear(); }

    const std::vector<std::string>& lines() const { return m_lines; }
    /// Whether some line contains `fragment`.
    bool contains(const std::string& fragment) const { return count(fragment) > 0; }
    /// How many lines contain `fragment`.
    std::size_t count(const std::string& fragment) const;
    /// Every line followed by a line break, in the order written.
    std::string text() const;

private:
    std::vector<std::string> m_lines;
};

}  // namespace eng::test
