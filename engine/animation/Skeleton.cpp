/*
 * Loads skeleton descriptions and poses a set of slots from the animations playing on tracks.
 * FromJson builds the data, with motions tied to slots by index; a Skeleton holds the changing
 * slots, and AnimationState holds the tracks, each with a current entry, perhaps an older one
 * being mixed out, and a queue. Update moves time, announces completions and starts queued entries
 * without touching a slot. Apply then resets the slots to the setup pose and lays the tracks'
 * motions over it in index order, so a frame calls Update first and Apply after it.
 */
#include "engine/animation/Skeleton.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine::animation {

namespace {

const std::string kEmptyName = "<empty>";

Color ParseColor(const nlohmann::json& j, const std::string& where) {
    if (!j.is_string())
        throw std::runtime_error(where + ": a colour must be a text \"#RRGGBB\" or \"#RRGGBBAA\"");
    std::string s = j.get<std::string>();
    // The length is checked first so that positions 1, 3, 5 and, in the long form, 7 exist.
    // "#FF8000" gives 255/255 = 1, 128/255 or about 0.5, and 0, with alpha 1 because the last pair
    // is absent.
    if (s.size() != 7 && s.size() != 9) throw std::runtime_error(where + ": bad colour '" + s + "'");
    if (s[0] != '#') throw std::runtime_error(where + ": bad colour '" + s + "'");
    auto byte = [&](size_t at) {
        size_t used = 0;
        int v = 0;
        try {
            v = std::stoi(s.substr(at, 2), &used, 16);
        } catch (...) {
            used = 0;
        }
        // stoi stops quietly at the first character it can't read, so the number of characters
        // used has to be checked: "1G" would otherwise pass as 1. A pair that makes stoi throw,
        // such as "GG", arrives here with a count of 0.
        if (used != 2) throw std::runtime_error(where + ": bad colour '" + s + "'");
        return static_cast<float>(v) / 255.0f;
    };
    return Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
}

MotionKind ParseKind(const std::string& k, const std::string& where) {
    static const std::map<std::string, MotionKind> kinds = {
        {"bob", MotionKind::Bob},       {"squash", MotionKind::Squash},
        {"tilt", MotionKind::Tilt},     {"step", MotionKind::Step},
        {"wave", MotionKind::Wave},     {"shake", MotionKind::Shake},
        {"offset", MotionKind::Offset}, {"spin", MotionKind::Spin},
        {"tint", MotionKind::Tint},     {"attachment", MotionKind::Attachment}};
    auto it = kinds.find(k);
    if (it == kinds.end()) throw std::runtime_error(where + ": unknown motion kind '" + k + "'");
    return it->second;
}

// Only an absent key gives the fallback; a value of the wrong type is an error, so a mistake in
// the data isn't hidden behind a default.
float Number(const nlohmann::json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw std::runtime_error(where + ": \"" + key + "\" must be a number");
    return j[key].get<float>();
}

std::string Text(const nlohmann::json& j, const char* key, const std::string& where, bool required) {
    // contains is false for JSON that isn't an object, so a list or a bare number is reported here
    // as lacking the key.
    if (!j.contains(key)) {
        if (required) throw std::runtime_error(where + ": \"" + key + "\" is missing");
        return {};
    }
    if (!j[key].is_string()) throw std::runtime_error(where + ": \"" + key + "\" must be a text");
    return j[key].get<std::string>();
}

}  // namespace

// Where both skins name a slot the other one's attachment wins, so the order in which skins are
// combined matters.
void Skin::AddSkin(const Skin& other) {
    for (auto& [slot, attachment] : other.attachments_) attachments_[slot] = attachment;
}

// Null means the skin has no entry for the slot, which callers must keep apart from an entry whose
// text is empty.
const std::string* Skin::GetAttachment(const std::string& slot) const {
    auto it = attachments_.find(slot);
    return it == attachments_.end() ? nullptr : &it->second;
}

