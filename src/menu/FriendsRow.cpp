/*
 * Builds a sliding row of picture cards, a new-friend card first and then the saved friends, and
 * loads or drops their portraits as they near or leave the view. Start subscribes to the global
 * gestures and fills cards_; after that, drags and the glide in Update change scroll_, which
 * places the content and decides which portraits are read in the background and uploaded. A tap
 * chooses a friend and leaves through the play button. A long press leads through the parental
 * lock to a removal question, and a confirmed removal rebuilds the row.
 */
#include "src/menu/FriendsRow.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/gestures/GestureRecognizer.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UIButtonScale.h"
#include "engine/gui/UICamera.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISprite.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/File.h"
#include "src/host/ParentalLock.h"
#include "src/menu/MenuScene.h"
#include "src/menu/PortraitImage.h"
#include "src/persistence/FriendGallery.h"
#include "src/shared/Layers.h"
#include "src/shared/TFButtonMessage.h"

namespace tiko {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// These names are the strings given to Tappable, so a renamed handler has to be changed in both
// places.
ENGINE_MESSAGE_TABLE(FriendsRow, engine::Behaviour, {"FriendTapped", &FriendsRow::FriendTapped},
                     {"NewFriendTapped", &FriendsRow::NewFriendTapped},
                     {"RemoveConfirmed", &FriendsRow::RemoveConfirmed},
                     {"RemoveCancelled", &FriendsRow::RemoveCancelled})

namespace {

constexpr int kGuiLayer = Layers::kGui;
constexpr float kButtonZ = -5.0f;
constexpr float kRemovalZ = -40.0f;
// A glide of 1000 units per second keeps 37 percent of its speed after 0.2 s and falls under
// kStopSpeed after about 0.8 s, having covered nearly 200 units.
constexpr float kMomentumDamping = 5.0f;  // per second
constexpr float kStopSpeed = 20.0f;       // GUI units per second
constexpr float kDimAlpha = 0.62f;
// A portrait is never larger than this; anything larger is not one of ours.
constexpr int kLargestPortrait = 512;

GameObject* Node(const std::string& name, engine::Transform* parent, Vector3 local, int layer) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetLayer(layer);
    g->transform()->SetLocalPosition(local);
    return g;
}

// The size becomes the node's local scale, so anything hung under a sprite would be stretched with
// it. Cards are therefore unscaled nodes with their sprites as children.
engine::UISprite* Sprite(const std::string& name, engine::Transform* parent,
                         const std::shared_ptr<engine::UIAtlas>& atlas, const std::string& picture,
                         Vector3 local, Vector2 size, int depth, int layer) {
    GameObject* g = Node(name, parent, local, layer);
    g->transform()->SetLocalScale({size.x, size.y, 1});
    auto* sprite = g->AddComponent<engine::UISprite>();
    sprite->SetAtlas(atlas);
    sprite->SetSpriteName(picture);
    sprite->SetDepth(depth);
    return sprite;
}

// The handler on the target receives the tapped object. FriendTapped learns the friend from it,
// because a card's node is named after its id.
GameObject* Tappable(GameObject* g, Vector2 size, GameObject* target, const std::string& message) {
    g->AddComponent<engine::BoxCollider>()->SetSize({size.x, size.y, 1});
    g->AddComponent<engine::UIButtonScale>();
    auto* sender = g->AddComponent<TFButtonMessage>();
    sender->functionName = message;
    sender->target = target;
    return g;
}

// Touches no scene object, so UpdatePortraits can run it in the background; ShowRemoval calls it
// directly. A missing file, a failed read and a picture over the limits all give nothing, and the
// placeholder then stays in sight.
std::optional<engine::DecodedImage> ReadPortrait(const std::string& path) {
    if (!engine::File::Exists(path)) return std::nullopt;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!engine::File::ReadAllBytes(path, bytes, &error)) return std::nullopt;
    engine::DecodedImage image;
    const engine::ImageLimits limits{kLargestPortrait, kLargestPortrait,
                                     size_t{kLargestPortrait} * kLargestPortrait * 4};
    if (!engine::ImageCodec::Decode(bytes.data(), bytes.size(), image, error, limits))
        return std::nullopt;
    return image;
}

