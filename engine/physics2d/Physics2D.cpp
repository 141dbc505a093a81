#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

std::vector<Collider2D*>& Registry() {
    static std::vector<Collider2D*> colliders;
    return colliders;
}

// Raw pointers with the objects' life tokens: a collider waiting to be destroyed is still in
// memory, and its contacts must stay until its OnDisable/OnDestroy ends them with exits.
struct Contact {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    std::shared_ptr<Object::Life> aLife, bLife;
    static bool Usable(const std::shared_ptr<Object::Life>& life) {
        return life->alive && !life->destroyRequested;
    }
    bool BothUsable() const { return Usable(aLife) && Usable(bLife); }
    bool Pending() const {
        return aLife->alive && bLife->alive && (aLife->destroyRequested || bLife->destroyRequested);
    }
};
Contact MakeContact(Collider2D* a, Collider2D* b) {
    return {a, b, a->LifeToken(), b->LifeToken()};
}
// Keyed by the instance ids of the pair (lower first), so the visiting order is fixed.
using ContactKey = std::pair<uint64_t, uint64_t>;
std::map<ContactKey, Contact>& Contacts() {
    static std::map<ContactKey, Contact> contacts;
    return contacts;
}

// The late-update hook of the engine the colliders live in, installed when one is enabled.
struct TriggerHook {
    Engine* engine = nullptr;
    Connection connection;
};
TriggerHook& Hook() {
    static TriggerHook hook;
    return hook;
}

void EnsureHook() {
    Engine* engine = Engine::Current();
    auto& hook = Hook();
    if (!engine || (hook.engine == engine && hook.connection.Connected())) return;
    hook.connection.Disconnect();
    hook.engine = engine;
    hook.connection = engine->AddLateUpdate([] { Physics2D::SimulateTriggers(); });
}

bool Takes(const Collider2D* c, LayerMask mask) {
    return (mask & LayerBit(c->Layer())) != 0 && c->IsActiveAndEnabled() && !c->IsDestroyed();
}

// Front first at equal depth: higher sorting order, then the later-created collider.
bool TieBreak(const Collider2D* a, const Collider2D* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() > b->SortingOrder();
    return a->InstanceId() > b->InstanceId();
}

void SortByDepth(std::vector<Collider2D*>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Collider2D* a, const Collider2D* b) {
        float za = a->Depth(), zb = b->Depth();
        if (za != zb) return za < zb;
        return TieBreak(a, b);
    });
}

void SortHits(std::vector<RaycastHit2D>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return TieBreak(a.collider, b.collider);
    });
}

Vector2 ClosestPointOnBox(const Shape2D& box, Vector2 p) {
    return {std::clamp(p.x, box.center.x - box.halfExtents.x, box.center.x + box.halfExtents.x),
            std::clamp(p.y, box.center.y - box.halfExtents.y, box.center.y + box.halfExtents.y)};
}

// Where a ray from origin along the unit direction first meets the shape, within maxDistance.
std::optional<RaycastHit2D> CastShape(const Shape2D& shape, Vector2 origin, Vector2 dir, float maxDistance) {
    RaycastHit2D hit;
    if (Physics2D::ShapeContains(shape, origin)) {
        // Starting inside: a hit at the origin, facing back along the ray.
        hit.point = origin;
        hit.normal = -dir;
        hit.distance = 0;
        return hit;
    }
    if (shape.kind == Shape2D::Kind::Circle) {
        Vector2 m = origin - shape.center;
        float b = Vector2::Dot(m, dir);
        float c = m.SqrMagnitude() - shape.radius * shape.radius;
        float disc = b * b - c;
        if (disc < 0) return std::nullopt;
        float t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDistance) return std::nullopt;
        hit.distance = t;
        hit.point = origin + dir * t;
        hit.normal = (hit.point - shape.center).Normalized();
        return hit;
    }
    // Slabs.
    float tMin = 0, tMax = maxDistance;
    Vector2 normal;
    const float o[2] = {origin.x, origin.y};
    const float d[2] = {dir.x, dir.y};
    const float lo[2] = {shape.center.x - shape.halfExtents.x, shape.center.y - shape.halfExtents.y};
    const float hi[2] = {shape.center.x + shape.halfExtents.x, shape.center.y + shape.halfExtents.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tMin) {
            tMin = t1;
            normal = axis == 0 ? Vector2{sign, 0} : Vector2{0, sign};
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    hit.distance = tMin;
    hit.point = origin + dir * tMin;
    hit.normal = normal;
    return hit;
}

