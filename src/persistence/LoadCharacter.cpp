#include "src/persistence/LoadCharacter.h"

#include <liblzf/lzf.h>

#include <chrono>
#include <future>
#include <optional>

#include "engine/core/Async.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/storage/File.h"
#include "src/editor/UserInteraction.h"
#include "src/paint/FaceStampPaint.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/persistence/FacePartRecords.h"
#include "src/scenes/content/Content.h"

namespace tiko {

namespace {

// No saved surface is larger than the largest stamp surface.
constexpr int kLargestSurface = 2048;
// What LZF data may grow to: a picture file of the largest surface, with room to spare.
constexpr size_t kLargestLzfOutput = size_t{64} << 20;

struct Loaded {
    std::optional<engine::DecodedImage> image;
    std::string error;
};

std::string DocumentPath(const std::string& name) {
    return engine::File::Combine(engine::Application::persistentDataPath, name);
}

// Raw LZF, no header: the output starts at twice the input and doubles until the data fits.
bool Unlzf(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    if (in.empty()) return false;
    for (size_t size = in.size() * 2; size <= kLargestLzfOutput; size *= 2) {
        out.resize(size);
        const unsigned n = lzf_decompress(in.data(), static_cast<unsigned>(in.size()), out.data(),
                                          static_cast<unsigned>(size));
        if (n > 0) {
            out.resize(n);
            return true;
        }
        if (errno != E2BIG) return false;
    }
    return false;
}

// Reads and decodes a saved picture (a PNG or JPEG file, or LZF around one); runs on a worker.
Loaded ReadPicture(const std::string& path, bool lzf) {
    Loaded result;
    std::vector<uint8_t> bytes;
    if (!engine::File::ReadAllBytes(path, bytes, &result.error)) return result;
    if (lzf) {
        std::vector<uint8_t> unpacked;
        if (!Unlzf(bytes, unpacked)) {
            result.error = "not LZF data";
            return result;
        }
        bytes.swap(unpacked);
    }
    engine::DecodedImage image;
    const engine::ImageLimits limits{kLargestSurface, kLargestSurface,
                                     static_cast<size_t>(kLargestSurface) * kLargestSurface * 4};
    if (!engine::ImageCodec::Decode(bytes.data(), bytes.size(), image, result.error, limits))
        return result;
    result.image = std::move(image);
    return result;
}

std::future<Loaded> ReadLater(std::string path, bool lzf) {
    return engine::Async([path = std::move(path), lzf] { return ReadPicture(path, lzf); });
}

bool Ready(const std::future<Loaded>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

void LoadCharacter::Start() {
    LoadFaceParts();
    for (const content::BodyPartInfo& part : content::BodyParts()) LoadTextures(part.name);
}

void LoadCharacter::LoadFaceParts() {
    std::vector<FacePartRecord> records = ReadFacePartEntries();
    if (records.empty()) return;
    engine::GameObject* joint = engine::GameObject::Find("head_JNT");
    if (!joint) {
        engine::Log::Error("Couldn't restore the face parts: there is no head_JNT");
        return;
    }
    engine::GameObject* head = engine::GameObject::Find("Head");
    engine::Collider* headCollider = head ? head->GetComponent<engine::Collider>() : nullptr;
    engine::GameObject* ui = engine::GameObject::Find("UI");
    UserInteraction* controller = ui ? ui->GetComponent<UserInteraction>() : nullptr;
    for (const FacePartRecord& r : records) {
        const std::string prefab = "Prefabs/" + r.name;
        if (!engine::Resources::HasPrefab(prefab)) {
            engine::Log::Error("Saved face part " + r.name + " has no prefab, left out");
            continue;
        }
        engine::GameObject* part = engine::Resources::Instantiate(prefab, joint->transform());
        if (!part) continue;
        part->SetName(r.name);
        part->transform()->SetLocalRotation(engine::Quat::identity);
        part->transform()->SetLocalPosition(r.localPosition);
        if (auto* tool = part->GetComponent<FaceStampPaint>()) {
            tool->flipX = r.flipX;
            tool->currentCollider = headCollider;
            tool->currentLayer = head ? head->layer() : 0;
            // The head's collider is on only while the part fits itself to the head.
            const bool wasEnabled = headCollider && headCollider->enabled();
            if (headCollider) headCollider->SetEnabled(true);
            tool->Setup();
            if (headCollider) headCollider->SetEnabled(wasEnabled);
        }
        FaceStamps::Add(part);
        if (controller) controller->CheckMaxFaceparts();
    }
}

void LoadCharacter::LoadTextures(const std::string& part) {
    StartCoroutine(LoadStampsTexture(part));
    StartCoroutine(LoadPaintTexture(part));
}

engine::Routine LoadCharacter::LoadStampsTexture(std::string part) {
    // The editor makes the stamp surfaces when it starts, which may come after this start.
    co_await engine::WaitUntil(
        [&part] { return SetupCharacterTextures::StampSurfaceOf(part) != nullptr; });
    auto surface = SetupCharacterTextures::StampSurfaceOf(part);
    // The store writes PNG; LZF files come from older saves.
    std::string path = DocumentPath(part + "_stamps.png");
    bool lzf = false;
    if (!engine::File::Exists(path)) {
        path = DocumentPath(part + "_stamps.lzf");
        lzf = true;
        if (!engine::File::Exists(path)) co_return;
    }
    std::future<Loaded> loading = ReadLater(path, lzf);
    co_await engine::WaitUntil([&loading] { return Ready(loading); });
    Loaded loaded = loading.get();
    if (!loaded.image) {
        engine::Log::Error("Couldn't restore " + path + ": " + loaded.error);
        co_return;
    }
    surface = SetupCharacterTextures::StampSurfaceOf(part);
    if (!surface) co_return;
    auto picture = engine::Texture2D::Create(loaded.image->width, loaded.image->height,
                                             engine::TextureFormat::ARGB32, false);
    picture->SetPixels32(loaded.image->pixels);
    picture->Apply(false);
    engine::Graphics::Blit(picture.get(), surface.get());
}

engine::Routine LoadCharacter::LoadPaintTexture(std::string part) {
    const std::string path = DocumentPath(part + "_paint.png");
    if (!engine::File::Exists(path)) co_return;
    std::future<Loaded> loading = ReadLater(path, false);
    co_await engine::WaitUntil([&loading] { return Ready(loading); });
    Loaded loaded = loading.get();
    if (!loaded.image) {
        engine::Log::Error("Couldn't restore " + path + ": " + loaded.error);
        co_return;
    }
    auto paint = SetupCharacterTextures::PaintTextureOf(part);
    if (!paint) co_return;
    const engine::DecodedImage& image = *loaded.image;
    // The same texture keeps its place wherever the brush holds it, even when the saved picture
    // has another size.
    if (paint->width() != image.width || paint->height() != image.height)
        paint->Reinitialize(image.width, image.height, engine::TextureFormat::RGBA32, false);
    paint->SetPixels32(image.pixels);
    paint->Apply(false);
}

}  // namespace tiko
