/*
 * Keeps stacks of done and undone steps for brush strokes, stamps and face parts. Strokes and
 * stamps are kept as rectangles of texels read before the change; what the change left is read
 * when the step is first undone. Face parts are kept as whole lists from before and after. A new
 * step goes through Push, which empties the redo stack, trims old steps and has Warm choose the
 * texels that stay raw. Unless built without threads, a worker packs and unpacks blocks from a
 * queue, each block guarded by its own mutex. A change of game state empties the history.
 */
#include "src/paint/UndoHistory.h"

extern "C" {
#include <liblzf/lzf.h>
}

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/RenderTextureRegion.h"
#include "engine/graphics/Texture2D.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "src/paint/FaceStampPaint.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/StampPaint.h"
#include "src/shared/EditorLink.h"
#include "src/shared/Game.h"

namespace tiko {

using engine::Color32;
using engine::GameObject;
using engine::RectInt;

namespace {
// A compressed block is kept only when it saves at least this share of the raw bytes.
constexpr size_t kKeepCompressedNum = 3, kKeepCompressedDen = 4;
}  // namespace

// Texels of one rectangle, raw, LZF-packed, or both. The raw texels never change once made, nor
// do the packed bytes once set; the worker makes one from the other without the lock and swaps
// the result in under it. Packed blocks are unpacked again ahead of need: the steps that undo or
// redo would take next keep their texels raw as well (`wanted`).
class UndoHistory::Pixels {
  public:
    // Must stay declared before raw_: members are initialised in declaration order, and
    // texels.size() has to be read before texels is moved from. Unpack also sizes its output by it
    // when raw_ has been dropped.
    const int count;  // texels
    explicit Pixels(std::vector<Color32> texels)
        : count(static_cast<int>(texels.size())), raw_(std::move(texels)) {}

    size_t bytes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return raw_.size() * sizeof(Color32) + lzf_.size();
    }
    // Calls `use` with the texels (unpacked on this thread when they are only kept packed), or
    // with null when they cannot be unpacked; the worker waits meanwhile.
    template <class F>
    void With(F&& use) const {
        // The lock stays held while `use` runs, so `use` must not call back into this block;
        // std::mutex is not recursive. The pointer is good for that call alone, as it may point
        // into a local vector.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!raw_.empty() || count == 0) {
            use(raw_.data());
            return;
        }
        std::vector<Color32> texels;
        if (!Unpack(lzf_, texels)) {
            engine::Log::Error("Undo: a kept picture could not be unpacked");
            use(nullptr);
            return;
        }
        use(texels.data());
    }
    // Whether undo or redo would write these texels next.
    void SetWanted(bool wanted) {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = wanted;
        // Raw texels go only once packed bytes exist, so a block that did not pay to pack keeps
        // its only copy. The swap with an empty vector gives the memory back, which clear() would
        // not.
        if (!wanted_ && !lzf_.empty()) std::vector<Color32>().swap(raw_);
    }
    bool NeedsUnpacking() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return wanted_ && raw_.empty() && !lzf_.empty();
    }
    // On the worker: packs the raw texels, or unpacks the packed ones that are wanted.
    void Work() {
        // The state is read under the lock, and the slow work runs without it. Packing can read
        // raw_ unlocked because SetWanted drops it only when lzf_ is filled, which happens further
        // down in this same function; lzf_ is not replaced once filled, so unpacking can read it
        // unlocked too. This relies on one Work at a time for a block.
        bool pack = false, unpack = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pack = lzf_.empty() && !raw_.empty();
            unpack = wanted_ && raw_.empty() && !lzf_.empty();
        }
        if (pack) {
            const size_t size = raw_.size() * sizeof(Color32);
            // The room given to lzf_compress is the limit itself: a 64 by 64 block is 16384 raw
            // bytes at 4 a texel and gets 12288, and the call returns 0 when the output does not
            // fit.
            std::vector<uint8_t> packed(size * kKeepCompressedNum / kKeepCompressedDen);
            const unsigned n = lzf_compress(raw_.data(), static_cast<unsigned>(size), packed.data(),
                                            static_cast<unsigned>(packed.size()));
            if (n == 0) return;  // it does not pay: the texels stay raw
            packed.resize(n);
            packed.shrink_to_fit();
            std::lock_guard<std::mutex> lock(mutex_);
            lzf_ = std::move(packed);
            if (!wanted_) std::vector<Color32>().swap(raw_);
        } else if (unpack) {
            std::vector<Color32> texels;
            if (!Unpack(lzf_, texels)) return;
            std::lock_guard<std::mutex> lock(mutex_);
            // Checked again, since SetWanted may have run while the lock was not held; a result no
            // longer wanted is thrown away.
            if (wanted_ && raw_.empty()) raw_ = std::move(texels);
        }
    }

  private:
    bool Unpack(const std::vector<uint8_t>& packed, std::vector<Color32>& texels) const {
        texels.resize(static_cast<size_t>(count));
        const unsigned want = static_cast<unsigned>(texels.size() * sizeof(Color32));
        return lzf_decompress(packed.data(), static_cast<unsigned>(packed.size()), texels.data(),
                              want) == want;
    }

    mutable std::mutex mutex_;
    std::vector<Color32> raw_;
    std::vector<uint8_t> lzf_;
    bool wanted_ = false;
};

