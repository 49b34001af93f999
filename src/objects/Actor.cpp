/*
 * Actor is a map entity with hearts, a behaviour stack, a target, a held item, animations and
 * sounds, and most of its fighting and animation work is passed to ActorCombat and ActorAnimator,
 * which take the actor by reference. Each frame, Update runs the top behaviour, and GetDesiredMove
 * asks that behaviour for a move; with no behaviour it walks towards walkTarget. ActorRegistry
 * tracks the actor from construction until destruction. Init loads footstep sounds and Start loads
 * the model, and Start may defeat a foe whose map script marks it beaten. The free functions at
 * the end test any entity for being a present, live or living actor.
 */
#include "objects/Actor.h"

#include "audio/Sound.h"
#include "engine/collision/Collider.h"
#include "engine/core/Entity.h"
#include "engine/core/NameHash.h"
#include "engine/core/Scene.h"
#include "map/MapCommand.h"
#include "map/TileMap.h"
#include "objects/ActorAnimator.h"
#include "objects/ActorCombat.h"
#include "objects/ActorRegistry.h"
#include "objects/ActorTuning.h"
#include "objects/CreatureSetup.h"
#include "objects/EntityLook.h"
#include "objects/FacingBehaviour.h"
#include "objects/GameLink.h"
#include "objects/MapEntityFactory.h"
#include "objects/FXSpawner.h"
#include "objects/SpawnFX.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

using namespace ActorTuning;

} // namespace

// --- Life ---------------------------------------------------------------------

Actor::Actor(uint32_t entityKind)
	: MapEntity(entityKind), rollSounds("sfx/roll%d.wav", 3)
{
	kind = kActorClassId;
	facing = kSouth;
	transform.SetDirection(kSouth, kUp);
	verticalFactor = 1.3f;
	shadowSize = 1.0f;
	// The registry holds the actor from here on; the destructor removes it again.
	ActorRegistry::Track(this);
}

Actor::~Actor()
{
	// Every registry entry for this actor goes before its members are freed.
	ActorRegistry::Remove(this);
	ActorRegistry::Untrack(this);
	ActorRegistry::ForgetEntity(this);
	// The current pointer is cleared before the stack frees the behaviour it points at.
	currentBehaviour = nullptr;
	behaviours.Clear();
	heldItem.reset();
	heldRecord.reset();
}

bool Actor::IsKind(uint16_t testKind)
{
	// The test chains to the base class, so an actor also answers to every MapEntity class id.
	return testKind == kActorClassId || MapEntity::IsKind(testKind);
}

void Actor::Init()
{
	MapEntity::Init();
	transform.SetDirection(kSouth, kUp);
	LoadFootsteps();
}

void Actor::LoadFootsteps()
{
	footstepSounds.Generate("sfx/step%d.wav", 4);
}

void Actor::Start()
{
	MapEntity::Start();
	LoadModel();
	// Two strike animations are counted only when both the fore and the back one exist; otherwise
	// 1.
	strikeAnimationCount = animations[kAnimStrikeFore] != nullptr && animations[kAnimStrikeBack] != nullptr ? 2 : 1;

	// A foe beaten before starts defeated: its script has a "dead" line, and
	// the group that line opened when it ran (the map object's own) is open.
	if (map != nullptr && mapObject != nullptr && map->FindLinkedOfKind(mapObject, kCmdDead) != nullptr
		&& map->IsGroupEnabled(mapObject->Group()))
		Defeat();

	// A map object with a set facing gets a FacingBehaviour that replaces the whole stack.
	if (mapObject != nullptr && mapObject->facing != 0)
		AddBehaviour(std::make_unique<FacingBehaviour>(this), true);

	// Only an actor with hearts gets its idle pose and a solid collider.
	if (HasHearts()) {
		if (animations[kAnimIdle] != nullptr)
			model.SetAnimation(animations[kAnimIdle], 0.0f);
		CreateCollider(Collider::kModeSolid, Vec3(0.0f), Vec3(0.0f));
	}

	if (defeatOpensGroup != 0 && map != nullptr && mapObject != nullptr && map->IsGroupEnabled(mapObject->Group()))
		Defeat();
}