// The result points into the animations list and track entries hold on to it, so the list must not
// change while one of them plays.
const AnimationData* SkeletonData::FindAnimation(const std::string& n) const {
    for (auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

const Skin* SkeletonData::FindSkin(const std::string& n) const {
    for (auto& s : skins)
        if (s.Name() == n) return &s;
    return nullptr;
}

int SkeletonData::FindSlot(const std::string& n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}

SkeletonData SkeletonData::FromJson(const std::string& jsonText) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(jsonText);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("skeleton: not JSON: ") + e.what());
    }
    SkeletonData data;
    data.name = Text(j, "name", "skeleton", true);
    const std::string where = "skeleton '" + data.name + "'";
    if (!j.contains("slots") || !j["slots"].is_array())
        throw std::runtime_error(where + ": \"slots\" must be a list");
    // Slots are read before skins and animations because both are checked against the slot names.
    for (auto& s : j["slots"]) {
        SlotData slot;
        slot.name = Text(s, "name", where + " slot", true);
        const std::string sw = where + " slot '" + slot.name + "'";
        if (data.FindSlot(slot.name) >= 0) throw std::runtime_error(sw + ": listed twice");
        slot.attachment = Text(s, "attachment", sw, false);
        if (s.contains("color")) slot.color = ParseColor(s["color"], sw);
        slot.position = {Number(s, "x", 0, sw), Number(s, "y", 0, sw)};
        slot.scale = Number(s, "scale", 1, sw);
        slot.rotation = Number(s, "rotation", 0, sw);
        slot.aspect = Number(s, "aspect", 1, sw);
        data.slots.push_back(std::move(slot));
    }
    for (auto& s : j.value("skins", nlohmann::json::array())) {
        Skin skin(Text(s, "name", where + " skin", true));
        // Held in a named copy because items() only refers to the object it walks, which has to
        // outlive the loop.
        const nlohmann::json attachments =
            s.contains("attachments") ? s["attachments"] : nlohmann::json::object();
        if (!attachments.is_object())
            throw std::runtime_error(where + " skin '" + skin.Name() +
                                     "': \"attachments\" must be an object");
        for (auto& [slot, attachment] : attachments.items()) {
            // A key starting with '@' is no slot but a name that an attachment motion can look up
            // in the skin, so it is exempt from the slot check. rfind with position 0 tests the
            // start of the text only.
            if (slot.rfind('@', 0) != 0 && data.FindSlot(slot) < 0)
                throw std::runtime_error(where + " skin '" + skin.Name() + "': unknown slot '" + slot + "'");
            if (!attachment.is_string())
                throw std::runtime_error(where + " skin '" + skin.Name() + "': attachment of '" + slot +
                                         "' must be a text");
            skin.SetAttachment(slot, attachment.get<std::string>());
        }
        data.skins.push_back(std::move(skin));
    }
    for (auto& a : j.value("animations", nlohmann::json::array())) {
        AnimationData animation;
        animation.name = Text(a, "name", where + " animation", true);
        const std::string aw = where + " animation '" + animation.name + "'";
        if (data.FindAnimation(animation.name)) throw std::runtime_error(aw + ": listed twice");
        animation.duration = Number(a, "duration", 1, aw);
        // ApplyEntry divides by the duration. The test is made on the float, so a number too small
        // for one, which has become 0, is refused too.
        if (!(animation.duration > 0)) throw std::runtime_error(aw + ": \"duration\" must be above 0");
        for (auto& m : a.value("motions", nlohmann::json::array())) {
            Motion motion;
            motion.slot = Text(m, "slot", aw + " motion", true);
            // Resolved once at load so that ApplyEntry can reach the slot by index instead of
            // comparing names for each motion.
            motion.slotIndex = data.FindSlot(motion.slot);
            if (motion.slotIndex < 0) throw std::runtime_error(aw + ": unknown slot '" + motion.slot + "'");
            motion.kind = ParseKind(Text(m, "kind", aw + " motion", true), aw);
            motion.amount = Number(m, "amount", 0, aw);
            motion.amountY = Number(m, "amountY", 0, aw);
            motion.cycles = Number(m, "cycles", 1, aw);
            motion.phase = Number(m, "phase", 0, aw);
            if (m.contains("color")) motion.color = ParseColor(m["color"], aw);
            motion.attachment = Text(m, "attachment", aw, false);
            animation.motions.push_back(std::move(motion));
        }
        data.animations.push_back(std::move(animation));
    }
    return data;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    for (auto& s : data_->slots) {
        Slot slot;
        // Points into the shared data, which data_ keeps alive for as long as this skeleton holds
        // it. The data must not be null.
        slot.data = &s;
        slots_.push_back(slot);
    }
    SetSlotsToSetupPose();
}