UndoHistory* UndoHistory::Current() {
    return current_;
}

void UndoHistory::Awake() {
    current_ = this;
    visit_ = Game::gameState;
#ifndef TIKO_NO_THREADS
    worker_ = std::thread([this] { WorkerLoop(); });
#endif
}

void UndoHistory::OnDestroy() {
    {
        // Setting stop_ under the queue's mutex keeps the worker from missing the signal between
        // its test and its wait. The join below lets a block in hand finish before the members the
        // worker uses are gone.
        std::lock_guard<std::mutex> lock(queueMutex_);
        stop_ = true;
        queue_.clear();
    }
    queueSignal_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (current_ == this) current_ = nullptr;
}

void UndoHistory::WorkerLoop() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    for (;;) {
        queueSignal_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        // The queue holds weak references: a block whose step has been dropped since gives null
        // here and is passed over. A live one is held by `block` until its work is done.
        std::shared_ptr<Pixels> block = queue_.front().lock();
        queue_.pop_front();
        // Set before the lock is let go, as the queue may already be empty while this block is
        // still being worked on; WaitForWorker needs both to tell that the worker is idle.
        busy_ = true;
        lock.unlock();
        if (block) block->Work();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idleSignal_.notify_all();
    }
}

void UndoHistory::WaitForWorker() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    idleSignal_.wait(lock, [this] { return stop_ || (queue_.empty() && !busy_); });
}

void UndoHistory::Warm() {
    // Only the next undo's and the next redo's texels stay raw beside their packed bytes.
    std::vector<const Pixels*> wanted;
    if (!done_.empty())
        for (const Patch& p : done_.back().patches) wanted.push_back(p.before.get());
    if (!undone_.empty())
        for (const Patch& p : undone_.back().patches) wanted.push_back(p.after.get());
    auto mark = [&](const std::shared_ptr<Pixels>& block) {
        if (!block) return;
        const bool want = std::find(wanted.begin(), wanted.end(), block.get()) != wanted.end();
        block->SetWanted(want);
        // NeedsUnpacking tests the mark set just above, so the order matters. Compress only hands
        // the block over; Work finds it packed and wanted, and unpacks it.
        if (want && block->NeedsUnpacking()) Compress(block);
    };
    for (const Step& step : done_)
        for (const Patch& p : step.patches) mark(p.before), mark(p.after);
    for (const Step& step : undone_)
        for (const Patch& p : step.patches) mark(p.before), mark(p.after);
}

