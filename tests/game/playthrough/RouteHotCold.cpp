// The hot lands and the cold lakes, played from the road down from the
// mountains (hot1, holding the plain sword) to the crossing into the black
// woods (blacktotown, holding the ice sword, the springs cooled and the lakes
// thawed).
#include "Routes.h"

#include "game/TalvexGameScene.h"
#include "map/TileCode.h"
#include "map/TileMap.h"
#include "objects/AITargetingBehaviour.h"
#include "objects/Actor.h"
#include "objects/FXIceball.h"
#include "objects/InteractBehaviour.h"
#include "objects/Party.h"
#include "objects/PropBlockRaiseLower.h"
#include "support/PlaythroughDriver.h"

#include <SDL.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

namespace {

constexpr uint32_t kSword = 43;
constexpr uint32_t kFireSword = 45;
constexpr uint32_t kIceSword = 47;
constexpr uint32_t kFireWizard = 55;
constexpr uint32_t kTownee = 26; // Hake's kind, a member while he comes along
// The rock blocks that shut hot1's way east and coldn's way south.
constexpr std::initializer_list<uint16_t> kSpringBlocks = {20, 21, 22};
constexpr std::initializer_list<uint16_t> kFrostBlocks = {20, 22, 23};
// The heart-ice on the north lake, a block of the same group.
constexpr std::initializer_list<uint16_t> kHeartIce = {26};
// The gate stones of Skerry Ice that its plate sinks.
constexpr std::initializer_list<uint16_t> kSkerryGate = {31, 32};
// hot2's warden plate sinks the nook's block and raises the pocket's; the
// west gate sinks once every foe of the steps is beaten.
constexpr std::initializer_list<uint16_t> kNookBlocks = {13};
constexpr std::initializer_list<uint16_t> kPocketDoor = {17};
constexpr std::initializer_list<uint16_t> kWestGate = {19, 20, 21};

// Fails the play unless it goes on from the named map.
void Expect(PlaythroughDriver &play, const std::string &map)
{
	if (play.MapName() != map)
		play.Fail("the road should go on from " + map);
}

// Whether every rock block of the list (entity record ids of the current
// map) has sunk out of the way.
bool BlocksDown(PlaythroughDriver &play, std::initializer_list<uint16_t> ids)
{
	for (uint16_t id : ids) {
		MapObjectDef *record = play.Scene().GetMap().FindEntityRecordById(id);
		auto *block = record != nullptr ? dynamic_cast<PropBlockRaiseLower *>(record->entity) : nullptr;
		if (block == nullptr)
			play.Fail("no rock block with record id " + std::to_string(id) + " on " + play.MapName());
		if (!block->IsLowered())
			return false;
	}
	return true;
}

// The fire wizard's shelf: the ledge below it that the hero fights from,
// four tiles wide and two deep, with its lava edge to the north.
constexpr int kLedgeWest = 22;
constexpr int kLedgeTop = 7;
constexpr float kTileUnits = 2.0f;      // world units of a tile
constexpr float kBrinkMargin = 1.5f;    // world units kept off the ledge's edge (each swing lunges a little)
constexpr int kStepBackFrames = 8;      // a step back from the edge
constexpr float kAimSlack = 1.0f;       // world units the flame's line may pass beside him and still meet him
constexpr float kFacingNorth = 0.9f;    // the hero faces this far north: straight at the shelf
// His ice as a player sees it coming.
constexpr float kIceAside = 2.0f;       // world units: a bolt passing nearer meets the hero
constexpr float kIceSpeed = 15.0f;      // world units a bolt flies in a second
constexpr float kNoIce = 1000.0f;       // seconds: nothing coming
constexpr float kBlockLasts = 0.35f;    // seconds a block raised now keeps ice off
constexpr float kSwingLeavesOpen = 0.4f; // seconds after a swing before a block can rise
constexpr float kGuardAgain = 4.0f / PlaythroughDriver::kFramesPerSecond; // a block this near its end is renewed
constexpr int kMostWizardFrames = 90 * PlaythroughDriver::kFramesPerSecond;

// The fire wizard standing on the current map; null once he has fallen.
const Actor *Wizard(PlaythroughDriver &play)
{
	TalvexGameScene &scene = play.Scene();
	for (uint16_t i = 0; i < scene.GetEntityCount(); i++) {
		Entity *entity = scene.GetEntityAt(i);
		if (IsLivingActor(entity) && static_cast<Actor *>(entity)->GetKind() == kFireWizard)
			return static_cast<Actor *>(entity);
	}
	return nullptr;
}

// The wizard's throw while he winds it up; null while he does not.
const InteractBehaviour *WizardThrow(PlaythroughDriver &play)
{
	const Actor *wizard = Wizard(play);
	const auto *brain = wizard != nullptr ? dynamic_cast<const AITargetingBehaviour *>(wizard->GetCurrentBehaviour()) : nullptr;
	const auto *throwing = brain != nullptr && brain->GetState() == AITargetingBehaviour::kStateAttack
		? dynamic_cast<const InteractBehaviour *>(brain->GetSubBehaviour(AITargetingBehaviour::kStateAttack))
		: nullptr;
	return throwing != nullptr && throwing->active == InteractBehaviour::kPhaseWindUp ? throwing : nullptr;
}

// Seconds until the wizard's ice lands on the hero, as a player sees it
// coming: a bolt on its way at the hero, or the wizard winding up a throw;
// a long while when neither.
float IceLandsIn(PlaythroughDriver &play)
{
	const Vec3 at = play.Hero().transform.position;
	TalvexGameScene &scene = play.Scene();
	float landsIn = kNoIce;
	for (uint16_t i = 0; i < scene.GetEntityCount(); i++) {
		Entity *entity = scene.GetEntityAt(i);
		if (dynamic_cast<FXIceball *>(entity) == nullptr || !entity->IsActive())
			continue;
		const glm::vec2 to(at.x - entity->transform.position.x, at.z - entity->transform.position.z);
		const Vec3 forward = entity->transform.GetForward();
		const glm::vec2 way = glm::normalize(glm::vec2(forward.x, forward.z));
		const float along = glm::dot(to, way);
		const float aside = std::fabs(to.x * way.y - to.y * way.x);
		if (along > -kIceAside && aside < kIceAside)
			landsIn = std::min(landsIn, std::max(0.0f, along) / kIceSpeed);
	}
	if (const InteractBehaviour *throwing = WizardThrow(play)) {
		const Vec3 from = Wizard(play)->transform.position;
		const float flight = glm::length(glm::vec2(at.x - from.x, at.z - from.z)) / kIceSpeed;
		landsIn = std::min(landsIn, std::max(0.0f, throwing->windUp - throwing->phaseTime) + flight);
	}
	return landsIn;
}

// What the fight with the wizard took, for the route's report.
struct WizardFight {
	uint64_t frames = 0;
	int heartsLost = 0; // half hearts
	int throws = 0;     // his throws at the hero, wind-ups seen
	int fallbacks = 0;  // walks down to the fire
};

// The Fury's flame thrown at the wizard from the ledge under his shelf, where
// his ice meets the hero too: a swing whenever the hero can and no throw of
// his is coming, a block (the roll key standing still) when his ice is about
// to land. Knocked off the ledge, or one more blow from the end, the hero
// steps back down to the fire by the spring to mend, and climbs up again.
WizardFight FireAcrossTheSpring(PlaythroughDriver &play)
{
	WizardFight fight;
	const uint64_t start = play.FramesPlayed();
	int lastHearts = play.Hearts();
	int hardestBlow = 0;
	bool windingUp = false;
	for (int frame = 0; frame < kMostWizardFrames && play.IsAlive("Fire Wizard"); frame++) {
		if (play.MessageShown()) {
			play.Continue();
			continue;
		}
		fight.heartsLost += std::max(0, lastHearts - play.Hearts());
		hardestBlow = std::max(hardestBlow, lastHearts - play.Hearts());
		lastHearts = play.Hearts();
		const bool winding = WizardThrow(play) != nullptr;
		fight.throws += winding && !windingUp ? 1 : 0;
		windingUp = winding;
		const PathTile at = play.HeroTile();
		const bool onLedge = at.y >= kLedgeTop && at.y <= kLedgeTop + 1 && at.x >= kLedgeWest && at.x <= kLedgeWest + 3;
		if (!onLedge || play.Hearts() <= hardestBlow) {
			play.WalkTo(kLedgeWest + 1, kLedgeTop + 3);
			fight.fallbacks++;
			if (play.Hearts() <= hardestBlow)
				play.RestAtFire();
			play.WalkTo(kLedgeWest + 1, kLedgeTop + 3);
			play.WalkTo(kLedgeWest + 1, kLedgeTop + 1);
			lastHearts = play.Hearts();
			continue;
		}
		const Player &hero = play.Hero();
		const float landsIn = IceLandsIn(play);
		const bool free = hero.busyTimer <= 0.0f && hero.GetActionCooldown() <= 0.0f;
		const bool clear = landsIn > kSwingLeavesOpen;
		const Actor *wizard = Wizard(play);
		const float aside = wizard != nullptr ? wizard->transform.position.x - hero.transform.position.x : 0.0f;
		const Vec3 corner = play.Scene().GetMap().TilePosition(kLedgeWest, kLedgeTop, 0.5f, 0.5f);
		const float west = corner.x;
		const float east = west + 3.0f * kTileUnits;
		const float brink = corner.z - 0.5f * kTileUnits + kBrinkMargin;
		if (landsIn < kBlockLasts) {
			if (hero.busyTimer <= kGuardAgain && hero.GetActionCooldown() <= 0.0f)
				play.Tap(SDL_SCANCODE_LSHIFT, 0);
			else
				play.Frames(1);
		} else if (clear && free && hero.transform.position.z < brink) {
			play.Hold({SDL_SCANCODE_DOWN}, kStepBackFrames);
		} else if (clear && free && std::fabs(aside) > kAimSlack &&
			(aside < 0.0f ? hero.transform.position.x > west : hero.transform.position.x < east)) {
			// Across the ledge until the flame's line meets him.
			play.Hold({aside < 0.0f ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT}, 1);
		} else if (clear && free && hero.facing.z > -kFacingNorth) {
			play.Hold({SDL_SCANCODE_UP}, 2);
		} else if (clear && free) {
			play.Tap(SDL_SCANCODE_SPACE, 0);
		} else {
			play.Frames(1);
		}
	}
	fight.frames = play.FramesPlayed() - start;
	return fight;
}

// Beats every named foe of the list that still stands on the current map.
void BeatAll(PlaythroughDriver &play, std::initializer_list<const char *> foes, float seconds = 90.0f)
{
	for (const char *foe : foes) {
		if (play.IsAlive(foe))
			play.Strike(foe, seconds);
	}
}

// The boiling springs: the Fury from the shrine, the wizard who yields only
// to it, and the gate plateau's blocks that sink once the springs are cooled.
void HotSprings(PlaythroughDriver &play)
{
	Expect(play, "hot1");
	if (play.HeldKind() != kSword)
		play.Fail("the mountains should hand over the plain sword, not kind " + std::to_string(play.HeldKind()));
	play.Talk("Sulla");
	play.Continue();
	EXPECT_FALSE(play.Flag("hotspring"));
	EXPECT_FALSE(BlocksDown(play, kSpringBlocks)) << "the way to the lakes is shut while the springs boil";

	// The shrine lies past the spitting pools; the Fury takes the plain
	// sword's place in the hero's hands.
	play.WalkTo(30, 21);
	play.WaitUntil([&] { return play.HeldKind() == kFireSword; }, "the Fury in hand");
	play.Continue();
	BeatAll(play, {"Bomb 1", "Bomb 2", "Bomb 3", "Bomb 4"});
	// The fire by the spring head: a save and full hearts before the wizard.
	play.SaveAtFire();
	// No one walks to his shelf; the Fury's flame crosses the spring, but
	// from the shore it breaks on the shelf's rock. Up the ramp onto the
	// ledge below him, in reach of his ice, facing him across the lava.
	play.WalkTo(kLedgeWest + 1, kLedgeTop + 3);
	play.WalkTo(kLedgeWest + 1, kLedgeTop + 1);
	const WizardFight wizard = FireAcrossTheSpring(play);
	std::cout << "[ hot1     ] the fire wizard beaten in " << wizard.frames << " frames, " << wizard.heartsLost
		<< " half hearts lost, " << wizard.throws << " throws at the hero, " << wizard.fallbacks << " fallbacks\n";
	EXPECT_GT(wizard.throws, 0) << "his ice never came at the hero on the ledge";
	if (play.IsAlive("Fire Wizard"))
		play.Fail("the fire wizard still stands after 90 seconds of the Fury from the ledge");
	play.Continue();
	play.WaitUntil([&] { return play.Flag("hotspring"); }, "the springs cooled");
	play.Continue();
	play.WaitUntil([&] { return BlocksDown(play, kSpringBlocks); }, "the gate plateau's blocks to sink");
	play.Talk("Sulla");
	play.Continue();
	play.FollowLink("cold3");
}

// Skerry Ice and Rimehaven: the shore road round the frozen lake and the
// skerry's gate stones, Mother Rime's tale of the heart-ice, Hake who joins,
// the frost heights up to the north lake.
void FrozenLakes(PlaythroughDriver &play)
{
	Expect(play, "cold3");
	// Back to the springs and on again: the blocks stay down and the foes
	// beaten on a new visit.
	play.FollowLink("hot1");
	play.WaitUntil([&] { return BlocksDown(play, kSpringBlocks); }, "the blocks to be down on a new visit", 2.0f);
	EXPECT_FALSE(play.IsAlive("Fire Wizard")) << "the wizard stays beaten";
	EXPECT_FALSE(play.IsAlive("Bomb 1")) << "the flats stay cleared";
	play.FollowLink("cold3");
	play.Talk("Orm");
	play.Continue();
	RollSkerryStones(play);
	play.FollowLink("cold4");
	play.Talk("Mother Rime");
	play.Continue();
	// Hake the ice-sawyer comes along to the north lake.
	play.Talk("Hake");
	play.Answer(true);
	play.Continue();
	play.WaitUntil([&] { return Party::Instance().IsMember(kTownee); }, "Hake to join");
	play.FollowLink("coldn");
}

// The heart-ice: Hake, who came along, leaves the party to wait on the shore;
// the Inverted Fury from the ice shrine is lent to him; he cuts the
// heart-ice and hands it back; the frost on the south road lifts.
void HeartIce(PlaythroughDriver &play)
{
	Expect(play, "coldn");
	// Hake leaves the party here and goes to wait on the shore.
	play.Continue();
	play.WaitUntil([&] { return !Party::Instance().IsMember(kTownee); }, "Hake to leave the party");
	EXPECT_FALSE(play.Flag("coldthaw"));
	EXPECT_FALSE(BlocksDown(play, kFrostBlocks)) << "the south road is shut while the lakes are frozen";
	EXPECT_FALSE(BlocksDown(play, kHeartIce));
	play.WalkTo(30, 4);
	play.WaitUntil([&] { return play.HeldKind() == kIceSword; }, "the Inverted Fury in hand");
	play.Continue();
	// Back across the ice to Hake, coming at him along the shore.
	play.WalkTo(26, 23);
	play.Talk("Hake");
	play.Answer(true);
	play.Continue();
	play.WaitUntil([&] { return play.Flag("coldthaw"); }, "the heart-ice cut");
	play.Continue();
	play.WaitUntil([&] { return BlocksDown(play, kFrostBlocks) && BlocksDown(play, kHeartIce); }, "the frost blocks and the heart-ice to sink");
	play.WaitUntil([&] { return play.HeldKind() == kIceSword; }, "the Inverted Fury given back");
	play.Continue();
	play.FollowLink("hot2");
}

// The cinder steps: the bombs of the terraces, the warden's lane (his crate
// out of its pocket into the lane, then his boulder rolled down the lane
// onto the plate, where the crate stops it: the nook opens and the pocket
// shuts), the plain's crows, the fire by the hollow and the ogre below it,
// whose fall sinks the west gate. Then the smoking road to the black woods.
void SmokingRoad(PlaythroughDriver &play)
{
	Expect(play, "hot2");
	play.SaveAtFire();
	play.Talk("Brand");
	play.Continue();
	BeatAll(play, {"Bomb 1", "Bomb 2", "Bomb 3"});
	EXPECT_TRUE(BlocksDown(play, kPocketDoor)) << "the pocket stands open while the plate is up";
	play.Push("Cinder crate", kDirSouth, 2);
	EXPECT_FALSE(BlocksDown(play, kNookBlocks)) << "the crate alone weighs down no plate";
	play.Push("Boulder", kDirEast, 5);
	play.WaitUntil([&] { return BlocksDown(play, kNookBlocks) && !BlocksDown(play, kPocketDoor); },
		"the plate to sink the nook's block and raise the pocket's");
	play.Take("puzzle13");
	// The crows of the plain with the hollow's fire at the hero's back, and
	// the fire again before the ogre.
	play.SaveAtFire("Hollow fire");
	BeatAll(play, {"Crow 1", "Crow 2"});
	EXPECT_FALSE(BlocksDown(play, kWestGate)) << "the west gate stands while the ogre does";
	play.SaveAtFire("Hollow fire");
	play.Strike("Cinder Ogre", 120.0f);
	play.WaitUntil([&] { return BlocksDown(play, kWestGate); }, "the west gate to sink");
	play.FollowLink("hotn");
	// Back up to the steps and down again: the ogre stays beaten, the gate
	// and the warden's boulder stay where the fight and the puzzle left them.
	play.FollowLink("hot2");
	play.WaitUntil([&] { return BlocksDown(play, kWestGate) && BlocksDown(play, kNookBlocks); },
		"the gate and the nook to stay open on a new visit", 2.0f);
	EXPECT_FALSE(play.IsAlive("Cinder Ogre")) << "the ogre stays beaten";
	EXPECT_EQ(play.TileOfEntity("Boulder"), play.TileOfEntity("Warden plate")) << "the boulder stays on the plate";
	play.FollowLink("hotn");
	play.Talk("Vell");
	play.Continue();
	play.FollowLink("blacktotown");
}

} // namespace

