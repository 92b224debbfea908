/*
 * Checks the tables of ready-made characters that the start menu dresses its rigs from: how many
 * there are, their ids, and the names, positions and mirror flags of their face parts. The lists
 * are static, so the fixture builds them before each test and resets the statics afterwards. The
 * tests look presets up by id across both lists and compare them with exact values or with counts
 * per kind of part. The last test empties the lists itself, so it has to build them again before
 * it can check them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Statics.h"
#include "src/menu/StartCharacters.h"

namespace scene_test {
namespace {

using tiko::StartCharacterList;
using tiko::StartCharacters;
using tiko::StartCharactersClass;

class Presets : public ::testing::Test {
  protected:
    void SetUp() override { StartCharacters::Build(); }
    void TearDown() override { engine::ResetStatics(); }

    // The reference points into a list, so it holds only until that list is changed or built
    // again. An id in neither list gives an empty preset, static because a reference to it is
    // returned.
    static const StartCharactersClass& Find(int id) {
        for (const auto* list :
             {StartCharacters::characters.get(), StartCharacters::christmasCharacters.get()})
            for (const StartCharactersClass& c : *list)
                if (c.id == id) return c;
        static const StartCharactersClass none;
        return none;
    }
    // The kind is the text before the first underscore. Preset 1 has Eye_7 twice, Nose_5,
    // Eyebrow_1 twice and Mouth_9, which gives Eye 2, Eyebrow 2, Mouth 1, Nose 1.
    static std::map<std::string, int> KindCounts(const StartCharactersClass& c) {
        std::map<std::string, int> counts;
        for (const std::string& name : c.partNames) ++counts[name.substr(0, name.find('_'))];
        return counts;
    }
};

TEST_F(Presets, ThirtyOrdinaryAndSixChristmasPresetsInIdOrderWith151FaceParts) {
    ASSERT_EQ(StartCharacters::characters->size(), 30u);
    ASSERT_EQ(StartCharacters::christmasCharacters->size(), 6u);
    int parts = 0;
    for (size_t i = 0; i < 30; ++i)
        EXPECT_EQ((*StartCharacters::characters)[i].id, static_cast<int>(i) + 1);
    // Index 0 is id 101 and index 5 is id 106, clear of the ordinary 1 to 30, so an id alone tells
    // which list a preset is in.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ((*StartCharacters::christmasCharacters)[i].id, static_cast<int>(i) + 101);
    for (const auto* list :
         {StartCharacters::characters.get(), StartCharacters::christmasCharacters.get()}) {
        for (const StartCharactersClass& c : *list) {
            EXPECT_GE(c.numParts, 2) << c.id;
            EXPECT_LE(c.numParts, 6) << c.id;
            // Names, positions and flips are parallel lists: one index means the same part in all
            // three.
            ASSERT_EQ(c.partNames.size(), static_cast<size_t>(c.numParts)) << c.id;
            ASSERT_EQ(c.partPos.size(), static_cast<size_t>(c.numParts)) << c.id;
            ASSERT_EQ(c.partFlipX.size(), static_cast<size_t>(c.numParts)) << c.id;
            parts += c.numParts;
            // Every face part sits on the face, inside the box the rigs' faces span.
            for (const auto& p : c.partPos) {
                EXPECT_GE(p.x, -0.04437211f) << c.id;
                EXPECT_LE(p.x, 0.04750518f) << c.id;
                EXPECT_GE(p.y, -0.01074434f) << c.id;
                EXPECT_LE(p.y, 0.06887795f) << c.id;
                EXPECT_GE(p.z, 0.05225506f) << c.id;
                EXPECT_LE(p.z, 0.0658689f) << c.id;
            }
        }
    }
    EXPECT_EQ(parts, 151);
}

TEST_F(Presets, TheOddFacesKeepTheirFewParts) {
    using Counts = std::map<std::string, int>;
    // The whole map is compared, so a mouth or nose added to this preset would fail too.
    EXPECT_EQ(KindCounts(Find(17)), (Counts{{"Eye", 2}}));
    EXPECT_EQ(KindCounts(Find(26)), (Counts{{"Eye", 2}}));
    EXPECT_EQ(KindCounts(Find(25)),
              (Counts{{"Eye", 1}, {"Eyebrow", 1}, {"Mouth", 1}, {"Nose", 1}}));
    EXPECT_TRUE(Find(25).partFlipX[3]) << "preset 25's one eyebrow is mirrored";
}

TEST_F(Presets, TheFullyGivenPresetsKeepTheirExactPositionsAndMirrors) {
    const StartCharactersClass& one = Find(1);
    ASSERT_EQ(one.numParts, 6);
    EXPECT_EQ(one.partNames, (std::vector<std::string>{"Eye_7", "Eye_7", "Nose_5", "Eyebrow_1",
                                                       "Eyebrow_1", "Mouth_9"}));
    // The second of each pair is the mirrored one: index 1 is the second eye, index 4 the second
    // eyebrow.
    EXPECT_EQ(one.partFlipX, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(one.partPos[1].x, -0.03385935f);
    EXPECT_EQ(one.partPos[5].z, 0.06343157f);
    const StartCharactersClass& seventeen = Find(17);
    EXPECT_EQ(seventeen.partPos[0].y, 0.03672458f);
    EXPECT_EQ(seventeen.partPos[1].x, -0.02853522f);
    const StartCharactersClass& christmas = Find(101);
    EXPECT_EQ(christmas.partNames, (std::vector<std::string>{"Eye_7", "Eye_7", "Mouth_4"}));
    EXPECT_EQ(christmas.partPos[2].x, -0.0001030634f);
    EXPECT_TRUE(christmas.partFlipX[1]);
}

TEST_F(Presets, ABuildRefillsBothListsWhateverWasTakenAndTheChristmasListIsSharedWhileChosen) {
    // One ordinary preset is left. A build that only appended would end with 31 instead of 30.
    StartCharacters::characters->erase(StartCharacters::characters->begin(),
                                       StartCharacters::characters->begin() + 29);
    StartCharacters::christmasCharacters->clear();
    StartCharacters::Build();
    EXPECT_EQ(StartCharacters::characters->size(), 30u);
    EXPECT_EQ(StartCharacters::christmasCharacters->size(), 6u);

    // Choosing Christmas makes both names one list: taking from one takes from the other.
    StartCharacters::characters = StartCharacters::christmasCharacters;
    StartCharacters::characters->pop_back();
    EXPECT_EQ(StartCharacters::christmasCharacters->size(), 5u);
}

}  // namespace
}  // namespace scene_test
