/*
 * Holds the process's single platform record and loads it lazily: from the resource, from a
 * caller's replacement, or from defaults after a failure.
 */
#include "src/platform/PlatformAPI.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/json/JsonError.h"
#include "engine/resources/Resources.h"
#include "engine/storage/File.h"

namespace vumo::platform {

PlatformAPI& PlatformAPI::Instance() {
    static std::mutex lock;
    static std::unique_ptr<PlatformAPI> instance;
    std::lock_guard guard(lock);
    if (!instance) {
        instance.reset(new PlatformAPI());
        // The reset empties the record but keeps the object, so references to the instance stay
        // valid while references to the record do not.
        engine::RegisterStaticReset(&instance, [] { instance->data_.reset(); });
    }
    return *instance;
}

const PlatformData& PlatformAPI::GetRuntimePlatformData() {
    if (data_) return *data_;
    std::string file = engine::Resources::FindFile(kResourceName, {".json", ".txt"});
    std::string text, error;
    if (file.empty()) {
        error = "there is no resource named PlatformData";
    } else if (engine::File::ReadAllText(file, text, &error)) {
        try {
            // If parsing throws, data_ is still empty and control falls through to the defaults.
            data_ = PlatformData::FromJson(text);
            return *data_;
        } catch (const engine::JsonError& e) {
            error = e.what();
        }
    }
    engine::Log::Error("Platform data could not be read, the host services use their defaults: " +
                       error);
    // Storing the defaults also marks the read as done, so a failure is neither retried nor logged
    // again.
    data_ = PlatformData();
    return *data_;
}

void PlatformAPI::UseRuntimePlatformData(PlatformData data) {
    data_ = std::move(data);
}

}  // namespace vumo::platform
