/*
 * Keeps the gallery as one numbered folder per friend, with a list in the key-value store that
 * names them, newest first, and the id last edited. Apart from FolderOf and SetAsideDamaged, the
 * public calls go through Open, which does its work once per documents folder: it moves a
 * character of the old layout into the first friend's folder, then Sweep brings folders and list
 * into agreement. Saving and removing change the folder before the list, so Sweep can tell from
 * the two how far an interrupted change got. A pending new friend is remembered in memory alone.
 */
#include "src/persistence/FriendGallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsFile.h"
#include "src/content/Content.h"
#include "src/persistence/FriendFaceParts.h"

namespace tiko {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIdPrefix = "Friend_";
constexpr const char* kMovingFolder = ".moving";
constexpr const char* kRemovedPrefix = ".removed-";
constexpr const char* kLegacyCountKey = "num_faceparts";

struct State {
    std::string openedFor;  // the documents folder the gallery was brought up for
    bool pendingNew = false;
    // Sweep sets this one above the highest number it met, so a new friend's number is higher than
    // those before it.
    int nextNumber = 1;
};

State& S() {
    static State state;
    return state;
}

// Tells the hook, if one is set, which step has just finished; the names mark the points where an
// operation can be interrupted.
void Step(const std::string& name) {
    if (FriendGallery::afterStep) FriendGallery::afterStep(name);
}

std::string Root() {
    return engine::File::Combine(engine::Application::persistentDataPath, FriendGallery::kFolder);
}

// "Friend_" and one to six digits: the only names the gallery makes or reads.
bool IsFriendId(std::string_view id) {
    const std::string_view prefix = kIdPrefix;
    if (!id.starts_with(prefix)) return false;
    const std::string_view digits = id.substr(prefix.size());
    if (digits.empty() || digits.size() > 6) return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects an id that IsFriendId has passed: six digits at most fit an int. Leading zeros fall
// away, so "Friend_0012" gives 12.
int NumberOf(std::string_view id) {
    return std::atoi(std::string(id.substr(std::string_view(kIdPrefix).size())).c_str());
}

// Pads to at least four digits: 7 gives "Friend_0007" and 12345 gives "Friend_12345".
std::string IdOf(int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%04d", kIdPrefix, number);
    return text;
}

// Reads the list leniently: pieces that are no friend id and repeated ids are dropped, so
// "Friend_0002,x,Friend_0002" gives one id. An empty text is one empty piece, which IsFriendId
// refuses, and so gives an empty list.
std::vector<std::string> ReadOrder() {
    std::vector<std::string> order;
    const std::string text = engine::PlayerPrefs::GetString(FriendGallery::kOrderKey);
    size_t from = 0;
    while (from <= text.size()) {
        size_t cut = text.find(',', from);
        if (cut == std::string::npos) cut = text.size();
        std::string id = text.substr(from, cut - from);
        if (IsFriendId(id) && std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(std::move(id));
        from = cut + 1;
    }
    return order;
}

void WriteOrder(const std::vector<std::string>& order) {
    std::string text;
    for (const std::string& id : order) text += (text.empty() ? "" : ",") + id;
    engine::PlayerPrefs::SetString(FriendGallery::kOrderKey, text);
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A rename or a new name is safe from a power cut only once its folder is on the disk.
void SyncFolder(const std::string& folder) {
    // A folder's names reach the disk through an fsync of the folder itself, not of the files in
    // it. A folder that can't be opened is passed over without a log line.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The files the one character of earlier versions left at the top of the documents folder.
std::vector<std::string> LegacyFileNames() {
    std::vector<std::string> names;
    for (const content::BodyPartInfo& part : content::BodyParts())
        for (const char* ending : {"_paint.png", "_stamps.png", "_stamps.lzf"})
            names.push_back(std::string(part.name) + ending);
    names.push_back("Char_Faceparts.txt");
    return names;
}

bool IsLegacyKey(std::string_view key) {
    if (key == kLegacyCountKey) return true;
    // "facepart" has eight characters, so key[8] is the first one after it: "facepart0_pos"
    // counts, "facepart_pos" does not. The size test must come first to keep key[8] in range.
    return key.starts_with("facepart") && key.size() > 8 && key[8] >= '0' && key[8] <= '9';
}

// The face-part entries of earlier versions, as the store holds them.
engine::PrefsFile::Entries LegacyEntries() {
    engine::PrefsFile::Entries entries;
    const engine::JsonValue store = engine::PlayerPrefs::ToJson();
    if (!store.is_object()) return entries;
    for (auto it = store.begin(); it != store.end(); ++it) {
        const std::string& key = it.key();
        const engine::JsonValue& value = it.value();
        // A value in the store's JSON is an object whose member name tells the type. Keeping that
        // type lets FriendFaceParts find numbers and texts in the friend's file under the same
        // keys.
        if (!IsLegacyKey(key) || !value.is_object()) continue;
        if (auto i = value.find("int"); i != value.end() && i->is_number_integer())
            entries[key] = i->get<int>();
        else if (auto s = value.find("string"); s != value.end() && s->is_string())
            entries[key] = s->get<std::string>();
        else if (auto f = value.find("float"); f != value.end() && f->is_number())
            entries[key] = f->get<float>();
    }
    return entries;
}

bool HasLegacyLayout() {
    if (!LegacyEntries().empty()) return true;
    for (const std::string& name : LegacyFileNames())
        if (engine::File::Exists(
                engine::File::Combine(engine::Application::persistentDataPath, name)))
            return true;
    return false;
}

bool HoldsAPicture(const fs::path& folder) {
    std::error_code ec;
    // With error codes instead of exceptions, a missing or unreadable folder ends the loop and
    // counts as holding no picture.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".png") return true;
    return false;
}

// A hard link is the move that leaves the old name in place: the same file under both names,
// nothing copied. Where the folder can't link, the bytes are copied atomically.
bool LinkOrCopy(const std::string& from, const std::string& to) {
    std::error_code ec;
    // link() refuses a name that already exists, so a leftover under the new name has to go first.
    fs::remove(to, ec);
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!engine::File::ReadAllBytes(from, bytes, &error)) {
        engine::Log::Error("Couldn't move " + from + ": " + error);
        return false;
    }
    return engine::AtomicFile::WriteBytes(to, bytes);
}

// Moves the one character of earlier versions into the first friend's folder.
void MoveLegacyCharacter() {
    const std::string root = Root();
    std::error_code ec;
    fs::create_directories(root, ec);
    // Whatever a crashed move left is made again from the old layout, which is still whole:
    // until the store names a friend, every folder here comes from such a move.
    for (auto it = fs::directory_iterator(root, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == kMovingFolder || IsFriendId(name)) {
            std::error_code rm;
            fs::remove_all(it->path(), rm);
            Step("cleared " + name);
        }
    }
    // Everything is gathered under a name that is no friend id, and one rename at the end makes it
    // a friend. A move cut short before that can't be taken for a friend with some of its files
    // missing.
    const std::string moving = engine::File::Combine(root, kMovingFolder);
    // create_directories returns false both when it fails and when the folder is already there;
    // only `ec` tells the two apart.
    if (!fs::create_directories(moving, ec) && ec) {
        engine::Log::Error("Couldn't move the saved character into the gallery: " + ec.message());
        return;
    }
    Step("made the moving folder");
    for (const std::string& name : LegacyFileNames()) {
        const std::string from =
            engine::File::Combine(engine::Application::persistentDataPath, name);
        if (!engine::File::Exists(from)) {
            // A name that is no file (a folder, a device, a broken link) is left where it is.
            if (std::string why = engine::File::WhyNotAFile(from); !why.empty())
                engine::Log::Error("Couldn't move " + from + " into the gallery: " + why);
            continue;
        }
        // Giving up here costs nothing of the old layout: the files were linked or copied, so they
        // still lie under their old names, and the store is not touched yet.
        if (!LinkOrCopy(from, engine::File::Combine(moving, name))) return;
        Step("linked " + name);
    }
    const engine::PrefsFile::Entries entries = LegacyEntries();
    if (!entries.empty()) {
        if (!engine::AtomicFile::WriteText(
                engine::File::Combine(moving, FriendFaceParts::kFileName),
                engine::PrefsFile::Write(entries)))
            return;
        Step("wrote the face parts");
    }
    // The moving folder is synced before the rename and its parent after it, so the names inside
    // are on the disk before the friend's own name is.
    SyncFolder(moving);
    const std::string id = IdOf(1);
    fs::rename(moving, FriendGallery::FolderOf(id), ec);
    if (ec) {
        engine::Log::Error("Couldn't move the saved character into the gallery: " + ec.message());
        return;
    }
    SyncFolder(root);
    Step("named " + id);

    // One write of the store turns the old layout into the new one.
    for (const auto& [key, value] : entries) engine::PlayerPrefs::DeleteKey(key);
    WriteOrder({id});
    engine::PlayerPrefs::SetString(FriendGallery::kCurrentKey, id);
    if (!engine::PlayerPrefs::Save()) return;
    Step("stored the gallery");
    engine::Log::Info("The saved character is now the first friend, " + id);
}

// Whether a friend holds this very file: the move's hard link, or a copy with the same bytes.
bool AFriendHolds(const std::string& path, const std::string& name) {
    std::error_code ec;
    std::vector<uint8_t> bytes;
    bool read = false;
    for (auto it = fs::directory_iterator(Root(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (!IsFriendId(it->path().filename().string())) continue;
        const fs::path candidate = it->path() / name;
        std::error_code fileError;
        if (!fs::exists(candidate, fileError)) continue;
        // A hard link is the same file and needs no reading. For a copy the sizes are compared
        // first, and `bytes` keeps the old file once it is read, so each further friend costs one
        // read, not two.
        if (fs::equivalent(path, candidate, fileError)) return true;
        if (fs::file_size(path, fileError) != fs::file_size(candidate, fileError)) continue;
        if (!read) read = engine::File::ReadAllBytes(path, bytes);
        std::vector<uint8_t> other;
        if (read && engine::File::ReadAllBytes(candidate.string(), other) && other == bytes)
            return true;
    }
    return false;
}

// The old files stay under their old names until the store names the friend that has them;
// then only those a friend holds go, so that nothing else under those names is ever lost.
void RemoveLegacyFiles() {
    for (const std::string& name : LegacyFileNames()) {
        const std::string path =
            engine::File::Combine(engine::Application::persistentDataPath, name);
        if (!engine::File::Exists(path) || !AFriendHolds(path, name)) continue;
        engine::File::Delete(path);
        Step("unlinked " + name);
    }
}

// Brings folders and stored list into agreement and finds the next number. The list decides
// whether a set-aside folder is restored or deleted; an unlisted friend folder stays only if it
// holds a picture. A listed friend whose folder is missing stays listed, and SavingFolder makes
// the folder again.
void Sweep() {
    const std::string root = Root();
    std::vector<std::string> order = ReadOrder();
    const size_t storedCount = order.size();
    int highest = 0;
    for (const std::string& id : order) highest = std::max(highest, NumberOf(id));
    std::error_code ec;
    // The names are collected before anything is changed, because the loop below renames and
    // deletes inside the folder being listed. Sorting them makes the steps run in the same order
    // whatever order the file system gives.
    std::vector<fs::path> entries;
    for (auto it = fs::directory_iterator(root, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> adopted;
    for (const fs::path& path : entries) {
        const std::string name = path.filename().string();
        std::error_code fsError;
        if (name.starts_with(kRemovedPrefix)) {
            const std::string id = name.substr(std::string_view(kRemovedPrefix).size());
            // The number of a set-aside friend counts even if its folder is deleted just below, so
            // this run doesn't hand it to a new friend.
            if (IsFriendId(id)) highest = std::max(highest, NumberOf(id));
            if (IsFriendId(id) && Contains(order, id)) {
                // The store never forgot it: the removal did not happen.
                fs::rename(path, FriendGallery::FolderOf(id), fsError);
                Step("restored " + id);
            } else {
                fs::remove_all(path, fsError);
                Step("deleted " + name);
            }
        } else if (name == kMovingFolder) {
            // An unfinished move holds only links and copies; the old files and the store's
            // entries are still in place, so the folder can go.
            fs::remove_all(path, fsError);
        } else if (IsFriendId(name)) {
            highest = std::max(highest, NumberOf(name));
            // Done before the list is asked, so listed friends and unlisted folders are both
            // swept.
            engine::AtomicFile::SweepTemporaries(path.string());
            if (Contains(order, name)) continue;
            // A new friend whose files were written before the store named it.
            if (HoldsAPicture(path)) {
                adopted.push_back(name);
            } else {
                fs::remove_all(path, fsError);
            }
        }
    }
    // Newest first, as if the store had named them.
    std::sort(adopted.begin(), adopted.end(),
              [](const std::string& a, const std::string& b) { return NumberOf(a) > NumberOf(b); });
    for (const std::string& id : adopted) {
        // Each goes in front of the first friend with a lower number, or to the end if there is
        // none: with 5 and 2 listed, 4 and then 3 give 5, 4, 3, 2. Numbers are compared because as
        // text "Friend_10000" would come before "Friend_9999".
        auto at = std::find_if(order.begin(), order.end(),
                               [&](const std::string& o) { return NumberOf(o) < NumberOf(id); });
        order.insert(at, id);
        engine::Log::Info("Friend " + id + " was saved but not in the gallery, taken back");
    }
    // The list grows only by friends taken back, so with none of them the stored text is left as
    // it is.
    if (order.size() != storedCount) WriteOrder(order);
    S().nextNumber = highest + 1;
}

void ResetGallery() {
    S() = State{};
}

}  // namespace

void FriendGallery::Open() {
    State& s = S();
    // Returns without marking anything as opened, so a call made once the documents folder is
    // known still does the work.
    if (engine::Application::persistentDataPath.empty()) return;
    if (s.openedFor == engine::Application::persistentDataPath) return;
    engine::RegisterStaticReset(&s, ResetGallery);
    s = State{};
    // Marked before the work starts. The helpers below use ReadOrder, not Order, and so don't come
    // back into Open.
    s.openedFor = engine::Application::persistentDataPath;
    // The presence of the list key marks the new layout: once it is there, the old character is
    // not moved again.
    if (!engine::PlayerPrefs::HasKey(kOrderKey)) {
        if (HasLegacyLayout()) MoveLegacyCharacter();
    }
    if (engine::PlayerPrefs::HasKey(kOrderKey)) RemoveLegacyFiles();
    Sweep();
}

std::vector<std::string> FriendGallery::Order() {
    Open();
    return ReadOrder();
}

int FriendGallery::Count() {
    return static_cast<int>(Order().size());
}

// The test is >= because Sweep takes friends back without looking at kMostFriends, so the list can
// be longer than that.
bool FriendGallery::IsFull() {
    return Count() >= kMostFriends;
}

std::string FriendGallery::Current() {
    Open();
    // An empty id means that the next save makes a new friend; SavingFolder and IsNewFriendPending
    // both rely on it.
    if (S().pendingNew) return "";
    const std::vector<std::string> order = ReadOrder();
    const std::string current = engine::PlayerPrefs::GetString(kCurrentKey);
    if (Contains(order, current)) return current;
    // The one last edited is gone: the newest stands in for it.
    return order.empty() ? "" : order.front();
}

bool FriendGallery::IsNewFriendPending() {
    return Current().empty();
}

// An id that is not listed changes nothing: a pending new friend stays pending and the stored id
// stays as it was.
void FriendGallery::Choose(const std::string& id) {
    Open();
    if (!Contains(ReadOrder(), id)) {
        engine::Log::Error("There is no friend " + id);
        return;
    }
    S().pendingNew = false;
    engine::PlayerPrefs::SetString(kCurrentKey, id);
}

// Gives up a pending new friend; Current then answers from the stored id again, or with the newest
// friend if that id is no longer listed.
void FriendGallery::ResumeLastEdited() {
    Open();
    S().pendingNew = false;
}

// Sets only a flag. Number, folder and list entry are made by SavingFolder, so a new friend that
// is never saved leaves nothing behind.
void FriendGallery::StartNewFriend() {
    Open();
    S().pendingNew = true;
}

std::string FriendGallery::FolderOf(const std::string& id) {
    return engine::File::Combine(Root(), id);
}

std::string FriendGallery::SavingFolder() {
    const std::string current = Current();
    if (!current.empty()) {
        // A folder someone took away comes back with the next save rather than refusing it.
        const std::string folder = FolderOf(current);
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
        return folder;
    }
    // Reached with a new friend pending or with an empty list, where the first save makes a friend
    // without StartNewFriend having been called.
    std::vector<std::string> order = ReadOrder();
    if (static_cast<int>(order.size()) >= kMostFriends) {
        engine::Log::Error("The shelf of friends is full: this friend is not saved");
        return "";
    }
    State& s = S();
    // nextNumber is only the first candidate, and folders already there are stepped over. With 4
    // next and Friend_0004 on the disk, the new friend is Friend_0005 and 6 comes next.
    std::string id = IdOf(s.nextNumber);
    std::error_code ec;
    while (fs::exists(FolderOf(id), ec)) id = IdOf(++s.nextNumber);
    ++s.nextNumber;
    // The folder first: the store never names a folder that is not there.
    fs::create_directories(FolderOf(id), ec);
    if (ec) {
        engine::Log::Error("Couldn't make the folder of a new friend: " + ec.message());
        return "";
    }
    SyncFolder(Root());
    // The front is the place of the newest. Save is not called here; if the app stops before the
    // store is written, Sweep takes the folder back into the list, provided a picture was saved in
    // it.
    order.insert(order.begin(), id);
    WriteOrder(order);
    engine::PlayerPrefs::SetString(kCurrentKey, id);
    // Cleared only after the folder and the list entry are made. After a failure above, the friend
    // is still pending and the next save tries again with a later number.
    s.pendingNew = false;
    engine::Log::Info("New friend " + id);
    return FolderOf(id);
}

bool FriendGallery::Remove(const std::string& id) {
    std::vector<std::string> order = Order();
    if (!Contains(order, id)) return false;
    const std::string folder = FolderOf(id);
    const std::string removed = engine::File::Combine(Root(), kRemovedPrefix + id);
    std::error_code ec;
    // A leftover under this name would make the rename below fail, as a folder can't replace one
    // that isn't empty.
    fs::remove_all(removed, ec);
    // If the folder is already gone, the friend is still taken off the list.
    if (fs::exists(folder, ec)) {
        // The folder is set aside before the list forgets the friend. Stopped in between, the next
        // Sweep finds the id still listed and renames the folder back; stopped once the stored
        // list has lost the id, it deletes the folder instead.
        fs::rename(folder, removed, ec);
        if (ec) {
            engine::Log::Error("Couldn't remove friend " + id + ": " + ec.message());
            return false;
        }
        SyncFolder(Root());
        Step("set aside " + id);
    }
    order.erase(std::find(order.begin(), order.end(), id));
    WriteOrder(order);
    if (engine::PlayerPrefs::GetString(kCurrentKey) == id) {
        if (order.empty())
            engine::PlayerPrefs::DeleteKey(kCurrentKey);
        else
            engine::PlayerPrefs::SetString(kCurrentKey, order.front());
    }
    engine::PlayerPrefs::Save();
    Step("forgot " + id);
    // The slow part comes last, when no list entry leads to the folder any more.
    fs::remove_all(removed, ec);
    Step("deleted " + id);
    engine::Log::Info("Removed friend " + id);
    return true;
}

// Renames the given files and the portrait so that their usual names are free again. The friend
// keeps its folder and its place in the list, and files that don't exist are passed over.
void FriendGallery::SetAsideDamaged(const std::string& id, const std::vector<std::string>& files) {
    const std::string folder = FolderOf(id);
    std::vector<std::string> names = files;
    names.push_back(kPortraitFile);
    for (const std::string& name : names) {
        const std::string path = engine::File::Combine(folder, name);
        if (!engine::File::Exists(path)) continue;
        // A rename would replace a file already under the target name, so a free one is looked
        // for: the bare suffix first, then the suffix with 2, 3 and so on. Files set aside earlier
        // are thus kept.
        std::string target = path + kDamagedSuffix;
        for (int n = 2; engine::File::Exists(target); ++n)
            target = path + kDamagedSuffix + std::to_string(n);
        std::error_code ec;
        fs::rename(path, target, ec);
        // A failed rename is only logged, and the remaining files are still set aside.
        if (ec) engine::Log::Error("Couldn't set " + path + " aside: " + ec.message());
    }
    SyncFolder(folder);
}

}  // namespace tiko