// The shore stone first: rolled east along the north shore to the frost lump,
// then off the shore and down the ice until the skerry stops it beside the
// plate; then the skerry stone, rolled east along the ice: it stops against
// the first, on the plate (rolled alone it runs over the plate into the open
// water). The plate sinks the gate stones.
void RollSkerryStones(PlaythroughDriver &play)
{
	Expect(play, "cold3");
	EXPECT_FALSE(BlocksDown(play, kSkerryGate)) << "the gate to Rimehaven stands while the plate is up";
	play.Push("Shore stone", kDirEast, 5);
	play.Push("Shore stone", kDirSouth, 5);
	EXPECT_FALSE(BlocksDown(play, kSkerryGate)) << "the shore stone stops short of the plate";
	play.Push("Skerry stone", kDirEast, 4);
	play.WaitUntil([&] { return BlocksDown(play, kSkerryGate); }, "the skerry plate to sink the gate stones");
}

void RouteHotCold(PlaythroughDriver &play)
{
	HotSprings(play);
	FrozenLakes(play);
	HeartIce(play);
	SmokingRoad(play);
	EXPECT_TRUE(play.Flag("hotspring"));
	EXPECT_TRUE(play.Flag("coldthaw"));
	const uint32_t held = play.HeldKind();
	EXPECT_TRUE(held == kFireSword || held == kIceSword) << "holding " << held;
}

TALVEX_ROUTE_SEGMENT(kRouteHotCold, RouteHotCold);
