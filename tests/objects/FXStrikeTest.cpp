/*
 * Tests the weapon effects that a swing spawns. Actors are spawned into the FXWorld fixture, made
 * to swing, and the resulting effect is taken back out of its FXSpawner pool by kind and index.
 * The scene is then stepped with Frame or Frames, and the test checks the effect's place,
 * collider, damage, lifetime, sounds and what it did to its targets. Pool contents and next
 * indices carry over from swing to swing, so the tests read slots by position and call ReleaseAll
 * or StartOver when a fresh pool is needed.
 */
#include "objects/FXWorld.h"

#include "engine/collision/Collider.h"
#include "objects/FXProjectile.h"
#include "objects/FXStrikeEntity.h"
#include "objects/SpawnFX.h"
#include "support/GridMap.h"

#include <algorithm>
#include <string>

namespace {

// Kind number passed to MapEntity when a CountingGrass is built.
constexpr uint32_t kGrassKind = 21;

// A tuft of grass that counts the blows it takes.
class CountingGrass : public MapEntity {
public:
	// The box is static, so strikes and bolts can overlap it without pushing it. Its centre sits
	// half a unit above the entity's position.
	CountingGrass() : MapEntity(kGrassKind) { CreateCollider(Collider::kModeStatic, Vec3(1.0f), Vec3(0.0f, 0.5f, 0.0f)); }
	// Accepts every blow by returning true. It records the attacker and damage so a test can check
	// who struck and for how much; power is ignored.
	bool Strike(MapEntity *attacker, uint8_t damage, float power) override
	{
		(void)power;
		strikes++;
		lastAttacker = attacker;
		lastDamage = damage;
		return true;
	}
	int strikes = 0;
	MapEntity *lastAttacker = nullptr;
	uint8_t lastDamage = 0;
};

// Swings an actor's weapon from inside the scene's update, where a swing
// starts in play, once asked.
class SwingInUpdate : public Entity {
public:
	explicit SwingInUpdate(Actor &swinger) : swinger(swinger) {}
	void Update(float dt) override
	{
		(void)dt;
		// A swing fires only in an update where asked is set. Clearing the flag afterwards makes
		// each request produce exactly one SpawnStrikeFX call from inside the scene's update.
		if (asked)
			swinger.SpawnStrikeFX();
		asked = false;
	}
	Actor &swinger;
	bool asked = false;
};

TEST_F(FXWorld, EachWeaponsStrikeStandsBeforeTheSwinger)
{
	struct Row {
		uint32_t weapon;
		float box, reach;
		uint8_t damage;
		float power;
		const char *sound;
	};
	const Row rows[] = {
		{43, 1.3f, 1.0f, 1, 1.0f, "sfx/strsw"},
		{49, 1.3f, 1.0f, 1, 1.0f, "sfx/strsw"},
		{44, 1.8f, 0.8f, 2, 1.2f, "sfx/straxe"},
		{42, 1.35f, 0.5f, 1, 1.5f, "sfx/strike_key.wav"},
		{0, 0.7f, 0.5f, 0, 0.8f, "sfx/strike_key.wav"},
		{48, 0.7f, 0.5f, 0, 0.8f, "sfx/strike_key.wav"},
	};
	// The hero stands at (2, 0, 2) facing +x. Every row expects its strike at the same point in
	// front of him, whatever the weapon.
	auto hero = Spawn(kHeroKind, kFactionPlayer, 6, Vec3(2.0f, 0.0f, 2.0f));
	Face(*hero, Vec3(1.0f, 0.0f, 0.0f));
	for (const Row &row : rows) {
		SCOPED_TRACE("weapon " + std::to_string(row.weapon));
		// Cleared each row so the sound count below sees only this row's swing.
		sounds.names.clear();
		hero->stats.heldKind = row.weapon;
		Swing(*hero);
		FXPool *pool = FXSpawner::FindPool(StrikeFXForWeapon(row.weapon));
		ASSERT_NE(nullptr, pool);
		// The strike just handed out sits one slot before the next index. Adding the count before
		// the modulo keeps the index in range: with 8 slots and next index 0, (0 + 8 - 1) % 8 = 7.
		FXEntity *strike = pool->At(static_cast<uint16_t>((pool->GetNextIndex() + pool->GetCount() - 1) % pool->GetCount()));
		EXPECT_NEAR(2.3f, strike->transform.position.x, 1e-5f);
		EXPECT_NEAR(0.6f, strike->transform.position.y, 1e-5f);
		EXPECT_NEAR(2.0f, strike->transform.position.z, 1e-5f);
		// Collider, damage and power are checked only after one frame has run.
		Frame();
		ASSERT_NE(nullptr, strike->collider);
		EXPECT_FLOAT_EQ(row.box, strike->collider->size.y);
		EXPECT_NEAR(row.reach, strike->collider->offset.x, 1e-5f);
		EXPECT_EQ(row.damage, strike->damage);
		EXPECT_FLOAT_EQ(row.power, strike->power);
		EXPECT_EQ(1u, sounds.Count(row.sound));
		Frames(5);
		EXPECT_EQ(static_cast<uint32_t>(kLifePaused), strike->lifeState) << "a swing lasts 0.2 s";
	}
}

TEST_F(FXWorld, AStrikeHitsAcrossTheHostileLineButNeverItsSwinger)
{
	struct Row {
		const char *what;
		uint8_t swingerSide, targetSide;
		bool hits;
	};
	const Row rows[] = {
		{"hero on a chook", kFactionPlayer, kFactionHostile, true},
		{"hero on a townsperson", kFactionPlayer, kFactionTownsfolk, false},
		{"chook on the hero", kFactionHostile, kFactionPlayer, true},
		{"chook on a chook", kFactionHostile, kFactionHostile, false},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.what);
		auto swinger = Spawn(kHeroKind, row.swingerSide, 6, Vec3(0.0f));
		Face(*swinger, Vec3(1.0f, 0.0f, 0.0f));
		auto target = Spawn(kChookKind, row.targetSide, 6, Vec3(1.6f, 0.0f, 0.0f));
		// The dust pool may not exist before the first swing. In that case the expected start
		// index is 0.
		FXEntity *dustBefore = FXSpawner::FindPool(kFXKindDust) ? FXSpawner::FindPool(kFXKindDust)->At(0) : nullptr;
		const uint16_t dustIndex = dustBefore ? FXSpawner::FindPool(kFXKindDust)->GetNextIndex() : 0;
		swinger->stats.heldKind = 43;
		Swing(*swinger);
		Frames(5);
		// A hit costs one heart, 6 to 5. A refused blow leaves all 6.
		EXPECT_EQ(row.hits ? 5 : 6, target->stats.hearts);
		EXPECT_EQ(6, swinger->stats.hearts) << "never the swinger";
		FXPool *dust = FXSpawner::FindPool(kFXKindDust);
		const uint16_t dustNow = dust != nullptr ? dust->GetNextIndex() : 0;
		// The next index must advance by exactly one, wrapping at 8: for example, 7 becomes 0.
		EXPECT_EQ((dustIndex + 1) % 8, dustNow) << "one dust cloud per 0.2 s of contact, a blow refused or not";
		// Both actors are removed, and a frame runs, so they cannot touch the next row's pair.
		scene.RemoveEntity(swinger.get());
		scene.RemoveEntity(target.get());
		Frame();
	}
}

