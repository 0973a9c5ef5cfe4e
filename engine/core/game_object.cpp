// Game objects, transforms and their place in the hierarchy.
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

// ---- Transform ----

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

namespace {
// Scales the local offset first, then turns it, then adds the parent's position. With a parent at
// (10, 0, 0), turned 180 degrees and scaled by 2, a child at local (1, 0, 0) becomes (2, 0, 0),
// then (-2, 0, 0), and stands at (8, 0, 0).
WorldPose below(const WorldPose& up, const Transform& t) {
  return {up.position + rotateZ(Vector3::scale(up.scale, t.localPosition()), up.rotationZ),
          t.localRotationZ() + up.rotationZ, Vector3::scale(up.scale, t.localScale())};
}
}  // namespace

// The parent's worldPose() refreshes any stale ancestors first, so a transform is never fresh
// under a stale one; markMoved relies on that when it skips stale children.
const WorldPose& Transform::refresh() const {
  const Transform* p = parent();
  pose_ =
      p ? below(p->worldPose(), *this) : WorldPose{localPosition_, localRotationZ_, localScale_};
  stale_ = false;
  return pose_;
}

// While stale, a move raises no MoveFlag, so whoever lowers a flag must also read the world pose,
// or later moves go unnoticed.
void Transform::moved() {
  if (!stale_) owner_.markMoved();
}

void Transform::setPosition(Vector3 world) {
  const Transform* p = parent();
  if (!p) {
    setLocalPosition(world);
    return;
  }
  const WorldPose up = p->worldPose();
  // Undoes below() in reverse order. For its example parent, world (8, 0, 0) gives the offset (-2,
  // 0, 0), turned back to (2, 0, 0), then divided by 2 to local (1, 0, 0).
  Vector3 d = rotateZ(world - up.position, -up.rotationZ);
  Vector3 s = up.scale;
  // An axis the parent scales to zero can't be inverted, so its local value becomes 0 instead of
  // infinity or NaN.
  setLocalPosition({s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0});
}

void Transform::Translate(Vector3 delta) {
  // The delta is turned but not scaled, so its length is in world units whatever the parents'
  // scale.
  setPosition(position() + rotateZ(delta, rotationZ()));
}

Transform* Transform::Find(std::string_view childName) const {
  for (const auto& c : owner_.children())
    if (c->name == childName) return &c->transform();
  return nullptr;
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {
  instances_.fetch_add(1, std::memory_order_relaxed);
}

GameObject::~GameObject() {
  instances_.fetch_sub(1, std::memory_order_relaxed);
  // Children first, then components in reverse order of addition.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

void GameObject::markMoved() {
  transform_.stale_ = true;
  for (MoveFlag* f = moveFlags_; f; f = f->next) f->moved = true;
  // One already stale has everything below it stale too.
  for (const auto& c : children_)
    if (!c->transform_.stale_) c->markMoved();
}

// The list holds the caller's own node, so a flag must be unlinked before it is freed. It starts
// raised so that its holder looks at the pose once even if nothing moves.
void GameObject::linkMoveFlag(MoveFlag& flag) {
  if (flag.linked) return;
  flag.next = moveFlags_;
  moveFlags_ = &flag;
  flag.linked = true;
  flag.moved = true;
}

void GameObject::unlinkMoveFlag(MoveFlag& flag) {
  if (!flag.linked) return;
  // Walks the links rather than the nodes, so removing the head needs no special case.
  for (MoveFlag** at = &moveFlags_; *at; at = &(*at)->next)
    if (*at == &flag) {
      *at = flag.next;
      break;
    }
  flag.next = nullptr;
  flag.linked = false;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (Engine* e = Engine::currentOrNull()) e->refreshActive(*this);
}

GameObject& GameObject::addChild(std::string childName) {
  auto child = std::make_unique<GameObject>(std::move(childName));
  GameObject& ref = *child;
  child->parent_ = this;
  child->scene_ = scene_;
  children_.push_back(std::move(child));
  if (Engine* e = Engine::currentOrNull()) {
    e->structureChanged();
    e->refreshActive(ref);
  }
  return ref;
}

void GameObject::setSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->setSceneRecursive(s);
}

void GameObject::setParent(GameObject* newParent) {
  if (newParent == parent_) return;
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    // Ownership must leave the list before the erase, which would otherwise destroy this object.
    self = std::move(*it);
    sib.erase(it);
  } else if (scene_) {
    self = scene_->detachRoot(*this);
  }
  if (!self) return;
  parent_ = newParent;
  transform_.moved();  // it now stands under another pose
  if (newParent) {
    // The whole subtree takes the new parent's scene; with a null parent, scene_ is unchanged and
    // names the scene whose roots take the object.
    setSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else if (scene_) {
    scene_->adoptRoot(std::move(self));
  }
  if (Engine* e = Engine::currentOrNull()) {
    e->structureChanged();
    e->refreshActive(*this);
  }
}

void GameObject::attach(std::unique_ptr<Component> c, ComponentHooks hooks) {
  c->owner_ = this;
  // Points into this object, so the component sees later changes of the flag without being told.
  c->ownerActive_ = &activeInHierarchy_;
  c->live_ = c->enabled_ && activeInHierarchy_;
  c->hooks_ = hooks;
  Component& ref = *c;
  components_.push_back(std::move(c));
  Engine& e = Engine::current();
  e.registerComponent(ref);
  e.structureChanged();
  if (activeInHierarchy_) {
    ref.awoken_ = true;
    ref.Awake();
    // Awake may have disabled the component or deactivated the object, so both are checked again.
    if (ref.enabled_ && activeInHierarchy_) {
      e.queueStart(ref);
      ref.OnEnable();
    }
  }
}

Component* GameObject::componentByClass(std::string_view cls) const {
  for (const auto& c : components_)
    if (c->className() == cls && !c->destroying_) return c.get();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view n) {
  GameObject* found = nullptr;
  Engine::current().forEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.name == n) {
      found = &o;
      return false;
    }
    return true;
  });
  return found;
}

void GameObject::DontDestroyOnLoad(GameObject& obj) {
  GameObject* root = &obj;
  while (root->parent_) root = root->parent_;
  Engine& e = Engine::current();
  Scene& keep = e.persistentScene();
  // Only a root is detached, since a scene's root list owns it; one already kept, or in no scene,
  // stays put.
  if (root->scene_ == &keep || !root->scene_) return;
  std::unique_ptr<GameObject> moved = root->scene_->detachRoot(*root);
  if (!moved) return;
  moved->setSceneRecursive(&keep);
  keep.adoptRoot(std::move(moved));
  e.structureChanged();
}

void GameObject::Destroy(GameObject& obj) {
  Engine::current().queueDestroy(obj);
}
void GameObject::Destroy(Component& c) {
  Engine::current().queueDestroy(c);
}

}  // namespace engine
