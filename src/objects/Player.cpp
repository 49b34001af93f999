/*
 * Drives the hero actor. It layers the game's own rules over Actor and hands the detailed work to
 * the PlayerInput, PlayerAreas, PlayerObjectActions, PlayerPushing and PlayerDeath helpers,
 * passing *this to each. Update runs once a frame: it pushes status to the HUD, stops everything
 * while the hero is dying or a game timer runs, counts down the freeze and rehold timers, and then
 * lets messages, hiding, the use target, areas, safe ground and map edges act in that order. Hold
 * is where held items change: it turns heart items into maximum hearts, lays swapped weapons back
 * on their spots and stores the stats in the game's record. IsOriginalRules switches off
 * cooldowns, the chain reward and the wall probe, and g_strikeCount is shared with map entities
 * through StrikeCount.
 */
#include "objects/Player.h"

#include "audio/ModMusicPlayer.h"
#include "audio/Sound.h"
#include "engine/collision/Collider.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/NameHash.h"
#include "map/EnvironmentTable.h"
#include "map/TileMap.h"
#include "objects/ActorRegistry.h"
#include "objects/EntityLook.h"
#include "objects/GameLink.h"
#include "objects/ItemKinds.h"
#include "objects/Pickup.h"
#include "objects/PlayerTuning.h"
#include "objects/MapEntityFactory.h"
#include "objects/PlayerAreas.h"
#include "objects/PlayerDeath.h"
#include "objects/PlayerInput.h"
#include "objects/PlayerObjectActions.h"
#include "objects/PlayerPushing.h"
#include "objects/FXSpawner.h"
#include "objects/SpawnFX.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace PlayerTuning;

namespace {

// Set once in Start and raised by every strike; map entities read bit 0.
uint32_t g_strikeCount = 0;

// Facings used by the dress pose and the heart prize animation below.
const Vec3 kSouth(0.0f, 0.0f, 1.0f);
const Vec3 kNorth(0.0f, 0.0f, -1.0f);

} // namespace

// chainSounds is built from a printf-style file pattern and a count, and AddChain indexes it by
// chain position.
Player::Player()
	: Actor(kPlayerKind)
	, chainSounds("sfx/multi%02d.wav", kChainSoundCount)
{
	faction = kFactionPlayer;
}

Player::~Player() = default;

// Counts StartAttack calls since the last Start, dress poses included.
uint32_t Player::StrikeCount()
{
	return g_strikeCount;
}

// --- Queries -----------------------------------------------------------

const Input &Player::Controls() const
{
	// Uses the input assigned to this player when there is one, and otherwise the global Input
	// instance.
	return input != nullptr ? *input : *Input::Get();
}

bool Player::Pressed(uint8_t action) const
{
	return Controls().IsActionPressed(action);
}

bool Player::IsOriginalRules() const
{
	return GameLink::Get().Flag(kOriginalContentFlag);
}

PlayerTile Player::CurrentTile() const
{
	// With no map the tile stays default-constructed.
	PlayerTile at;
	if (map != nullptr)
		map->WorldToTile(transform.position, at.x, at.y);
	return at;
}

bool Player::IsWalkTargetReached() const
{
	// Having no walk target counts as having reached it.
	return !HasWalkTarget() || IsWithinRange(walkTarget, transform.position, kWalkTargetReached);
}

// --- Placement ---------------------------------------------------------

void Player::Start()
{
	// The counter is reset before Hold and Actor::Start, so strikes from an earlier run do not
	// carry over.
	g_strikeCount = 0;
	Hold(stats.heldKind, nullptr);
	Actor::Start();
	moveAxes = Vec3(0.0f);
	moveSpeed = kMoveSpeed;
	stepHeight = kStepHeight;
	deathDelay = kDeathDelay;
	knockBackRecovery = kKnockBackRecovery;
	stepDistance = kStepDistance;
	footstepVolume = kFootstepVolume;
	hitStun = kHitStun;
	useTarget = nullptr;
}

