#pragma once
// Stored user settings: typed keys in one JSON file in the writable folder.

#include <functional>
#include <map>
#include <string>

namespace eng {

class UserSettings {
public:
    static UserSettings* getInstance();

    /// Uses `path` as the settings file and reads it. A missing file reads as empty (every key
    /// at its default); a corrupt one too, with a log line. Returns false, with a log line and
    /// every key at its default, when `path` names something other than a file (a folder):
    /// settings can be neither read from nor stored there. Temporaries that writes cut short by
    /// a killed process left beside the file are removed first.
    bool load(const std::string& path);
    const std::string& getPath() const { return m_path; }
    /// Forgets every key and keeps the settings from here on in memory only: `flush` stores
    /// nothing and succeeds. `load` goes back to a file.
    void keepInMemory();

    bool getBool(const std::string& key, bool defaultValue) const;
    int getInt(const std::string& key, int defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    /// Writes the settings atomically; returns false (and logs) on failure.
    bool flush() const;
    /// How many writes of the settings file have failed since the program started.
    int getFailedWrites() const { return m_failedWrites; }
    /// Called after every successful write of the settings file (a browser build copies the
    /// file to lasting storage then); an empty function stops it.
    void setWriteObserver(std::function<void()> observer);

private:
    enum class Kind { Bool, Int, String };
    struct Value {
        Kind kind;
        bool b = false;
        int i = 0;
        std::string s;
    };
    std::string m_path;
    bool m_inMemory = false;
    std::map<std::string, Value> m_values;
    // Counted by the const flush: a failed write changes no setting.
    mutable int m_failedWrites = 0;
    std::function<void()> m_writeObserver;
};

}  // namespace eng
