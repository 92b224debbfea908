#include "src/persistence/SaveCharacter.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/graphics/PixelReadback.h"
#include "engine/graphics/PngFileWriter.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/File.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/persistence/FacePartRecords.h"
#include "src/persistence/FriendFaceParts.h"
#include "src/persistence/FriendGallery.h"
#include "src/persistence/FriendPortrait.h"
#include "src/persistence/PlacedFaceParts.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(SaveCharacter, engine::Behaviour, {"Save", &SaveCharacter::Save})

namespace {

// The character being edited is saved into its friend's folder; "" when it can't be (the shelf
// of friends is full).
std::string DocumentPath(const std::string& name) {
    const std::string folder = FriendGallery::SavingFolder();
    return folder.empty() ? "" : engine::File::Combine(folder, name);
}

void WriteTextLater(const std::string& name, std::string text) {
    const std::string path = DocumentPath(name);
    if (path.empty()) return;
    engine::BackgroundFileWriter::Submit(
        path, [text = std::move(text)] { return std::vector<uint8_t>(text.begin(), text.end()); });
}

// Hands a copy of the pixels to the background writer, which encodes and writes them.
void WritePngLater(const std::string& name, std::vector<engine::Color32> pixels, int width,
                   int height) {
    const std::string path = DocumentPath(name);
    if (path.empty()) return;
    engine::PngFileWriter::Submit(path, std::move(pixels), width, height);
}

}  // namespace

void SaveCharacter::Save(const std::string& part) {
    engine::Log::Info("Save!");
    // A new friend becomes one of the gallery here, at its first zoom-out.
    const std::string folder = FriendGallery::SavingFolder();
    if (folder.empty()) return;
    if (part == "Head") SaveFaceParts();
    if (part == "Legs") {
        SaveTextures("LegL");
        SaveTextures("LegR");
    } else {
        SaveTextures(part);
    }
    if (auto* portrait = GetComponent<FriendPortrait>()) portrait->Take(folder);
}

void SaveCharacter::SaveFaceParts() {
    const std::vector<FacePartRecord> records = PlacedFacePartRecords();
    WriteTextLater(FriendFaceParts::kFileName, FriendFaceParts::Text(records));
    WriteTextLater("Char_Faceparts.txt", FacePartSnippet(records));
}

void SaveCharacter::SaveTextures(const std::string& part) {
    SavePaintTexture(part);
    StartCoroutine(SaveStampsTexture(part));
}

void SaveCharacter::SavePaintTexture(const std::string& part) {
    auto paint = SetupCharacterTextures::PaintTextureOf(part);
    if (!paint) {
        engine::Log::Error("Couldn't save " + part + ": it has no paint texture");
        return;
    }
    WritePngLater(part + "_paint.png", paint->GetPixels32(), paint->width(), paint->height());
}

engine::Routine SaveCharacter::SaveStampsTexture(std::string part) {
    co_await engine::EndOfFrame();
    auto surface = SetupCharacterTextures::StampSurfaceOf(part);
    if (!surface) {
        engine::Log::Error("Couldn't save " + part + ": it has no stamp surface");
        co_return;
    }
    // Read back behind a fence rather than waited for: the file is queued when the pixels are
    // there, a frame or so later, and is encoded straight from the read-back buffer.
    const std::string name = part + "_stamps.png";
    if (!engine::PngFileWriter::SubmitReadback(DocumentPath(name), surface.get()))
        engine::Log::Error("Couldn't save " + name + ": the surface cannot be read back");
}

engine::Routine SaveCharacter::PrepareReadbacks() {
    // The editor makes its surfaces while it starts, which may come after this start.
    co_await engine::WaitUntil([] {
        return SetupCharacterTextures::StampSurfaceOf("Head") &&
               SetupCharacterTextures::StampSurfaceOf("LegL");
    });
    auto large = SetupCharacterTextures::StampSurfaceOf("Head");
    auto small = SetupCharacterTextures::StampSurfaceOf("LegL");
    engine::PixelReadback::Prepare(large->width(), large->height(), 1);
    // Leaving the legs reads both at once.
    engine::PixelReadback::Prepare(small->width(), small->height(), 2);
}

void SaveCharacter::Start() {
    StartCoroutine(PrepareReadbacks());
}

void SaveCharacter::OnDestroy() {
    FinishWriting();
    engine::PixelReadback::ReleaseUnused();
}
void SaveCharacter::OnApplicationQuit() {
    FinishWriting();
}
void SaveCharacter::OnApplicationPause(bool paused) {
    if (paused) FinishWriting();
}

void SaveCharacter::FinishWriting() {
    engine::PixelReadback::FinishAll();
    engine::BackgroundFileWriter::WaitIdle();
}

}  // namespace tiko