void NotifyEnter(Collider2D& self, Collider2D& other) {
    self.TriggerEntered.Emit(other);
    std::vector<ITriggerListener2D*> listeners;
    self.GetGameObject().GetComponents<ITriggerListener2D>(listeners);
    for (auto* l : listeners) {
        auto* b = dynamic_cast<Behaviour*>(l);
        if (b && b->IsActiveAndEnabled() && !b->IsDestroyed()) l->OnTriggerEnter2D(other);
    }
}

void NotifyExit(Collider2D& self, Collider2D& other) {
    self.TriggerExited.Emit(other);
    std::vector<ITriggerListener2D*> listeners;
    self.GetGameObject().GetComponents<ITriggerListener2D>(listeners);
    for (auto* l : listeners) {
        auto* b = dynamic_cast<Behaviour*>(l);
        if (b && !b->IsDestroyed()) l->OnTriggerExit2D(other);
    }
}

}  // namespace

bool Physics2D::ShapeContains(const Shape2D& shape, Vector2 p) {
    if (shape.kind == Shape2D::Kind::Circle)
        return (p - shape.center).SqrMagnitude() <= shape.radius * shape.radius;
    return std::fabs(p.x - shape.center.x) <= shape.halfExtents.x &&
           std::fabs(p.y - shape.center.y) <= shape.halfExtents.y;
}

bool Physics2D::ShapeOverlapsCircle(const Shape2D& shape, Vector2 center, float radius) {
    if (shape.kind == Shape2D::Kind::Circle) {
        float r = shape.radius + radius;
        return (center - shape.center).SqrMagnitude() <= r * r;
    }
    return (ClosestPointOnBox(shape, center) - center).SqrMagnitude() <= radius * radius;
}

bool Physics2D::ShapesOverlap(const Shape2D& a, const Shape2D& b) {
    if (b.kind == Shape2D::Kind::Circle) return ShapeOverlapsCircle(a, b.center, b.radius);
    if (a.kind == Shape2D::Kind::Circle) return ShapeOverlapsCircle(b, a.center, a.radius);
    return std::fabs(a.center.x - b.center.x) <= a.halfExtents.x + b.halfExtents.x &&
           std::fabs(a.center.y - b.center.y) <= a.halfExtents.y + b.halfExtents.y;
}

const std::vector<Collider2D*>& Physics2D::Colliders() {
    return Registry();
}

void Physics2D::Register(Collider2D* collider) {
    auto& list = Registry();
    if (std::find(list.begin(), list.end(), collider) == list.end()) list.push_back(collider);
    EnsureHook();
}

