/*
 * Exercises the object model: messages sent by name, references to destroyed objects, lookup by
 * name, path and tag, and re-parenting. The message tests use small behaviours that write to a
 * shared list, which the fixture empties before each test. The last two tests make a run of
 * changes to one hierarchy and after each compare the kept world matrix or active flag with one
 * worked out by walking up the parents.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "tests/core/CoreFixture.h"

using namespace engine;

namespace {

std::vector<std::string> heard;

class BaseTool : public Behaviour {
    ENGINE_MESSAGES()
  public:
    void Tap() { heard.push_back("base.Tap"); }
    // The cast drops the decimals, so 3.0f is heard as "base.Drag 3" and not with the six digits
    // to_string gives a float.
    void Drag(float d) { heard.push_back("base.Drag " + std::to_string(static_cast<int>(d))); }
};
ENGINE_MESSAGE_TABLE(BaseTool, Behaviour, {"Tap", &BaseTool::Tap}, {"Drag", &BaseTool::Drag})

class DerivedTool : public BaseTool {
    ENGINE_MESSAGES()
  public:
    // Hides the base's Tap rather than overriding it, since neither is virtual; the message tables
    // settle which of the two a message runs.
    void Tap() { heard.push_back("derived.Tap"); }
};
// Drag is not listed, yet it is still reached because the table names BaseTool as its parent.
ENGINE_MESSAGE_TABLE(DerivedTool, BaseTool, {"Tap", &DerivedTool::Tap})

class Button : public Behaviour {
    ENGINE_MESSAGES()
  public:
    void Clicked(GameObject* sender) {
        heard.push_back("clicked by " + (sender ? sender->name() : "nobody"));
    }
};
ENGINE_MESSAGE_TABLE(Button, Behaviour, {"Clicked", &Button::Clicked})

class ObjectModelTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        heard.clear();
    }
};

TEST_F(ObjectModelTest, DerivedHandlerReplacesBaseHandlerAndInheritsTheRest) {
    GameObject* g = GameObject::Create("tool");
    g->AddComponent<DerivedTool>();
    g->SendMessage("Tap");
    g->SendMessage("Drag", 3.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"derived.Tap", "base.Drag 3"}));
}

TEST_F(ObjectModelTest, MessagesPassTheSenderAndRequiredOnesWithoutReceiverLogAnError) {
    GameObject* g = GameObject::Create("button");
    g->AddComponent<Button>();
    g->SendMessage("Clicked", g);
    EXPECT_EQ(heard, std::vector<std::string>{"clicked by button"});
    EXPECT_TRUE(errors.empty());

    // This send tolerates silence; the next one uses the default option, under which an unheard
    // message logs one error.
    g->SendMessage("Nobody", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(errors.empty());
    g->SendMessage("Nobody");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "SendMessage Nobody has no receiver!");

    g->SetActive(false);  // inactive objects hear nothing
    g->SendMessage("Clicked", g, SendMessageOptions::DontRequireReceiver);
    // Still the one entry from the first Clicked, so the send to the inactive object reached no
    // handler.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ObjectModelTest, RefsReadEmptyOnceTheirTargetIsDestroyed) {
    GameObject* g = GameObject::Create("g");
    auto* tool = g->AddComponent<BaseTool>();
    Ref<GameObject> ref(g);
    // The component is never destroyed directly: this reference must empty because its game object
    // goes.
    Ref<Behaviour> toolRef(tool);
    Destroy(g);
    EXPECT_TRUE(ref);  // destruction waits for the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(toolRef);
    EXPECT_EQ(ref.get(), nullptr);

    GameObject* h = GameObject::Create("h");
    Ref<GameObject> href(h);
    DestroyImmediate(h);
    EXPECT_FALSE(href);
}

TEST_F(ObjectModelTest, FindSeesActiveObjectsOnlyAndTransformFindWalksInactiveChildren) {
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root->transform());
    GameObject* button = GameObject::Create("Button_Back", panel->transform());
    button->SetTag("ButtonStamps");
    GameObject* other = GameObject::Create("Other");
    other->SetTag("ButtonStamps");

    EXPECT_EQ(GameObject::Find("Button_Back"), button);
    EXPECT_EQ(GameObject::Find("Root/Panel/Button_Back"), button);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("ButtonStamps").size(), 2u);

    // The button drops out of name and tag searches because a parent is off, while its own
    // activeSelf stays true.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button_Back"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("ButtonStamps"), other);
    EXPECT_EQ(root->transform()->Find("Panel/Button_Back"), button->transform());
    EXPECT_EQ(root->transform()->Find("Panel/Missing"), nullptr);
    EXPECT_FALSE(button->activeInHierarchy());
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(ObjectModelTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({1, 2, 3});
    parent->transform()->SetRotation(Quat::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});

    GameObject* keep = GameObject::Create("keep");
    keep->transform()->SetPosition({1, 2, 4});
    keep->transform()->SetParent(parent->transform(), true);
    Vector3 p = keep->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 4, 1e-5);
    Vector3 lp = keep->transform()->localPosition();  // +z in the world is -x in the turned parent
    // The parent's scale of 2 halves both the offset of 1 and the child's local scale, so the
    // child's world size stays 1.
    EXPECT_NEAR(lp.x, -0.5f, 1e-5);
    EXPECT_NEAR(lp.z, 0.0f, 1e-5);
    EXPECT_NEAR(keep->transform()->localScale().x, 0.5f, 1e-5);

    GameObject* local = GameObject::Create("local");
    local->transform()->SetLocalPosition({0, 0, 1});
    local->transform()->SetParent(parent->transform(), false);
    Vector3 q = local->transform()->position();  // 1 along the parent's forward (+x), doubled
    // From the parent's (1, 2, 3), 2 along +x gives (3, 2, 3).
    EXPECT_NEAR(q.x, 3, 1e-5);
    EXPECT_NEAR(q.y, 2, 1e-5);
    EXPECT_NEAR(q.z, 3, 1e-5);
}

// The world matrix is kept between calls; every kind of change anywhere up the chain must show
// in the next call, as if it had been composed afresh.
TEST_F(ObjectModelTest, WorldMatricesFollowEveryChangeUpTheHierarchy) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    GameObject* other = GameObject::Create("other");
    other->transform()->SetPosition({0, -4, 0});
    leaf->transform()->SetLocalPosition({0, 0, 1});
    // Multiplies each parent's matrix on the left while climbing, so the result for leaf is root *
    // mid * leaf. It is built from the local values alone, without asking for the kept matrix
    // under test.
    auto composed = [](const Transform* t) {
        Matrix4x4 m(1.0f);
        for (; t; t = t->parent())
            m = Matrix::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
        return m;
    };
    // The entries run in order on the same objects and their effects add up. The last must follow
    // the move under other, since before that other is not above leaf. No entry touches leaf
    // itself, so each change has to reach it from above.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"root local position",
         [&] {
             root->transform()->SetLocalPosition({1, 2, 3});
         }},
        {"mid local rotation", [&] { mid->transform()->SetLocalRotation(Quat::Euler(0, 30, 0)); }},
        {"mid local scale",
         [&] {
             mid->transform()->SetLocalScale({2, 1, 1});
         }},
        {"root euler angles",
         [&] {
             root->transform()->SetLocalEulerAngles({10, 0, 5});
         }},
        {"mid world position",
         [&] {
             mid->transform()->SetPosition({-1, 0, 2});
         }},
        {"root world rotation", [&] { root->transform()->SetRotation(Quat::Euler(0, 0, 45)); }},
        {"mid turned in place",
         [&] {
             mid->transform()->Rotate({0, 15, 0}, Space::Self);
         }},
        {"root turned in the world",
         [&] {
             root->transform()->Rotate({0, 0, 1}, 20, Space::World);
         }},
        {"mid moved to another parent",
         [&] { mid->transform()->SetParent(other->transform(), false); }},
        {"new parent moved",
         [&] {
             other->transform()->Translate({0, 1, 0}, Space::World);
         }},
    };
    for (const auto& c : changes) {
        (void)leaf->transform()->localToWorldMatrix();  // fills the cache
        c.apply();
        Matrix4x4 fresh = composed(leaf->transform());
        Matrix4x4 kept = leaf->transform()->localToWorldMatrix();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(kept[col][row], fresh[col][row], 1e-5) << c.change;
    }
}

}  // namespace

// The flag is kept, not walked: every change above an object must reach it. A seeded run of
// activations and re-parentings over a small forest compares it with the walk up the parents.
TEST_F(ObjectModelTest, ActiveInHierarchyFollowsEveryActivationAndReparentingAbove) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i) {
        // Appended, not "o" + to_string: GCC 12 takes that for an overlapping copy (-Wrestrict).
        std::string name = "o";
        name += std::to_string(i);
        // Object i hangs under (i - 1) / 2, a binary tree: 1 and 2 under 0, 3 and 4 under 1, 5 and
        // 6 under 2, 7 under 3.
        objects.push_back(
            GameObject::Create(name, i ? objects[(i - 1) / 2]->transform() : nullptr));
    }
    auto walked = [](const GameObject* g) {
        for (const Transform* t = g->transform(); t; t = t->parent())
            if (!t->gameObject()->activeSelf()) return false;
        return true;
    };
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        // Unsigned overflow wraps by definition. The upper bits are used because the low bits of
        // such a generator repeat after short cycles; n must not be 0. With a 32-bit unsigned, the
        // first next(8) gives 4, so step 0 picks o4.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
        GameObject* g = objects[next(8)];
        if (next(3) == 0) {
            GameObject* parent = objects[next(8)];
            // Now and then a root; a parent below the object is refused by SetParent itself.
            g->transform()->SetParent(next(4) == 0 ? nullptr : parent->transform(), next(2) == 0);
        } else {
            g->SetActive(!g->activeSelf());
        }
        // Every object is checked, since one change can alter the flag of a whole subtree. ASSERT
        // stops at the first mismatch, so the step it names is the one that broke the flag.
        for (GameObject* o : objects)
            ASSERT_EQ(o->activeInHierarchy(), walked(o)) << o->name() << " at step " << step;
    }
}
