/*
 * Pins the math library's conventions with small cases worked out by hand: angles in degrees for
 * rotations, left-handed axes with y up, and Euler results between 0 and 360. The tests feed in
 * literal values and compare within a tolerance, since floating-point rotations rarely land
 * exactly. They share only the componentwise vector comparison and no state, so their order
 * doesn't matter.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(EulerTest, RoundTripsIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{9.6f, 0, 0}, {9.6f, 0, 0}},
        {{-30, 0, 0}, {330, 0, 0}},     {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, 0}, {0, 270, 0}},     {{45, 135, 300}, {45, 135, 300}},
        {{0, 0, 720 + 15}, {0, 0, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vector3 e = Quat::EulerAngles(Quat::Euler(c.in));
        ExpectNear(e, c.out, 2e-3f);
        // Compares the rotations as well, because different angle triples can describe the same
        // one: 330 about x must turn things just as -30 does.
        EXPECT_LT(Quat::Angle(Quat::Euler(e), Quat::Euler(c.in)), 0.01f);
    }
}

TEST(EulerTest, AppliesZThenXThenY) {
    Quaternion q = Quat::Euler(90, 90, 90);
    // In a quaternion product the rightmost factor acts first, so z stands on the right and y on
    // the left.
    Quaternion manual = Quat::AngleAxis(90, Vec3::up) * Quat::AngleAxis(90, Vec3::right) *
                        Quat::AngleAxis(90, Vec3::forward);
    EXPECT_LT(Quat::Angle(q, manual), 1e-3f);
    // Left-handed, y up: turning +90 about y takes forward (+z) to right (+x).
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::forward, Vec3::right);
    // x first would give a different answer from z first: (1,0,0) -> z 90 -> (0,1,0) -> x 90 ->
    // (0,0,1).
    ExpectNear(Quat::Euler(90, 0, 90) * Vec3::right, Vec3::forward);
}

TEST(QuaternionTest, LookRotationRotateTowardsAndAngle) {
    ExpectNear(Quat::LookRotation(Vec3::right) * Vec3::forward, Vec3::right);
    ExpectNear(Quat::LookRotation(Vec3::back) * Vec3::up, Vec3::up);
    Quaternion a = Quat::identity, b = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(a, Quat::RotateTowards(a, b, 30)), 30.0f, 1e-2f);
    EXPECT_LT(Quat::Angle(Quat::RotateTowards(a, b, 500), b), 1e-3f);
}

TEST(VectorTest, RotateTowardsMoveTowardsAndAngle) {
    // The step is in radians: PI / 4 is half of the 90 degrees between the two directions, which
    // gives the diagonal.
    Vector3 r = Vec3::RotateTowards(Vec3::forward, Vec3::right, Mathf::PI / 4, 0);
    ExpectNear(r, Vec3::Normalize({1, 0, 1}));
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    EXPECT_NEAR(Vec3::Angle(Vec3::up, Vec3::right), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
}

TEST(MathfTest, AnglesAndInterpolation) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5, 0, 2), 3);
    // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360, left unwrapped rather
    // than turned into 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
}

TEST(PlaneBoundsTest, RaycastsMeetTheRightDistance) {
    Plane p(Vec3::back, Vector3(0, 0, 2));
    float enter = 0;
    EXPECT_TRUE(p.Raycast(Ray({0, 0, 0}, Vec3::forward), enter));
    EXPECT_NEAR(enter, 2.0f, 1e-5f);
    EXPECT_FALSE(p.Raycast(Ray({0, 0, 0}, Vec3::back), enter));
    EXPECT_FALSE(p.Raycast(Ray({0, 0, 0}, Vec3::up), enter));

    // The second argument is the full size: the box spans z 4 to 6, so the ray enters at 4, and y
    // -1 to 1, so the ray at y = 3 misses.
    Bounds b({0, 0, 5}, {2, 2, 2});
    float d = 0;
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 0}, Vec3::forward), d));
    EXPECT_NEAR(d, 4.0f, 1e-5f);
    EXPECT_FALSE(b.IntersectRay(Ray({0, 3, 0}, Vec3::forward), d));
}

}  // namespace