void Physics2D::Unregister(Collider2D* collider, bool notify) {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), collider), list.end());
    EndContacts(collider, notify);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask mask) {
    auto all = OverlapPointAll(point, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, LayerMask mask) {
    std::vector<Collider2D*> out;
    for (auto* c : Registry()) {
        if (Takes(c, mask) && c->OverlapPoint(point)) out.push_back(c);
    }
    SortByDepth(out);
    return out;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
    auto all = OverlapCircleAll(center, radius, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, LayerMask mask) {
    std::vector<Collider2D*> out;
    for (auto* c : Registry()) {
        if (Takes(c, mask) && ShapeOverlapsCircle(c->WorldShape(), center, radius)) out.push_back(c);
    }
    SortByDepth(out);
    return out;
}

int Physics2D::OverlapCircleNonAlloc(Vector2 center, float radius, std::span<Collider2D*> results,
                                     LayerMask mask) {
    auto all = OverlapCircleAll(center, radius, mask);
    size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return static_cast<int>(n);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    auto all = RaycastAll(origin, direction, distance, mask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                LayerMask mask) {
    std::vector<RaycastHit2D> out;
    Vector2 dir = direction.Normalized();
    if (dir == Vector2{} || distance < 0) return out;
    for (auto* c : Registry()) {
        if (!Takes(c, mask)) continue;
        if (auto hit = CastShape(c->WorldShape(), origin, dir, distance)) {
            hit->collider = c;
            hit->fraction = std::isinf(distance) || distance == 0 ? 0 : hit->distance / distance;
            out.push_back(*hit);
        }
    }
    SortHits(out);
    return out;
}

RaycastHit2D Physics2D::GetRayIntersection(Vector3 origin, Vector3 direction, float distance,
                                           LayerMask mask) {
    auto all = GetRayIntersectionAll(origin, direction, distance, mask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(Vector3 origin, Vector3 direction, float distance,
                                                           LayerMask mask) {
    std::vector<RaycastHit2D> out;
    Vector3 dir = direction.Normalized();
    if (std::fabs(dir.z) < 1e-6f) return out;  // parallel to the 2D world: it meets no collider plane
    for (auto* c : Registry()) {
        if (!Takes(c, mask)) continue;
        float t = (c->Depth() - origin.z) / dir.z;
        if (t < 0 || t > distance) continue;
        Vector2 point{origin.x + dir.x * t, origin.y + dir.y * t};
        if (!c->OverlapPoint(point)) continue;
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = point;
        hit.normal = {0, 0};
        hit.distance = t;
        hit.fraction = std::isinf(distance) || distance == 0 ? 0 : t / distance;
        out.push_back(hit);
    }
    SortHits(out);
    return out;
}

int Physics2D::GetRayIntersectionNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit2D> results,
                                          float distance, LayerMask mask) {
    auto all = GetRayIntersectionAll(origin, direction, distance, mask);
    size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return static_cast<int>(n);
}

void Physics2D::SimulateTriggers() {
    // Who touches whom now. Colliders are taken in creation order so the pairs are too. The
    // lists are kept from frame to frame: this runs every frame.
    static std::vector<Collider2D*> live;
    live.clear();
    for (auto* c : Registry()) {
        if (c->IsActiveAndEnabled() && !c->IsDestroyed()) live.push_back(c);
    }
    // The registry is mostly in creation order already (colliders register when enabled).
    auto byId = [](auto* a, auto* b) { return a->InstanceId() < b->InstanceId(); };
    if (!std::is_sorted(live.begin(), live.end(), byId)) std::sort(live.begin(), live.end(), byId);
    // What the pairs are tested on, gathered once per collider: the shape, and a box around it
    // a little wider than the shape, so that a pair whose boxes miss cannot touch however the
    // exact test rounds; only pairs whose boxes meet take the exact test.
    struct Entry {
        float left, right, bottom, top;
        Shape2D shape;
        const GameObject* owner;
        bool trigger;
    };
    static std::vector<Entry> entries;
    entries.clear();
    for (auto* c : live) {
        const Shape2D shape = c->WorldShape();
        const bool circle = shape.kind == Shape2D::Kind::Circle;
        const float hx = circle ? shape.radius : shape.halfExtents.x;
        const float hy = circle ? shape.radius : shape.halfExtents.y;
        const float mx = (std::fabs(shape.center.x) + std::fabs(hx)) * 1e-5f + 1e-6f;
        const float my = (std::fabs(shape.center.y) + std::fabs(hy)) * 1e-5f + 1e-6f;
        entries.push_back({shape.center.x - std::fabs(hx) - mx, shape.center.x + std::fabs(hx) + mx,
                           shape.center.y - std::fabs(hy) - my, shape.center.y + std::fabs(hy) + my, shape,
                           &c->GetGameObject(), c->IsTrigger()});
    }

    // The touching pairs, as indexes into live, in key order (live is sorted by id). A pair
    // needs a trigger, so a collider that is none is only tested against the triggers after it.
    static std::vector<uint32_t> triggers;
    triggers.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].trigger) triggers.push_back(static_cast<uint32_t>(i));
    }
    static std::vector<std::pair<uint32_t, uint32_t>> touching;
    touching.clear();
    auto test = [](const Entry& first, const Entry& second) {
        return first.left <= second.right && second.left <= first.right && first.bottom <= second.top &&
               second.bottom <= first.top && first.owner != second.owner &&
               ShapesOverlap(first.shape, second.shape);
    };
    size_t nextTrigger = 0;  // the first trigger after i
    for (size_t i = 0; i < live.size(); ++i) {
        while (nextTrigger < triggers.size() && triggers[nextTrigger] <= i) ++nextTrigger;
        const Entry& first = entries[i];
        if (first.trigger) {
            for (size_t j = i + 1; j < live.size(); ++j) {
                if (test(first, entries[j]))
                    touching.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(j));
            }
        } else {
            for (size_t k = nextTrigger; k < triggers.size(); ++k) {
                const uint32_t j = triggers[k];
                if (test(first, entries[j])) touching.emplace_back(static_cast<uint32_t>(i), j);
            }
        }
    }

    // The contacts become the touching pairs, plus those with a collider about to be destroyed
    // (they last until the destroy ends them). Both lists are in key order, so one walk over
    // them finds who exits (a contact no longer touching) and who enters (a new pair); most
    // frames nobody does and nothing is changed.
    auto& contacts = Contacts();
    std::vector<std::pair<ContactKey, Contact>> exits, enters;
    auto it = contacts.begin();
    auto passUntil = [&](const ContactKey* key) {
        while (it != contacts.end() && (!key || it->first < *key)) {
            if (it->second.Pending()) {
                ++it;
            } else {
                exits.emplace_back(*it);
                it = contacts.erase(it);
            }
        }
    };
    for (auto [i, j] : touching) {
        Collider2D* a = live[i];
        Collider2D* b = live[j];
        const ContactKey key{a->InstanceId(), b->InstanceId()};
        passUntil(&key);
        if (it != contacts.end() && it->first == key) {
            ++it;
            continue;
        }
        enters.emplace_back(key, MakeContact(a, b));
        contacts.emplace_hint(it, key, enters.back().second);
    }
    passUntil(nullptr);
    if (exits.empty() && enters.empty()) return;

    // Exits first, then enters, each in pair order. A callback may disable or destroy colliders;
    // their contacts end at once (EndContacts), so a pair is entered only if it still stands.
    for (auto& [key, contact] : exits) {
        if (contact.BothUsable()) NotifyExit(*contact.a, *contact.b);
        if (contact.BothUsable()) NotifyExit(*contact.b, *contact.a);
    }
    for (auto& [key, contact] : enters) {
        auto standing = [&, key = key] {
            return Contacts().count(key) && contact.BothUsable() && contact.a->IsActiveAndEnabled() &&
                   contact.b->IsActiveAndEnabled();
        };
        if (standing()) NotifyEnter(*contact.a, *contact.b);
        if (standing()) NotifyEnter(*contact.b, *contact.a);
    }
}

void Physics2D::EndContacts(Collider2D* collider, bool notify) {
    std::vector<std::pair<ContactKey, Contact>> ended;
    auto& contacts = Contacts();
    for (auto it = contacts.begin(); it != contacts.end();) {
        if (it->first.first == collider->InstanceId() || it->first.second == collider->InstanceId()) {
            ended.push_back(*it);
            it = contacts.erase(it);
        } else {
            ++it;
        }
    }
    if (!notify) return;
    uint64_t id = collider->InstanceId();
    for (auto& [key, contact] : ended) {
        bool first = key.first == id;
        Collider2D* other = first ? contact.b : contact.a;
        const auto& otherLife = first ? contact.bLife : contact.aLife;
        // The partner hears that this collider left; this one hears it too unless it is dying.
        if (Contact::Usable(otherLife)) NotifyExit(*other, *collider);
        if (Contact::Usable(otherLife) && !collider->IsDestroyed()) NotifyExit(*collider, *other);
    }
}

}  // namespace engine