void Actor::Update(float dt)
{
	MapEntity::Update(dt);

	// flashTimer stops at zero, but recoilTimer may go below it, since both are only tested for
	// being above zero.
	if (flashTimer > 0.0f)
		flashTimer = Max(flashTimer - dt, 0.0f);
	if (recoilTimer > 0.0f)
		recoilTimer -= dt;

	// redness rises with flashTimer and is capped at 1, so a long flash holds full colour until
	// the timer runs down into the ramp.
	const float redness = Min(1.0f, flashTimer * kFlashRamp);
	model.SetColour(ApproachVec3(Vec3(1.0f), kFlashColour, redness));

	// A finished behaviour leaves the stack; the one below carries on where
	// it was, without beginning again.
	ActorBehaviour *top = behaviours.Top();
	if (top != nullptr && top->IsFinished()) {
		behaviours.PopTop();
		top = behaviours.Top();
		// The resumed behaviour's time counts from zero again even though it does not Begin again.
		behaviourTime = 0.0f;
	}
	currentBehaviour = top;

	// An actor without hearts runs no behaviour, though the stack stays.
	if (currentBehaviour != nullptr && HasHearts()) {
		BehaviourStack::Call call(behaviours);
		if (!currentBehaviour->IsRunning()) {
			currentBehaviour->Begin();
			behaviourTime = 0.0f;
		}
		// Begin may have replaced the whole stack.
		if (currentBehaviour != nullptr) {
			currentBehaviour->Update(dt);
			behaviourTime += dt;
		}
	}

	// The time counts up only while a target is held; SetTarget starts it at 0.01.
	targetTime = target != nullptr ? targetTime + dt : 0.0f;
}

void Actor::GetDesiredMove(Vec3 &out, float dt)
{
	// A behaviour decides the move entirely; walkTarget is then ignored.
	if (currentBehaviour != nullptr) {
		BehaviourStack::Call call(behaviours);
		currentBehaviour->MoveTowards(out, dt);
		return;
	}
	if (HasWalkTarget()) {
		Vec3 d = walkTarget - transform.position;
		d.y = 0.0f;
		// Only the horizontal offset counts; its length, capped at kWalkTargetLimit, scales
		// moveSpeed, so the actor slows once it comes within that limit.
		out = ClampLength(d, kWalkTargetLimit) * moveSpeed;
		return;
	}
	MapEntity::GetDesiredMove(out, dt);
}

void Actor::ResetState()
{
	StopBehaviour();
	ActorRegistry::Remove(this);
	MapEntity::ResetState();
	deathTimer = 0.0f;
	actionTimer = 0.0f;
	strikeEffectTimer = 0.0f;
	busyTimer = 0.0f;
	stepAccumulator = 0.0f;
	const int difficulty = GameLink::Get().Difficulty();
	// Difficulty 0 gives relaxed recovery, 1 intended, and 2 or more brutal; any negative value
	// also falls to intended.
	knockBackRecovery = difficulty >= 2 ? kRecoveryBrutal : (difficulty == 0 ? kRecoveryRelaxed : kRecoveryIntended);
}

void Actor::SetPosition(const Vec3 &position)
{
	MapEntity::SetPosition(position);
	// A placed position is not walked distance, so no footstep comes from it.
	stepAccumulator = 0.0f;
}

void Actor::UpdateTransform()
{
	MapEntity::UpdateTransform();
	stepAccumulator = 0.0f;
}

