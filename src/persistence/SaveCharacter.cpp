#include "src/persistence/SaveCharacter.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/graphics/PngFileWriter.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/File.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/persistence/FacePartRecords.h"
#include "src/persistence/PlacedFaceParts.h"
#include "src/persistence/StampSurfaceCopy.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(SaveCharacter, engine::Behaviour, {"Save", &SaveCharacter::Save})

namespace {

std::string DocumentPath(const std::string& name) {
    return engine::File::Combine(engine::Application::persistentDataPath, name);
}

// Hands a copy of the pixels to the background writer, which encodes and writes them.
void WritePngLater(const std::string& name, std::vector<engine::Color32> pixels, int width,
                   int height) {
    engine::PngFileWriter::Submit(DocumentPath(name), std::move(pixels), width, height);
}

}  // namespace

void SaveCharacter::Save(const std::string& part) {
    engine::Log::Info("Save!");
    if (part == "Head") SaveFaceParts();
    if (part == "Legs") {
        SaveTextures("LegL");
        SaveTextures("LegR");
    } else {
        SaveTextures(part);
    }
}

void SaveCharacter::SaveFaceParts() {
    WriteFacePartEntries(PlacedFacePartRecords());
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
    WritePngLater(part + "_stamps.png", ReadStampSurface(surface.get()), surface->width(),
                  surface->height());
}

void SaveCharacter::OnDestroy() {
    engine::BackgroundFileWriter::WaitIdle();
}
void SaveCharacter::OnApplicationQuit() {
    engine::BackgroundFileWriter::WaitIdle();
}
void SaveCharacter::OnApplicationPause(bool paused) {
    if (paused) engine::BackgroundFileWriter::WaitIdle();
}

}  // namespace tiko