// Every swing of the sword, from the first strikes of the pool to those it
// hands out again in the same scene and in a later one, hits its chook on
// the frame it is swung.
TEST_F(FXWorld, AStrikeTakenAgainHitsOnTheFrameANewOneDoes)
{
	auto hero = Spawn(kHeroKind, kFactionPlayer, 6, Vec3(0.0f));
	Face(*hero, Vec3(1.0f, 0.0f, 0.0f));
	hero->stats.heldKind = 43;
	SwingInUpdate hand(*hero);
	scene.AddEntity(&hand);
	// A second scene made active by hand, standing for a later scene in the same game.
	Scene later;
	later.state = kSceneActive;
	const uint16_t strikes = FXSpawner::PoolSize(kFXKindStrikeSword);
	int firstHit = -1; // of the first swing, a new strike
	// 2 * strikes swings in the first scene cycle the pool twice, so every strike is handed out
	// again. The last two swings run in the later scene.
	for (int swing = 0; swing < 2 * strikes + 2; swing++) {
		SCOPED_TRACE(testing::Message() << "swing " << swing);
		Scene &where = swing < 2 * strikes ? scene : later;
		if (swing == 2 * strikes) {
			scene.RemoveEntity(hero.get());
			scene.RemoveEntity(&hand);
			later.AddEntity(hero.get());
			later.AddEntity(&hand);
		}
		// Spawn puts the chook into the fixture's scene, so for the later scene it is moved across
		// by hand.
		auto chook = Spawn(kChookKind, kFactionHostile, 6, Vec3(1.6f, 0.0f, 0.0f));
		if (&where == &later) {
			scene.RemoveEntity(chook.get());
			later.AddEntity(chook.get());
		}
		hand.asked = true;
		int hitFrame = -1;
		for (int frame = 0; frame < 12; frame++) {
			where.Update(kFXFrame);
			checker.Check(&where);
			if (hitFrame < 0 && chook->stats.hearts < 6)
				hitFrame = frame;
		}
		// The pool is expected to hand out its slots in order. With 4 slots, swing 5 uses slot 1.
		EXPECT_EQ(FXSpawner::FindPool(kFXKindStrikeSword)->At((uint16_t)(swing % strikes))->source, hero.get());
		if (swing == 0) {
			firstHit = hitFrame;
			EXPECT_EQ(0, firstHit) << "a swing lands on the frame it is swung";
		}
		EXPECT_EQ(firstHit, hitFrame);
		where.RemoveEntity(chook.get());
	}
	later.RemoveEntity(hero.get());
	later.RemoveEntity(&hand);

	// A new game: the pool hands out its first strike next, and none holds
	// back the dust of its first hit for a hit of the game before.
	FXPool *pool = FXSpawner::FindPool(kFXKindStrikeSword);
	// At least one strike must still hold a hit cooldown, and the next index must be off 0.
	// Otherwise StartOver's reset below would prove nothing.
	float heldBack = 0.0f;
	for (uint16_t i = 0; i < strikes; i++)
		heldBack = std::max(heldBack, pool->At(i)->hitCooldown);
	ASSERT_GT(heldBack, 0.0f);
	ASSERT_NE(0, pool->GetNextIndex());
	FXSpawner::StartOver();
	EXPECT_EQ(0, pool->GetNextIndex());
	for (uint16_t i = 0; i < strikes; i++)
		EXPECT_EQ(0.0f, pool->At(i)->hitCooldown);
}