void Actor::StopBehaviour()
{
	// An actor without hearts skips this, and its behaviour gets no OnEnd.
	if (!HasHearts())
		return;
	ActorRegistry::Remove(this);
	if (currentBehaviour != nullptr) {
		BehaviourStack::Call call(behaviours);
		currentBehaviour->OnEnd();
	}
}

bool Actor::IsStillFighting() const
{
	return faction == kFactionHostile && HasHearts();
}

bool Actor::AcceptsBlowFrom(Actor *attacker)
{
	(void)attacker;
	// Any attacker is accepted while the actor has hearts.
	return HasHearts();
}

// --- Behaviours ---------------------------------------------------------------

void Actor::AddBehaviour(std::unique_ptr<ActorBehaviour> behaviour, bool clear)
{
	if (clear) {
		behaviours.Clear();
		currentBehaviour = nullptr;
	}
	// Without clear, the new behaviour goes on top; Update begins it on the next frame, since it
	// is not yet running.
	behaviours.Push(std::move(behaviour));
}

void Actor::ForgetEntity(const Entity *entity)
{
	if (target == entity) {
		target = nullptr;
		targetTime = 0.0f;
	}
	if (lastAttacker == entity)
		lastAttacker = nullptr;
	behaviours.ForgetEntity(entity);
}

// --- Targets and senses -------------------------------------------------------

void Actor::SetTarget(MapEntity *entity)
{
	// Setting the same target again keeps its running time.
	if (entity == target)
		return;
	target = entity;
	targetTime = 0.01f;
}

uint8_t Actor::GetTargetMask() const
{
	// Hostile actors seek the player's side; every other faction seeks the hostile side.
	return faction == kFactionHostile ? kSeekPlayerSide : kSeekHostileSide;
}

MapEntity *Actor::FindTarget()
{
	if (scene == nullptr)
		return nullptr;
	Entity *nearest = scene->FindNearestEntity(transform.position, GetTargetMask(), kTargetSearchRadius);
	// Only the nearest entity in the mask is tried: if it is not an actor, the result is null even
	// when an actor stands farther off.
	if (nearest == nullptr || !nearest->IsKind(kClassId))
		return nullptr;
	MapEntity *candidate = static_cast<MapEntity *>(nearest);
	return IsActorKind(candidate->GetKind()) ? candidate : nullptr;
}

bool Actor::HasTarget(float limit, uint8_t mask) const
{
	if (target == nullptr)
		return false;
	// A mask of 0 accepts any faction.
	if (mask != 0 && (target->GetFaction() & mask) == 0)
		return false;
	// A target counts only for limit seconds after it was set.
	return targetTime < limit;
}

bool Actor::IsInView(const Vec3 &point, float range, float minAlignment) const
{
	Vec3 d = point - transform.position;
	d.y = 0.0f;
	const float distance = Vec3Length(d);
	// A point at the actor's own position gives a zero direction and alignment 0, so it is never
	// in view.
	const Vec3 direction = distance > 0.0f ? d / distance : Vec3(0.0f);
	const float alignment = glm::dot(transform.GetForward(), direction);
	if (alignment < minAlignment)
		return false;
	// The range shrinks with alignment: with range 10, a point straight ahead is seen within 10,
	// and one at alignment 0.5 only within 5.
	return distance < range * alignment;
}

bool Actor::IsEntityInView(const Entity *entity, float range, float minAlignment) const
{
	return entity != nullptr && IsInView(entity->transform.position, range, minAlignment);
}

void Actor::FaceTowards(const Entity *entity)
{
	if (!HasHearts() || entity == nullptr)
		return;
	Vec3 d = entity->transform.position - transform.position;
	d.y = 0.0f;
	// A zero offset faces kUp.
	facing = NormalizedOr(d, kUp);
}

bool Actor::HasWalkTarget() const
{
	// kNoWalkTarget in every component marks "no walk target".
	return walkTarget != Vec3(kNoWalkTarget);
}

void Actor::ClearWalkTarget()
{
	walkTarget = Vec3(kNoWalkTarget);
}

