/*
 * Checks how face parts are kept in PlayerPrefs and read back: positions as Base64 text, names,
 * mirror flags, the count, and the code snippet written beside them. Some tests write through the
 * persistence functions and compare entries or files; others plant broken entries and check what
 * the reader makes of them and what it logs. Each test has a fresh world and starts with an
 * emptied store. The snippet file is written in the background, so a test must wait for the writer
 * before it reads that file.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/Base64.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/persistence/EncodedVector.h"
#include "src/persistence/FacePartRecords.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vector3;
using tiko::FacePartRecord;

// Builds the stored form by hand, apart from EncodeVector, so that the two can be compared. It
// takes any tag and any number of floats, which lets the tests make faulty texts too. The lowest
// byte comes first: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
std::string VectorText(uint8_t tag, std::vector<float> floats) {
    std::vector<uint8_t> bytes{tag};
    for (float f : floats) {
        uint32_t b = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(b >> (8 * i)));
    }
    return engine::Base64::Encode(bytes);
}

class SavedEntries : public ::testing::Test {
  protected:
    void SetUp() override { engine::PlayerPrefs::DeleteAll(); }
    tiko::test::TestWorld world;  // a documents folder of its own

    // Compares whole lines, among all errors logged since this test's world was made.
    bool Logged(const std::string& line) const {
        for (const auto& e : world.errors())
            if (e == line) return true;
        return false;
    }
};

TEST_F(SavedEntries, VectorsAreTwentyCharactersOfTaggedLittleEndianFloats) {
    EXPECT_EQ(tiko::EncodeVector({0, 0, 0}), "AAAAAAAAAAAAAAAAAA==");
    const std::string text = tiko::EncodeVector({0.0125f, -0.03f, 0.061f});
    // One tag byte and three floats of 4 bytes make 13 bytes; Base64 turns each started group of 3
    // into 4 characters, so 5 * 4 = 20, the last two being padding.
    EXPECT_EQ(text.size(), 20u);
    EXPECT_EQ(text, VectorText(0, {0.0125f, -0.03f, 0.061f}));
    const Vector3 back = tiko::DecodeVector("k", text);
    EXPECT_EQ(back, Vector3(0.0125f, -0.03f, 0.061f));
}

TEST_F(SavedEntries, BrokenVectorsReadAsZeroWithTheirLogLines) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::string text;
        const char* log;  // nullptr: no log line
    };
    // Text that can't be unpacked and a wrong tag each have their log line; too few floats or a
    // value that isn't finite give zero silently. One bad component clears the whole vector.
    const Case cases[] = {
        {"not Base64", "@@@@", "Corrupt preference file for facepart0_pos"},
        {"two bytes", engine::Base64::Encode(std::vector<uint8_t>{0, 1}),
         "Corrupt preference file for facepart0_pos"},
        {"an int array", VectorText(2, {1, 2, 3}), "facepart0_pos is not a Float array"},
        {"two floats", VectorText(0, {1, 2}), nullptr},
        {"NaN", VectorText(0, {nan, 0, 0}), nullptr},
        {"infinity", VectorText(0, {0, -inf, 0}), nullptr},
    };
    for (const Case& c : cases) {
        // The errors add up over the cases, so a silent case is one that leaves the number as it
        // was.
        const size_t before = world.errors().size();
        EXPECT_EQ(tiko::DecodeVector("facepart0_pos", c.text), Vector3(0, 0, 0)) << c.what;
        if (c.log)
            EXPECT_TRUE(Logged(c.log)) << c.what;
        else
            EXPECT_EQ(world.errors().size(), before) << c.what;
    }
}

TEST_F(SavedEntries, TheSnippetSpellsOnePresetRecord) {
    // Even an empty list gives a complete record, with arrays of length 0.
    EXPECT_EQ(tiko::FacePartSnippet({}),
              "StartCharactersClass character = new StartCharactersClass();\n"
              "character.numParts = 0;\n"
              "character.partNames = new string[character.numParts];\n"
              "character.partPos = new Vector3[character.numParts];\n"
              "character.partFlipX = new bool[character.numParts];\n"
              "characters.Add(character);\n");
    // Two parts with the same name, mirrored: each must keep its own index, position and flag.
    const std::string three = tiko::FacePartSnippet({{"Eye_7", {0.024f, 0.03f, 0.066f}, false},
                                                     {"Eye_7", {-0.024f, 0.03f, 0.066f}, true},
                                                     {"Mouth_1", {0, -0.012f, 0.066f}, false}});
    EXPECT_NE(three.find("character.numParts = 3;\n"), std::string::npos);
    EXPECT_NE(three.find("character.partNames[1] = \"Eye_7\";\n"
                         "character.partPos[1] = new Vector3(-0.024f, 0.03f, 0.066f);\n"
                         "character.partFlipX[1] = true;\n"),
              std::string::npos);
    // A whole number is spelled without a decimal point but still with its suffix: 0 becomes 0f.
    EXPECT_NE(three.find("character.partPos[2] = new Vector3(0f, -0.012f, 0.066f);\n"),
              std::string::npos);
    EXPECT_TRUE(three.ends_with("character.partFlipX[2] = false;\ncharacters.Add(character);\n"));
}

TEST_F(SavedEntries, AShorterListLeavesTheEntriesAboveItsCountAlone) {
    std::vector<FacePartRecord> five;
    for (int i = 0; i < 5; ++i)
        five.push_back({"Nose_" + std::to_string(i + 1), {0.01f * i, 0, 0.06f}, i % 2 == 1});
    tiko::WriteFacePartEntries(five);
    // The second list is Nose_5, Nose_4, Nose_3 and overwrites entries 0 to 2. Entries 3 and 4
    // still hold Nose_4 and Nose_5 from the first write, and only the count of 3 keeps the reader
    // from them.
    tiko::WriteFacePartEntries({five[4], five[3], five[2]});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("num_faceparts"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetString("facepart0_name"), "Nose_5");
    EXPECT_EQ(engine::PlayerPrefs::GetString("facepart3_name"), "Nose_4");
    EXPECT_EQ(engine::PlayerPrefs::GetString("facepart4_name"), "Nose_5");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("facepart3_flipX"), 1);

    std::vector<FacePartRecord> back = tiko::ReadFacePartEntries();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].name, "Nose_4");
    EXPECT_TRUE(back[1].flipX);
    // This was the third of the five, so its x is 0.01 * 2.
    EXPECT_EQ(back[2].localPosition, Vector3(0.02f, 0, 0.06f));
    std::string snippet;
    // Without this wait the file could still be absent or hold the snippet of the first list.
    engine::BackgroundFileWriter::WaitIdle();
    EXPECT_TRUE(engine::File::ReadAllText(
        engine::File::Combine(engine::Application::persistentDataPath, "Char_Faceparts.txt"),
        snippet));
    EXPECT_EQ(snippet, tiko::FacePartSnippet({five[4], five[3], five[2]}));
}

TEST_F(SavedEntries, StoredNamesThatAreNoFacePartAreRefused) {
    const char* const names[] = {"Eye_7", "../../etc/passwd", "Eye_",      "Eye_07",
                                 "Ear_1", "Mouth_1x",         "Nose_1234", ""};
    // Matches names by index: only the first passes. A path, a missing number, a leading zero, an
    // unknown kind, trailing letters, four digits and an empty name are all refused.
    const bool good[] = {true, false, false, false, false, false, false, false};
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(tiko::IsFacePartName(names[i]), good[i]) << names[i];

    // The refused name stands in the middle, to show that the reader skips it and goes on: entry 2
    // moves up and becomes back[1], while the log line keeps the stored index 1.
    engine::PlayerPrefs::SetInt("num_faceparts", 3);
    engine::PlayerPrefs::SetString("facepart0_name", "Eyebrow_3");
    engine::PlayerPrefs::SetString("facepart1_name", "Prefabs/../Secret");
    engine::PlayerPrefs::SetString("facepart2_name", "Mouth_2");
    engine::PlayerPrefs::SetInt("facepart2_flipX", 2);  // only exactly 1 is true
    std::vector<FacePartRecord> back = tiko::ReadFacePartEntries();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "Eyebrow_3");
    EXPECT_EQ(back[0].localPosition, Vector3(0, 0, 0));  // no vector stored
    EXPECT_FALSE(back[1].flipX);
    EXPECT_TRUE(Logged("Saved face part 1 has no face-part name, left out"));
}

}  // namespace
