#pragma once

#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

// The key-value settings store: integers, floats and texts by key, kept in one JSON file in
// the documents folder. The program opens it at start; changes are written after the frame
// that made them, on pause and on quit (InstallServices wires that). A key holds one value of
// one kind: reading it as another kind gives the default.
class PlayerPrefs {
  public:
    static constexpr const char* kFileName = "PlayerPrefs.json";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store now if anything changed since it was last written. False when the
    // write failed (logged); the changes stay and are tried again.
    static bool Save();

    // Reads the store from a file; a missing file is an empty store. A file that is not a
    // store (cut short, not JSON, another format, larger than a store can be) is moved aside
    // under a new name with an error in the log, and the store starts empty; so it does, with
    // one log line, when the name is no file (a folder, a device, a link that loops or leads
    // nowhere). Entries that do not read as their kind (mistyped, out of range) read as their
    // defaults, each with a log line, and the rest of the store is kept. A file that cannot be
    // read at the moment (an I/O error) is left alone: it is read again, and merged under this
    // run's changes, before the store is first written.
    static void Open(const std::string& path);
    // The store of the documents folder (Application::persistentDataPath).
    static void OpenDocumentsStore();
    // Forgets the store without writing (tests; the next Open starts afresh).
    static void Close();
    static const std::string& filePath();
    // The end-of-frame write: only when something changed since the last attempt, so a disk
    // that refuses writes is not retried every frame.
    static void SaveIfChanged();
    // The same, but the file is written by the background writer, in order with the files
    // queued before it: the frame thread only turns the entries into text. A failure is
    // logged after a later frame, and the next change tries again.
    static void SaveInBackground();
    static bool HasUnsavedChanges();
    // Every entry with its kind, as the file holds them.
    static JsonValue ToJson();
};

}  // namespace engine
