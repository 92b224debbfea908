#pragma once

#include <string>
#include <vector>

#include "engine/storage/PrefsFile.h"
#include "src/persistence/FacePartRecords.h"

namespace tiko {

// A friend's face parts, in the friend's own folder: a file in the key-value store's format
// holding the entries the store held for the one character of earlier versions
// ("num_faceparts", "facepart" + i + "_name", "_pos" as 20-character Base64, "_flipX" as 0 or 1).
class FriendFaceParts {
  public:
    static constexpr const char* kFileName = "Faceparts.json";

    enum class ReadResult { Missing, Read, Damaged };

    static engine::PrefsFile::Entries ToEntries(const std::vector<FacePartRecord>& records);
    static std::string Text(const std::vector<FacePartRecord>& records);
    // The first "num_faceparts" records; names that are not face parts are left out with a log
    // line, as the store's reader does.
    static std::vector<FacePartRecord> FromEntries(const engine::PrefsFile::Entries& entries);
    // Damaged when the file is there but is not a store file (the reason in `error`).
    static ReadResult Read(const std::string& path, std::vector<FacePartRecord>& records,
                           std::string& error);
};

}  // namespace tiko
