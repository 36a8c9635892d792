#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/ConvexMeshAlgorithm.h"
#include "platform/physics/MotionSweep.h"
#include "platform/physics/PhysicsOwner.h"
#include "platform/physics/TriangleCache.h"

namespace engine {
namespace {

using ObjectPair = std::pair<const btCollisionObject*, const btCollisionObject*>;

struct PairHash {
    size_t operator()(const ObjectPair& p) const {
        auto a = reinterpret_cast<uintptr_t>(p.first);
        auto b = reinterpret_cast<uintptr_t>(p.second);
        return std::hash<uintptr_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
    }
};

ObjectPair Ordered(const void* a, const void* b) {
    auto* x = static_cast<const btCollisionObject*>(a);
    auto* y = static_cast<const btCollisionObject*>(b);
    return x < y ? ObjectPair{x, y} : ObjectPair{y, x};
}

// Smooths contacts on the inner edges of triangle meshes so fast bodies do not
// catch on the seams between triangles.
bool AdjustInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                         const btCollisionObjectWrapper* w1, int part1, int index1) {
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    return false;
}

// Bullet keeps collision algorithms in a pool of fixed-size slots: they must fit ours.
btDefaultCollisionConstructionInfo CollisionSetup() {
    btDefaultCollisionConstructionInfo setup;
    setup.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(sizeof(ConvexMeshAlgorithm));
    return setup;
}

bool IsTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// The objects of a world that can move: its bodies, and any other object that is not static.
class Movers {
public:
    /// An object the world has just added, last in its list.
    void Add(btCollisionObject& object) { objects_.push_back(&object); }
    /// Called for every object the world is about to remove, mover or not: removing one moves the
    /// world's last object into its place, so the order is restored before the next walk.
    void Remove(btCollisionObject& object) {
        std::erase(objects_, &object);
        reordered_ = true;
    }
    /// In the order of the world's own list, as Bullet walks it.
    const std::vector<btCollisionObject*>& InWorldOrder() {
        if (!reordered_) return objects_;
        std::sort(objects_.begin(), objects_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        reordered_ = false;
        return objects_;
    }

private:
    std::vector<btCollisionObject*> objects_;
    bool reordered_ = false;
};

// Bullet's simulation islands (which objects the solver takes together, and in which order) found
// among the objects that can move. Bullet's own passes walk every object of the world each step
// only to give each static one the same tags again: a static object never joins an island, so it
// is tagged once, when it comes in (TagStatic), and the movers are numbered and tagged as Bullet
// numbers and tags them.
class MoverIslands : public btSimulationIslandManager {
public:
    explicit MoverIslands(Movers& movers) : movers_(movers) {}

    /// The tags Bullet's passes give a static object.
    static void TagStatic(btCollisionObject& object) {
        object.setIslandTag(-1);
        object.setCompanionId(-2);
    }

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* object : movers_.InWorldOrder()) {
            if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* object : movers_.InWorldOrder()) {
            if (object->isStaticOrKinematicObject()) {
                TagStatic(*object);
                continue;
            }
            object->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
            object->setCompanionId(-1);
            ++index;
        }
    }

private:
    Movers& movers_;
};

// Bullet's world, whose passes over every object each step (the refresh of bounds, the islands,
// the kinematic bodies' state) walk only the objects that can move. The static objects (most of
// a track) sleep from the moment they come in and refresh their own bounds when they are moved,
// so walking them every step only to pass them over costs more than the rest of those passes.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
        // The base made an island manager of its own, as it does, for ours to take the place of.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
    }

    /// Files an object the world just took in: a static one is put to sleep for good.
    void Enter(btCollisionObject& object) {
        if (object.isStaticObject() && !btRigidBody::upcast(&object)) {
            object.setActivationState(ISLAND_SLEEPING);
            MoverIslands::TagStatic(object);
            return;
        }
        movers_.Add(object);
    }
    void Leave(btCollisionObject& object) {
        movers_.Remove(object);
        sweep_.Forget(object);
    }

    // The broadphase's tree, and the order of the pairs found in it, follow the order of the updates.
    void updateAabbs() override {
        for (btCollisionObject* object : movers_.InWorldOrder())
            if (getForceUpdateAllAabbs() || object->isActive()) updateSingleAabb(object);
    }

    // Only a body can be kinematic.
    void saveKinematicState(btScalar timeStep) override {
        for (btCollisionObject* object : movers_.InWorldOrder()) {
            btRigidBody* body = btRigidBody::upcast(object);
            if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    }

    // Bullet's two passes of continuous collision, each body's sphere swept by MotionSweep: a
    // contact ahead of every fast body that will hit something over the step, then each body
    // moved on, stopped where its sweep hits. Both follow Bullet's own (btDiscreteDynamicsWorld.cpp,
    // zlib licence) step by step, so that they give the same contacts and poses.
    void createPredictiveContacts(btScalar) override {
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) PredictContact(*m_nonStaticRigidBodies[i]);
    }

    void integrateTransforms(btScalar timeStep) override {
        // The bounce off predicted contacts, when it is turned on, is a pass of Bullet's integration.
        if (m_applySpeculativeContactRestitution) {
            btDiscreteDynamicsWorld::integrateTransforms(timeStep);
            return;
        }
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) Integrate(*m_nonStaticRigidBodies[i], timeStep);
    }