void Player::MakeSolid()
{
	CreateCollider(Collider::kModeSolid, Vec3(0.0f), Vec3(0.0f));
	// Under original rules the wall probe is zero; otherwise it is kWallProbe.
	wallCollision = IsOriginalRules() ? 0.0f : kWallProbe;
}

// Teleporting drops every link to the old spot: area, cupboard, message, walk target, walk-out and
// use target. The collider is made solid again in case hiding or a splash had set it to ignored.
void Player::SetPosition(const Vec3 &position)
{
	currentArea = nullptr;
	hideCupboard = nullptr;
	if (collider != nullptr)
		collider->mode = Collider::kModeSolid;
	Actor::SetPosition(position);
	// promptTile becomes the arrival tile; Update unsets it once the hero steps off that tile.
	promptTile = CurrentTile();
	GameLink::Get().CloseMessage();
	ClearWalkTarget();
	walkOutDirection = 0;
	useTarget = nullptr;
	Hold(stats.heldKind, nullptr);
	SetVisible(true);
	MakeSolid();
}

void Player::UpdateTransform()
{
	exitTarget[0] = '\0';
	Actor::UpdateTransform();
	promptTile = CurrentTile();
	// lastArea and currentArea both take the object under the hero, so the two agree on arrival.
	lastArea = currentArea = map != nullptr ? map->FindObjectAt(transform.position) : nullptr;
	SetVisible(true);
	StartWalkIn();
	useTarget = nullptr;
	MakeSolid();
}

void Player::StartWalkIn()
{
	if (entryDirection == 0 || map == nullptr)
		return;
	// The walk-in target lies one tile from homePosition along the entry direction. For example,
	// with a tile size of 2 it lies 2 units away along DirectionToVector(entryDirection).
	walkTarget = homePosition + DirectionToVector(entryDirection) * map->GetMapData().tileSize;
}

// Prepares the hero for a new map. StartWalkIn must run after SetPosition, because SetPosition
// clears the walk target that StartWalkIn sets.
void Player::Setup(const Vec3 &position, uint32_t direction)
{
	exitTarget[0] = '\0';
	entryDirection = direction;
	weaponRecordId = 0;
	// Safe ground belongs to the map it was found on.
	safeGround.Forget();
	readTile.Unset();
	lastUsePosition = Vec3(0.0f);
	SetPosition(position);
	StartWalkIn();
	walkOutDirection = 0;
}

// Drops every pointer and tile that refers to the current map's objects, so none of them outlives
// its map.
void Player::ForgetMapObjects()
{
	lastArea = nullptr;
	currentArea = nullptr;
	useTarget = nullptr;
	hideCupboard = nullptr;
	weaponRecordId = 0;
	promptTile.Unset();
	readTile.Unset();
}

void Player::SetExitTarget(const char *name)
{
	const char *current = map != nullptr ? map->GetMapData().GetMapName() : nullptr;
	// A null name, an empty name or the current map's own name (compared by hash) clears the exit
	// target instead of setting it.
	if (name == nullptr || name[0] == '\0' || (current != nullptr && HashName(name) == HashName(current))) {
		exitTarget[0] = '\0';
		return;
	}
	// strncpy leaves the copy unterminated when the name is truncated, so the terminator is
	// written explicitly; exitTarget needs kExitTargetChars + 1 chars.
	std::strncpy(exitTarget, name, kExitTargetChars);
	exitTarget[kExitTargetChars] = '\0';
}

void Player::StopWalkingOut()
{
	exitTarget[0] = '\0';
	walkOutDirection = 0;
	ClearWalkTarget();
}

void Player::EnterMapLink(MapObjectDef *object)
{
	PlayerAreas::EnterMapLink(*this, object);
}

// --- The frame ---------------------------------------------------------

