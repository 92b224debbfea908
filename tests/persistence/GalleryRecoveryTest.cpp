// What the gallery makes of the folders a crash (or a hand) can leave: a removal stopped before
// the store forgot the friend, one stopped after, a new friend's folder the store never named,
// an empty one, and names in the store that are not the gallery's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Statics.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/persistence/FriendGallery.h"

namespace {

namespace fs = std::filesystem;
using tiko::FriendGallery;
using Ids = std::vector<std::string>;

class GalleryRecovery : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetStatics();
        engine::PlayerPrefs::DeleteAll();
        root_ = fs::temp_directory_path() /
                ("tiko-gallery-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Friends");
        engine::Application::persistentDataPath = root_.string();
    }
    void TearDown() override {
        engine::ResetStatics();
        engine::PlayerPrefs::DeleteAll();
        fs::remove_all(root_);
    }
    // A friend's folder with a portrait (or empty).
    fs::path Folder(const std::string& name, bool withPortrait = true) {
        const fs::path f = root_ / "Friends" / name;
        fs::create_directories(f);
        if (withPortrait) engine::File::WriteAllText((f / "Portrait.png").string(), "picture");
        return f;
    }
    fs::path root_;
};

TEST_F(GalleryRecovery, ARemovalTheStoreNeverSawIsUndoneAndOneItSawIsFinished) {
    Folder("Friend_0001");
    const fs::path stopped = Folder(".removed-Friend_0002");
    const fs::path done = Folder(".removed-Friend_0003");
    engine::PlayerPrefs::SetString(FriendGallery::kOrderKey, "Friend_0002,Friend_0001");
    EXPECT_EQ(FriendGallery::Order(), (Ids{"Friend_0002", "Friend_0001"}));
    EXPECT_TRUE(fs::exists(root_ / "Friends" / "Friend_0002" / "Portrait.png"));
    EXPECT_FALSE(fs::exists(stopped));
    EXPECT_FALSE(fs::exists(done));
}

TEST_F(GalleryRecovery, AFolderWithAPictureTheStoreNeverNamedIsTakenBackEmptyOnesGo) {
    Folder("Friend_0001");
    Folder("Friend_0004");
    Folder("Friend_0002");
    const fs::path empty = Folder("Friend_0005", false);
    engine::PlayerPrefs::SetString(FriendGallery::kOrderKey, "Friend_0003,Friend_0001");
    Folder("Friend_0003");
    // In the order of their numbers, as if the store had named them newest first.
    EXPECT_EQ(FriendGallery::Order(),
              (Ids{"Friend_0004", "Friend_0003", "Friend_0002", "Friend_0001"}));
    EXPECT_FALSE(fs::exists(empty));
    // The next new friend takes a number none of them had.
    FriendGallery::StartNewFriend();
    EXPECT_EQ(fs::path(FriendGallery::SavingFolder()).filename(), "Friend_0006");
    EXPECT_EQ(FriendGallery::Order().front(), "Friend_0006");
    EXPECT_EQ(FriendGallery::Current(), "Friend_0006");
}

TEST_F(GalleryRecovery, NamesInTheStoreThatAreNotFriendsAreNeverFolders) {
    Folder("Friend_0001");
    engine::PlayerPrefs::SetString(FriendGallery::kOrderKey,
                                   "../../etc,Friend_0001,Friend_0001,/tmp/x,Friend_,Friend_12a,");
    engine::PlayerPrefs::SetString(FriendGallery::kCurrentKey, "../../etc");
    EXPECT_EQ(FriendGallery::Order(), (Ids{"Friend_0001"}));
    EXPECT_EQ(FriendGallery::Current(), "Friend_0001") << "an unknown current one is the newest";
    FriendGallery::Choose("../../etc");
    EXPECT_EQ(FriendGallery::Current(), "Friend_0001");
    EXPECT_FALSE(FriendGallery::Remove("../../etc"));
}

TEST_F(GalleryRecovery, AfterTheMoveOnlyOldFilesAFriendHoldsAreRemoved) {
    const fs::path friendFolder = Folder("Friend_0001");
    engine::PlayerPrefs::SetString(FriendGallery::kOrderKey, "Friend_0001");
    // Left by a move stopped after the store named the friend: a link and a copy of its files.
    engine::File::WriteAllText((friendFolder / "Head_paint.png").string(), "head");
    fs::create_hard_link(friendFolder / "Head_paint.png", root_ / "Head_paint.png");
    engine::File::WriteAllText((friendFolder / "Body_paint.png").string(), "body");
    engine::File::WriteAllText((root_ / "Body_paint.png").string(), "body");
    // Not a friend's: it stays.
    engine::File::WriteAllText((root_ / "ArmL_paint.png").string(), "someone else's arm");
    FriendGallery::Open();
    EXPECT_FALSE(fs::exists(root_ / "Head_paint.png"));
    EXPECT_FALSE(fs::exists(root_ / "Body_paint.png"));
    EXPECT_TRUE(fs::exists(root_ / "ArmL_paint.png"));
    EXPECT_TRUE(fs::exists(friendFolder / "Head_paint.png"));
}

TEST_F(GalleryRecovery, RemovingTheCurrentFriendMakesTheNewestCurrentAndTheLastLeavesNone) {
    Folder("Friend_0001");
    Folder("Friend_0002");
    engine::PlayerPrefs::SetString(FriendGallery::kOrderKey, "Friend_0002,Friend_0001");
    FriendGallery::Choose("Friend_0001");
    ASSERT_TRUE(FriendGallery::Remove("Friend_0001"));
    EXPECT_EQ(FriendGallery::Current(), "Friend_0002");
    EXPECT_FALSE(fs::exists(root_ / "Friends" / "Friend_0001"));
    ASSERT_TRUE(FriendGallery::Remove("Friend_0002"));
    EXPECT_TRUE(FriendGallery::Order().empty());
    EXPECT_TRUE(FriendGallery::IsNewFriendPending());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(FriendGallery::kCurrentKey));
}

}  // namespace
