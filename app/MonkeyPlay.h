#pragma once
// The monkey's hands: plays script lines through the headless runner, writes them into a
// script that replays the run, notes where the game went, and watches the wall clock so that
// a command that never returns ends the run with a clear line.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

class HeadlessRunner;

class MonkeyPlay {
public:
    /// `scriptOut` ("" for none) receives every line played; `hangSeconds` of wall time
    /// without a finished command count as a hang.
    MonkeyPlay(HeadlessRunner& runner, uint32_t seed, const std::string& scriptOut,
               int hangSeconds);
    ~MonkeyPlay();
    MonkeyPlay(const MonkeyPlay&) = delete;
    MonkeyPlay& operator=(const MonkeyPlay&) = delete;

    /// Parses one line of the script language and plays it; a line that does not parse is a
    /// fault of the monkey and ends the process.
    void play(const std::string& line);
    /// `frames N`, for N > 0.
    void frames(long count);
    /// A `# text` line in the written script.
    void comment(const std::string& text);

    /// The game ended its main loop.
    bool gameEnded() const;
    /// The app was sent to the background and not brought back yet.
    bool inBackground() const { return m_inBackground; }
    /// Frames played and frames the director stepped (the two differ while in the background).
    unsigned framesPlayed() const;
    unsigned framesStepped() const;

    uint32_t seed() const { return m_seed; }
    /// Classes of the main layers shown so far ("LoadingScene" for the loading screen).
    const std::set<std::string>& scenesReached() const { return m_scenes; }
    /// Spa shelf pages shown so far (from 1) and the shelf's page count.
    const std::set<int>& spaPagesShown() const { return m_spaPages; }
    int spaPageCount() const { return m_spaPageCount; }
    size_t deepestSceneStack() const { return m_deepestStack; }

private:
    void noteWhereTheGameIs();
    void watch();

    HeadlessRunner& m_runner;
    const uint32_t m_seed;
    std::ofstream m_script;
    bool m_inBackground = false;
    std::set<std::string> m_scenes;
    std::set<int> m_spaPages;
    int m_spaPageCount = 0;
    size_t m_deepestStack = 0;
    std::string m_where;

    // The watchdog: the line now playing and a count of finished commands.
    const int m_hangSeconds;
    std::mutex m_mutex;
    std::condition_variable m_stopWatching;
    bool m_stopping = false;
    std::string m_playing;
    std::atomic<unsigned long> m_finished{0};
    std::thread m_watchdog;
};
