#pragma once
// A small skeletal-animation layer: a skeleton is a list of slots (each shows one attachment,
// a named picture, with a colour), skins choose the attachment of each slot and combine, and
// animations move slots plainly (bob, squash, tilt, step, wave, shake, offsets, colour and
// attachment changes) over a duration, looping or not. An AnimationState plays animations on
// numbered tracks: set, queue, empty with a mix, current entry, time scale. Tracks add up in
// track order; a track that changes animation blends the old one out over the mix duration.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine::animation {

struct SlotData {
    std::string name;
    std::string attachment;  // the setup attachment ("" for none)
    Color color = Color::White();
    Vector2 position;    // setup offset from the skeleton's root, world units
    float scale = 1;     // setup size: the attachment's picture is `scale` world units tall
    float rotation = 0;  // setup z rotation, degrees
    float aspect = 1;    // width over height of a flat shape attachment
};

// What one motion does to one slot over one loop of its animation.
enum class MotionKind {
    Bob,         // up and down: y += amount * sin
    Squash,      // squash and stretch: y scale 1 - amount * |sin|, x scale 1 + amount * |sin| / 2
    Tilt,        // rocking: rotation += amount * sin (degrees)
    Step,        // a step cycle: x += amount * sin, y += amount / 2 * |sin|
    Wave,        // a wave of the hand: rotation += amount * sin, y += amount / 200 * |sin|
    Shake,       // a fast shiver: x += amount * sin at many cycles
    Offset,      // held away from the setup pose: (x, y) += (amount, amountY)
    Spin,        // a turn: rotation += amount * t (degrees per loop)
    Tint,        // colour multiplied towards `color` by |sin| (or fully when cycles is 0)
    Attachment,  // shows `attachment` (empty hides the slot) while the animation plays; an
                 // attachment "@name" is the one the skin gives under that name
};

struct Motion {
    std::string slot;
    int slotIndex = -1;  // the slot's place in its skeleton's data, when loaded from it
    MotionKind kind = MotionKind::Bob;
    float amount = 0;
    float amountY = 0;
    float cycles = 1;  // sine periods per loop of the animation
    float phase = 0;   // in periods (0..1)
    Color color = Color::White();
    std::string attachment;
};

struct AnimationData {
    std::string name;
    float duration = 1;  // seconds of one loop
    std::vector<Motion> motions;
};

// Attachments per slot; skins combine (the later added wins for a slot both set). Keys that
// begin with '@' are not slots but named pictures that animations ask the skin for.
class Skin {
public:
    explicit Skin(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetAttachment(const std::string& slot, const std::string& attachment) {
        attachments_[slot] = attachment;
    }
    void AddSkin(const Skin& other);
    // Null when the skin says nothing about the slot.
    const std::string* GetAttachment(const std::string& slot) const;
    const std::map<std::string, std::string>& Attachments() const { return attachments_; }

private:
    std::string name_;
    std::map<std::string, std::string> attachments_;
};

struct SkeletonData {
    std::string name;
    std::vector<SlotData> slots;  // in draw order, back first
    std::vector<Skin> skins;
    std::vector<AnimationData> animations;

    const AnimationData* FindAnimation(const std::string& name) const;
    const Skin* FindSkin(const std::string& name) const;
    int FindSlot(const std::string& name) const;