Slot* Skeleton::FindSlot(const std::string& name) {
    for (auto& s : slots_)
        if (s.data->name == name) return &s;
    return nullptr;
}

void Skeleton::SetSlotColor(const std::string& slot, Color color) {
    // Takes effect when the setup pose is next applied: clearing setupKnown_ makes
    // SetSlotsToSetupPose work out the attachments and colours again.
    colors_[slot] = color;
    setupKnown_ = false;
}

void Skeleton::SetAttachment(const std::string& slot, const std::string& attachment) {
    overrides_[slot] = attachment;
    setupKnown_ = false;
}

// Works in two stages. The attachment and colour of each slot are resolved only when setupKnown_
// is false and then kept; the second loop copies them with the placement into the slots on every
// call, wiping what animations added in the last frame.
void Skeleton::SetSlotsToSetupPose() {
    if (!setupKnown_) {
        setupAttachments_.resize(slots_.size());
        setupColors_.resize(slots_.size());
        for (size_t i = 0; i < slots_.size(); ++i) {
            const SlotData& d = *slots_[i].data;
            auto over = overrides_.find(d.name);
            const std::string* fromSkin = skin_.GetAttachment(d.name);
            // An attachment set by SetAttachment beats the skin's, and the skin's beats the slot's
            // own. An empty override still counts as an override.
            setupAttachments_[i] = over != overrides_.end() ? over->second
                                   : fromSkin               ? *fromSkin
                                                            : d.attachment;
            Color c = d.color;
            auto tint = colors_.find(d.name);
            // Multiplied channel by channel, so a tint can't replace the slot's colour outright:
            // alpha 0.5 in the data with a tint alpha of 0.5 gives 0.25.
            if (tint != colors_.end())
                c = Color(c.r * tint->second.r, c.g * tint->second.g, c.b * tint->second.b,
                          c.a * tint->second.a);
            setupColors_[i] = c;
        }
        setupKnown_ = true;
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        const SlotData& d = *s.data;
        if (s.attachment != setupAttachments_[i]) s.attachment = setupAttachments_[i];
        s.color = setupColors_[i];
        s.position = d.position;
        s.scale = {d.scale, d.scale};
        s.rotation = d.rotation;
    }
}

const std::string& TrackEntry::AnimationName() const {
    return animation_ ? animation_->name : kEmptyName;
}

// Grows the list to reach the index and takes a negative one as track 0. Growing may move the
// tracks, so a reference from an earlier call must not be used afterwards.
AnimationState::Track& AnimationState::GetTrack(int index) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= tracks_.size()) tracks_.resize(static_cast<size_t>(index) + 1);
    return tracks_[static_cast<size_t>(index)];
}

// A null animation makes the empty entry, which poses nothing and serves to fade a track out. Ids
// come from one counter shared by all AnimationState objects and start at 1.
std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, const AnimationData* animation, bool loop) {
    static uint64_t lastId = 0;
    auto entry = std::make_shared<TrackEntry>();
    entry->id_ = ++lastId;
    entry->animation_ = animation;
    entry->track_ = track;
    entry->loop_ = loop;
    entry->mixDuration_ = defaultMix_;
    return entry;
}

