/*
 * Checks against a table of sample texts how one folder is looked up in the contents of a
 * user-dirs file, with $HOME replaced by the home folder passed in.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/UserFolders.h"

namespace {

TEST(UserFolders, ThePicturesFolderAsUserDirsNamesIt) {
    const struct {
        const char* text;
        // Empty when no line is accepted. "$HOMEWORK" is refused because $HOME must be a whole
        // path component there.
        const char* expected;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/kid/Pictures"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n",
         "/home/kid/Bilder"},
        {"XDG_PICTURES_DIR = \"/media/photos\"\r\n", "/media/photos"},
        {"XDG_PICTURES_DIR=\"$HOME\"", "/home/kid"},
        // The last line that names it counts.
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/kid/B"},
        // What the file format does not allow is not taken.
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEWORK\"\n", ""},
        {"#XDG_PICTURES_DIR=\"$HOME/Old\"\n", ""},
        {"XDG_PICTURES_DIRS=\"$HOME/Other\"\n", ""},
        {"", ""},
    };
    // Every row shares this one assertion, so the text is printed to tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(engine::UserFolders::FromUserDirs(c.text, "XDG_PICTURES_DIR", "/home/kid"),
                  c.expected)
            << c.text;
}

}  // namespace
