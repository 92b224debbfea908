/*
 * Walks FaceStamps::faceStamps in order and copies each part's name, local position and flip into
 * a record, skipping null entries; a part without a FaceStampPaint counts as not flipped.
 */
#include "src/persistence/PlacedFaceParts.h"

#include "src/paint/FaceStampPaint.h"
#include "src/paint/FaceStamps.h"

namespace tiko {

std::vector<FacePartRecord> PlacedFacePartRecords() {
    std::vector<FacePartRecord> records;
    for (const auto& part : FaceStamps::faceStamps) {
        if (!part) continue;
        auto* tool = part->GetComponent<FaceStampPaint>();
        records.push_back({part->name(), part->transform()->localPosition(), tool && tool->flipX});
    }
    return records;
}

}  // namespace tiko
