/*
 * Checks the way from JSON text to curve values. FromJson turns a text into a clip or refuses it
 * with a reason, and the tests then evaluate the clip's curves at chosen times, since a sampled
 * value shows key order, interpolation and holding at once. A second pass through ToJson and
 * FromJson must give the same values. The last test builds curves by hand to feed them times that
 * JSON text cannot carry, such as NaN.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/animation/AnimationClip.h"

using namespace engine;

namespace {

// Transform keys are [time, x, y, z]. The rotation keys and the events are listed latest first, so
// the parser has to sort them. The head's own "smooth" overrides the clip's "linear", which the
// second transform falls back on.
const char* kFullClip = R"({
  "length": 2.0,
  "wrapMode": "loop",
  "interpolation": "linear",
  "transforms": [
    {"path": "RIG/BIND/head_JNT",
     "rotation": [[1, 0, 90, 0], [0, 0, 0, 0]],
     "position": [[0, 0, 0, 0], [1, 0, 0.5, 0]],
     "interpolation": "smooth"},
    {"path": "", "scale": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}
  ],
  "floats": [{"name": "Glow", "keys": [[0, 0], [0.5, 1]], "interpolation": "step"}],
  "events": [{"time": 1.5, "function": "Late"}, {"time": 0.25, "function": "Early", "int": 7}]
})";

TEST(AnimationClipTest, ParsesTransformsFloatsEventsAndTheirInterpolation) {
    std::string error;
    auto clip = AnimationClip::FromJson(kFullClip, "PoseHeadStart", &error);
    ASSERT_TRUE(clip) << error;
    // The JSON has no name, so the second argument of FromJson supplies it.
    EXPECT_EQ(clip->name, "PoseHeadStart");
    // The given length wins over the last key, which is at 1 s.
    EXPECT_EQ(clip->length, 2.0f);
    EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
    ASSERT_EQ(clip->transforms.size(), 2u);

    const TransformCurves& head = clip->transforms[0];
    EXPECT_EQ(head.path, "RIG/BIND/head_JNT");
    EXPECT_TRUE(head.hasRotation && head.hasPosition && !head.hasScale);
    // Keys are sorted; a two-key smooth curve eases in and out, passing the middle at half time.
    EXPECT_FLOAT_EQ(head.rotation[1].Evaluate(0.5f), 45.0f);
    // A linear curve from 0 to 90 would give exactly 22.5 at a quarter of the time; easing in must
    // stay below that.
    EXPECT_LT(head.rotation[1].Evaluate(0.25f), 22.5f);
    EXPECT_FLOAT_EQ(head.position[1].Evaluate(5.0f), 0.5f);  // held after the last key

    const TransformCurves& root = clip->transforms[1];
    EXPECT_FLOAT_EQ(root.scale[0].Evaluate(0.25f), 1.5f);  // linear from the clip's default

    ASSERT_EQ(clip->floats.size(), 1u);
    // A step curve keeps the earlier key's value right up to the next key and changes exactly on
    // it.
    EXPECT_EQ(clip->floats[0].curve.Evaluate(0.49f), 0.0f);  // step
    EXPECT_EQ(clip->floats[0].curve.Evaluate(0.5f), 1.0f);

    ASSERT_EQ(clip->events.size(), 2u);
    // Sorted by time, the event at 0.25 comes before the one at 1.5, though the text lists it
    // second.
    EXPECT_EQ(clip->events[0].functionName, "Early");
    EXPECT_EQ(clip->events[0].parameter, AnimationEvent::Parameter::Int);
    EXPECT_EQ(clip->events[0].intParameter, 7);
}

TEST(AnimationClipTest, LengthDefaultsToTheLastKeyAndTheFormatSurvivesARoundTrip) {
    auto clip = AnimationClip::FromJson(
        R"({"name": "Wave", "transforms": [{"path": "arm", "position": [[0, 0, 0, 0], [0.75, 1, 2, 3]]}],
            "events": [{"time": 0.5, "function": "Hi", "string": "there"}]})",
        "ignored");
    ASSERT_TRUE(clip);
    // A name in the JSON beats the argument.
    EXPECT_EQ(clip->name, "Wave");
    EXPECT_EQ(clip->length, 0.75f);
    EXPECT_EQ(clip->wrapMode, WrapMode::Once);

    // The fallback name differs from "Wave", so the name can only come back if ToJson wrote it.
    auto again = AnimationClip::FromJson(clip->ToJson(), "x");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, "Wave");
    EXPECT_EQ(again->length, 0.75f);
    ASSERT_EQ(again->transforms.size(), 1u);
    // The end times would match under any interpolation. At 0.3 a curve reloaded as linear would
    // give 3 * 0.3 / 0.75 = 1.2, so a lost smooth setting shows up here.
    for (float t : {0.0f, 0.3f, 0.75f})
        EXPECT_FLOAT_EQ(again->transforms[0].position[2].Evaluate(t),
                        clip->transforms[0].position[2].Evaluate(t));
    ASSERT_EQ(again->events.size(), 1u);
    EXPECT_EQ(again->events[0].stringParameter, "there");
}

TEST(AnimationClipTest, BadClipsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // The large numbers fail at different stages. 1e39 fits a double but not a float, whose limit
    // is about 3.4e38. 4294967297 is 2^32 + 1, which would turn into 1 if cut to 32 bits. 1e400 is
    // too big even for a double, so the JSON parser itself rejects it.
    const Case cases[] = {
        {"[1, 2]", "JSON object"},
        {R"({"wrapMode": "forever"})", "unknown wrapMode"},
        {R"({"transforms": [{"path": "a", "position": [[0, 1, 2]]}]})", "[time, x, y, z]"},
        {R"({"transforms": [{"path": "a", "rotation": [[-1, 0, 0, 0]]}]})", "negative time"},
        {R"({"transforms": [{"path": "a"}]})", "no position, rotation or scale"},
        {R"({"transforms": [{"path": "a", "scale": []}]})", "non-empty array"},
        {R"({"interpolation": "bezier"})", "unknown interpolation"},
        {R"({"events": [{"time": 1}]})", "\"function\""},
        {R"({"floats": [{"keys": [[0, 1]]}]})", "\"name\""},
        {R"({"length": -2})", "must not be negative"},
        {R"({"transforms": [)", "parse"},
        // Numbers beyond a float or an int, which used to become infinity (and then NaN times).
        {R"({"length": 1e39})", "\"length\" is out of range"},
        {R"({"frameRate": -1e39})", "\"frameRate\" is out of range"},
        {R"({"transforms": [{"path": "a", "position": [[1e39, 0, 0, 0]]}]})",
         "time is out of range"},
        {R"({"transforms": [{"path": "a", "position": [[0, 0, 1e300, 0]]}]})",
         "value is out of range"},
        {R"({"events": [{"time": 0.5, "function": "F", "int": 1e10}]})",
         "int must be a whole number"},
        {R"({"events": [{"time": 0.5, "function": "F", "int": 4294967297}]})",
         "int must be a whole number"},
        {R"({"length": 1e400})", "number overflow"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(c.json, "bad", &error)) << c.json;
        // Only a fragment of the message is matched, so the wording around it may change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }
}

// A NaN or infinite time (from a bad clip or a bad frame time) must give a value of the curve,
// never read past its keys.
TEST(AnimationCurveTest, AnyFloatTimeGivesAValueOfTheCurve) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (CurveInterpolation interp :
         {CurveInterpolation::Smooth, CurveInterpolation::Linear, CurveInterpolation::Step}) {
        AnimationCurve curve(interp);
        curve.AddKey(0.0f, 1.0f);
        curve.AddKey(0.5f, 3.0f);
        curve.AddKey(1.0f, 2.0f);
        curve.AddKey(nan, 99.0f);  // ignored: a NaN time has no place among the keys
        ASSERT_EQ(curve.keys().size(), 3u);
        // NaN compares false with every key time, so no search can place it; the curve answers
        // with its first key. Infinite times fall to the nearest end.
        EXPECT_EQ(curve.Evaluate(nan), 1.0f);
        EXPECT_EQ(curve.Evaluate(-inf), 1.0f);
        EXPECT_EQ(curve.Evaluate(inf), 2.0f);
        EXPECT_EQ(curve.Evaluate(0.5f), 3.0f);

        // Keys set as given, one at a NaN time among them.
        AnimationCurve given(interp);
        given.SetKeys({{0.0f, 1.0f}, {nan, 5.0f}, {1.0f, 2.0f}});
        // SetKeys drops the NaN key as AddKey does, leaving the keys at 0 and 1.
        ASSERT_EQ(given.keys().size(), 2u);
        EXPECT_EQ(given.Evaluate(nan), 1.0f);
        float mid = given.Evaluate(0.5f);
        // The range covers all three modes: at half time step still gives 1, while linear gives
        // 1.5.
        EXPECT_TRUE(mid >= 1.0f && mid <= 2.0f) << mid;
    }
}

}  // namespace