void UndoHistory::Compress(const std::shared_ptr<Pixels>& block) {
    if (!block) return;
#ifdef TIKO_NO_THREADS
    // Without threads the packing is done at once, a block at a time.
    block->Work();
    return;
#endif
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.push_back(block);
    }
    queueSignal_.notify_one();
}

void UndoHistory::Update() {
    // Every visit to a zoomed part starts afresh; the part was saved as shown when it was left.
    if (Game::gameState == visit_) return;
    visit_ = Game::gameState;
    Clear();
    faces_ = CaptureFaces();
    facesKnown_ = true;
}

void UndoHistory::Clear() {
    done_.clear();
    undone_.clear();
    undoneThisVisit_ = false;
    stroking_ = false;
    strokeRowsBefore_.clear();
    lastPressing_.clear();
    lifting_.clear();
    faces_.clear();
    facesKnown_ = false;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.clear();
}

size_t UndoHistory::Step::bytes() const {
    size_t n = 0;
    for (const Patch& p : patches) {
        if (p.before) n += p.before->bytes();
        if (p.after) n += p.after->bytes();
    }
    return n;
}

// What the texels would take unpacked, whatever is held now: a brush patch 1024 wide and 20 rows
// high counts 81920 bytes, and as much again once undoing has read its `after`.
size_t UndoHistory::Step::rawBytes() const {
    size_t n = 0;
    for (const Patch& p : patches) {
        if (p.before) n += static_cast<size_t>(p.before->count) * sizeof(Color32);
        if (p.after) n += static_cast<size_t>(p.after->count) * sizeof(Color32);
    }
    return n;
}

size_t UndoHistory::rawBytes() const {
    size_t n = 0;
    for (const Step& s : done_) n += s.rawBytes();
    for (const Step& s : undone_) n += s.rawBytes();
    return n;
}

size_t UndoHistory::bytes() const {
    size_t n = 0;
    for (const Step& s : done_) n += s.bytes();
    for (const Step& s : undone_) n += s.bytes();
    // Face-part entries are shared between steps: count each once.
    std::vector<const PlacedFacePart*> seen;
    auto count = [&](const FaceList& list) {
        for (const auto& part : list) {
            if (std::find(seen.begin(), seen.end(), part.get()) != seen.end()) continue;
            seen.push_back(part.get());
            n += part->vertices.size() * sizeof(engine::Vector3) * 2 +
                 (part->uv.size() + part->actualUV.size()) * sizeof(engine::Vector2);
        }
    };
    for (const Step& s : done_) count(s.facesBefore), count(s.facesAfter);
    for (const Step& s : undone_) count(s.facesBefore), count(s.facesAfter);
    return n;
}

void UndoHistory::Push(Step step) {
    // The undone steps hold texels read from a picture that this new act has replaced, so they can
    // no longer be redone.
    undone_.clear();
    done_.push_back(std::move(step));
    TrimToBudget();
    Warm();
}

// Oldest steps go first. The byte budget leaves the newest step standing however large it is.
// bytes() counts what is held at this moment, so blocks the worker has not packed yet weigh in at
// full raw size.
void UndoHistory::TrimToBudget() {
    while (static_cast<int>(done_.size()) > kMaxSteps) done_.pop_front();
    while (done_.size() > 1 && bytes() > kMaxBytes) done_.pop_front();
}

// ---------------------------------------------------------------------------------------------
// Reading and writing the kept rectangles

