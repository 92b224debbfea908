#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tiko {

// Every character the child has made, each a "friend" in a folder of its own under the
// documents folder: "Friends/Friend_0007/" holds the files the store writes for one character
// (part + "_paint.png", part + "_stamps.png", "Char_Faceparts.txt"), its face parts
// ("Faceparts.json") and its portrait ("Portrait.png"). The key-value store keeps only the
// gallery's order (newest first) and which friend is current (the one last edited).
//
// What a crash can leave: a new friend's folder is made before the store names it, a removed
// one is set aside before the store forgets it, so the store never names a folder that is not
// there, and folders it does not name are taken back when they hold a picture. The character
// of earlier versions (files at the top of the documents folder, "facepart..." entries in the
// store) is moved into the first friend's folder by hard links under a hidden name; the folder
// gets its name, then one write of the store names it and drops the old entries, and only then
// are the old files unlinked. Until that write the old layout is whole; from it the new one is;
// a start after a crash anywhere in between finishes the move or starts it again.
class FriendGallery {
  public:
    static constexpr const char* kFolder = "Friends";
    static constexpr const char* kOrderKey = "friends_order";
    static constexpr const char* kCurrentKey = "friends_current";
    static constexpr const char* kPortraitFile = "Portrait.png";
    static constexpr const char* kDamagedSuffix = ".damaged";
    // The shelf's size: the menu shows a full shelf past it, and nothing is ever removed to make
    // room.
    static constexpr int kMostFriends = 60;

    // The friends, newest first.
    static std::vector<std::string> Order();
    static int Count();
    static bool IsFull();
    // The friend the editor opens; empty for a new friend, which is saved from its first
    // zoom-out.
    static std::string Current();
    static bool IsNewFriendPending();
    // The menu chose a friend (a portrait) or a new one (the new-friend card, the clear button).
    static void Choose(const std::string& id);
    static void StartNewFriend();
    // The menu opened: a new friend asked for earlier and never saved is forgotten, so play
    // opens the friend last edited.
    static void ResumeLastEdited();

    // The folder a friend's files are in (whether or not it exists).
    static std::string FolderOf(const std::string& id);
    // Where the character being edited is saved: a pending new friend is made now (its
    // folder, then the store's order and current entries), unless the shelf is full, which
    // gives "" (logged).
    static std::string SavingFolder();

    // A grown-up removes a friend: set aside, forgotten by the store (written at once), then
    // deleted. False when it is not in the gallery.
    static bool Remove(const std::string& id);
    // A friend whose files could not be read: each named file (and the portrait, so that the
    // menu shows the placeholder) is renamed with kDamagedSuffix, never overwritten.
    static void SetAsideDamaged(const std::string& id, const std::vector<std::string>& files);

    // Brings the gallery up for the documents folder in use: finishes or starts the move of
    // the old layout, finishes removals, takes back folders the store does not name. Every
    // call above does it on first use (the start menu's or the editor's first frame).
    static void Open();
    // For the crash harness: called after every change to the disk of the move and of removals,
    // with the step's name.
    static inline std::function<void(const std::string& step)> afterStep;
};

}  // namespace tiko