void Player::Update(float dt)
{
	// While dying or while a game timer runs, every actor is stopped and the rest of the frame is
	// skipped.
	Actor::Update(dt);
	GameLink &game = GameLink::Get();
	if (game.HasHud())
		game.SetPlayerStatus(stats, chain);
	if (deathTimer > 0.0f || game.IsTimerActive()) {
		ActorRegistry::StopAll();
		return;
	}
	// A frozen hero only counts down; the rehold timer and cooldowns wait too.
	if (freezeTimer > 0.0f) {
		freezeTimer -= dt;
		return;
	}
	// Touch sets reholdTimer after the take pose; when it runs out, the weapon in stats.heldKind
	// is put back in hand.
	if (reholdTimer > 0.0f) {
		reholdTimer -= dt;
		if (reholdTimer <= 0.0f)
			Hold(stats.heldKind, nullptr);
	}

	sinceLastPress += dt;
	// These mirror whether the buttons are held this frame.
	keepAttacking = Pressed(kActionStrike) ? 1 : 0;
	keepRolling = Pressed(kActionRoll) ? 1 : 0;
	if (actionCooldown > 0.0f)
		actionCooldown -= dt;
	if (chainCooldown > 0.0f)
		chainCooldown -= dt;

	// An answered message or active hiding takes the whole frame, and sinceScript does not advance
	// then.
	if (PlayerInput::AnswerMessages(*this) || PlayerObjectActions::UpdateHiding(*this))
		return;

	sinceScript += dt;

	PlayerObjectActions::KeepUseTarget(*this);
	// A use press on the current target also ends the frame.
	if (useTarget != nullptr && PlayerInput::TakeUsePress(*this))
		return;

	PlayerTile tile = CurrentTile();
	if (map != nullptr)
		PlayerAreas::Update(*this, tile);
	if (tile != promptTile)
		promptTile.Unset();
	// Safe ground is only recorded while the hero stands on the ground.
	if (map != nullptr && grounded)
		safeGround.Observe(*map, tile, tileRecord.kind);
	// The roll boost is cut to kRollBoostEnd once groundHeight is at or below kRollGroundLimit.
	if (actionMoveFactor > kRollBoostEnd && groundHeight <= kRollGroundLimit)
		actionMoveFactor = kRollBoostEnd;
	PlayerAreas::CheckMapEdges(*this, tile);
	// Stepping off readTile lets Touch prompt "Read" again, and drops a readable use target.
	if (tile != readTile) {
		readTile.Unset();
		if (useTarget != nullptr && ItemKinds::IsReadableKind(MapEntityKindFromType(useTarget->type)))
			useTarget = nullptr;
	}
}

void Player::GetDesiredMove(Vec3 &out, float dt)
{
	(void)dt;
	PlayerInput::DesiredMove(*this, out);
}

void Player::OnCollide(Entity *other)
{
	// A hero hidden in a cupboard ignores contacts.
	if (hideCupboard != nullptr)
		return;
	Actor::OnCollide(other);
	ClearWalkTarget();
	if (other == nullptr)
		return;
	uint8_t damage = ContactDamage(other);
	// A hostile map entity with contact damage strikes the hero. Any other map entity is first
	// offered to pushing, and reaches the object actions only when pushing declines it.
	if (other->GetFaction() == kFactionHostile && damage > 0 && other->IsKind(MapEntity::kClassId)) {
		Strike(static_cast<MapEntity *>(other), damage, 1.0f);
		ActorRegistry::StopAll();
	} else if (other->IsKind(MapEntity::kClassId)) {
		if (!PlayerPushing::Touch(*this, *static_cast<MapEntity *>(other)))
			PlayerObjectActions::Touch(*this, *static_cast<MapEntity *>(other));
	}
}

// --- Blows, falls and death --------------------------------------------