TEST_F(FXWorld, AFireballBurstsAtWhatItTouchesAndCountsTowardTheChain)
{
	struct Row {
		const char *what;
		uint8_t targetSide;
		uint8_t heartsAfter;
		int chain;
	};
	// The hostile chook loses the ball's 6 damage, 10 to 4. The townsperson is untouched and adds
	// nothing to the chain.
	const Row rows[] = {
		{"an enemy", kFactionHostile, 4, 2},
		{"a townsperson", kFactionTownsfolk, 10, 0},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.what);
		auto hero = Spawn(kHeroKind, kFactionPlayer, 6, Vec3(0.0f));
		Face(*hero, Vec3(0.0f, 0.0f, 1.0f));
		auto target = Spawn(kChookKind, row.targetSide, 10, Vec3(0.0f, 0.0f, 6.0f));
		hero->stats.heldKind = 45;
		Swing(*hero);
		FXEntity *ball = FXSpawner::FindPool(kFXKindFireball)->At(0);
		Frame();
		EXPECT_EQ(6, ball->damage);
		EXPECT_NEAR(0.5f, ball->transform.position.y, 1e-5f) << "shot from half a unit up";
		int frames = 0;
		// Capped at 40 frames so a ball that never stops cannot hang the test.
		while (ball->lifeState == kLifeRunning && frames < 40) {
			Frame();
			frames++;
		}
		EXPECT_LT(frames, 20) << "15 units a second covers the 6 units in about 8 frames";
		EXPECT_EQ(static_cast<uint32_t>(kLifePaused), ball->lifeState);
		EXPECT_EQ(row.heartsAfter, target->stats.hearts);
		EXPECT_EQ(row.chain, hero->chainHits);
		FXEntity *burst = FXSpawner::FindPool(kFXKindExplosion)->At(0);
		EXPECT_EQ(target->transform.position, burst->transform.position) << "the burst is where the bolt ended";
		EXPECT_EQ(6u, hero->stats.hearts);
		// Releasing every effect makes the next row's fireball and burst slot 0 again.
		FXSpawner::ReleaseAll();
	}
}