TrackEntry* AnimationState::Start(int track, std::shared_ptr<TrackEntry> entry) {
    Track& t = GetTrack(track);
    // A blend still running ends where it is: the entry being replaced is the one mixed out.
    if (t.current) t.mixingFrom = std::move(t.current);
    t.current = std::move(entry);
    t.current->mixTime_ = 0;
    // With nothing to mix out, the mix is marked as finished, so Apply gives the entry full weight
    // at once instead of fading it in from the setup pose.
    if (!t.mixingFrom) t.current->mixTime_ = t.current->mixDuration_;
    return t.current.get();
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    const AnimationData* animation = data_->FindAnimation(name);
    if (!animation) {
        Log::Error("[Skeleton] '" + data_->name + "' has no animation '" + name + "'");
        return nullptr;
    }
    // Done only after the name was found, so an unknown animation leaves both the current entry
    // and the queue as they were.
    GetTrack(track).queue.clear();
    return Start(track, MakeEntry(track, animation, loop));
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    Track& t = GetTrack(track);
    t.queue.clear();
    // An idle track has nothing to fade out, so no entry is made.
    if (!t.current) return nullptr;
    auto entry = MakeEntry(track, nullptr, false);
    entry->mixDuration_ = mixDuration;
    return Start(track, std::move(entry));
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationData* animation = data_->FindAnimation(name);
    if (!animation) {
        Log::Error("[Skeleton] '" + data_->name + "' has no animation '" + name + "'");
        return nullptr;
    }
    Track& t = GetTrack(track);
    // On an idle track the animation starts at once and the delay is not used, as there is no
    // current entry to measure it against.
    if (!t.current) return Start(track, MakeEntry(track, animation, loop));
    auto entry = MakeEntry(track, animation, loop);
    entry->delay_ = delay;
    t.queue.push_back(std::move(entry));
    return t.queue.back().get();
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    Track& t = GetTrack(track);
    if (!t.current) return nullptr;
    auto entry = MakeEntry(track, nullptr, false);
    entry->mixDuration_ = mixDuration;
    entry->delay_ = delay;
    t.queue.push_back(std::move(entry));
    return t.queue.back().get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    // Unlike GetTrack, reading neither creates a track nor turns a negative index into 0.
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].current.get();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    tracks_[static_cast<size_t>(track)] = Track{};
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

