#include "src/persistence/LoadCharacter.h"

#include <liblzf/lzf.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>

#include "engine/core/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/storage/File.h"
#include "src/content/Content.h"
#include "src/paint/FaceStampPaint.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/persistence/FacePartRecords.h"
#include "src/persistence/FriendFaceParts.h"
#include "src/persistence/FriendGallery.h"
#include "src/persistence/FriendPortrait.h"
#include "src/shared/EditorLink.h"

namespace tiko {

namespace {

// No saved surface is larger than the largest stamp surface.
constexpr int kLargestSurface = 2048;
// What LZF data may grow to: a picture file of the largest surface, with room to spare.
constexpr size_t kLargestLzfOutput = size_t{64} << 20;

// The coroutines judge success by whether image is set; error only supplies the text of their log
// line.
struct Loaded {
    std::optional<engine::DecodedImage> image;
    std::string error;
};

// Raw LZF, no header: the output starts at twice the input and doubles until the data fits.
bool Unlzf(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    if (in.empty()) return false;
    // An input of 3,000 bytes is tried with 6,000, 12,000, 24,000 and so on, never above 64 MiB.
    // An input over 32 MiB is refused without a try, as its first size is already too large.
    for (size_t size = in.size() * 2; size <= kLargestLzfOutput; size *= 2) {
        out.resize(size);
        const unsigned n = lzf_decompress(in.data(), static_cast<unsigned>(in.size()), out.data(),
                                          static_cast<unsigned>(size));
        if (n > 0) {
            out.resize(n);
            return true;
        }
        // lzf_decompress returns 0 on failure and puts the reason in errno. E2BIG means the output
        // buffer was too small, so a larger one may do; any other value means damaged data, which
        // no size would mend.
        if (errno != E2BIG) return false;
    }
    return false;
}

// Reads and decodes a saved picture (a PNG or JPEG file, or LZF around one); runs on a worker.
Loaded ReadPicture(const std::string& path, bool lzf) {
    Loaded result;
    std::vector<uint8_t> bytes;
    // No saved picture of the largest surface is much larger than its pixels (a PNG of stored
    // blocks, LZF's worst case): anything larger is not one.
    constexpr size_t kLargestFile =
        static_cast<size_t>(kLargestSurface) * kLargestSurface * 4 + (size_t{1} << 20);
    if (!engine::File::ReadAllBytes(path, bytes, &result.error, kLargestFile)) return result;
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

// Whether a saved picture is there to read; a name that is there but no file (a folder, a
// device, a broken link) says so once.
bool SavedPictureAt(const std::string& path) {
    if (engine::File::Exists(path)) return true;
    if (std::string why = engine::File::WhyNotAFile(path); !why.empty())
        engine::Log::Error("Couldn't restore " + path + ": " + why);
    return false;
}

// Decoders take turns: twelve faulting in their buffers at once hold the process's memory map
// against the frame thread, which then stalls on its own page faults; one after the other they
// take no longer in all, and one buffer is held at a time.
std::mutex& OneDecodeAtATime() {
    static std::mutex oneAtATime;
    return oneAtATime;
}

std::future<Loaded> ReadLater(std::string path, bool lzf) {
    return engine::Async([path = std::move(path), lzf] {
        std::lock_guard lock(OneDecodeAtATime());
        return ReadPicture(path, lzf);
    });
}

// Decodes a picture only to see that it is whole, and drops its pixels at once: what is wrong
// with it, or "".
std::future<std::string> CheckLater(std::string path, bool lzf) {
    return engine::Async([path = std::move(path), lzf] {
        std::lock_guard lock(OneDecodeAtATime());
        Loaded result = ReadPicture(path, lzf);
        return result.image ? std::string() : result.error;
    });
}

template <typename T>
bool Ready(const std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// What the frame thread sends to the GPU in one frame while the character comes back: a band of
// a large surface, about a millisecond of copying. Twelve pictures decoded at once then arrive
// over a few dozen frames instead of stalling one.
constexpr size_t kUploadBytesPerFrame = size_t{2} << 20;

// True when `bytes` fit in this frame's share (the first upload of a frame always does).
bool TakeUploadBudget(size_t bytes) {
    static int frame = -1;
    static size_t used = 0;
    if (frame != engine::Time::frameCount) {
        frame = engine::Time::frameCount;
        used = 0;
    }
    if (used > 0 && used + bytes > kUploadBytesPerFrame) return false;
    used += bytes;
    return true;
}

size_t BytesOf(const engine::DecodedImage& image) {
    return static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

}  // namespace

void LoadCharacter::Start() {
    Load(FriendGallery::Current());
}

void LoadCharacter::Load(const std::string& id) {
    ++loadsStarted_;
    StartCoroutine(LoadFriend(id));
}

void LoadCharacter::LoadFaceParts(const std::vector<FacePartRecord>& records) {
    if (records.empty()) return;
    engine::GameObject* joint = engine::GameObject::Find("head_JNT");
    if (!joint) {
        engine::Log::Error("Couldn't restore the face parts: there is no head_JNT");
        return;
    }
    engine::GameObject* head = engine::GameObject::Find("Head");
    engine::Collider* headCollider = head ? head->GetComponent<engine::Collider>() : nullptr;
    EditorLink* controller = EditorLink::Find();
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
        restored_.emplace_back(part);
        if (controller) controller->CheckMaxFaceparts();
    }
}

void LoadCharacter::UnloadFaceParts() {
    std::erase_if(FaceStamps::faceStamps, [this](const engine::Ref<engine::GameObject>& placed) {
        for (const auto& mine : restored_)
            if (placed && mine && placed.get() == mine.get()) return true;
        return false;
    });
    for (auto& part : restored_)
        if (part) engine::DestroyImmediate(part.get());
    restored_.clear();
    if (EditorLink* controller = EditorLink::Find()) controller->CheckMaxFaceparts();
}

engine::Routine LoadCharacter::LoadFriend(std::string id) {
    co_await Restore(std::move(id));
    ++loadsFinished_;
}

engine::Routine LoadCharacter::Restore(std::string id) {
    if (id.empty()) co_return;
    const std::string folder = FriendGallery::FolderOf(id);
    auto inFolder = [&folder](const std::string& name) {
        return engine::File::Combine(folder, name);
    };
    // Every file of the friend, damaged or not, is set aside with a damaged one.
    std::vector<std::string> files;
    std::string damage;

    std::vector<FacePartRecord> records;
    std::string error;
    switch (FriendFaceParts::Read(inFolder(FriendFaceParts::kFileName), records, error)) {
        case FriendFaceParts::ReadResult::Damaged:
            damage = std::string(FriendFaceParts::kFileName) + ": " + error;
            [[fallthrough]];
        case FriendFaceParts::ReadResult::Read:
            files.push_back(FriendFaceParts::kFileName);
            break;
        case FriendFaceParts::ReadResult::Missing:
            break;
    }
    if (damage.empty()) LoadFaceParts(records);

    struct Picture {
        std::string part;
        bool stamps = false;
        std::string file;
        bool lzf = false;
    };
    std::vector<Picture> pictures;
    for (const content::BodyPartInfo& info : content::BodyParts()) {
        const std::string part = info.name;
        // The store writes PNG; LZF files come from older saves.
        for (const char* ending : {"_stamps.png", "_stamps.lzf"}) {
            const std::string file = part + ending;
            if (!SavedPictureAt(inFolder(file))) continue;
            files.push_back(file);
            pictures.push_back({part, true, file, file.ends_with(".lzf")});
            break;
        }
        const std::string paint = part + "_paint.png";
        if (SavedPictureAt(inFolder(paint))) {
            files.push_back(paint);
            pictures.push_back({part, false, paint, false});
        }
    }
    if (engine::File::Exists(inFolder("Char_Faceparts.txt"))) files.push_back("Char_Faceparts.txt");

    // Every picture is decoded once to see that it is whole before any goes on, so that a
    // damaged friend is refused whole; then each is decoded again and put on before the next,
    // so that one picture's pixels are held at a time rather than the whole friend's.
    std::vector<std::future<std::string>> checks;
    for (const Picture& p : pictures) checks.push_back(CheckLater(inFolder(p.file), p.lzf));
    co_await engine::WaitUntil([&checks] {
        for (const auto& c : checks)
            if (!Ready(c)) return false;
        return true;
    });
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string why = checks[i].get();
        if (!why.empty() && damage.empty()) damage = pictures[i].file + ": " + why;
    }
    if (!damage.empty()) {
        UnloadFaceParts();
        FriendGallery::SetAsideDamaged(id, files);
        engine::Log::Error("Couldn't restore friend " + id + " (" + damage +
                           "), it opens blank; its files are kept as *" +
                           FriendGallery::kDamagedSuffix);
        co_return;
    }

    if (!engine::File::Exists(inFolder(FriendGallery::kPortraitFile)))
        if (auto* portrait = GetComponent<FriendPortrait>()) portrait->TakeOnceArrived(folder);

    // The editor makes the stamp surfaces when it starts, which may come after this start.
    co_await engine::WaitUntil([] {
        for (const content::BodyPartInfo& info : content::BodyParts())
            if (!SetupCharacterTextures::StampSurfaceOf(info.name)) return false;
        return true;
    });
    for (const Picture& picture : pictures) {
        std::future<Loaded> loading = ReadLater(inFolder(picture.file), picture.lzf);
        co_await engine::WaitUntil([&loading] { return Ready(loading); });
        Loaded result = loading.get();
        if (!result.image) {
            // Whole a moment ago: the file went or changed meanwhile. The part stays blank.
            engine::Log::Error("Couldn't restore " + picture.file + " of friend " + id + ": " +
                               result.error);
            continue;
        }
        const engine::DecodedImage& image = *result.image;
        const std::string part = picture.part;
        if (picture.stamps) {
            const size_t rowBytes = static_cast<size_t>(image.width) * 4;
            auto surface = SetupCharacterTextures::StampSurfaceOf(part);
            if (!surface) continue;
            if (surface->width() == image.width && surface->height() == image.height) {
                // Straight into the surface, a band a frame.
                const int band =
                    static_cast<int>(std::max<size_t>(1, kUploadBytesPerFrame / rowBytes));
                for (int y = 0; y < image.height; y += band) {
                    const int rows = std::min(band, image.height - y);
                    co_await engine::WaitUntil(
                        [rows, rowBytes] { return TakeUploadBudget(rows * rowBytes); });
                    // The editor may have been left meanwhile.
                    surface = SetupCharacterTextures::StampSurfaceOf(part);
                    if (!surface) co_return;
                    surface->UploadRows(y, rows,
                                        image.pixels.data() + static_cast<size_t>(y) * image.width);
                }
            } else {
                // A surface saved at another size (another device's) is scaled onto this one.
                co_await engine::WaitUntil([&image] { return TakeUploadBudget(BytesOf(image)); });
                surface = SetupCharacterTextures::StampSurfaceOf(part);
                if (!surface) co_return;
                auto texture = engine::Texture2D::Create(image.width, image.height,
                                                         engine::TextureFormat::ARGB32, false);
                texture->SetPixels32(image.pixels);
                texture->Apply(false);
                engine::Graphics::Blit(texture.get(), surface.get());
            }
            continue;
        }
        co_await engine::WaitUntil([&image] { return TakeUploadBudget(BytesOf(image)); });
        auto paint = SetupCharacterTextures::PaintTextureOf(part);
        if (!paint) continue;
        // The same texture keeps its place wherever the brush holds it, even when the saved
        // picture has another size.
        if (paint->width() != image.width || paint->height() != image.height)
            paint->Reinitialize(image.width, image.height, engine::TextureFormat::RGBA32, false);
        paint->SetPixels32(image.pixels);
        paint->Apply(false);
    }
}

}  // namespace tiko