bool Player::Strike(MapEntity *attacker, uint8_t damage, float power)
{
	useTarget = nullptr;
	// A hero sinking into water or lava is beyond reach.
	if (transform.position.y < 0.0f)
		return false;
	// Everything below runs only when Actor::Strike accepts the blow. The shake strength is the
	// damage.
	if (!Actor::Strike(attacker, damage, power))
		return false;
	ActorRegistry::StopAll();
	if (Camera::Get() != nullptr)
		Camera::Get()->Shake(damage);
	if (attacker != nullptr && IsActor(attacker)) {
		attacker->KnockBackFrom(this, power);
		// A blob that lands a blow empties the hero's hand.
		if (attacker->GetKind() == ItemKinds::kBlob && stats.heldKind != 0) {
			Hold(0, nullptr);
			GameLink::Get().ShowMessage("It got your sword!", kNoticeSeconds, kItemNotice);
		}
	}
	PlayEffect("sfx/hurt2.wav", 1.0f, 0);
	if (HasHearts())
		PlayEffect("sfx/multilose.wav", 0.7f, 0);
	return true;
}

void Player::OnBlocked(const Vec3 &direction)
{
	// Runs only under the new rules, and only for a grounded, unsplashed hero on a map.
	if (IsOriginalRules() || splashed || !grounded || map == nullptr)
		return;
	Vec3 &at = transform.position;
	Vec3 probe = at + direction * radius * 0.5f;
	// If the ground half a radius ahead rises more than a step, the hero is moved back by that
	// same offset. For example, with radius 1 and direction (1,0,0), the probe lies 0.5 ahead and
	// the hero moves 0.5 back in x.
	if (map->HeightAt(probe) > at.y + stepHeight) {
		at.x -= probe.x - at.x;
		at.z -= probe.z - at.z;
		moving = 0;
	}
}

void Player::Kill()
{
	PlayerDeath::Fall(*this);
}

void Player::Splash()
{
	// An invisible hero has already splashed or been hidden, so this does nothing.
	if (!IsVisible())
		return;
	if (collider != nullptr)
		collider->mode = Collider::kModeIgnored;
	// On lava the hero vanishes in an explosion; on other surfaces the base splash plays.
	if (IsOnLava()) {
		SetVisible(false);
		SpawnFX(this, kFXKindExplosion, Vec3(0.0f));
	} else {
		MapEntity::Splash();
	}
	if (Camera::Get() != nullptr)
		Camera::Get()->Shake(kSplashShake);
}

void Player::Defeat()
{
	// Runs only when HasHearts() is true. The chain is reset and the death sequence begun before
	// Actor::Defeat.
	if (!HasHearts())
		return;
	chain = 0;
	BeginDeath();
	Actor::Defeat();
}

void Player::BeginDeath()
{
	PlayerDeath::Begin(*this);
}

void Player::Die()
{
	PlayerDeath::End();
}

// --- Strikes, rolls and the chain --------------------------------------

void Player::StartAttack()
{
	useTarget = nullptr;
	++g_strikeCount;
	// Holding the dress skips Actor::StartAttack entirely, though the strike counter above still
	// rises.
	if (stats.heldKind == ItemKinds::kDress) {
		// The dress strikes nobody: the hero strikes a pose instead.
		PlayAnimation(kAnimPose, kDressPoseSeconds, kPoseSpeed);
		actionMoveFactor = 0.0f;
		busyTimer = kDressPoseSeconds;
		facing = kSouth;
		moveVelocity = kSouth;
		moveAxes = Vec3(0.0f);
		SpawnFX(this, kFXKindLove, Vec3(0.0f));
		return;
	}
	// Under the new rules each strike sets the cooldown that StartRoll also checks.
	if (!IsOriginalRules())
		actionCooldown = kStrikeCooldown;
	Actor::StartAttack();
}

bool Player::Attack(MapEntity *target, uint8_t damage, float power)
{
	useTarget = nullptr;
	if (target == nullptr)
		return false;
	bool hit = false;
	// Object blows (axe, key, fire sword, electric sword) are settled first, and their own hit
	// result is returned.
	if (PlayerObjectActions::AttackObject(*this, *target, hit))
		return hit;
	if (!Actor::Attack(target, damage, power))
		return false;
	if (damage > 0 && target->GetFaction() == kFactionHostile && IsActor(target)) {
		// hearts is read after the blow, so the chain grows by the damage capped at what the
		// target still has; a target left at 0 hearts adds nothing. For example, damage 3 against
		// a target left with 1 heart adds min(3, 1) = 1.
		uint8_t left = static_cast<Actor *>(target)->stats.hearts;
		if (left > 0)
			AddChain(std::min(damage, left));
	}
	return true;
}

