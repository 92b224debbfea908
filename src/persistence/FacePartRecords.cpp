/*
 * Keeps placed face parts in the key-value store as a count and three keys per index, and reads
 * them back. Saving also builds source statements for the same records and queues them as a text
 * file. Reading caps the count and skips a record whose name IsFacePartName refuses, while the
 * records after it are still read. Both directions build their keys with the same helper, so an
 * index leads to the same entries either way.
 */
#include "src/persistence/FacePartRecords.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/persistence/EncodedVector.h"
#include "src/shared/FacePartKinds.h"
#include "src/shared/SourceText.h"

namespace tiko {

namespace {

std::string Key(size_t i, const char* field) {
    return "facepart" + std::to_string(i) + field;
}

}  // namespace

bool IsFacePartName(const std::string& name) {
    const size_t cut = name.find('_');
    if (cut == std::string::npos) return false;
    const std::string kind = name.substr(0, cut), number = name.substr(cut + 1);
    if (!FacePartKinds::Find(kind)) return false;
    // Numbers run from 1 to 999 without leading zeros, so a part has one spelling: "Eye_7" passes,
    // while "Eye_07", "Eye_0" and "Eye_1000" do not.
    if (number.empty() || number.size() > 3 || number[0] == '0') return false;
    for (char c : number)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string FacePartSnippet(const std::vector<FacePartRecord>& records) {
    std::string s;
    s += "StartCharactersClass character = new StartCharactersClass();\n";
    s += "character.numParts = " + std::to_string(records.size()) + ";\n";
    s += "character.partNames = new string[character.numParts];\n";
    s += "character.partPos = new Vector3[character.numParts];\n";
    s += "character.partFlipX = new bool[character.numParts];\n";
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string index = std::to_string(i);
        const engine::Vector3& p = records[i].localPosition;
        s += "character.partNames[" + index + "] = \"" + records[i].name + "\";\n";
        s += "character.partPos[" + index + "] = new Vector3(" + FloatText(p.x) + "f, " +
             FloatText(p.y) + "f, " + FloatText(p.z) + "f);\n";
        s +=
            "character.partFlipX[" + index + "] = " + (records[i].flipX ? "true" : "false") + ";\n";
    }
    s += "characters.Add(character);\n";
    return s;
}

void WriteFacePartEntries(const std::vector<FacePartRecord>& records) {
    engine::PlayerPrefs::SetInt("num_faceparts", static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        engine::PlayerPrefs::SetString(Key(i, "_name"), records[i].name);
        engine::PlayerPrefs::SetString(Key(i, "_pos"), EncodeVector(records[i].localPosition));
        engine::PlayerPrefs::SetInt(Key(i, "_flipX"), records[i].flipX ? 1 : 0);
    }
    // The store and then the snippet go to the background writer, ahead of the pictures the
    // same save queues: the frame thread waits for no disk. The snippet is written whole rather
    // than line by line, so a crash never leaves half a record.
    engine::PlayerPrefs::SaveInBackground();
    const std::string path =
        engine::File::Combine(engine::Application::persistentDataPath, "Char_Faceparts.txt");
    // The capture builds the text now, on the calling thread, and the task owns it. Capturing
    // `records` by reference instead would leave the task depending on the caller's list still
    // being there, unchanged, when the writer runs it.
    engine::BackgroundFileWriter::Submit(path, [text = FacePartSnippet(records)] {
        return std::vector<uint8_t>(text.begin(), text.end());
    });
}

std::vector<FacePartRecord> ReadFacePartEntries() {
    std::vector<FacePartRecord> records;
    // Far more than any head can hold: a count beyond it comes from a damaged store.
    constexpr int kMostFaceParts = 64;
    int count = engine::PlayerPrefs::GetInt("num_faceparts", 0);
    if (count > kMostFaceParts) {
        engine::Log::Error("Saved face-part count " + std::to_string(count) +
                           " is more than a head holds, read as " + std::to_string(kMostFaceParts));
        count = kMostFaceParts;
    }
    // A count of zero or below runs no round and gives an empty list; only the upper end needs a
    // cap.
    for (int i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(i);
        FacePartRecord r;
        r.name = engine::PlayerPrefs::GetString(Key(index, "_name"));
        if (!IsFacePartName(r.name)) {
            engine::Log::Error("Saved face part " + std::to_string(i) +
                               " has no face-part name, left out");
            continue;
        }
        const std::string posKey = Key(index, "_pos");
        // A record without a position key keeps the zero vector it was made with and never reaches
        // DecodeVector, so no corrupt-text line is logged for it.
        if (engine::PlayerPrefs::HasKey(posKey))
            r.localPosition = DecodeVector(posKey, engine::PlayerPrefs::GetString(posKey));
        // Exactly 1 means mirrored; a missing key or another number reads as not mirrored.
        r.flipX = engine::PlayerPrefs::GetInt(Key(index, "_flipX"), 0) == 1;
        records.push_back(r);
    }
    return records;
}

}  // namespace tiko