private:
    /// Whether `body` moves by itself this step, its hit fraction reset as Bullet's passes reset it.
    static bool Moves(btRigidBody& body) {
        body.setHitFraction(1.0f);
        return body.isActive() && !body.isStaticOrKinematicObject();
    }

    /// Whether `body` moves by itself this step, and if so where to (`predicted`).
    static bool Predict(btRigidBody& body, btScalar timeStep, btTransform& predicted) {
        if (!Moves(body)) return false;
        body.predictIntegratedTransform(timeStep, predicted);
        return true;
    }

    /// Whether `body`, moving on to `predicted`, is swept, as Bullet decides it.
    bool Sweeps(const btRigidBody& body, const btTransform& predicted) {
        const btScalar squareMotion = (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2();
        const btScalar threshold = body.getCcdSquareMotionThreshold();
        return getDispatchInfo().m_useContinuous && threshold && threshold < squareMotion &&
               body.getCollisionShape()->isConvex();
    }

    /// Whether the body's sphere, swept from its pose to `predicted` (turned as the body is now),
    /// hits something short of it, as `hit` tells.
    bool SweepHits(btRigidBody& body, const btTransform& predicted, MotionSweep::ClosestOther& hit) {
        const btSphereShape sphere(body.getCcdSweptSphereRadius());
        hit.allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
        hit.m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
        hit.m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
        btTransform to = predicted;
        to.setBasis(body.getWorldTransform().getBasis());
        sweep_.Sweep(*getBroadphase(), sphere, body.getWorldTransform(), to, hit);
        return hit.hasHit() && hit.m_closestHitFraction < 1.0f;
    }

    // A contact point where the sweep hits, as Bullet's createPredictiveContactsInternal adds it.
    // Bullet's pass predicts the body's pose again, but the step's first pass
    // (predictUnconstraintMotion) has just left that very pose, from the same pose, velocities and
    // time step, in the body's interpolation transform: nothing moves the body in between.
    void PredictContact(btRigidBody& body) {
        if (!Moves(body)) return;
        const btTransform& predicted = body.getInterpolationWorldTransform();
        if (!Sweeps(body, predicted)) return;
        const btVector3& origin = body.getWorldTransform().getOrigin();
        MotionSweep::ClosestOther hit(&body, origin, predicted.getOrigin(), m_dispatcher1);
        if (!SweepHits(body, predicted, hit)) return;
        const btVector3 reached = (predicted.getOrigin() - origin) * hit.m_closestHitFraction;
        const btScalar distance = reached.dot(-hit.m_hitNormalWorld);
        btPersistentManifold* manifold = m_dispatcher1->getNewManifold(&body, hit.m_hitCollisionObject);
        m_predictiveManifolds.push_back(manifold);
        const btVector3 worldPointB = origin + reached;
        const btVector3 localPointB = hit.m_hitCollisionObject->getWorldTransform().inverse() * worldPointB;
        btManifoldPoint point(btVector3(0, 0, 0), localPointB, hit.m_hitNormalWorld, distance);
        btManifoldPoint& added = manifold->getContactPoint(manifold->addManifoldPoint(point, true));
        added.m_combinedRestitution = 0;
        added.m_combinedFriction = gCalculateCombinedFrictionCallback(&body, hit.m_hitCollisionObject);
        added.m_positionWorldOnA = origin;
        added.m_positionWorldOnB = worldPointB;
    }

    // The body moved on over the step, or only as far as its sweep hits, as Bullet's
    // integrateTransformsInternal moves it.
    void Integrate(btRigidBody& body, btScalar timeStep) {
        btTransform predicted;
        if (!Predict(body, timeStep, predicted)) return;
        if (Sweeps(body, predicted)) {
            MotionSweep::ClosestOther hit(&body, body.getWorldTransform().getOrigin(), predicted.getOrigin(),
                                          m_dispatcher1);
            if (SweepHits(body, predicted, hit)) {
                body.setHitFraction(hit.m_closestHitFraction);
                body.predictIntegratedTransform(timeStep * body.getHitFraction(), predicted);
                body.setHitFraction(0.0f);
            }
        }
        body.proceedToTransform(predicted);
    }

    Movers movers_;
    MoverIslands islands_{movers_};
    MotionSweep sweep_;
};