std::shared_ptr<engine::Texture2D> TextureOf(const engine::DecodedImage& image) {
    auto texture =
        engine::Texture2D::Create(image.width, image.height, engine::TextureFormat::RGBA32, false);
    texture->SetPixels32(image.pixels);
    // Has to come before the pixels are taken away, since this sends them to the graphics device.
    texture->Apply(false);
    // The card only draws it: the pixels live on the graphics device alone.
    texture->TakePixels32();
    return texture;
}

// Polls without blocking. The valid test comes first because waiting on an empty future, as before
// a read starts or after get, is undefined.
bool Ready(const std::future<std::optional<engine::DecodedImage>>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

// visibleWidth and atlas must be set before this runs: the clip rectangle and the cards are made
// from them.
void FriendsRow::Start() {
    FriendGallery::ResumeLastEdited();
    gameObject()->SetLayer(kGuiLayer);
    auto* panel = gameObject()->AddComponent<engine::UIPanel>();
    // The clip belongs to the row's own object and only the content child moves, so the window
    // stays put while the cards slide behind it.
    panel->SetClipRect({0, 0}, {visibleWidth, kCardSize + kCardGap});
    content_ = Node("FriendsContent", transform(), {0, 0, 0}, kGuiLayer);
    BuildCards();
    dragListener_ = engine::GestureRecognizer::OnDrag.Add(
        [this](const engine::DragGesture& d) { OnDrag(d); }, this);
    pressListener_ = engine::GestureRecognizer::OnLongPress.Add(
        [this](const engine::LongPressGesture& p) { OnLongPress(p); }, this);
}

// The listeners hold a bare this, so they must be removed before the object is gone.
void FriendsRow::OnDestroy() {
    if (dragListener_) engine::GestureRecognizer::OnDrag.Remove(dragListener_);
    if (pressListener_) engine::GestureRecognizer::OnLongPress.Remove(pressListener_);
    dragListener_ = pressListener_ = 0;
    // Reads still running finish on their own; their pictures are dropped.
    for (Card& c : cards_)
        if (c.reading.valid()) c.reading.wait();
}

void FriendsRow::BuildCards() {
    ClearCards();
    // The empty id stands for the leading card, which is no friend: it gets no portrait, is left
    // out of ShownFriends and cannot be removed.
    std::vector<std::string> ids{""};
    for (const std::string& id : FriendGallery::Order()) ids.push_back(id);
    const bool full = FriendGallery::IsFull();
    for (size_t i = 0; i < ids.size(); ++i) {
        Card card;
        card.id = ids[i];
        // The card's centre. Card i spans i * kPitch to i * kPitch + kCardSize, and CardAt and
        // UpdatePortraits count on the same spans.
        const float x = static_cast<float>(i) * kPitch + 0.5f * kCardSize;
        if (card.id.empty()) {
            GameObject* g = Node(full ? "FullShelfCard" : "NewFriendCard", content_->transform(),
                                 {x, 0, kButtonZ}, kGuiLayer);
            Sprite("Picture", g->transform(), atlas, full ? "FullShelf" : "NewFriendCard",
                   {0, 0, 0}, {kCardSize, kCardSize}, 4, kGuiLayer);
            if (!full) Tappable(g, {kCardSize, kCardSize}, gameObject(), "NewFriendTapped");
            card.object = g;
            card.read = true;
        } else {
            GameObject* g = Node(card.id, content_->transform(), {x, 0, kButtonZ}, kGuiLayer);
            Sprite("Frame", g->transform(), atlas, "FriendCard", {0, 0, 0}, {kCardSize, kCardSize},
                   4, kGuiLayer);
            const float inner = kCardSize * kPortraitShare;
            // Depths 4, 5 and 6 stack frame, placeholder and portrait, so a loaded portrait covers
            // the placeholder and nothing has to hide it.
            Sprite("Placeholder", g->transform(), atlas, "PortraitPlaceholder", {0, 0, 0},
                   {inner, inner}, 5, kGuiLayer);
            GameObject* p = Node("Portrait", g->transform(), {0, 0, 0}, kGuiLayer);
            p->transform()->SetLocalScale({inner, inner, 1});
            auto* portrait = p->AddComponent<PortraitImage>();
            portrait->SetDepth(6);
            card.portrait = portrait;
            Tappable(g, {kCardSize, kCardSize}, gameObject(), "FriendTapped");
            card.object = g;
        }
        cards_.push_back(std::move(card));
    }
    // The scroll position outlives a rebuild. After a removal the row is shorter, so an old
    // position may lie past its end and is pulled back.
    scroll_ = std::clamp(scroll_, std::min(0.0f, visibleWidth - ContentWidth()), 0.0f);
    PlaceContent();
}

// Waits for running reads, so it can hold up the frame. The objects go at once, before BuildCards
// adds new ones; it must therefore not be called from a card's own tap message.
void FriendsRow::ClearCards() {
    for (Card& c : cards_) {
        if (c.reading.valid()) c.reading.wait();
        if (c.object) engine::DestroyImmediate(c.object.get());
    }
    cards_.clear();
}

float FriendsRow::ContentWidth() const {
    return cards_.empty() ? 0.0f : static_cast<float>(cards_.size()) * kPitch - kCardGap;
}

float FriendsRow::ContentLeft() const {
    const float width = ContentWidth();
    // A row shorter than the screen stands in the middle; a longer one starts at the left edge.
    return width <= visibleWidth ? -0.5f * width : -0.5f * visibleWidth + kCardGap;
}

void FriendsRow::PlaceContent() {
    if (content_) content_->transform()->SetLocalPosition({ContentLeft() + scroll_, 0, 0});
}

// scroll_ is 0 with the first card at the left and negative further along; the limit leaves one
// gap after the last card. A content width of 1000, a gap of 20 and a view of 600 allow -440 to 0.
void FriendsRow::Slide(float guiUnits) {
    const float room = ContentWidth() + 2.0f * kCardGap - visibleWidth;
    const float lowest = room > 0 ? -room : 0.0f;
    scroll_ = std::clamp(scroll_ + guiUnits, lowest, 0.0f);
    // The clamp returns the bound itself, so the exact comparison holds, and a glide that reaches
    // an end stops there.
    if (scroll_ == lowest || scroll_ == 0.0f) velocity_ = 0.0f;
    PlaceContent();
}

// Puts the origin in the middle of the screen and scales its height to kScreenHeight: on a screen
// 1000 pixels high, y = 750 becomes a quarter of kScreenHeight.
Vector2 FriendsRow::ToGui(Vector2 p) const {
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    const float w = static_cast<float>(engine::Screen::width());
    const float k = engine::UICamera::kScreenHeight / h;
    return {(p.x - 0.5f * w) * k, (p.y - 0.5f * h) * k};
}

int FriendsRow::CardAt(Vector2 screenPoint) const {
    const Vector2 g = ToGui(screenPoint);
    const Vector3 row = transform()->position();
    if (std::abs(g.y - row.y) > 0.5f * kCardSize) return -1;
    if (std::abs(g.x - row.x) > 0.5f * visibleWidth) return -1;
    // The distance from the first card's left edge. With a pitch of 220 and cards of 200, 450 is
    // 10 into card 2, while 430 is 210 into card 1's pitch and so in the gap.
    const float along = g.x - row.x - ContentLeft() - scroll_;
    // Tested before the cast, which rounds toward zero and would turn a point just left of the row
    // into card 0.
    if (along < 0) return -1;
    const int index = static_cast<int>(along / kPitch);
    if (along - static_cast<float>(index) * kPitch > kCardSize) return -1;  // in a gap
    return index < static_cast<int>(cards_.size()) ? index : -1;
}

// Turns away taps, long presses and new drags. The removal question's own handlers must not ask
// it, since an open question makes the row busy.
bool FriendsRow::Busy() const {
    return opening_ || removal_ || vumo::orvix::ParentalLock::visible ||
           (menu && menu->playPressed);
}

void FriendsRow::OnDrag(const engine::DragGesture& drag) {
    using Phase = engine::ContinuousGesturePhase;
    if (drag.phase == Phase::Started) {
        const Vector2 g = ToGui(drag.startPosition);
        // Busy and the starting height are tested only here; a drag once accepted runs until its
        // last phase or until AskToRemove cuts it off.
        dragging_ = !Busy() && std::abs(g.y - transform()->position().y) <= 0.5f * kCardSize;
        velocity_ = 0.0f;
    }
    if (!dragging_) return;
    // A movement needs only the scale, not the shift of origin that ToGui makes for a point.
    const float k =
        engine::UICamera::kScreenHeight / static_cast<float>(std::max(1, engine::Screen::height()));
    const float move = drag.deltaMove.x * k;
    Slide(move);
    // The last step of a drag often moves nothing: the glide keeps the speed of the one before.
    if (engine::Time::deltaTime > 0 && move != 0.0f) velocity_ = move / engine::Time::deltaTime;
    if (drag.phase == Phase::Ended) dragging_ = false;
}

void FriendsRow::Update() {
    if (!dragging_ && std::abs(velocity_) > kStopSpeed) {
        Slide(velocity_ * engine::Time::deltaTime);
        // The exponential slows the row alike at any frame rate: two frames of 0.01 s damp as much
        // as one of 0.02 s.
        velocity_ *= std::exp(-kMomentumDamping * engine::Time::deltaTime);
    } else if (!dragging_) {
        velocity_ = 0.0f;
    }
    UpdatePortraits();
}

void FriendsRow::UpdatePortraits() {
    // The edges of the view in the content's own coordinates, where the first card starts at 0.
    const float left = -0.5f * visibleWidth - ContentLeft() - scroll_;
    const float right = left + visibleWidth;
    // Zero for a card even partly in view; one that starts half a pitch past the right edge is 0.5
    // away.
    auto distanceInCards = [&](size_t i) {
        const float a = static_cast<float>(i) * kPitch, b = a + kCardSize;
        if (b < left) return (left - b) / kPitch;
        if (a > right) return (a - right) / kPitch;
        return 0.0f;
    };
    int reading = 0;
    for (const Card& c : cards_) reading += c.reading.valid() ? 1 : 0;
    int uploads = 0;
    // Nearest first: the cards in view get their pictures before those beyond.
    std::vector<size_t> byDistance(cards_.size());
    for (size_t i = 0; i < byDistance.size(); ++i) byDistance[i] = i;
    // Cards in view all have distance 0, and the stable sort keeps them in row order, so they fill
    // from left to right.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [&](size_t a, size_t b) { return distanceInCards(a) < distanceInCards(b); });
    for (size_t i : byDistance) {
        Card& c = cards_[i];
        if (c.id.empty()) continue;
        const float away = distanceInCards(i);
        if (away > kCardsKeptBeyondView) {
            if (c.texture) {
                c.portrait->SetTexture(nullptr);
                c.texture.reset();
                // Cleared along with the texture so that the portrait is read again when the card
                // comes near.
                c.read = false;
            }
            continue;
        }
        // Limits the textures made in one frame; a finished read over the limit waits in its
        // future for a later one. Taking the result empties the future, so a card later in this
        // pass may start its own read.
        if (Ready(c.reading) && uploads < kUploadsPerFrame) {
            std::optional<engine::DecodedImage> image = c.reading.get();
            --reading;
            // Set even when no picture came, or a missing portrait would be read again and again.
            // It is next tried when the row is rebuilt.
            c.read = true;
            if (image) {
                c.texture = TextureOf(*image);
                c.portrait->SetTexture(c.texture);
                ++uploads;
            }
            continue;
        }
        if (!c.read && !c.reading.valid() && away <= kCardsReadBeyondView &&
            reading < kReadsAtOnce) {
            // Worked out here and captured by value, so the background read needs neither the
            // gallery nor the card.
            const std::string path =
                engine::File::Combine(FriendGallery::FolderOf(c.id), FriendGallery::kPortraitFile);
            c.reading = engine::Async([path] { return ReadPortrait(path); });
            ++reading;
        }
    }
}

std::vector<std::string> FriendsRow::ShownFriends() const {
    std::vector<std::string> ids;
    for (const Card& c : cards_)
        if (!c.id.empty()) ids.push_back(c.id);
    return ids;
}

// Counts the textures held, including those of cards just outside the view.
int FriendsRow::PortraitsShown() const {
    int n = 0;
    for (const Card& c : cards_) n += c.texture ? 1 : 0;
    return n;
}

// RGBA32 takes four bytes a pixel, so a 256 x 256 portrait counts as 262,144 bytes.
size_t FriendsRow::PortraitBytes() const {
    size_t bytes = 0;
    for (const Card& c : cards_)
        if (c.texture) bytes += static_cast<size_t>(c.texture->width()) * c.texture->height() * 4;
    return bytes;
}

void FriendsRow::Open(GameObject*) {
    // The same way out as the play button: it spins away, the camera pans, the screen whitens.
    // The row shows with the menu's controls, so the button is there whenever a card is.
    GameObject* play = GameObject::Find("PlayButton");
    if (!menu || !play) {
        engine::Log::Error("Couldn't open the friend: the menu has no play button");
        return;
    }
    // Set before the button is pressed, so that Busy refuses further taps from here on.
    opening_ = true;
    menu->ButtonPlay(play);
}

void FriendsRow::FriendTapped(GameObject* card) {
    if (!card || Busy()) return;
    FriendGallery::Choose(card->name());
    engine::Log::Info("Open friend " + card->name());
    Open(card);
}

void FriendsRow::NewFriendTapped(GameObject* card) {
    if (!card || Busy()) return;
    FriendGallery::StartNewFriend();
    engine::Log::Info("Open a new friend");
    Open(card);
}

void FriendsRow::OnLongPress(const engine::LongPressGesture& press) {
    if (Busy()) return;
    const int index = CardAt(press.position);
    // A press beside the cards, in a gap or on the leading card asks nothing.
    if (index < 0 || cards_[static_cast<size_t>(index)].id.empty()) return;
    AskToRemove(cards_[static_cast<size_t>(index)].id);
}

// Stops the row first, so the finger still resting on it no longer drags. The lock answers through
// a callback, when the row may be gone or rebuilt; hence the Ref to test and a copy of the id
// instead of a reference into cards_.
void FriendsRow::AskToRemove(const std::string& id) {
    dragging_ = false;
    velocity_ = 0.0f;
    engine::Ref<FriendsRow> self(this);
    vumo::orvix::ParentalLock::Show([self, id](bool success) {
        if (!self) return;
        if (!success) {
            engine::Log::Info("The lock stays shut: friend " + id + " stays");
            return;
        }
        self->ShowRemoval(id);
    });
}

// The id must not refer to askingAbout_, which CloseRemoval empties before it is set again.
void FriendsRow::ShowRemoval(const std::string& id) {
    CloseRemoval();
    askingAbout_ = id;
    // Made without a parent, so the row's clip rectangle does not cut it.
    GameObject* root = Node("FriendRemoval", nullptr, {0, 0, kRemovalZ}, kGuiLayer);
    removal_ = root;
    const float width = engine::UICamera::kScreenHeight *
                        static_cast<float>(engine::Screen::width()) /
                        static_cast<float>(std::max(1, engine::Screen::height()));
    // Wider and taller than the screen; a tap on it keeps the friend.
    engine::UISprite* dim =
        Sprite("Dim", root->transform(), atlas, "Dim", {0, 0, 0},
               {width + 400, engine::UICamera::kScreenHeight + 400}, 20, kGuiLayer);
    dim->SetAlpha(kDimAlpha);
    Tappable(dim->gameObject(), {width + 400, engine::UICamera::kScreenHeight + 400}, gameObject(),
             "RemoveCancelled");
    // Tappable adds the press effect, which is meant for buttons and not for the backdrop.
    dim->gameObject()->GetComponent<engine::UIButtonScale>()->SetEnabled(false);

    const float size = std::min(kRemovalCardSize, 0.8f * width);
    GameObject* card = Node("RemovalCard", root->transform(), {0, 0.08f * size, -1}, kGuiLayer);
    Sprite("Frame", card->transform(), atlas, "FriendCard", {0, 0, 0}, {size, size}, 21, kGuiLayer);
    const float inner = size * kPortraitShare;
    Sprite("Placeholder", card->transform(), atlas, "PortraitPlaceholder", {0, 0, 0},
           {inner, inner}, 22, kGuiLayer);
    GameObject* p = Node("Portrait", card->transform(), {0, 0, 0}, kGuiLayer);
    p->transform()->SetLocalScale({inner, inner, 1});
    auto* portrait = p->AddComponent<PortraitImage>();
    portrait->SetDepth(23);
    // The picture of the one to be removed, whether or not its card has it now.
    if (auto image = ReadPortrait(
            engine::File::Combine(FriendGallery::FolderOf(id), FriendGallery::kPortraitFile)))
        portrait->SetTexture(TextureOf(*image));

    const float button = 0.3f * size;
    // Puts the buttons just under the card: with a size of 400 they are 120 high and centred at
    // -268, so their top edge at -208 lies 8 below the frame's.
    const float y = -0.5f * size - 0.17f * size;
    GameObject* remove = Node("Button_Remove", card->transform(), {-0.3f * size, y, -1}, kGuiLayer);
    Sprite("Background", remove->transform(), atlas, "Button_Remove", {0, 0, 0}, {button, button},
           24, kGuiLayer);
    Tappable(remove, {button, button}, gameObject(), "RemoveConfirmed");
    GameObject* keep = Node("Button_Keep", card->transform(), {0.3f * size, y, -1}, kGuiLayer);
    Sprite("Background", keep->transform(), atlas, "Button_Keep", {0, 0, 0}, {button, button}, 24,
           kGuiLayer);
    Tappable(keep, {button, button}, gameObject(), "RemoveCancelled");
}

void FriendsRow::CloseRemoval() {
    // Its own buttons ask for this while their message is being sent: the question goes out of
    // sight at once and is destroyed at the end of the frame.
    if (removal_) {
        removal_->SetActive(false);
        engine::Destroy(removal_.get());
    }
    // Emptied now and not when the object is destroyed, so the row takes input again at once.
    removal_ = nullptr;
    askingAbout_.clear();
}

void FriendsRow::RemoveConfirmed(GameObject*) {
    // Copied first, because CloseRemoval clears it. An empty id means no question was open, and
    // nothing is removed.
    const std::string id = askingAbout_;
    CloseRemoval();
    if (id.empty()) return;
    // Comes before BuildCards, which takes its cards from the gallery's order.
    FriendGallery::Remove(id);
    BuildCards();
}

void FriendsRow::RemoveCancelled(GameObject*) {
    CloseRemoval();
}

}  // namespace tiko