std::shared_ptr<UndoHistory::Pixels> UndoHistory::ReadBlock(const Patch& patch) {
    const size_t texels = static_cast<size_t>(patch.rect.width) * patch.rect.height;
    std::vector<Color32> texelsRead(texels);
    if (auto paint = patch.paint.lock()) {
        // Copied row by row, since the rectangle may be narrower than the texture. With x 10 and y
        // 5 in a texture 100 wide, row 2 starts at texel (5 + 2) * 100 + 10 = 710. The rectangle
        // must lie inside the texture; nothing here clips it.
        const std::vector<Color32>& all = paint->pixels32();
        const int w = paint->width();
        for (int row = 0; row < patch.rect.height; ++row)
            std::memcpy(texelsRead.data() + static_cast<size_t>(row) * patch.rect.width,
                        all.data() + static_cast<size_t>(patch.rect.y + row) * w + patch.rect.x,
                        static_cast<size_t>(patch.rect.width) * sizeof(Color32));
    } else if (auto surface = patch.surface.lock()) {
        if (!engine::RenderTextureRegion::Read(*surface, patch.rect, texelsRead.data()))
            return nullptr;
    } else {
        return nullptr;
    }
    return std::make_shared<Pixels>(std::move(texelsRead));
}

void UndoHistory::WriteBlock(const Patch& patch, const Pixels& block) {
    block.With([&](const Color32* texels) {
        if (!texels) return;
        if (auto paint = patch.paint.lock()) {
            paint->SetPixels32(patch.rect.x, patch.rect.y, patch.rect.width, patch.rect.height,
                               texels);
            paint->Apply(false);
        } else if (auto surface = patch.surface.lock()) {
            engine::RenderTextureRegion::Write(*surface, patch.rect, texels);
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

bool UndoHistory::Undo() {
    if (done_.empty()) return false;
    Step step = std::move(done_.back());
    done_.pop_back();
    // Apply fills in the step's `after` blocks, so it has to run before the step moves to undone_,
    // where Redo will look for them.
    Apply(step, true);
    lastKind_ = step.kind;
    undone_.push_back(std::move(step));
    undoneThisVisit_ = true;
    Warm();
    return true;
}

bool UndoHistory::Redo() {
    if (undone_.empty()) return false;
    Step step = std::move(undone_.back());
    undone_.pop_back();
    Apply(step, false);
    lastKind_ = step.kind;
    // Pushed directly, as Push would empty undone_ and lose the steps still to be redone.
    done_.push_back(std::move(step));
    Warm();
    return true;
}

void UndoHistory::Apply(Step& step, bool undo) {
    // The reads are all done before the first write. Patches of one step can overlap when a stamp
    // was pressed again near its old place, and a read after a write would take restored texels
    // for the act's result.
    if (undo) {
        // What the act left is read first, for redo, once.
        for (Patch& p : step.patches)
            if (!p.after) {
                p.after = ReadBlock(p);
                Compress(p.after);
            }
        // Written in list order, so where patches overlap the later one wins; StampPressing orders
        // its patches for this. Redo has no such concern, as its overlapping blocks were read from
        // one and the same picture.
        for (const Patch& p : step.patches)
            if (p.before) WriteBlock(p, *p.before);
    } else {
        for (const Patch& p : step.patches)
            if (p.after) WriteBlock(p, *p.after);
    }
    if (step.kind == Kind::Stamp) {
        // The stamp's pressing is no longer the one on the surface: it cannot be picked up.
        if (GameObject* stamp = step.stamp.get()) {
            if (auto* paint = stamp->GetComponent<StampPaint>())
                if (!paint->isDragging && !paint->isScaling && !paint->isRotating) paint->Disable();
            // With no entry left, StampLifted records nothing for this stamp until it has been
            // pressed again.
            lastPressing_.erase(stamp);
        }
    }
    if (step.kind == Kind::FacePart) {
        faces_ = undo ? step.facesBefore : step.facesAfter;
        facesKnown_ = true;
        PutBackFaces(faces_);
        // Parts brought back anew are other objects: the next act compares with those.
        faces_ = CaptureFaces();
    }
}

// ---------------------------------------------------------------------------------------------
// Brush

void UndoHistory::BeginStroke() {
    stroking_ = true;
    strokeTexture_.reset();
    strokeRows_ = 0;
    strokeRowsBefore_.clear();
}

void UndoHistory::BeforePaintRows(const std::shared_ptr<engine::Texture2D>& paint, int first,
                                  int count) {
    // Has to be called before the rows are painted, since it copies them as they are now. The kept
    // rows are full width and form one unbroken run of strokeRows_ rows from strokeFirst_.
    if (!paint || !paint->isReadable() || count <= 0) return;
    if (!stroking_) BeginStroke();
    auto kept = strokeTexture_.lock();
    if (kept && kept != paint) {
        // A stroke stays on one part; should it not, the first part's rows are an act of their own.
        EndStroke();
        BeginStroke();
        kept.reset();
    }
    const int w = paint->width();
    // Taken before `first` is clamped: first -3 with count 10 covers rows 0 to 6, whereas clamping
    // beforehand would make it 0 to 9.
    const int last = std::min(first + count, paint->height());
    first = std::max(first, 0);
    if (last <= first) return;
    const std::vector<Color32>& all = paint->pixels32();
    auto rows = [&](int from, int to) {
        return std::vector<Color32>(all.begin() + static_cast<ptrdiff_t>(from) * w,
                                    all.begin() + static_cast<ptrdiff_t>(to) * w);
    };
    if (!kept) {
        strokeTexture_ = paint;
        strokeFirst_ = first;
        strokeRows_ = last - first;
        strokeRowsBefore_ = rows(first, last);
        return;
    }
    // Rows not kept yet are unchanged by this stroke, so they are read as they are now; the run
    // grows to hold them and any gap between.
    if (first < strokeFirst_) {
        std::vector<Color32> below = rows(first, strokeFirst_);
        strokeRowsBefore_.insert(strokeRowsBefore_.begin(), below.begin(), below.end());
        strokeRows_ += strokeFirst_ - first;
        strokeFirst_ = first;
    }
    if (last > strokeFirst_ + strokeRows_) {
        // With rows 40 to 49 kept, a call for rows 60 to 64 adds rows 50 to 64, gap included, and
        // the run becomes 25 rows. Rows already kept are not read again, as the stroke may have
        // painted them.
        std::vector<Color32> above = rows(strokeFirst_ + strokeRows_, last);
        strokeRowsBefore_.insert(strokeRowsBefore_.end(), above.begin(), above.end());
        strokeRows_ = last - strokeFirst_;
    }
}

void UndoHistory::EndStroke() {
    if (!stroking_) return;
    stroking_ = false;
    auto paint = strokeTexture_.lock();
    strokeTexture_.reset();
    if (!paint || strokeRows_ <= 0) return;
    const int w = paint->width();
    const std::vector<Color32>& all = paint->pixels32();
    // Only the rows the stroke really changed are kept: a band painted in the colour it had is
    // no act at all.
    auto changed = [&](int row) {
        return std::memcmp(all.data() + static_cast<size_t>(strokeFirst_ + row) * w,
                           strokeRowsBefore_.data() + static_cast<size_t>(row) * w,
                           static_cast<size_t>(w) * sizeof(Color32)) != 0;
    };
    // Unchanged rows are trimmed from the two ends only. Of kept rows 40 to 64 with the changes in
    // 43 to 50, lo ends at 3 and hi at 11, giving a patch at row 43, 8 rows high.
    int lo = 0, hi = strokeRows_;
    while (lo < hi && !changed(lo)) ++lo;
    while (hi > lo && !changed(hi - 1)) --hi;
    if (lo == hi) {
        strokeRowsBefore_.clear();
        return;
    }
    Patch patch;
    patch.paint = paint;
    patch.rect = RectInt{0, strokeFirst_ + lo, w, hi - lo};
    patch.before = std::make_shared<Pixels>(
        std::vector<Color32>(strokeRowsBefore_.begin() + static_cast<ptrdiff_t>(lo) * w,
                             strokeRowsBefore_.begin() + static_cast<ptrdiff_t>(hi) * w));
    strokeRowsBefore_.clear();
    Compress(patch.before);
    Step step;
    step.kind = Kind::Brush;
    step.patches.push_back(std::move(patch));
    Push(std::move(step));
}

// ---------------------------------------------------------------------------------------------
// Stamps

void UndoHistory::StampLifted(GameObject* stamp,
                              const std::shared_ptr<engine::RenderTexture>& surface) {
    // Has to run while the old pressing is still on the surface, because its rectangles are read
    // here. They wait in lifting_ until StampPressing or StampDropped makes a step of them.
    // Without a known pressing on this very surface, nothing is kept.
    auto it = lastPressing_.find(stamp);
    if (!stamp || !surface || it == lastPressing_.end() || it->second.surface.lock() != surface)
        return;
    std::vector<Patch>& lifted = lifting_[stamp];
    lifted.clear();
    for (const RectInt& r : it->second.rects) {
        Patch p;
        p.surface = surface;
        p.rect = r;
        p.before = ReadBlock(p);
        if (!p.before) continue;
        Compress(p.before);
        lifted.push_back(std::move(p));
    }
    lastPressing_.erase(it);
}

void UndoHistory::StampPressing(GameObject* stamp,
                                const std::shared_ptr<engine::RenderTexture>& surface,
                                const std::vector<RectInt>& rects) {
    if (!stamp || !surface) return;
    Step step;
    step.kind = Kind::Stamp;
    step.stamp = stamp;
    Pressing pressing;
    pressing.surface = surface;
    for (const RectInt& wanted : rects) {
        const RectInt r = engine::RenderTextureRegion::Clip(*surface, wanted);
        if (r.width <= 0 || r.height <= 0) continue;
        Patch p;
        p.surface = surface;
        p.rect = r;
        p.before = ReadBlock(p);
        if (!p.before) continue;
        Compress(p.before);
        step.patches.push_back(std::move(p));
        pressing.rects.push_back(r);
    }
    // A stamp picked up and pressed anew: undo puts the surface back as it was before the
    // pick-up, so the old pressing's texels are written last.
    if (auto lifted = lifting_.find(stamp); lifted != lifting_.end()) {
        for (Patch& p : lifted->second) step.patches.push_back(std::move(p));
        lifting_.erase(lifted);
    }
    lastPressing_[stamp] = std::move(pressing);
    if (!step.patches.empty()) Push(std::move(step));
}

void UndoHistory::StampDropped(GameObject* stamp) {
    // For a stamp picked up and not pressed on again, the step holds just the old pressing's
    // texels, so undo brings that picture back. A stamp with nothing in lifting_ leaves no step.
    auto lifted = lifting_.find(stamp);
    if (lifted == lifting_.end()) return;
    Step step;
    step.kind = Kind::Stamp;
    step.stamp = stamp;
    step.patches = std::move(lifted->second);
    lifting_.erase(lifted);
    if (!step.patches.empty()) Push(std::move(step));
}

// ---------------------------------------------------------------------------------------------
// Face parts

UndoHistory::FaceList UndoHistory::CaptureFaces() const {
    FaceList list;
    for (const auto& ref : FaceStamps::faceStamps) {
        GameObject* g = ref.get();
        auto* tool = g ? g->GetComponent<FaceStampPaint>() : nullptr;
        if (!tool) continue;
        PlacedFacePart where = tool->PlaceOnly();
        // A part the last step saw where it is now shares that step's entry.
        auto same = std::find_if(faces_.begin(), faces_.end(), [&](const auto& e) {
            return e->object == g && e->SamePlace(where);
        });
        if (same != faces_.end()) {
            list.push_back(*same);
            continue;
        }
        list.push_back(std::make_shared<const PlacedFacePart>(tool->Placed()));
    }
    return list;
}

void UndoHistory::FacePartsChanged() {
    if (!facesKnown_) {
        // The list as the visit began is not known (the history came during the visit): there is
        // nothing to go back to yet.
        faces_ = CaptureFaces();
        facesKnown_ = true;
        return;
    }
    FaceList now = CaptureFaces();
    // Comparing pointers is enough, since CaptureFaces reuses the entry of a part that has not
    // moved. The order counts too: the same parts listed in another order make a step.
    const bool same = now.size() == faces_.size() &&
                      std::equal(now.begin(), now.end(), faces_.begin(),
                                 [](const auto& a, const auto& b) { return a == b; });
    if (same) return;
    Step step;
    step.kind = Kind::FacePart;
    step.facesBefore = faces_;
    step.facesAfter = now;
    faces_ = std::move(now);
    Push(std::move(step));
}

void UndoHistory::PutBackFaces(const FaceList& faces) {
    std::vector<GameObject*> listed;
    for (const auto& ref : FaceStamps::faceStamps)
        if (GameObject* g = ref.get()) listed.push_back(g);
    std::vector<bool> used(listed.size(), false);
    auto take = [&](auto&& fits) -> GameObject* {
        for (size_t i = 0; i < listed.size(); ++i)
            if (!used[i] && fits(listed[i])) {
                used[i] = true;
                return listed[i];
            }
        return nullptr;
    };
    GameObject* head = GameObject::Find("Head");
    engine::Collider* headCollider = head ? head->GetComponent<engine::Collider>() : nullptr;

    std::vector<GameObject*> order;
    for (const auto& entry : faces) {
        auto placeOf = [](GameObject* g) {
            auto* tool = g->GetComponent<FaceStampPaint>();
            return tool ? tool->PlaceOnly() : PlacedFacePart{};
        };
        // Four tries, from best to loosest: the same object in the same place, one of the same
        // name in that place, the same object elsewhere, then an object of that name elsewhere. So
        // a part already in place is preferred to one that has to be moved, and a prefab is made
        // only when all four fail.
        GameObject* part = take([&](GameObject* g) {
            return g == entry->object.get() && placeOf(g).SamePlace(*entry);
        });
        if (!part)
            part = take([&](GameObject* g) {
                return g->name() == entry->name && placeOf(g).SamePlace(*entry);
            });
        if (!part) part = take([&](GameObject* g) { return g == entry->object.get(); });
        if (!part) part = take([&](GameObject* g) { return g->name() == entry->name; });
        bool fresh = false;
        if (!part) {
            part = engine::Resources::Instantiate("Prefabs/" + entry->name);
            if (!part) {
                engine::Log::Error("Undo: couldn't bring back " + entry->name);
                continue;
            }
            part->SetName(entry->name);
            if (auto* tool = part->GetComponent<FaceStampPaint>()) tool->Setup();
            fresh = true;
        }
        auto* tool = part->GetComponent<FaceStampPaint>();
        if (!tool) continue;
        if (fresh || !placeOf(part).SamePlace(*entry) || part != entry->object.get())
            tool->PutBack(*entry, headCollider);
        order.push_back(part);
    }
    // Objects that no entry claimed are taken off the face. Tweens are killed before the object is
    // destroyed, so that none goes on driving its transform. `listed` is a separate list, so
    // Remove does not upset this loop.
    for (size_t i = 0; i < listed.size(); ++i) {
        if (used[i]) continue;
        GameObject* g = listed[i];
        FaceStamps::Remove(g);
        g->SetTag("Untagged");
        engine::Tweens::Kill(g->transform());
        engine::Destroy(g);
    }
    // Rebuilt in the order of the entries, because FacePartsChanged compares lists position by
    // position.
    FaceStamps::faceStamps.clear();
    for (GameObject* g : order) FaceStamps::faceStamps.emplace_back(g);
    if (EditorLink* editor = EditorLink::Find()) editor->CheckMaxFaceparts();
}

}  // namespace tiko