// Bullet's broadphase, telling when its tree of resting objects (those whose bounds have not
// changed for a few steps, most of a track) may have changed. While it has not, the resting
// objects a box meets, and the order a walk through the tree finds them in, stay the same.
class Broadphase : public btDbvtBroadphase {
public:
    /// Changes whenever a leaf came into the tree or left it, or the tree was reshaped.
    uint64_t RestingVersion() const { return restingVersion_; }

    // A pass files the objects that stopped moving two passes ago into the tree, and reshapes
    // the tree a little in each pass while m_fixedleft lasts (after objects came to rest).
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        if (m_fixedleft > 0 || m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) ++restingVersion_;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }
    // A resting object that moves, or goes, leaves the tree.
    void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                 btDispatcher* dispatcher) override {
        Leaving(*proxy);
        btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        Leaving(*proxy);
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }

private:
    void Leaving(const btBroadphaseProxy& proxy) {
        if (static_cast<const btDbvtProxy&>(proxy).stage == STAGECOUNT) ++restingVersion_;
    }

    uint64_t restingVersion_ = 1;
};

// How far beyond a caster's box the resting objects around it are gathered, metres: a car at
// speed leaves the box gathered around it every dozen steps or so, not at each one, and testing
// the few more leaves a wider box holds costs less than walking the tree more often.
constexpr btScalar kRestingPad = 8.0f;

// The resting objects' leaves around a box, in the order a walk through their tree finds them,
// while the tree is as it was then (its RestingVersion).
struct RestingNear {
    btDbvtVolume around;
    uint64_t version = 0;
    std::vector<const btDbvtNode*> leaves;
};

/// How far ahead of its motion a moving object's broadphase leaf reaches, in halves of its size.
/// Without it a fast car leaves its leaf every step, and each time the broadphase takes it out of
/// the tree, puts it back and searches both trees for new pairs: with it, once every few steps.
constexpr float kLeafLead = 1.0f;