TEST_F(FXWorld, BoltsCutGrassAndFlyOn)
{
	auto hero = Spawn(kHeroKind, kFactionPlayer, 6, Vec3(0.0f));
	Face(*hero, Vec3(1.0f, 0.0f, 0.0f));
	CountingGrass grass;
	grass.transform.position = Vec3(3.0f, 0.0f, 0.0f);
	scene.AddEntity(&grass);
	hero->stats.heldKind = 46; // the electric sword
	Swing(*hero);
	FXEntity *bolt = FXSpawner::FindPool(kFXKindElectric)->At(0);
	// The grass at x 3 lies in the bolt's path. After 8 frames the bolt is expected to be past x 4
	// and still running.
	Frames(8);
	EXPECT_GE(grass.strikes, 1);
	EXPECT_EQ(hero.get(), grass.lastAttacker);
	EXPECT_EQ(4, grass.lastDamage);
	EXPECT_EQ(static_cast<uint32_t>(kLifeRunning), bolt->lifeState) << "grass does not stop it";
	EXPECT_GT(bolt->transform.position.x, 4.0f);
	EXPECT_EQ(nullptr, FXSpawner::FindPool(kFXKindElectroBlast)) << "no burst";
	scene.RemoveEntity(&grass);
}

TEST_F(FXWorld, ABoltBurstsWhereTheGroundRisesAboveIt)
{
	// Flat ground with a wall two levels higher three tiles east.
	std::vector<MapTile> tiles(8 * 3, Flat(1));
	// Column 5 of each of the three rows is raised to level 5, forming a wall across the map.
	for (int y = 0; y < 3; y++)
		tiles[static_cast<size_t>(y * 8 + 5)] = Flat(5);
	GridMap grid(8, 3, tiles);
	auto hero = Spawn(kHeroKind, kFactionPlayer, 6, Vec3(2.0f, 0.0f, 2.0f));
	const float floor = grid.map.HeightAt(hero->transform.position);
	const float wall = grid.map.HeightAt(Vec3(10.0f, 0.0f, 2.0f));
	// Makes sure the sampled wall is really more than a unit above the floor before relying on it.
	ASSERT_GT(wall, floor + 1.0f);
	hero->transform.position.y = floor;
	// The hero is placed on the floor height and linked to the grid map, so his ice ball meets the
	// real ground.
	hero->map = &grid.map;
	Face(*hero, Vec3(1.0f, 0.0f, 0.0f));
	hero->stats.heldKind = 47; // the ice sword
	Swing(*hero);
	FXEntity *ball = FXSpawner::FindPool(kFXKindIceball)->At(0);
	Frames(2);
	EXPECT_EQ(10, ball->damage);
	ASSERT_EQ(static_cast<uint32_t>(kLifeRunning), ball->lifeState);
	int frames = 0;
	while (ball->lifeState == kLifeRunning && frames < 40) {
		Frame();
		frames++;
	}
	EXPECT_EQ(static_cast<uint32_t>(kLifePaused), ball->lifeState);
	// The ball stopped where the ground is more than half a unit above it, that is, against the
	// wall.
	EXPECT_GT(grid.map.HeightAt(ball->transform.position), ball->transform.position.y + 0.5f);
	FXPool *bursts = FXSpawner::FindPool(kFXKindExplosion);
	ASSERT_NE(nullptr, bursts);
	EXPECT_EQ(ball->transform.position, bursts->At(0)->transform.position);
	// Unlinked before the grid goes out of scope.
	hero->map = nullptr;
}

TEST_F(FXWorld, ABoltWhoseShooterIsFreedStillBurstsButHitsInNobodysName)
{
	auto hero = Spawn(kHeroKind, kFactionPlayer, 6, Vec3(0.0f));
	Face(*hero, Vec3(0.0f, 0.0f, 1.0f));
	auto chook = Spawn(kChookKind, kFactionHostile, 10, Vec3(0.0f, 0.0f, 6.0f));
	hero->stats.heldKind = 45;
	FXEntity *ball = Swing(*hero);
	Frames(2);
	// Frees the shooter while its fireball is still in flight. The ball must drop its source
	// pointer.
	hero.reset();
	EXPECT_EQ(nullptr, ball->source) << "the freed shooter is forgotten";
	for (int i = 0; i < 40 && ball->lifeState == kLifeRunning; i++)
		Frame();
	EXPECT_EQ(static_cast<uint32_t>(kLifePaused), ball->lifeState);
	EXPECT_EQ(10, chook->stats.hearts) << "no blow without a shooter";
	FXPool *bursts = FXSpawner::FindPool(kFXKindExplosion);
	ASSERT_NE(nullptr, bursts);
	EXPECT_EQ(chook->transform.position, bursts->At(0)->transform.position);
	// The burst still belongs to the scene even though its shooter is gone.
	EXPECT_EQ(&scene, bursts->At(0)->scene);
}

} // namespace
