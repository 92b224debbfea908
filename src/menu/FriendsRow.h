#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/gestures/GestureEvents.h"
#include "engine/graphics/ImageCodec.h"

namespace engine {
class GameObject;
class Texture2D;
class UIAtlas;
class UISprite;
}  // namespace engine

namespace tiko {

class MenuScene;
class PortraitImage;

// The start menu's row of "my friends": a new-friend card (a full shelf once the gallery holds
// as many as it can) and a portrait card of every friend, newest first, that a finger slides
// sideways. A tap on a portrait opens the editor with that friend through the play button's
// corridor, the new-friend card with a blank one. A long press on a portrait asks for the
// parental lock, then shows that friend large with a remove and a keep button; only remove
// removes it.
//
// Portraits are read and decoded on worker threads and only for the cards in view and a few
// beyond, a few at a time, and at most two become textures a frame; cards far out of view give
// theirs back. So the row costs a frame little however many friends there are, and its
// pictures' memory depends on the screen's width, not on the gallery's size.
class FriendsRow : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    static constexpr float kCardSize = 300.0f;  // GUI units
    static constexpr float kCardGap = 36.0f;
    static constexpr float kPitch = kCardSize + kCardGap;
    static constexpr float kPortraitShare = 0.84f;  // of the card, inside its frame
    static constexpr int kUploadsPerFrame = 2;
    static constexpr int kReadsAtOnce = 4;
    static constexpr int kCardsReadBeyondView = 2;
    static constexpr int kCardsKeptBeyondView = 5;
    static constexpr float kRemovalCardSize = 900.0f;

    // Set by the scene: the menu's atlas, the row's width on the screen in GUI units, the menu.
    std::shared_ptr<engine::UIAtlas> atlas;
    float visibleWidth = 1000.0f;
    engine::Ref<MenuScene> menu;

    // Tapped cards and buttons (their own objects are the arguments).
    void FriendTapped(engine::GameObject* card);
    void NewFriendTapped(engine::GameObject* card);
    void RemoveConfirmed(engine::GameObject* button);
    void RemoveCancelled(engine::GameObject* button);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the row shows: the friends' ids in card order, how far it is slid (GUI units, 0 at
    // the start, negative further on), the portraits shown and the bytes their textures hold.
    std::vector<std::string> ShownFriends() const;
    float scroll() const { return scroll_; }
    int PortraitsShown() const;
    size_t PortraitBytes() const;
    // The friend the removal question is about; "" when none is asked.
    const std::string& askingAbout() const { return askingAbout_; }

  private:
    struct Card {
        std::string id;  // "" for the new-friend card
        engine::Ref<engine::GameObject> object;
        engine::Ref<PortraitImage> portrait;
        std::shared_ptr<engine::Texture2D> texture;
        std::future<std::optional<engine::DecodedImage>> reading;
        bool read = false;  // the file was read (or found missing or damaged)
    };

    void BuildCards();
    void ClearCards();
    float ContentLeft() const;
    float ContentWidth() const;
    void PlaceContent();
    void Slide(float guiUnits);
    void UpdatePortraits();
    bool Busy() const;
    int CardAt(engine::Vector2 screenPoint) const;
    engine::Vector2 ToGui(engine::Vector2 screenPoint) const;
    void OnDrag(const engine::DragGesture& drag);
    void OnLongPress(const engine::LongPressGesture& press);
    void AskToRemove(const std::string& id);
    void ShowRemoval(const std::string& id);
    void CloseRemoval();
    void Open(engine::GameObject* card);

    std::vector<Card> cards_;
    engine::Ref<engine::GameObject> content_;
    engine::Ref<engine::GameObject> removal_;
    std::string askingAbout_;
    float scroll_ = 0.0f;
    float velocity_ = 0.0f;  // GUI units per second after a drag
    bool dragging_ = false;
    bool opening_ = false;
    int dragListener_ = 0, pressListener_ = 0;
};

}  // namespace tiko