/// The padded leaves keep pairs whose objects are still apart. Those need no contact query: their
/// bounds (which already reach past the contact distance) do not meet, and any contact points left
/// from when they touched no longer hold.
void CollideWhenNear(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!pair.m_algorithm) return;
    thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

}  // namespace

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    btDefaultCollisionConfiguration configuration{CollisionSetup()};
    ConvexMeshAlgorithm::CreateFunc convexThenMesh{false};
    ConvexMeshAlgorithm::CreateFunc meshThenConvex{true};
    btCollisionDispatcher dispatcher{&configuration};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    uint32_t layerMatrix[kLayerCount];
    std::unordered_set<ObjectPair, PairHash> ignored;  // keyed by owners cast to objects' type
    std::vector<std::pair<int, StepListener>> listeners;
    int nextListenerId = 1;
    /// Every object in the world with the order it came in. Whatever is walked or dispatched
    /// goes in that order, never in the order of addresses, which differ from run to run: the
    /// same inputs must give the same race.
    std::unordered_map<const btCollisionObject*, uint64_t> live;
    uint64_t nextArrival = 0;
    /// The bodies' owners in arrival order, rebuilt only after an object came or went: they are
    /// synced every step. A static object is synced only when it asks for it (QueueSync: it
    /// moved, or the layer of its object changed).
    std::vector<PhysicsOwner*> bodies;
    std::vector<const btCollisionObject*> queued;
    bool bodiesStale = true;

    void Enter(const btCollisionObject& object) {
        live.emplace(&object, nextArrival++);
        bodiesStale = true;
    }
    uint64_t Arrival(const btCollisionObject* object) const { return live.at(object); }
    /// The pair with the object that came in first as its first: an order that, unlike the
    /// objects' addresses, is the same in every run.
    ObjectPair ByArrival(const btCollisionObject* a, const btCollisionObject* b) const {
        return Arrival(a) < Arrival(b) ? ObjectPair{a, b} : ObjectPair{b, a};
    }
    /// The live objects that `keep` picks, in arrival order.
    template <class Keep>
    std::vector<const btCollisionObject*> InArrivalOrder(Keep keep) const {
        std::vector<std::pair<uint64_t, const btCollisionObject*>> picked;
        for (const auto& [object, arrival] : live)
            if (keep(object)) picked.emplace_back(arrival, object);
        return Sorted(std::move(picked));
    }
    /// The objects of `picked` (arrival, object), once each, in arrival order.
    static std::vector<const btCollisionObject*> Sorted(
        std::vector<std::pair<uint64_t, const btCollisionObject*>> picked) {
        std::sort(picked.begin(), picked.end());
        picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
        std::vector<const btCollisionObject*> objects;
        objects.reserve(picked.size());
        for (const auto& entry : picked) objects.push_back(entry.second);
        return objects;
    }
    void RefreshBodies() {
        if (!bodiesStale) return;
        bodies.clear();
        for (const btCollisionObject* o :
             InArrivalOrder([](const btCollisionObject* o) { return btRigidBody::upcast(o); }))
            bodies.push_back(PhysicsOwner::Of(o));
        bodiesStale = false;
    }
    /// Syncs the static objects that asked for it, once each, in arrival order.
    void SyncStatics() {
        std::vector<std::pair<uint64_t, const btCollisionObject*>> due;
        for (const btCollisionObject* o : queued)
            if (auto it = live.find(o); it != live.end() && !btRigidBody::upcast(o)) due.emplace_back(it->second, o);
        queued.clear();
        for (const btCollisionObject* o : Sorted(std::move(due)))
            if (live.count(o)) PhysicsOwner::Of(o)->SyncToPhysics();  // an earlier sync may have removed it
    }
    std::unordered_map<ObjectPair, bool, PairHash> touching;  // value: seen this step
    /// The stack of a walk through the broadphase's trees, kept so that no walk allocates one.
    std::vector<const btDbvtNode*> walk;
    /// The resting objects around each caster's last box (Overlapping), by its filter's ignore.
    std::unordered_map<const btCollisionObject*, RestingNear> resting;
    const std::vector<const btDbvtNode*>& RestingAround(const btCollisionObject* caster, const btDbvtVolume& box);

    Impl() {
        for (int type = 0; type < CONCAVE_SHAPES_START_HERE; ++type) {
            if (!btBroadphaseProxy::isConvex(type)) continue;
            dispatcher.registerCollisionCreateFunc(type, TRIANGLE_MESH_SHAPE_PROXYTYPE, &convexThenMesh);
            dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, type, &meshThenConvex);
        }
        std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
        world.getPairCache()->setOverlapFilterCallback(this);
        broadphase.m_prediction = kLeafLead;
        dispatcher.setNearCallback(&CollideWhenNear);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Every body stays active (none sleeps), so the pass over the active objects keeps their
        // bounds; a static object updates its own when it is moved.
        world.setForceUpdateAllAabbs(false);
        gContactAddedCallback = AdjustInternalEdges;
    }

    bool Collides(const btCollisionObject* a, const btCollisionObject* b) const {
        PhysicsOwner* oa = PhysicsOwner::Of(a);
        PhysicsOwner* ob = PhysicsOwner::Of(b);
        if (oa == ob) return false;
        if (!oa || !ob) return true;
        if (!oa->Body() && !ob->Body()) return false;  // two static things never touch
        // Nothing moves in answer to a contact without a dynamic body on one side, so only a
        // trigger, which reports a kinematic body too, needs such a pair.
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() && !IsTrigger(a) && !IsTrigger(b))
            return false;
        int la = oa->PhysicsLayer() & 31;
        int lb = ob->PhysicsLayer() & 31;
        if ((layerMatrix[la] & (1u << lb)) == 0) return false;
        return ignored.count(Ordered(oa, ob)) == 0;
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return Collides(static_cast<const btCollisionObject*>(p0->m_clientObject),
                        static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), world_(&impl_->world) {}