// --- Fighting -----------------------------------------------------------------

void Actor::StartAttack()
{
	ActorCombat::StartAttack(*this);
}

void Actor::StartRoll()
{
	ActorCombat::StartRoll(*this);
}

void Actor::Block()
{
	ActorCombat::Block(*this);
}

void Actor::Jump(float strength)
{
	// Strength scales the launch speed: 0.5 gives half of kJumpSpeed.
	fallSpeed = -kJumpSpeed * strength;
	grounded = 0;
	transform.position.y -= kJumpLift;
}

bool Actor::Attack(MapEntity *victim, uint8_t damage, float power)
{
	return ActorCombat::Attack(*this, victim, damage, power);
}

bool Actor::Strike(MapEntity *attacker, uint8_t damage, float power)
{
	return ActorCombat::TakeBlow(*this, attacker, damage, power);
}

void Actor::OnCollide(Entity *other)
{
	MeetSolid(other);
	if (currentBehaviour != nullptr) {
		BehaviourStack::Call call(behaviours);
		currentBehaviour->OnTouch(other);
	}
	ActorCombat::BumpWhileRolling(*this, other);
}

void Actor::Defeat()
{
	ActorCombat::Defeat(*this);
}

void Actor::Die()
{
	ActorCombat::Die(*this);
}

void Actor::Kill()
{
	// An actor with killable at 0 ignores Kill.
	if (killable != 0)
		Die();
}

void Actor::ApplyDifficulty(uint8_t baseHearts, bool scaled)
{
	ActorCombat::ApplyDifficulty(*this, baseHearts, scaled);
}

// --- Holding ------------------------------------------------------------------

void Actor::Hold(uint32_t itemKind, const char *name)
{
	if (!HasHearts())
		return;
	// An empty hand counts as kind 0, so Hold(0) on an empty hand changes nothing but the stats.
	const uint32_t heldNow = heldItem != nullptr ? heldItem->GetKind() : 0;
	if (heldNow != itemKind) {
		std::unique_ptr<MapEntity> item;
		if (itemKind != 0) {
			Entity *made = MapEntityFactory::CreateByKind(itemKind);
			// A made entity that is not a MapEntity is deleted, and the hand is then emptied.
			if (made != nullptr && made->IsKind(kClassId))
				item.reset(static_cast<MapEntity *>(made));
			else
				delete made;
		}
		TakeInHand(std::move(item), name);
	}
	stats.heldKind = itemKind;
}

void Actor::TakeInHand(std::unique_ptr<MapEntity> item, const char *name)
{
	if (heldItem != nullptr) {
		// The old item is switched off and freed before its record, which it may still link to.
		heldItem->SetActive(false);
		heldItem.reset();
	}
	heldRecord.reset();
	if (item == nullptr)
		return;
	// The item's name goes into a record of its own: the shared empty record
	// of unplaced entities must stay empty.
	if (name != nullptr && name[0] != '\0') {
		heldRecord = std::make_unique<MapObjectDef>();
		heldRecord->name = MapName(name);
		heldRecord->key = HashName(name);
		item->LinkToMap(nullptr, heldRecord.get());
	}
	heldItem = std::move(item);
	// The item starts only after it is linked to its name record.
	heldItem->Start();
}

void Actor::SpawnStrikeFX()
{
	if (!HasHearts())
		return;
	// The effect kind comes from the held weapon's kind.
	SpawnFX(this, StrikeFXForWeapon(stats.heldKind), Vec3(0.0f));
}

// --- Animation and sounds -----------------------------------------------------

void Actor::AddLooks(std::vector<EntityLook> &looks) const
{
	if (const CreatureRow *row = CreatureSetup::FindRow(GetKind()))
		CreatureSetup::AddLook(looks, *row);
}

void Actor::LoadModel()
{
	ActorAnimator::SetUpModel(*this);
}

