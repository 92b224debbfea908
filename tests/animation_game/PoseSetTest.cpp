/*
 * Holds the shared table of pose sets to the limits the game's timeline needs. Adding an
 * Animation3D component fills static sets, which the tests then read by member, through the
 * Catalogue map of field name to sets, or through Find. Because that table is static, the fixture
 * resets the engine before and after a test and builds one fresh catalogue in between. The tests
 * check the shape of the data, the sound lists that sets share with the component, and what a
 * second build leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "src/animation/Animation3D.h"
#include "src/content/ClipCatalogue.h"

namespace tiko {
namespace {

class PoseSetTest : public ::testing::Test {
  protected:
    // The reset comes first: the component writes to static data, so sets left by an earlier test
    // would otherwise mix with those built here.
    void SetUp() override {
        engine::ResetStatics();
        catalogue = engine::GameObject::Create("Catalogue")->AddComponent<Animation3D>();
    }
    void TearDown() override { engine::ResetStatics(); }
    Animation3D* catalogue = nullptr;
};

TEST_F(PoseSetTest, CatalogueHoldsEveryFieldAndRecordWithinTheTimelineLimits) {
    const auto& all = Animation3D::Catalogue();
    for (const auto& [field, sets] : all) {
        for (const PoseSet& set : sets) {
            // Fatal, because the checks below dereference the set.
            ASSERT_TRUE(set) << field;
            // Both sets of this field play the clip "PoseArmsReaction1", so here alone the field
            // name differs from the clip name.
            if (field != "PoseArmsReaction") {
                EXPECT_EQ(set->anim3D, field);
            }
            for (const auto* track : {&set->faceExprEyes, &set->faceExprMouth}) {
                EXPECT_LE(track->size(), 8u) << field;
                // Every expression is undone by the step after it.
                for (size_t i = 0; i < track->size(); ++i) {
                    // With X and Y as expressions, X, NEUTRAL, Y, NEUTRAL passes, while X, Y,
                    // NEUTRAL fails at the first step. A NEUTRAL with nothing before it is
                    // allowed.
                    if ((*track)[i] == Expressions::NEUTRAL) continue;
                    // Stops a track that ends on an expression before the next line reads past its
                    // end.
                    ASSERT_LT(i + 1, track->size()) << field;
                    EXPECT_EQ((*track)[i + 1], Expressions::NEUTRAL) << field;
                }
            }
            // Times and expressions are parallel lists, so a missing entry in one would leave a
            // step without its partner.
            EXPECT_EQ(set->faceExprEyes.size(), set->exprTimeEyes.size()) << field;
            EXPECT_EQ(set->faceExprMouth.size(), set->exprTimeMouth.size()) << field;
            for (const auto* times : {&set->exprTimeEyes, &set->exprTimeMouth})
                for (float t : *times) {
                    EXPECT_GE(t, 0.0f) << field;
                    EXPECT_LE(t, 6.6f) << field;
                }
        }
    }
    // Every set plays a clip the content has: a name the catalogue got wrong would play nothing.
    const std::vector<std::string>& clips = content::ClipCatalogue::BodyClips();
    // This pass looks at the clip name itself, so it also covers PoseArmsReaction, which the name
    // check above leaves out.
    for (const auto& [field, sets] : all)
        for (const PoseSet& set : sets)
            EXPECT_NE(std::find(clips.begin(), clips.end(), set->anim3D), clips.end())
                << field << ": " << set->anim3D;

    // The sets the box and the held poses rely on have faces that do not move.
    for (const char* still :
         {"Intro_WaveFinger", "Intro_Namaste", "PoseChestStart", "PoseLegsLoop"}) {
        EXPECT_TRUE(Animation3D::Find(still)->faceExprEyes.empty()) << still;
        EXPECT_TRUE(Animation3D::Find(still)->faceExprMouth.empty()) << still;
    }
    EXPECT_TRUE(Animation3D::Find("CharacterIdle3Breathing1", 0)->faceExprEyes.empty());
    EXPECT_FLOAT_EQ(Animation3D::PoseLegsStart->fadeTime, 0.8f);
    EXPECT_FLOAT_EQ(Animation3D::PoseHeadLoop3->exprTimeEyes[0], 0.6f);
}

TEST_F(PoseSetTest, SetsShareTheScenesSoundListsAndKeepTheirOwnClipNames) {
    // Fatal, since index 1 is read further down.
    ASSERT_EQ(Animation3D::PoseArmsReaction.size(), 2u);
    for (const PoseSet& set : Animation3D::PoseArmsReaction) {
        EXPECT_EQ(set->anim3D, "PoseArmsReaction1");
        EXPECT_EQ(set->sound, catalogue->poseArmsReactionClip);  // the very list, not a copy
        EXPECT_FLOAT_EQ(set->soundDelay, 0.9f);
    }
    // Filled after the build, the scene's sounds still reach the sets.
    catalogue->poseArmsReactionClip->push_back(
        engine::AudioClip::Create("ArmsReaction_1", 1, 8000, {0, 0}));
    EXPECT_EQ(Animation3D::PoseArmsReaction[1]->sound->size(), 1u);

    const PoseSet& wave = Animation3D::Intro_WaveHand;
    EXPECT_TRUE(wave->faceExprEyes.empty() && wave->faceExprMouth.empty());
    EXPECT_FLOAT_EQ(wave->fadeTime, 0.2f);
    EXPECT_EQ(wave->sound, catalogue->boxIntroWaveHandClip);
    EXPECT_FLOAT_EQ(wave->soundDelay, 0.0f);
    EXPECT_FALSE(wave->isVoiceSound);

    // A set without sound holds no list at all, which differs from a set whose list is still
    // empty.
    EXPECT_FALSE(Animation3D::Find("CharacterIdle6WaveRHand", 1)->sound);
    EXPECT_FLOAT_EQ(Animation3D::Find("RotateReactionBig1", 0)->fadeTime, 0.4f);
    EXPECT_FLOAT_EQ(Animation3D::Find("RotateReactionBig1", 2)->fadeTime, 0.5f);
}

TEST_F(PoseSetTest, ANewCatalogueReplacesTheOldOne) {
    // Taken by value: a reference would follow the static member to its new set and the comparison
    // below would compare that set with itself.
    PoseSet before = Animation3D::PoseHeadStart;
    std::map<std::string, size_t> fields;
    for (const auto& [field, sets] : Animation3D::Catalogue()) fields[field] = sets.size();
    const size_t standby = Animation3D::Standby.size();
    // No reset comes before this second build, so a build that appended would show here as doubled
    // counts, such as 2 sets becoming 4.
    engine::GameObject::Create("Catalogue2")->AddComponent<Animation3D>();
    EXPECT_NE(Animation3D::PoseHeadStart, before);
    // The same fields with as many sets each, and nothing added twice.
    std::map<std::string, size_t> again;
    for (const auto& [field, sets] : Animation3D::Catalogue()) again[field] = sets.size();
    EXPECT_EQ(again, fields);
    EXPECT_EQ(Animation3D::Standby.size(), standby);
}

}  // namespace
}  // namespace tiko
