#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace tiko {

// A placed face part as the saved character keeps it.
struct FacePartRecord {
    std::string name;  // "Eye_7"
    engine::Vector3 localPosition{0, 0, 0};
    bool flipX = false;
};

// Writes "num_faceparts" and the entries of every record by its index (entries above the count,
// left from an earlier save, stay as they are), and the preset-record snippet
// "Char_Faceparts.txt" in the documents folder.
void WriteFacePartEntries(const std::vector<FacePartRecord>& records);
// The statements of one preset character holding these face parts.
std::string FacePartSnippet(const std::vector<FacePartRecord>& records);
// Reads the first "num_faceparts" records back; names that are not a kind, "_" and digits are
// refused with a log line and left out.
std::vector<FacePartRecord> ReadFacePartEntries();
// "Eye_7", "Eyebrow_12", "Mouth_1", "Nose_11": a face-part kind, "_" and one to three digits.
bool IsFacePartName(const std::string& name);

}  // namespace tiko