    // Reads {"name", "slots": [{"name", "attachment", "color": "#RRGGBB[AA]", "x", "y", "scale",
    // "rotation", "aspect"}], "skins": [{"name", "attachments": {slot: attachment}}], "animations":
    // [{"name", "duration", "motions": [{"slot", "kind", "amount", "amountY", "cycles", "phase",
    // "color", "attachment"}]}]}. Throws std::runtime_error naming what is wrong.
    static SkeletonData FromJson(const std::string& jsonText);
};

// A slot's pose this frame.
struct Slot {
    const SlotData* data = nullptr;
    std::string attachment;
    Color color = Color::White();
    Vector2 position;
    Vector2 scale{1, 1};
    float rotation = 0;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& Data() const { return *data_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    Slot* FindSlot(const std::string& name);

    // The skin applied by SetSlotsToSetupPose: copied, so a combined skin may be built on the fly.
    void SetSkin(const Skin& skin) {
        skin_ = skin;
        setupKnown_ = false;
    }
    const Skin& GetSkin() const { return skin_; }
    // Slot colours set by code; they multiply the setup colour and survive every apply.
    void SetSlotColor(const std::string& slot, Color color);
    // Attachments set by code (a held object); they replace the skin's until cleared ("").
    void SetAttachment(const std::string& slot, const std::string& attachment);
    void ClearAttachment(const std::string& slot) {
        overrides_.erase(slot);
        setupKnown_ = false;
    }

    // Every slot back to its setup pose: skin attachment (or the slot's own), colour, place.
    void SetSlotsToSetupPose();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Slot> slots_;
    Skin skin_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::string> overrides_;
    // Each slot's setup attachment and colour after the skin, the overrides and the tints,
    // worked out again only after one of those changed (not by name in every frame).
    std::vector<std::string> setupAttachments_;
    std::vector<Color> setupColors_;
    bool setupKnown_ = false;
};

class AnimationState;

// One animation playing (or queued) on a track.
class TrackEntry {
public:
    const AnimationData* Animation() const { return animation_; }
    // Unique for the process: a holder that keeps only the id can tell whether the entry a track
    // plays is still its own (an entry replaced and dropped is never confused with a new one).
    uint64_t Id() const { return id_; }
    // The animation's name; "<empty>" for the empty animation.
    const std::string& AnimationName() const;
    bool IsEmptyAnimation() const { return animation_ == nullptr; }
    int TrackIndex() const { return track_; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    float TrackTime() const { return trackTime_; }
    void SetTrackTime(float t) { trackTime_ = t; }
    float MixDuration() const { return mixDuration_; }
    void SetMixDuration(float d) { mixDuration_ = d; }
    float Delay() const { return delay_; }
    // Seconds of one loop (0 for the empty animation).
    float AnimationEnd() const { return animation_ ? animation_->duration : 0; }
    // The entry reached the end of a loop (or, not looping, its end) at least once.
    bool IsComplete() const { return completed_; }
    // Raised at the end of every loop, and once at the end of a non-looping animation.
    Signal<TrackEntry*> OnComplete;

private:
    friend class AnimationState;
    uint64_t id_ = 0;
    const AnimationData* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    float timeScale_ = 1;
    float trackTime_ = 0;
    float mixDuration_ = 0;
    float mixTime_ = 0;
    float delay_ = 0;
    bool completed_ = false;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

    // Plays the named animation on the track now, dropping what was queued there. The entry
    // played before blends out over the new entry's mix duration (DefaultMix unless changed).
    // Null (and a logged error naming the animation) when the skeleton has no such animation.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues an animation after the track's last entry: it starts `delay` seconds after that
    // entry starts, or when it ends (loop end for a looping one) when delay <= 0.
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    // Blends the track back to the setup pose over mixDuration; the track is then cleared.
    TrackEntry* SetEmptyAnimation(int track, float mixDuration);
    TrackEntry* AddEmptyAnimation(int track, float mixDuration, float delay);
    // The entry playing on the track (the empty animation while it blends), or null.
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    float DefaultMix() const { return defaultMix_; }
    void SetDefaultMix(float mix) { defaultMix_ = mix; }

    // Advances every track (each by the state's and the entry's time scale). Completion
    // handlers may start, queue or clear animations, on any track, while it runs.
    void Update(float deltaTime);
    // Poses the skeleton: setup pose, then every track in order.
    void Apply(Skeleton& skeleton) const;

    // Raised when an entry completes (see TrackEntry::OnComplete).
    Signal<TrackEntry*> OnComplete;

private:
    // Entries are shared so that Update can hold the one it announces: a completion handler
    // may replace, queue or clear animations on any track.
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::shared_ptr<TrackEntry> mixingFrom;
        std::vector<std::shared_ptr<TrackEntry>> queue;
    };
    Track& GetTrack(int index);
    TrackEntry* Start(int track, std::shared_ptr<TrackEntry> entry);
    std::shared_ptr<TrackEntry> MakeEntry(int track, const AnimationData* animation, bool loop);
    static void ApplyEntry(const TrackEntry& entry, float weight, Skeleton& skeleton);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
    float defaultMix_ = 0.15f;
};

}  // namespace engine::animation
