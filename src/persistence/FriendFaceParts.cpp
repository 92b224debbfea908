/*
 * Carries a friend's face parts between records and the text of a store-format file. ToEntries and
 * FromEntries map records to an entry map in memory and back; Text and Read put the file format
 * around them. A record with a refused name is dropped without ending the read. Read tells a
 * missing file from a damaged one, and leaves `records` empty in both cases.
 */
#include "src/persistence/FriendFaceParts.h"

#include <exception>
#include <variant>

#include "engine/core/Log.h"
#include "engine/storage/File.h"
#include "src/persistence/EncodedVector.h"

namespace tiko {

namespace {

std::string Key(size_t i, const char* field) {
    return "facepart" + std::to_string(i) + field;
}

// Far more than any head holds: a larger count comes from a damaged file.
constexpr int kMostFaceParts = 64;

}  // namespace

engine::PrefsFile::Entries FriendFaceParts::ToEntries(const std::vector<FacePartRecord>& records) {
    engine::PrefsFile::Entries entries;
    entries["num_faceparts"] = static_cast<int>(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        entries[Key(i, "_name")] = records[i].name;
        entries[Key(i, "_pos")] = EncodeVector(records[i].localPosition);
        entries[Key(i, "_flipX")] = records[i].flipX ? 1 : 0;
    }
    return entries;
}

std::string FriendFaceParts::Text(const std::vector<FacePartRecord>& records) {
    return engine::PrefsFile::Write(ToEntries(records));
}

std::vector<FacePartRecord> FriendFaceParts::FromEntries(
    const engine::PrefsFile::Entries& entries) {
    // An entry can hold one of several types. get_if gives null for the wrong one, so a count
    // stored as text reads like a missing count, where std::get would throw.
    auto intOf = [&](const std::string& key, int fallback) {
        auto it = entries.find(key);
        if (it == entries.end()) return fallback;
        const int* v = std::get_if<int>(&it->second);
        return v ? *v : fallback;
    };
    // The pointer leads into `entries` and copies nothing, so it is good only as long as the map
    // is left unchanged.
    auto textOf = [&](const std::string& key) -> const std::string* {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : std::get_if<std::string>(&it->second);
    };
    std::vector<FacePartRecord> records;
    int count = intOf("num_faceparts", 0);
    if (count > kMostFaceParts) {
        engine::Log::Error("Saved face-part count " + std::to_string(count) +
                           " is more than a head holds, read as " + std::to_string(kMostFaceParts));
        count = kMostFaceParts;
    }
    for (int i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(i);
        FacePartRecord r;
        const std::string* name = textOf(Key(index, "_name"));
        r.name = name ? *name : std::string();
        if (!IsFacePartName(r.name)) {
            engine::Log::Error("Saved face part " + std::to_string(i) +
                               " has no face-part name, left out");
            continue;
        }
        const std::string posKey = Key(index, "_pos");
        // A position that is missing or not text leaves the zero vector of the new record, without
        // a log line.
        if (const std::string* pos = textOf(posKey)) r.localPosition = DecodeVector(posKey, *pos);
        r.flipX = intOf(Key(index, "_flipX"), 0) == 1;
        records.push_back(r);
    }
    return records;
}

FriendFaceParts::ReadResult FriendFaceParts::Read(const std::string& path,
                                                  std::vector<FacePartRecord>& records,
                                                  std::string& error) {
    // Cleared before the first return, so that a missing or unreadable file can't leave the caller
    // with the records of an earlier read.
    records.clear();
    if (!engine::File::Exists(path)) return ReadResult::Missing;
    std::string text;
    if (!engine::File::ReadAllText(path, text, &error)) return ReadResult::Damaged;
    try {
        // The assignment happens only after parsing and mapping have both finished, so an
        // exception leaves `records` as empty as it was made above.
        records = FromEntries(engine::PrefsFile::Parse(text));
    } catch (const std::exception& e) {
        error = e.what();
        return ReadResult::Damaged;
    }
    return ReadResult::Read;
}

}  // namespace tiko