PhysicsWorld::~PhysicsWorld() {
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

void PhysicsWorld::SetGravity(const glm::vec3& g) { world_->setGravity(bt::ToBt(g)); }
glm::vec3 PhysicsWorld::Gravity() const { return bt::ToGlm(world_->getGravity()); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto set = [&](int x, int y) {
        impl_->layerMatrix[x] = collide ? impl_->layerMatrix[x] | (1u << y) : impl_->layerMatrix[x] & ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (impl_->layerMatrix[a] & (1u << b)) != 0;
}

void PhysicsWorld::IgnoreCollision(PhysicsOwner& a, PhysicsOwner& b, bool ignore) {
    auto key = Ordered(&a, &b);
    if (ignore)
        impl_->ignored.insert(key);
    else
        impl_->ignored.erase(key);
    auto ofEither = [&](const btCollisionObject* o) { return PhysicsOwner::Of(o) == &a || PhysicsOwner::Of(o) == &b; };
    for (const btCollisionObject* o : impl_->InArrivalOrder(ofEither)) RefreshPairs(*const_cast<btCollisionObject*>(o));
}

bool PhysicsWorld::IsIgnored(const PhysicsOwner& a, const PhysicsOwner& b) const {
    return impl_->ignored.count(Ordered(&a, &b)) != 0;
}

void PhysicsWorld::AddBody(btRigidBody& body, PhysicsOwner& owner) {
    body.setUserPointer(&owner);
    world_->addRigidBody(&body);
    impl_->world.Enter(body);
    impl_->Enter(body);
}

void PhysicsWorld::AddObject(btCollisionObject& object, PhysicsOwner& owner) {
    object.setUserPointer(&owner);
    world_->addCollisionObject(&object);
    impl_->world.Enter(object);
    impl_->Enter(object);
}

void PhysicsWorld::Remove(btCollisionObject& object) {
    if (!impl_->live.erase(&object)) return;
    impl_->bodiesStale = true;
    std::erase(impl_->queued, &object);
    impl_->world.Leave(object);
    impl_->resting.erase(&object);
    if (auto* body = btRigidBody::upcast(&object))
        world_->removeRigidBody(body);
    else
        world_->removeCollisionObject(&object);
    for (auto it = impl_->touching.begin(); it != impl_->touching.end();)
        it = (it->first.first == &object || it->first.second == &object) ? impl_->touching.erase(it) : std::next(it);
}

void PhysicsWorld::RefreshPairs(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    btOverlappingPairCache* cache = world_->getBroadphase()->getOverlappingPairCache();
    cache->cleanProxyFromPairs(proxy, &impl_->dispatcher);
    // The broadphase asks the filter only about pairs it finds anew: a pair that already overlaps
    // would go on touching after its objects stopped colliding.
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> refused;
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphaseProxy* a = pairs[i].m_pProxy0;
        btBroadphaseProxy* b = pairs[i].m_pProxy1;
        if ((a == proxy || b == proxy) && !impl_->needBroadphaseCollision(a, b)) refused.emplace_back(a, b);
    }
    for (const auto& [a, b] : refused) cache->removeOverlappingPair(a, b, &impl_->dispatcher);
}

int PhysicsWorld::AddStepListener(StepListener listener) {
    int id = impl_->nextListenerId++;
    impl_->listeners.emplace_back(id, std::move(listener));
    return id;
}

void PhysicsWorld::RemoveStepListener(int id) {
    auto& l = impl_->listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](auto& e) { return e.first == id; }), l.end());
}

void PhysicsWorld::QueueSync(const btCollisionObject& object) { impl_->queued.push_back(&object); }

// A static object's sync hands its pose and bounds to Bullet and a body's its pose alone: the
// static objects go first, the bodies after them, each in arrival order.
std::vector<PhysicsOwner*> PhysicsWorld::SyncOwners() {
    impl_->SyncStatics();
    impl_->RefreshBodies();
    std::vector<PhysicsOwner*> bodies = impl_->bodies;  // a copy: a sync may add or remove objects
    for (auto* owner : bodies) owner->SyncToPhysics();
    return bodies;
}