void Player::AddChain(uint8_t count)
{
	// A hit during the chain cooldown does not count.
	if (chainCooldown > 0.0f)
		return;
	if (IsOriginalRules()) {
		Actor::AddChain(count);
		return;
	}
	// Under the new rules each counted hit adds exactly one whatever count is, capped at
	// kChainReward. For example, chain 0 becomes 1 and plays sound index 0.
	chain = static_cast<uint8_t>(std::min<int>(chain + 1, kChainReward));
	if (chain < kChainReward) {
		// The first hit plays the first sound, the seventh the seventh.
		PlayEffect(chainSounds.Get(static_cast<uint8_t>(chain - 1)), 0.3f, 0);
	} else {
		// Reaching the reward resets the chain to 0 and plays the heart effect, a sound and two
		// camera shakes.
		chain = 0;
		SpawnFX(this, kFXKindHeart, Vec3(0.0f));
		PlayEffect("sfx/multigain.wav", 0.6f, 0);
		if (Camera *camera = Camera::Get()) {
			camera->ShakeTimed(0.5f, 1.0f);
			camera->Shake(0.5f);
		}
	}
	chainCooldown = kChainCooldown;
}

void Player::StartRoll()
{
	// Under the new rules a roll is refused during any action cooldown, including one left by a
	// strike.
	if (!IsOriginalRules()) {
		if (actionCooldown > 0.0f)
			return;
		actionCooldown = kRollCooldown;
	}
	Actor::StartRoll();
}

// --- Items -------------------------------------------------------------

void Player::Hold(uint32_t kind, const char *name)
{
	// Clearing reholdTimer stops a pending rehold from overriding this choice.
	reholdTimer = 0.0f;
	const uint32_t before = stats.heldKind;
	const uint8_t maxHeartsBefore = stats.maxHearts;
	if (kind == ItemKinds::kWholeHeart || kind == ItemKinds::kHalfHeart) {
		// Heart items raise the maximum by 2 or 1, capped at 255, and refill hearts; heldKind
		// stays unchanged. For example, maxHearts 6 with a whole heart becomes 8, and hearts
		// becomes 8.
		uint8_t gain = kind == ItemKinds::kWholeHeart ? 2 : 1;
		stats.maxHearts = static_cast<uint8_t>(std::min<int>(stats.maxHearts + gain, UINT8_MAX));
		stats.hearts = stats.maxHearts;
	} else if (kind == ItemKinds::kDress) {
		// The dress empties the base hand and is recorded directly as the held kind.
		if (stats.heldKind != ItemKinds::kDress) {
			Actor::Hold(0, nullptr);
			stats.heldKind = ItemKinds::kDress;
		}
	} else {
		Actor::Hold(kind, name);
	}
	// Weapons are swapped, not collected: the one put down lies where it was
	// found. Taking the same weapon in hand again leaves its pickup alone.
	if (ItemKinds::IsToolKind(kind) && kind != before && weaponRecordId != 0 && map != nullptr) {
		// weaponRecordId still names the weapon held before, so its entity is reactivated unless
		// it has reached kLifeRemoved.
		MapObjectDef *record = map->FindEntityRecordById(weaponRecordId);
		if (record != nullptr && record->entity != nullptr && record->entity->lifeState < kLifeRemoved)
			record->entity->SetActive(true);
	}
	// Tools taken from this map lie on their spots again once their kind is
	// put down for another, and go when it is taken in hand from elsewhere.
	// One taken from the hero (a blob's theft) is not put down: it lies on
	// its spot again only from the next visit on.
	if (ItemKinds::IsToolKind(kind) && stats.heldKind != before && map != nullptr)
		Pickup::FollowHeldKind(*map, stats.heldKind);
	// What the hero holds goes into the game's record at once, as a bigger
	// cooler does, not only when he leaves the map: a weapon's own line may
	// save it as taken (its pickup does not lie there again), and a save
	// written before the next map change must hold it in hand too, or the
	// death that reloads that save finds the weapon nowhere.
	if (stats.heldKind != before || stats.maxHearts != maxHeartsBefore)
		GameLink::Get().StorePlayerStats(stats);
	// The model is reloaded only if it is already loaded, so a dress or weapon change shows at
	// once.
	if (model.IsLoaded())
		LoadModel();
}