ModelAnimation *Actor::GetAnimation(uint8_t index) const
{
	return index < kActorAnimationCount ? animations[index] : nullptr;
}

void Actor::PlayAnimation(uint8_t index, float hold, float speed)
{
	ActorAnimator::Play(*this, index, hold, speed);
}

void Actor::PlayAnimationBlended(uint8_t index, float blend, float hold, float speed)
{
	ActorAnimator::PlayBlended(*this, index, blend, hold, speed);
}

void Actor::PlayAnimationAt(uint8_t index, float startTime, float hold)
{
	ActorAnimator::PlayAt(*this, index, startTime, hold);
}

uint8_t Actor::PlaySoundVariant(uint8_t set)
{
	// The counter moves on even when nothing plays.
	soundCounter++;
	if (set >= kSoundSetCount)
		return 0;
	const SoundSet &voice = soundSets[set];
	if (voice.count == 0 || voice.pattern[0] == '\0')
		return 0;
	// The buffer has room for the pattern plus four more characters.
	char fileName[SoundSet::kPatternChars + 4] = {};
	voice.FileName(soundCounter, fileName, sizeof(fileName));
	return Sound::Instance()->PlayAt(fileName, &transform.position.x, voice.volume);
}

void Actor::PlayFootstep()
{
	if (const char *name = footstepSounds.PickRandom(nullptr))
		Sound::Instance()->PlayAt(name, &transform.position.x, kFootstepLevel * footstepVolume);
}

void Actor::UpdateFootsteps(float dt)
{
	if (stepDistance <= 0.0f || rollTimer > 0.0f) {
		stepAccumulator = 0.0f;
		return;
	}
	stepAccumulator += Vec3Length(moveVelocity) * dt;
	bool stepped = false;
	// Several steps may be owed in one frame: with stepDistance 1 and 2.5 accumulated, 0.5 is
	// left, but only one footstep plays.
	while (stepAccumulator >= stepDistance) {
		stepAccumulator -= stepDistance;
		stepped = true;
	}
	if (stepped)
		PlayFootstep();
}

void Actor::UpdateAnimation(float dt)
{
	ActorAnimator::Update(*this, dt);
}

void Actor::Render()
{
	MapEntity::Render();
	if (!model.IsLoaded())
		return;
	const glm::mat4 placement = transform.GetMatrix();
	model.Render(placement);
	// The held item is not in the scene: only its holder draws it, in the
	// hand.
	if (heldItem != nullptr && weaponBone != nullptr) {
		// The hand matrix is the bone's matrix in world space, turned a quarter turn about x.
		glm::mat4 hand = placement * model.ComputeMatrix(weaponBone, false);
		hand = glm::rotate(hand, glm::half_pi<float>(), Vec3(1.0f, 0.0f, 0.0f));
		heldItem->transform.SetFromMatrix(hand);
		heldItem->Render();
	}
}

// --- Actor tests --------------------------------------------------------------

bool IsActor(const Entity *entity)
{
	// Destroyed entities and any later life state are not actors.
	if (entity == nullptr || entity->lifeState >= kLifeDestroyed)
		return false;
	// An entity held by neither a scene nor a container is not counted.
	if (entity->scene == nullptr && entity->container == nullptr)
		return false;
	// The class test is not const in Entity; it only reads.
	if (!const_cast<Entity *>(entity)->IsKind(Actor::kActorClassId))
		return false;
	return IsActorKind(static_cast<const Actor *>(entity)->GetKind());
}

bool IsLiveActor(const Entity *entity)
{
	// Only added or running actors are live.
	return IsActor(entity) && (entity->lifeState == kLifeAdded || entity->lifeState == kLifeRunning);
}

bool IsLivingActor(const Entity *entity)
{
	// A living actor is a live one that still has hearts.
	return IsLiveActor(entity) && static_cast<const Actor *>(entity)->HasHearts();
}