void AnimationState::Update(float deltaTime) {
    // By index, re-reading the track after each announcement, and holding the entry announced:
    // a completion handler may add tracks (the list moves), replace this entry or clear it.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const std::shared_ptr<TrackEntry> entry = tracks_[i].current;
        if (!entry) continue;
        TrackEntry& e = *entry;
        float dt = deltaTime * timeScale_ * e.timeScale_;
        float before = e.trackTime_;
        e.trackTime_ += dt;
        // The mix runs on the state's time scale only, so an entry slowed to a time scale of 0
        // still blends in at the normal pace.
        e.mixTime_ += deltaTime * timeScale_;
        if (auto& from = tracks_[i].mixingFrom) {
            // The outgoing animation keeps moving while it fades, at its own speed.
            from->trackTime_ += deltaTime * timeScale_ * from->timeScale_;
            if (e.mixTime_ >= e.mixDuration_) from.reset();
        }
        float end = e.AnimationEnd();
        bool loopEnded = false;
        if (end > 0) {
            if (e.loop_) {
                // Compares whole loops before and after the step: with an end of 1, going from 0.9
                // to 1.1 takes the floor from 0 to 1 and reports a completion. A long step from
                // 0.9 to 3.2 also reports just one.
                loopEnded = std::floor(e.trackTime_ / end) > std::floor(before / end);
            } else {
                // completed_ limits an entry that doesn't loop to one announcement, since its
                // track time keeps growing past the end.
                loopEnded = !e.completed_ && e.trackTime_ >= end;
            }
            if (loopEnded) {
                e.completed_ = true;
                e.OnComplete.Emit(&e);
                OnComplete.Emit(&e);
                // A handler cleared or replaced it: the track goes on with what it plays now.
                if (i >= tracks_.size() || tracks_[i].current != entry) continue;
            }
        }
        // Fetched only now because a handler that added a track may have moved the list.
        Track& t = tracks_[i];
        if (!t.queue.empty()) {
            TrackEntry& next = *t.queue.front();
            // A positive delay is measured on the current entry's track time, so 1.5 starts the
            // next one when that time reaches 1.5, finished or not. Otherwise the next waits for
            // the end of a pass, or starts right away if one has already been completed.
            bool due = next.delay_ > 0 ? e.trackTime_ >= next.delay_
                                       : (e.IsEmptyAnimation() ? true : loopEnded || e.completed_);
            // Behind an empty entry, zero or negative delay means waiting until the fade-out is
            // done.
            if (e.IsEmptyAnimation() && next.delay_ <= 0) due = e.mixTime_ >= e.mixDuration_;
            if (due) {
                auto queued = std::move(t.queue.front());
                t.queue.erase(t.queue.begin());
                // Read before the move, because the order in which the arguments of a call are
                // evaluated isn't fixed and queued might already be empty.
                int track = queued->track_;
                Start(track, std::move(queued));
                continue;
            }
        }
        // The empty animation, once blended in, leaves the track clear.
        if (e.IsEmptyAnimation() && !t.mixingFrom && e.mixTime_ >= e.mixDuration_ && t.queue.empty())
            t.current.reset();
    }
}