void Player::GainWeapon(uint32_t kind)
{
	// Taking the kind already held does nothing: no Hold, message or pose.
	if (kind == stats.heldKind)
		return;
	Hold(kind, nullptr);
	GameLink &game = GameLink::Get();
	if (kind == ItemKinds::kWholeHeart) {
		if (game.HasHud())
			game.ShowMessage("You got a whole new heart! No idea whose...", kNoticeSeconds, kItemNotice);
		if (ModMusicPlayer *music = ModMusicPlayer::Instance())
			music->PauseFor(2.5f);
		PlayEffect("sfx/sword.wav", 0.5f, Sound::kPlayOnReservedChannel);
		PlayAnimation(kAnimGet, kGetHold, kGetSpeed);
		facing = kNorth;
		moveVelocity = kNorth;
		moveAxes = Vec3(0.0f);
	} else if (kind == ItemKinds::kHalfHeart) {
		if (game.HasHud())
			game.ShowMessage("You got half a heart! Additional half-hearted efforts abound!", kNoticeSeconds,
				kItemNotice);
		PlayAnimation(kAnimGet, kGetHold, kGetSpeed);
		facing = kNorth;
	} else if (ItemKinds::IsToolKind(kind)) {
		PlayerObjectActions::AnnounceTool(*this, kind);
	}
}

Player::Figure Player::CurrentFigure() const
{
	// In game mode 2 the chook figure replaces the smith's whatever is held.
	if (GameLink::Get().IsMode(2))
		return {"models/chook.iqm", "models/chook.iqm", kChookScale, "models/chookbomb.png", "shaders/standard.dsh", true};
	const bool dress = stats.heldKind == ItemKinds::kDress;
	return {dress ? "models/blacksmithdress.iqm" : "models/blacksmith2.iqm", "models/blacksmith.iqm", kSmithScale,
		dress ? "models/blacksmithdress.png" : "models/blacksmith.png", "shaders/actor.dsh", false};
}

void Player::LoadModel()
{
	const Figure figure = CurrentFigure();
	// The key is a 16-bit hash of the model path; a change of path forces a reload.
	const uint16_t key = HashName(figure.model);
	// The chook's figure stays as it is; the smith's is loaded again when
	// it was dropped.
	if (loadedModelKey != key || (!figure.chook && !model.IsLoaded())) {
		model.ClearLoaded();
		model.Load(figure.model, figure.animations, figure.scale);
		model.SetMaterial(figure.texture, figure.shader);
		loadedModelKey = key;
	}
	Actor::LoadModel();
}

void Player::AddLooks(std::vector<EntityLook> &looks) const
{
	// Lists the held item's look together with the current figure's, so both can be prepared.
	Pickup::AddLookOf(looks, stats.heldKind);
	const Figure figure = CurrentFigure();
	EntityLook::AddAnimated(looks, figure.model, figure.animations, figure.texture, figure.shader);
}

// --- Use ---------------------------------------------------------------

void Player::Use(MapObjectDef *object)
{
	PlayerAreas::Use(*this, object);
}

void Player::ShowUsePrompt(const char *label, MapObjectDef *object)
{
	PlayerAreas::ShowUsePrompt(*this, label, object);
}

void Player::PlayEffect(const char *fileName, float volume, uint16_t flags)
{
	// A null file name plays nothing.
	if (fileName != nullptr)
		Sound::Instance()->Play(fileName, volume, 0.0f, flags);
}