void PhysicsWorld::SyncTransforms() {
    SyncOwners();
    world_->updateAabbs();
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    const std::vector<PhysicsOwner*> bodies = SyncOwners();
    auto listeners = impl_->listeners;  // a listener may remove itself
    for (auto& [id, fn] : listeners) fn(dt);
    world_->stepSimulation(dt, 0, dt);
    for (auto* owner : bodies) owner->SyncFromPhysics();
    DispatchContacts();
}

namespace {

struct PendingContact {
    ObjectPair pair;
    int part0 = -1;
    int part1 = -1;
    std::vector<ContactPointData> points;  // normals point toward pair.first
    glm::vec3 relativeVelocity{0.0f};      // of pair.first relative to pair.second
};

glm::vec3 VelocityOf(const btCollisionObject* o, const btVector3& at) {
    const btRigidBody* body = btRigidBody::upcast(o);
    if (!body) return glm::vec3(0.0f);
    return bt::ToGlm(body->getVelocityInLocalPoint(at - body->getCenterOfMassPosition()));
}

PendingContact ReadManifold(btPersistentManifold& m, const ObjectPair& key) {
    PendingContact c;
    c.pair = key;
    bool swapped = m.getBody0() != key.first;
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& p = m.getContactPoint(i);
        // Bullet's normal on B points from B toward A: toward body0.
        glm::vec3 n = bt::ToGlm(p.m_normalWorldOnB);
        ContactPointData d;
        d.point = bt::ToGlm(swapped ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
        d.normal = swapped ? -n : n;
        d.separation = p.getDistance();
        c.points.push_back(d);
        if (i == 0) {
            c.part0 = swapped ? p.m_index1 : p.m_index0;
            c.part1 = swapped ? p.m_index0 : p.m_index1;
            btVector3 at = p.getPositionWorldOnB();
            c.relativeVelocity = VelocityOf(key.first, at) - VelocityOf(key.second, at);
        }
    }
    return c;
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
    std::vector<PendingContact> began;
    for (auto& [key, seen] : impl_->touching) seen = false;
    btDispatcher* dispatcher = world_->getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        ObjectPair key = impl_->ByArrival(m->getBody0(), m->getBody1());
        auto [it, inserted] = impl_->touching.try_emplace(key, true);
        it->second = true;
        if (inserted) began.push_back(ReadManifold(*m, key));
    }
    std::vector<ObjectPair> ended;
    for (auto it = impl_->touching.begin(); it != impl_->touching.end();) {
        if (it->second) {
            ++it;
            continue;
        }
        ended.push_back(it->first);
        it = impl_->touching.erase(it);
    }
    // Callbacks may remove objects: check each pair is still alive before dispatching. Of a
    // pair, the object that came into the world first hears first, and the points both hear of
    // lie on the other one's surface.
    auto alive = [&](const ObjectPair& p) { return impl_->live.count(p.first) && impl_->live.count(p.second); };
    for (auto& c : began) {
        if (!alive(c.pair)) continue;
        PhysicsOwner* a = PhysicsOwner::Of(c.pair.first);
        PhysicsOwner* b = PhysicsOwner::Of(c.pair.second);
        Collider* ca = a->ColliderOfPart(c.part0);
        Collider* cb = b->ColliderOfPart(c.part1);
        std::vector<ContactPointData> towardsB = c.points;
        for (auto& p : towardsB) p.normal = -p.normal;
        a->OnContactBegin(*b, cb, c.points, c.relativeVelocity);
        if (!alive(c.pair)) continue;
        b->OnContactBegin(*a, ca, towardsB, -c.relativeVelocity);
    }
    std::sort(ended.begin(), ended.end(), [&](const ObjectPair& x, const ObjectPair& y) {
        auto key = [&](const ObjectPair& p) { return std::pair(impl_->Arrival(p.first), impl_->Arrival(p.second)); };
        return key(x) < key(y);
    });
    for (auto& p : ended) {
        if (!alive(p)) continue;
        PhysicsOwner* first = PhysicsOwner::Of(p.first);
        PhysicsOwner* second = PhysicsOwner::Of(p.second);
        first->OnContactEnd(*second, second->ColliderOfPart(-1));
        if (alive(p)) second->OnContactEnd(*first, first->ColliderOfPart(-1));
    }
}