void AnimationState::ApplyEntry(const TrackEntry& entry, float weight, Skeleton& skeleton) {
    const AnimationData* a = entry.animation_;
    if (!a || weight <= 0) return;
    float t = entry.trackTime_;
    if (entry.loop_) {
        // A looping entry wraps: track time 5 with a duration of 2 leaves 1, so p is 0.5. fmod
        // keeps the sign of the time, hence the correction for time running backwards. An entry
        // that doesn't loop is clamped and holds its last pose with p at 1.
        t = std::fmod(t, a->duration);
        if (t < 0) t += a->duration;
    } else {
        t = std::clamp(t, 0.0f, a->duration);
    }
    float p = t / a->duration;
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    auto& slots = skeleton.Slots();
    // An animation of the skeleton's own data finds its slots by place; one from other data
    // checks the place by name first.
    const auto& own = skeleton.Data().animations;
    // Tests whether the animation lies inside the skeleton's own list. std::less is used because
    // it orders pointers into different arrays, where the plain operators promise nothing.
    const bool ownData = !own.empty() && std::less_equal<const AnimationData*>()(own.data(), a) &&
                         std::less<const AnimationData*>()(a, own.data() + own.size());
    float sine = 0;
    uint32_t sineCycles = 0, sinePhase = 0;
    bool haveSine = false;
    for (auto& m : a->motions) {
        const auto index = static_cast<size_t>(m.slotIndex);
        // The stored index is used only if it is in range and known to name the right slot;
        // otherwise the slot is looked up by name, and a motion whose slot this skeleton lacks is
        // skipped.
        Slot* slot =
            m.slotIndex >= 0 && index < slots.size() && (ownData || slots[index].data->name == m.slot)
                ? &slots[index]
                : skeleton.FindSlot(m.slot);
        if (!slot) continue;
        // The sine of the motion's place in its cycle, for the kinds that read it; motions of
        // one animation mostly share their cycles and phase, and then their sine too.
        const bool readsSine = m.kind != MotionKind::Offset && m.kind != MotionKind::Spin &&
                               m.kind != MotionKind::Attachment &&
                               !(m.kind == MotionKind::Tint && m.cycles == 0);
        if (readsSine && !(haveSine && std::bit_cast<uint32_t>(m.cycles) == sineCycles &&
                           std::bit_cast<uint32_t>(m.phase) == sinePhase)) {
            sine = std::sin(kTau * (m.cycles * p + m.phase));
            sineCycles = std::bit_cast<uint32_t>(m.cycles);
            sinePhase = std::bit_cast<uint32_t>(m.phase);
            haveSine = true;
        }
        const float s = sine;
        const float as = std::fabs(s);
        switch (m.kind) {
            case MotionKind::Bob:
                slot->position.y += weight * m.amount * s;
                break;
            case MotionKind::Squash:
                // With weight 1, amount 0.2 and a sine of 1 or -1, the height is multiplied by 0.8
                // and the width by 1.1. Being factors, squashes from several motions or tracks
                // multiply.
                slot->scale.y *= 1 - weight * m.amount * as;
                slot->scale.x *= 1 + weight * m.amount * as / 2;
                break;
            case MotionKind::Tilt:
                slot->rotation += weight * m.amount * s;
                break;
            case MotionKind::Step:
                // Sideways movement follows the sine and the lift its absolute value, so amount 10
                // swings x between -10 and 10 and raises y by 5 at both ends.
                slot->position.x += weight * m.amount * s;
                slot->position.y += weight * m.amount / 2 * as;
                break;
            case MotionKind::Wave:
                slot->rotation += weight * m.amount * s;
                slot->position.y += weight * m.amount / 200 * as;
                break;
            case MotionKind::Shake:
                slot->position.x += weight * m.amount * s;
                break;
            case MotionKind::Offset:
                slot->position.x += weight * m.amount;
                slot->position.y += weight * m.amountY;
                break;
            case MotionKind::Spin:
                slot->rotation += weight * m.amount * p;
                break;
            case MotionKind::Tint: {
                // Zero cycles means a steady tint at full weight; otherwise it pulses with the
                // absolute sine.
                float k = weight * (m.cycles == 0 ? 1.0f : as);
                Color target(slot->color.r * m.color.r, slot->color.g * m.color.g, slot->color.b * m.color.b,
                             slot->color.a * m.color.a);
                slot->color = Color::Lerp(slot->color, target, k);
                break;
            }
            case MotionKind::Attachment:
                // A picture can't be blended, so it switches at half weight. At exactly 0.5 both
                // sides of a mix qualify, and the incoming one wins because Apply runs it last.
                if (weight >= 0.5f) {
                    // "@name" is a picture the skin chooses (a walking figure of the skin's look).
                    const std::string* chosen = m.attachment.rfind('@', 0) == 0
                                                    ? skeleton.GetSkin().GetAttachment(m.attachment)
                                                    : nullptr;
                    // If the skin has no entry for the "@" name, the slot keeps the attachment it
                    // has; the raw name is never put into the slot.
                    if (chosen)
                        slot->attachment = *chosen;
                    else if (m.attachment.rfind('@', 0) != 0)
                        slot->attachment = m.attachment;
                }
                break;
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Motions add to or multiply what is in the slots, so without this reset they would pile up
    // from frame to frame.
    skeleton.SetSlotsToSetupPose();
    for (auto& t : tracks_) {
        if (!t.current) continue;
        const TrackEntry& e = *t.current;
        // 0.05 seconds into a 0.2 second mix gives alpha 0.25: the old entry is applied with 0.75,
        // then the new one with 0.25. A mix duration of 0 gives full weight without dividing by
        // it.
        float alpha = e.mixDuration_ > 0 ? std::min(1.0f, e.mixTime_ / e.mixDuration_) : 1.0f;
        if (t.mixingFrom) ApplyEntry(*t.mixingFrom, 1 - alpha, skeleton);
        ApplyEntry(e, alpha, skeleton);
    }
}

}  // namespace engine::animation
