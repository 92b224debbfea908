/*
 * Gives this installation a random id, reading it from a file in the persistent data folder and
 * writing a new one when the file is missing or malformed.
 */
#include "desktop/InstallId.h"

#include <fstream>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/File.h"

namespace desktop {

// Upper-case digits are refused too, so a file holding them gets a new id.
bool InstallId::IsWellFormed(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string InstallId::Get() {
    std::string path = engine::File::Combine(engine::Application::persistentDataPath, kFileName);
    std::string stored;
    if (engine::File::ReadAllText(path, stored)) {
        // Get writes the id with a newline, which would otherwise make 17 characters and fail the
        // check.
        while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r'))
            stored.pop_back();
        if (IsWellFormed(stored)) return stored;
    }
    std::random_device device;
    std::string id;
    static const char* kDigits = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) id += kDigits[device() % 16];
    // On failure the id is still returned, but the next call will make a different one.
    if (!engine::File::WriteAllText(path, id + "\n"))
        engine::Log::Warning("Couldn't keep the install id in " + path);
    return id;
}

}  // namespace desktop