namespace {

bool Passes(const CastFilter& filter, const btCollisionObject* o) {
    if (o == filter.ignore) return false;
    if (IsTrigger(o) && !filter.hitTriggers) return false;
    PhysicsOwner* owner = PhysicsOwner::Of(o);
    int layer = owner ? owner->PhysicsLayer() & 31 : 0;
    return (filter.layerMask & (1u << layer)) != 0;
}

template <class Base>
struct FilteredCallback : Base {
    using Base::Base;
    const CastFilter* filter = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Passes(*filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

// The leaves of `tree` whose bounds meet `box`, in the order btDbvt::collideTV visits them (the
// broadphase's aabbTest), with a stack kept between calls and no virtual call per leaf.
template <class Visit>
void ForEachLeafMeeting(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& stack,
                        Visit visit) {
    if (!tree.m_root) return;
    stack.assign(1, tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* n = stack.back();
        stack.pop_back();
        if (!Intersect(n->volume, box)) continue;
        if (n->isleaf()) {
            visit(n);
            continue;
        }
        stack.push_back(n->childs[0]);
        stack.push_back(n->childs[1]);
    }
}

PhysicsHit MakeHit(const btCollisionObject* o, const btVector3& point, const btVector3& normal, float distance,
                   int part) {
    PhysicsHit hit;
    hit.point = bt::ToGlm(point);
    hit.normal = bt::ToGlm(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
    hit.distance = distance;
    hit.object = o;
    hit.owner = PhysicsOwner::Of(o);
    hit.collider = hit.owner ? hit.owner->ColliderOfPart(part) : nullptr;
    return hit;
}

struct ClosestConvex : FilteredCallback<btCollisionWorld::ClosestConvexResultCallback> {
    using FilteredCallback::FilteredCallback;
    int part = -1;
    const btCollisionObject* HitObject() const { return m_hitCollisionObject; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct ClosestRay : FilteredCallback<btCollisionWorld::ClosestRayResultCallback> {
    using FilteredCallback::FilteredCallback;
    int part = -1;
    const btCollisionObject* HitObject() const { return m_collisionObject; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

bool ValidCast(const glm::vec3& dir, float maxDistance) {
    return std::isfinite(maxDistance) && maxDistance > 0.0f && std::isfinite(dir.x) && std::isfinite(dir.y) &&
           std::isfinite(dir.z) && (dir.x != 0.0f || dir.y != 0.0f || dir.z != 0.0f);
}

// Runs `test` from `origin` along `direction` and turns its closest result into a hit.
template <class Callback, class Test>
std::optional<PhysicsHit> Cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                               const CastFilter& filter, Test test) {
    btVector3 from = bt::ToBt(origin);
    btVector3 to = from + bt::ToBt(direction).normalized() * maxDistance;
    Callback cb(from, to);
    cb.filter = &filter;
    test(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    return MakeHit(cb.HitObject(), cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * maxDistance,
                   cb.part);
}

}  // namespace

std::optional<PhysicsHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                const CastFilter& filter) const {
    if (std::isinf(maxDistance)) maxDistance = 1.0e6f;
    if (!ValidCast(direction, maxDistance)) return std::nullopt;
    return Cast<ClosestRay>(
        origin, direction, maxDistance, filter,
        [&](const btVector3& from, const btVector3& to, ClosestRay& cb) { world_->rayTest(from, to, cb); });
}

// A walk finds every leaf that meets the box, as each of its parents' bounds holds its own, in
// an order fixed by the tree's shape: of the leaves found around a larger box, those that meet
// the box are the ones a walk would find, in the order it would find them.
const std::vector<const btDbvtNode*>& PhysicsWorld::Impl::RestingAround(const btCollisionObject* caster,
                                                                        const btDbvtVolume& box) {
    RestingNear& near = resting[caster];
    if (near.version == broadphase.RestingVersion() && near.around.Contain(box)) return near.leaves;
    near.around = box;
    near.around.Expand(btVector3(kRestingPad, kRestingPad, kRestingPad));
    near.version = broadphase.RestingVersion();
    near.leaves.clear();
    ForEachLeafMeeting(broadphase.m_sets[Broadphase::FIXED_SET], near.around, walk,
                       [&](const btDbvtNode* leaf) { near.leaves.push_back(leaf); });
    return near.leaves;
}

std::vector<const btCollisionObject*> PhysicsWorld::Overlapping(const glm::vec3& lo, const glm::vec3& hi,
                                                                const CastFilter& filter) const {
    // As the broadphase's aabbTest walks them: the moving objects' tree, then the resting ones'.
    const btDbvtVolume box = btDbvtVolume::FromMM(bt::ToBt(lo), bt::ToBt(hi));
    std::vector<const btCollisionObject*> found;
    found.reserve(8);  // more than a car's wheels usually meet: one allocation
    auto keep = [&](const btDbvtNode* leaf) {
        auto* o =
            static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject);
        if (Passes(filter, o)) found.push_back(o);
    };
    ForEachLeafMeeting(impl_->broadphase.m_sets[Broadphase::DYNAMIC_SET], box, impl_->walk, keep);
    for (const btDbvtNode* leaf : impl_->RestingAround(filter.ignore, box))
        if (Intersect(leaf->volume, box)) keep(leaf);
    return found;
}

std::optional<PhysicsHit> PhysicsWorld::RaycastAmong(const std::vector<const btCollisionObject*>& candidates,
                                                     const glm::vec3& origin, const glm::vec3& direction,
                                                     float maxDistance, const btCollisionObject* likely,
                                                     const TriangleCache* triangles) const {
    if (!ValidCast(direction, maxDistance)) return std::nullopt;
    static const CastFilter kAnything;
    const btVector3 from = bt::ToBt(origin);
    const btVector3 along = bt::ToBt(direction).normalized() * maxDistance;
    float open = 1.0f;  // the share of the ray before the nearest hit so far: the rest is not looked at
    std::optional<PhysicsHit> nearest;
    auto test = [&](const btCollisionObject* o) {
        const btVector3 to = from + along * open;
        const btBroadphaseProxy* bounds = o->getBroadphaseHandle();
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        if (!bounds || !TestAabbAgainstAabb2(lo, hi, bounds->m_aabbMin, bounds->m_aabbMax)) return;
        TriangleCache::Hit held;
        const auto cast = triangles ? triangles->Raycast(o, from, to, held) : TriangleCache::Cast::NotHeld;
        if (cast == TriangleCache::Cast::Missed) return;
        if (cast == TriangleCache::Cast::Hit) {
            btVector3 point;
            point.setInterpolate3(from, to, held.fraction);
            open *= held.fraction;
            nearest = MakeHit(o, point, held.normal, open * maxDistance, held.triangle);
            return;
        }
        ClosestRay cb(from, to);
        cb.filter = &kAnything;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(o),
                                        o->getCollisionShape(), o->getWorldTransform(), cb);
        if (!cb.hasHit()) return;
        open *= cb.m_closestHitFraction;
        nearest = MakeHit(o, cb.m_hitPointWorld, cb.m_hitNormalWorld, open * maxDistance, cb.part);
    };
    // The likely object first (place 0, when it is among the candidates), then the others in
    // their order: one loop, so that the cast above is made at a single place, inline.
    const bool likelyFirst = likely && std::find(candidates.begin(), candidates.end(), likely) != candidates.end();
    for (size_t place = likelyFirst ? 0 : 1; place <= candidates.size(); ++place) {
        const btCollisionObject* o = place == 0 ? likely : candidates[place - 1];
        if (place == 0 || o != likely) test(o);
    }
    return nearest;
}

std::optional<PhysicsHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                   float maxDistance, const CastFilter& filter) const {
    if (!ValidCast(direction, maxDistance) || !(radius > 0.0f)) return std::nullopt;
    btSphereShape sphere(radius);
    return Cast<ClosestConvex>(origin, direction, maxDistance, filter,
                               [&](const btVector3& from, const btVector3& to, ClosestConvex& cb) {
                                   btTransform a(btQuaternion::getIdentity(), from);
                                   btTransform b(btQuaternion::getIdentity(), to);
                                   world_->convexSweepTest(&sphere, a, b, cb);
                               });
}

bool PhysicsWorld::Meets(const CastFilter& filter, const btCollisionObject* object) { return Passes(filter, object); }

PhysicsHit PhysicsWorld::HitOn(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                               float distance, int part) {
    return MakeHit(object, point, normal, distance, part);
}

}  // namespace engine
