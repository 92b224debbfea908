#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "src/paint/PlacedFacePart.h"
#include "src/shared/GameState.h"

namespace engine {
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace tiko {

// The acts of one visit to a zoomed body part, for undo and redo: brush strokes (finger down to
// finger up), stamps pressed (and a pressed stamp picked up again, moved and pressed anew or let
// drop), face parts placed, moved, mirrored or dropped off the head. A new act clears what could
// be redone; a change of zoom state starts afresh (the part was just saved as it is shown).
//
// Surfaces are kept as the rectangles an act is about to change, read just before it changes
// them: a brush band is a few full rows of the small paint texture, a stamp the texels its grid
// covers on the stamp surface. What they held after the act is read when the act is undone, so
// an act costs one copy until then. A worker compresses the copies with LZF where that saves a
// quarter or more (most of a stamp surface is transparent). Face parts are kept as the list of
// placed parts, each with the mesh it was fitted with; an act shares the entries of parts it did
// not touch with the acts before it.
class UndoHistory : public engine::Behaviour {
  public:
    enum class Kind { Brush, Stamp, FacePart };

    // Steps kept per visit at most, and the bytes they may hold together; the oldest go first.
    static constexpr int kMaxSteps = 40;
    static constexpr size_t kMaxBytes = 40u << 20;

    // The history of the editor scene, or null (the start menu has none).
    static UndoHistory* Current();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool CanUndo() const { return !done_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    // Something was undone during this visit: the redo button has shown itself.
    bool UndoneThisVisit() const { return undoneThisVisit_; }
    int steps() const { return static_cast<int>(done_.size()); }
    // The act undone or redone last, for its sound.
    Kind lastKind() const { return lastKind_; }
    // Undoes (redoes) the last act; false when there is none.
    bool Undo();
    bool Redo();
    // Forgets every step: a new visit, or the character cleared.
    void Clear();
    // Bytes held by all steps (pixels as stored, raw or compressed, and face-part meshes).
    size_t bytes() const;
    // The same with every block counted unpacked: what keeping them raw would hold.
    size_t rawBytes() const;
    // Waits until the worker has compressed everything handed to it (benchmarks, tests).
    void WaitForWorker();

    // ---- Brush ----
    void BeginStroke();
    // Before rows [first, first + count) of `paint` are painted over.
    void BeforePaintRows(const std::shared_ptr<engine::Texture2D>& paint, int first, int count);
    // Finger up: the stroke becomes a step if it changed a texel.
    void EndStroke();

    // ---- Stamps (`stamp` is the stamp object) ----
    // A stamp lying pressed is picked up: its pressing is about to be taken off the surface.
    void StampLifted(engine::GameObject* stamp,
                     const std::shared_ptr<engine::RenderTexture>& surface);
    // A stamp is about to be pressed into `surface`, drawing inside `rects`.
    void StampPressing(engine::GameObject* stamp,
                       const std::shared_ptr<engine::RenderTexture>& surface,
                       const std::vector<engine::RectInt>& rects);
    // A stamp that was picked up fell off instead of being pressed again.
    void StampDropped(engine::GameObject* stamp);

    // ---- Face parts ----
    // After a face part was placed, moved, mirrored or dropped: a step if the list changed.
    void FacePartsChanged();

    // A block of texels, raw or LZF-compressed (by the worker).
    class Pixels;

  private:
    struct Patch {
        std::weak_ptr<engine::Texture2D> paint;
        std::weak_ptr<engine::RenderTexture> surface;
        engine::RectInt rect;
        std::shared_ptr<Pixels> before, after;
    };
    using FaceList = std::vector<std::shared_ptr<const PlacedFacePart>>;
    struct Step {
        Kind kind = Kind::Brush;
        // Undo writes `before` of each patch in this order (later ones win where they overlap);
        // redo writes `after`, which were all read from one state.
        std::vector<Patch> patches;
        engine::Ref<engine::GameObject> stamp;
        FaceList facesBefore, facesAfter;
        size_t bytes() const;
        size_t rawBytes() const;
    };

    static std::shared_ptr<Pixels> ReadBlock(const Patch& patch);
    static void WriteBlock(const Patch& patch, const Pixels& block);
    void Push(Step step);
    void Apply(Step& step, bool undo);
    // Hands a block to the worker: to pack it, or to unpack it ahead of need.
    void Compress(const std::shared_ptr<Pixels>& block);
    void Warm();
    void TrimToBudget();
    FaceList CaptureFaces() const;
    void PutBackFaces(const FaceList& faces);
    void WorkerLoop();

    std::deque<Step> done_;
    std::vector<Step> undone_;
    bool undoneThisVisit_ = false;
    Kind lastKind_ = Kind::Brush;
    GameState visit_ = GameState::EditCharacter;

    // The stroke under way: its texture and the rows kept so far (one run, grown as it goes).
    std::weak_ptr<engine::Texture2D> strokeTexture_;
    int strokeFirst_ = 0, strokeRows_ = 0;
    std::vector<engine::Color32> strokeRowsBefore_;
    bool stroking_ = false;

    // Per stamp object: where its last pressing lies (for a pick-up), and the lift under way.
    struct Pressing {
        std::weak_ptr<engine::RenderTexture> surface;
        std::vector<engine::RectInt> rects;
    };
    std::map<engine::GameObject*, Pressing> lastPressing_;
    std::map<engine::GameObject*, std::vector<Patch>> lifting_;

    // The face parts as the last step left them; empty until first needed.
    FaceList faces_;
    bool facesKnown_ = false;

    // The compressing worker.
    std::thread worker_;
    std::mutex queueMutex_;
    std::condition_variable queueSignal_, idleSignal_;
    std::deque<std::weak_ptr<Pixels>> queue_;
    bool busy_ = false, stop_ = false;

    static inline UndoHistory* current_ = nullptr;
};

}  // namespace tiko
