/*
 * Runs play for one game: the scene owns the map, player, HUD, camera rig and the overlay stack
 * holding the pause menu, and drives them each frame. Update first steps any map load, then the
 * HUD timer screen, then the fade-in, the world and active sequence, and the pause menu the skip
 * key opens; after that come camera, collisions, fight music and map changes. A map change runs
 * OnMapUnload, which saves the map's enabled groups, arrival name, stats and spawn span to
 * GameProgress and drops every pointer into the map. OnMapLoaded then restores groups, picks the
 * arrival point and restarts party, music and fade. A failed load falls back to the old map or
 * reloads it by the name kept in loadedAs.
 */
#include "game/TalvexGameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/MusicPlayer.h"
#include "engine/core/ActiveSequence.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/NameHash.h"
#include "engine/render/Renderer.h"
#include "game/Achievements.h"
#include "game/GameProgress.h"
#include "game/ScreenOverlay.h"
#include "game/TalvexGame.h"
#include "game/UIMeatQuiz.h"
#include "map/MapCommand.h"
#include "map/MapFiles.h"
#include "map/MapSequence.h"
#include "map/Missions.h"
#include "map/TileCode.h"
#include "objects/Actor.h"
#include "objects/ActorRegistry.h"
#include "objects/Party.h"
#include "objects/SpawnFX.h"

namespace {

constexpr const char *kDefaultStartMap = "maps/home.tmx";
const Vec3 kFirstPlayerPosition(10.0f, 1.0f, 10.0f); // before any map is loaded
constexpr uint8_t kMinStartHalves = 4;         // a game never starts with fewer half hearts
constexpr uint32_t kFireplaceKind = 22;        // a lit fireplace is where a respawn wakes
// A bit tested in an actor's faction; only actors with it set count toward fight music.
constexpr uint8_t kHostileFaction = 4;
constexpr int kFightHeartsPerLevel = 5;        // maximum half hearts worth one more level
constexpr float kExitFadePerBorderTile = 0.4f; // walk-out fade seconds per tile of border height
// Bounds that the walk-out fade length is clamped into.
constexpr float kMinExitFade = 1.0f;
constexpr float kMaxExitFade = 2.0f;
// Difficulty at or above which the exit fade uses a fixed length instead.
constexpr int kBrutal = 2;
constexpr int kArrivalStepBack = -2;           // tiles from a link's far edge back to the arrival tile
// How long the new-game-plus message stays on screen.
constexpr float kNewGamePlusSeconds = 3.0f;
// Held item kind that turns the northern ending into its alternative.
constexpr uint8_t kDressKind = 48;
constexpr uint8_t kPauseMapAction = 4;         // held with the pause key: open the world map
constexpr uint32_t kRespawnAtStart = 1;        // respawn level that wakes at the save point
constexpr uint32_t kRespawnAtHome = 2;         // respawn level that wakes at home
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr uint8_t kGroupValueCount = 255;   // group values a map can enable (1 to 255)

const char *kNewGamePlusText = "Somehow, after Vozaduzurizaz was defeated, the enemies all grew in strength.";

}

TalvexGameScene::TalvexGameScene()
{
	// The overlay stack is driven by hand, not listed by the scene.
	overlayStack.lifeState = kLifeAdded;
	// Maps build their sequences through MapSequence::Create and run scripts in this scene's
	// world; both are set before any load can need them.
	map.SetSequenceMaker(MapSequence::Create);
	map.SetScriptWorld(&scriptWorld);
}

TalvexGameScene::~TalvexGameScene()
{
	// Only a started scene clears the global actor registry, party and sequence, so destroying an
	// unstarted scene leaves them as they are.
	if (started != 0) {
		EndActiveSequence();
		ActorRegistry::Clear();
		Party::Instance().Clear();
	}
	// The player's pointers lead into the map, which goes after it.
	player.ForgetMapObjects();
	// The leader is unset only if it is still this player, so a leader set elsewhere survives.
	if (Party::Instance().GetLeader() == &player)
		Party::Instance().SetLeader(nullptr);
	// Detaches the scene from the pause menu so the menu cannot call back into a destroyed scene.
	pauseMenu.SetDoneHandler(nullptr);
}

// --- Small rules -------------------------------------------------------------

uint16_t TalvexGameScene::ChooseStartMap()
{
	uint16_t mapId;
	// Respawn level 1 wakes on the save point's map, 2 at home (id 0, which LoadStartMap turns
	// into the default map), and any other level on the map last played.
	if (GameProgress::RespawnLevel() == (int)kRespawnAtStart)
		mapId = GameProgress::StartMap();
	else if (GameProgress::RespawnLevel() == (int)kRespawnAtHome)
		mapId = 0;
	else
		mapId = GameProgress::Current().currentMap;
	uint16_t pending = GameProgress::PendingValue();
	// A pending value overrides all three and is used once: resetting it to 0 makes the next call
	// go by the respawn level again.
	if (pending != 0) {
		mapId = pending;
		GameProgress::SetPendingValue(0);
	}
	return mapId;
}

float TalvexGameScene::DirectionAngle(uint32_t direction)
{
	// Directions run 1 to 4 as quarter turns: 2 gives a quarter turn, 3 a half, 4 minus a quarter,
	// and 1 or any unknown value gives 0.
	switch (direction) {
	case 2:
		return kHalfPi;
	case 3:
		return kPi;
	case 4:
		return -kHalfPi;
	default:
		return 0.0f;
	}
}

uint32_t TalvexGameScene::OppositeDirection(uint32_t direction)
{
	// Swaps 1 with 3 and 2 with 4; 0 or any other value has no opposite and gives 0.
	switch (direction) {
	case 1:
		return 3;
	case 3:
		return 1;
	case 2:
		return 4;
	case 4:
		return 2;
	default:
		return 0;
	}
}

void TalvexGameScene::StepTile(uint32_t direction, int16_t &x, int16_t &y, int n)
{
	// A negative n steps back: for a direction whose step is (0, 1), n = -2 lowers y by 2. Results
	// are cut to int16_t.
	x = (int16_t)(x + n * DirectionStepX((uint8_t)direction));
	y = (int16_t)(y + n * DirectionStepY((uint8_t)direction));
}

int TalvexGameScene::FightContribution(uint32_t kind, uint8_t faction, bool active, uint8_t maxHalves, float distance)
{
	// An actor counts only if it is an enemy kind, active, has the hostile bit and stands closer
	// than kFightRange; it then adds 1 plus one per 5 maximum half hearts, so 12 halves add 1 +
	// 12/5 = 3.
	if (!IsEnemyKind(kind) || !active || (faction & kHostileFaction) == 0 || distance >= kFightRange)
		return 0;
	return 1 + maxHalves / kFightHeartsPerLevel;
}

uint16_t TalvexGameScene::NextFightLevel(uint16_t current, int worked)
{
	// The worked level is capped at kMaxFightLevel and can only rise or drop to 0: current 2 with
	// worked 1 stays 2, and any worked level of 0 or less gives 0.
	int level = std::min(worked, kMaxFightLevel);
	if (level > current)
		return (uint16_t)level;
	if (level <= 0)
		return 0;
	return current; // a lower level keeps the music that plays
}

// --- Set-up --------------------------------------------------------------------

void TalvexGameScene::SetInput(Input *source)
{
	// The same source goes to player, HUD and pause menu so all read one device; Controls falls
	// back to the global Input when none is set.
	input = source;
	player.SetInput(source);
	hud.SetInput(source);
	pauseMenu.SetInput(source);
}

const Input &TalvexGameScene::Controls() const
{
	return input != nullptr ? *input : *Input::Get();
}

void TalvexGameScene::Start()
{
	// Tells the destructor that the global registry, party and sequence must be cleared.
	started = 1;
	cameraRig.Attach(&camera, &player, &map);
	map.SetEntityFactory(&factory);
	AddEntity(&map);
	AddEntity(&player);
	AddEntity(&hud);
	overlayStack.AddEntity(&pauseMenu);
	// A fixed seed makes rand() give the same sequence on every start.
	srand(0);
	// The player is linked to the map and given a position before the first load starts.
	player.LinkToMap(&map, nullptr);
	player.transform.position = kFirstPlayerPosition;
	LoadStartMap(ChooseStartMap());
	// Synced after the start map is requested, so achievements earned by flags already set show as
	// unlocked.
	Achievements::Instance().SyncFromFlags();
}

void TalvexGameScene::LoadStartMap(uint16_t mapId)
{
	// An id of 0, or one with no matching file, falls back to kDefaultStartMap.
	std::string path = mapId != 0 ? FindMapFileByHash(mapId) : std::string();
	if (path.empty())
		path = kDefaultStartMap;
	// Makes ArrivalPoint wake the player at a lit fireplace; set only when the id equals the saved
	// start map, so id 0 sets it only if the start map is also 0.
	startMapPending = mapId == GameProgress::StartMap() ? 1 : 0;
	map.Load(path.c_str(), 0, this);
	// An abort at once is only logged here; loading over later frames, and recovery from its
	// aborts, happen in Update.
	if (map.GetLoadState().phase == kPhaseAborted)
		Log("Couldn't load the start map %s\n", path.c_str());

	PlayerStats stats;
	GameProgress::PlayerStats(stats);
	// Stats come from the save with at least 4 half hearts and hearts refilled: a saved maximum of
	// 2 with 1 heart starts as 4 and 4.
	stats.maxHearts = std::max(stats.maxHearts, kMinStartHalves);
	stats.hearts = stats.maxHearts;
	player.GetStats() = stats;
	pauseMenu.SetDoneHandler(nullptr);
	// Loading the start map closes any overlay that was open.
	overlayOpen = 0;
}

bool TalvexGameScene::IsMapLoading() const
{
	uint32_t phase = map.GetLoadState().phase;
	// Any phase outside this range counts as not loading.
	return phase >= kPhaseUnload && phase <= kPhaseSequences;
}

// --- The frame -------------------------------------------------------------------

void TalvexGameScene::SetFade(float angle, float amount)
{
	if (Renderer *renderer = GetRenderer())
		renderer->SetFade(angle, amount);
}

void TalvexGameScene::Update(float dt)
{
	Renderer *renderer = GetRenderer();
	// While a map loads, only the load advances and the frame is not presented; an abort during
	// the step is recovered at once.
	if (IsMapLoading()) {
		if (renderer != nullptr)
			renderer->SkipNextPresent();
		map.Step();
		if (map.GetLoadState().phase == kPhaseAborted)
			RecoverFromFailedLoad();
		return;
	}
	// While the HUD timer runs, the world stays behind a full fade and only the HUD and look
	// preparer step.
	if (hud.IsTimerActive()) {
		hud.Tick(dt);
		SetFade(fadeAngle, 1.0f);
		lookPreparer.Step(*this);
		return;
	}

	// sinceLoad restarts at 0 on each load and unload; halfway through kFadeInSeconds the fade is
	// 0.5, and it is only set for kFadeWatchSeconds.
	sinceLoad += dt;
	if (sinceLoad <= kFadeWatchSeconds)
		SetFade(fadeAngle, std::clamp(1.0f - sinceLoad / kFadeInSeconds, 0.0f, 1.0f));

	// An overlay stack that emptied itself without calling OnDone still hands control back to
	// play.
	if (overlayOpen != 0 && overlayStack.Top() == nullptr)
		overlayOpen = 0;

	if (overlayOpen == 0) {
		Scene::Update(dt);
		// Scene::Update or the sequence may switch scenes; the rest of the frame is then skipped.
		if (state != kSceneActive)
			return; // play asked for another scene
		UpdateActiveSequence();
		if (state != kSceneActive)
			return;
		if (Controls().IsSkipPressed() && !hud.IsTimerActive()) {
			overlayOpen = 1;
			// A UI set by SetOverlayUI may have replaced the pause menu on the stack; it is put
			// back first.
			if (pauseMenu.container != &overlayStack) {
				overlayStack.Clear();
				overlayStack.AddEntity(&pauseMenu);
			}
			pauseMenu.Open();
			ScreenOverlay *overlay = ScreenOverlay::Instance();
			// A showing popup opens the menu on quests; otherwise holding action 4 opens the world
			// map.
			if (overlay != nullptr && overlay->IsPopupShowing())
				pauseMenu.ShowQuests();
			else if (Controls().IsActionPressed(kPauseMapAction))
				pauseMenu.ShowWorldMap();
			// OnDone closes the overlay when the menu finishes.
			pauseMenu.SetDoneHandler(this);
		}
	}
	hud.SetVisible(overlayOpen == 0);
	if (overlayOpen != 0)
		overlayStack.Tick(dt);

	cameraRig.Update(dt);
	camera.Update(dt);
	// Collisions can switch scenes too, so music and map changes only run while this scene is
	// still active.
	collisions.Check(this);
	if (state != kSceneActive)
		return;

	UpdateFightMusic();
	MusicPlayer::Instance()->Update(dt);
	UpdateMapChange(dt);
}

void TalvexGameScene::UpdateFightMusic()
{
	int living = CountLivingActors();
	// The level is worked out again only when more actors are alive than last counted, or when all
	// died during a fight; fewer but still living actors leave it alone.
	if (!(living > fightActorCount || (fightLevel > 0 && living == 0)))
		return;
	fightActorCount = (uint8_t)std::min(living, 255);
	int level = 0;
	for (uint16_t i = 0; i < GetEntityCount(); i++) {
		Actor *actor = dynamic_cast<Actor *>(GetEntityAt(i));
		// The player never counts toward its own fight music.
		if (actor == nullptr || actor == &player)
			continue;
		float distance = glm::length(actor->transform.position - player.transform.position);
		level += FightContribution(actor->GetKind(), actor->GetFaction(), actor->lifeState < kLifePaused,
			actor->GetStats().maxHearts, distance);
	}
	uint16_t next = NextFightLevel(fightLevel, level);
	// Music changes only when the level rises, or when it falls to 0 after a fight.
	if (next > fightLevel) {
		// "fight1" or "fight2": the level is one digit.
		char cue[8] = "fight0";
		cue[5] = static_cast<char>('0' + next);
		MusicPlayer::Instance()->PlayOverlayCue(MusicPlayer::Instance()->FindCue(cue));
	} else if (next == 0 && fightLevel > 0)
		MusicPlayer::Instance()->EndOverlayCue();
	fightLevel = next;
}

void TalvexGameScene::UpdateMapChange(float dt)
{
	if (!player.HasExitTarget())
		return;
	// The map change waits while the exit fade runs toward 1 in the walk-out direction: 0.6 s into
	// a 1.2 s fade gives 0.5. A walk-out direction of 0 skips the fade.
	if (exitFadeTime < exitFadeDuration && player.GetWalkOutDirection() != 0) {
		exitFadeTime += dt;
		SetFade(DirectionAngle(player.GetWalkOutDirection()), std::min(exitFadeTime / exitFadeDuration, 1.0f));
		return;
	}
	exitFadeTime = 0.0f;
	char target[Player::kExitTargetChars + 1];
	// The target is copied, cut to kExitTargetChars, before ClearExitTarget so it stays readable.
	snprintf(target, sizeof(target), "%s", player.ExitTarget());
	player.ClearExitTarget();
	// An exit to the map already loaded is dropped.
	if (strcmp(target, map.GetMapData().GetMapName()) == 0)
		return;
	player.ResetState();

	TalvexGame &game = TalvexGame::Current();
	// Two target names end the game instead of loading a map; the held kind picks which northern
	// ending.
	if (strcmp(target, "end_north") == 0) {
		if (player.GetStats().heldKind == kDressKind) {
			game.ShowWinAlt("Walked North,\nConfidently.", 2);
			Missions::Complete("end_lady");
		} else {
			game.ShowWinAlt("Walked North.\nWorld Ended.", 1);
			Missions::Complete("end_north");
		}
		return;
	}
	if (strcmp(target, "end_hole") == 0) {
		game.ShowWinAlt("Wrong Hole!", 3);
		Missions::Complete("end_hole");
		return;
	}
	LoadExitMap(BuildMapPath(target).c_str());
}

void TalvexGameScene::LoadExitMap(const char *path)
{
	// ArrivalPoint returns to this position if the new map fails and the old one must be loaded
	// again.
	reloadPosition = player.transform.position;
	map.Load(path, 0, this);
	if (Renderer *renderer = GetRenderer())
		renderer->SkipNextPresent();
	if (map.GetLoadState().phase == kPhaseAborted)
		RecoverFromFailedLoad();
}

void TalvexGameScene::RecoverFromFailedLoad()
{
	Log("Couldn't change to map %s; play goes on\n", map.GetLoadState().name);
	player.StopWalkingOut();
	SetFade(fadeAngle, 0.0f);
	exitFadeTime = 0.0f;
	if (map.GetMapData().width != 0 && map.GetMapData().height != 0) {
		// The old map is still there: the player steps back onto it.
		KeepPlayerInside();
		return;
	}
	// A failed reload, or no name to reload by, ends recovery here; reloadingOldMap is reset for
	// the next change.
	if (reloadingOldMap != 0 || loadedAs[0] == '\0') {
		Log("Couldn't load %s again either\n", loadedAs);
		reloadingOldMap = 0;
		return;
	}
	// The old map was cleared before the new one failed: load it again.
	reloadingOldMap = 1;
	map.Load(BuildMapPath(loadedAs).c_str(), 0, this);
	// A second abort comes back with reloadingOldMap set and stops at the check above, so recovery
	// goes at most one level deep.
	if (map.GetLoadState().phase == kPhaseAborted)
		RecoverFromFailedLoad();
}

void TalvexGameScene::KeepPlayerInside()
{
	int16_t x = 0;
	int16_t y = 0;
	map.WorldToTile(player.transform.position, x, y);
	// A position already on a map tile only stops the walk-out; one outside is clamped into the
	// map and centred on its tile.
	if (map.IsInMap(x, y, 0)) {
		player.StopWalkingOut();
		return;
	}
	map.ClampTile(x, y);
	player.SetPosition(map.TilePosition(x, y, 0.5f, 0.5f));
	player.StopWalkingOut();
}

// --- Rendering and leaving ---------------------------------------------------------

void TalvexGameScene::Render()
{
	Renderer *renderer = GetRenderer();
	if (renderer != nullptr)
		renderer->SetRenderMode(0);
	// The world goes to draw buffer 0 and the timer HUD and overlay to buffer 1; while the timer
	// runs the look preparer draws the map in place of the scene.
	if (hud.IsTimerActive()) {
		if (renderer != nullptr) {
			renderer->SetDrawBuffer(0);
			lookPreparer.Draw(map);
			renderer->SetDrawBuffer(1);
		}
		hud.Render();
	} else {
		if (renderer != nullptr)
			renderer->SetDrawBuffer(0);
		Scene::Render();
	}
	if (overlayOpen != 0) {
		if (renderer != nullptr)
			renderer->SetDrawBuffer(1);
		overlayStack.Render();
	}
}

void TalvexGameScene::Leave(Scene *next)
{
	(void)next;
	// Clears the same global state as destroying a started scene, so the next scene gets no
	// sequence, registry or party from this one.
	EndActiveSequence();
	ActorRegistry::Clear();
	Party::Instance().Clear();
}

// --- Overlay -------------------------------------------------------------------------

void TalvexGameScene::OnDone()
{
	// Ignored unless an overlay is open, so a repeat call does nothing.
	if (overlayOpen == 0)
		return;
	overlayOpen = 0;
	pauseMenu.SetDoneHandler(nullptr);
	hud.RefreshShotMap();
}

void TalvexGameScene::SetOverlayUI(Entity *ui)
{
	// A non-null UI replaces the stack and opens at once; null puts the pause menu back and closes
	// the overlay.
	overlayStack.Clear();
	if (ui != nullptr) {
		overlayStack.AddEntity(ui);
		overlayOpen = 1;
		return;
	}
	overlayStack.AddEntity(&pauseMenu);
	overlayOpen = 0;
}

// --- Map unload and load ---------------------------------------------------------------

void TalvexGameScene::StoreGroups(uint8_t state[]) const
{
	// Packs enabled group values, lowest first, into at most kMapStateSize bytes, zeros filling
	// the rest: groups 3 and 7 store 3, 7, then zeros. Groups past the buffer are not stored.
	memset(state, 0, kMapStateSize);
	size_t used = 0;
	for (int group = 1; group <= kGroupValueCount && used < (size_t)kMapStateSize; group++)
		if (map.IsGroupEnabled((uint8_t)group))
			state[used++] = (uint8_t)group;
}

void TalvexGameScene::ApplyGroups(const uint8_t state[])
{
	// Zero bytes land on slot 0, which the loop never reads, so every group from 1 to 255 is set
	// on or off, not only the stored ones.
	bool wanted[kGroupValueCount + 1] = {};
	for (int i = 0; i < kMapStateSize; i++)
		wanted[state[i]] = true;
	for (int group = 1; group <= kGroupValueCount; group++)
		map.SetGroupFlag((uint8_t)group, wanted[group]);
}

void TalvexGameScene::OnMapUnload()
{
	const char *mapName = map.GetMapData().GetMapName();
	// A map with no name saves nothing, not even stats.
	if (mapName == nullptr || mapName[0] == '\0')
		return;
	LogDebug("Unloading map %s\n", mapName);
	uint8_t state[kMapStateSize];
	StoreGroups(state);
	GameProgress::StoreMapState(mapName, state);
	TalvexGame::Current().KeepPlayTime();

	LogDebug("Saving position\n");
	// The arrival name is the map's own name unless the object under the player links an enter
	// command whose value indexes a string in the map's table.
	const char *arrivalName = mapName;
	MapObjectDef *under = map.FindObjectAt(player.transform.position);
	const MapCommand *enter = map.FindLinkedOfKind(under, kCmdEnter);
	const std::vector<MapName> &strings = map.GetMapData().strings;
	if (enter != nullptr && enter->value < strings.size() && strings[enter->value].Get() != nullptr)
		arrivalName = strings[enter->value].Get();
	GameProgress::SetPreviousMap(arrivalName);
	sinceLoad = 0.0f;

	LogDebug("Saving inventory\n");
	GameProgress::StorePlayerStats(player.GetStats());
	GameProgress::SetSpawnBytes(player.GetExitSpanX(), player.GetExitSpanY());

	// Nothing may keep pointing into the map or its entities once it clears.
	player.ForgetMapObjects();
	Party::Instance().Clear();
	LogDebug("Unloading attacks\n");
	ActorRegistry::Clear();
	LogDebug("Unloading FX\n");
	DeactivateAllFX();
	LogDebug("Unloading sequence\n");
	EndActiveSequence();
}

Vec3 TalvexGameScene::ArrivalPoint(uint32_t &direction, bool &doorArrival)
{
	const TileMapData &data = map.GetMapData();
	// The top middle tile is the fallback when nothing else gives a spot; direction 3 is the
	// default.
	const Vec3 topMiddle = map.TilePosition((int16_t)(data.width / 2), 0, 0.5f, 0.5f);
	direction = 3;
	doorArrival = false;
	// After a failed change the old map comes back with the player on the tile they stood on,
	// clamped into the map.
	if (reloadingOldMap != 0) {
		direction = 0;
		Vec3 back = reloadPosition;
		int16_t x = 0;
		int16_t y = 0;
		map.WorldToTile(back, x, y);
		map.ClampTile(x, y);
		return map.TilePosition(x, y, 0.5f, 0.5f);
	}
	// At the start map the player wakes at the first record of a living fireplace, or at the top
	// middle if none.
	if (startMapPending != 0) {
		direction = 0;
		for (const MapObjectDef &record : data.entityRecords)
			if (MapEntityKindFromType(record.type) == kFireplaceKind && Entity::IsAlive(record.entity))
				return map.TilePosition((int16_t)record.x, (int16_t)record.y, 0.5f, 0.5f);
		return topMiddle;
	}

	uint8_t spanX = 0;
	uint8_t spanY = 0;
	GameProgress::SpawnBytes(spanX, spanY);
	// The link keyed by the previous map is where this map joins the one just left.
	MapObjectDef *link = map.FindObjectByKey(GameProgress::Current().previousMap);
	if (link != nullptr) {
		const MapCommand *dir = map.FindLinkedOfKind(link, kCmdDir);
		const int cx = (int16_t)link->x + link->w / 2;
		const int cy = (int16_t)link->y + link->h / 2;
		// With no dir command, the edge the link's centre touches decides: x below 1 gives 2,
		// above width-2 gives 4, y below 1 gives 3, above height-2 gives 1; so with width 20,
		// centre x 19 gives 4.
		if (dir != nullptr && dir->value >= 1 && dir->value <= 4)
			direction = dir->value;
		else if (cx < 1)
			direction = 2;
		else if (cx > data.width - 2)
			direction = 4;
		else if (cy < 1)
			direction = 3;
		else if (cy > data.height - 2)
			direction = 1;
		Vec3 toward = direction != 0 ? DirectionToVector(direction) : player.facing;
		int16_t x = 0;
		int16_t y = 0;
		map.ObjectEdgeTile(*link, toward, x, y);
		// The saved span is added to the link's corner along the edge: link x 10 with spanX 2
		// gives x 12.
		if (direction == 1 || direction == 3)
			x = (int16_t)((int16_t)link->x + spanX);
		else if (direction == 2 || direction == 4)
			y = (int16_t)((int16_t)link->y + spanY);
		// The tile is then stepped two tiles against the direction and clamped into the link's
		// rectangle.
		StepTile(direction, x, y, kArrivalStepBack);
		MapRect rect;
		rect.x0 = (int16_t)link->x;
		rect.y0 = (int16_t)link->y;
		rect.width = link->w;
		rect.height = link->h;
		ClampToMapRect(rect, x, y);
		return map.TilePosition(x, y, 0.5f, 0.5f);
	}

	// Without a link, a record keyed by the last loaded name acts as a door: the player arrives
	// one tile right and down of it and is briefly frozen.
	const MapObjectDef *door = loadedAs[0] != '\0' ? map.FindEntityRecordByKey(HashName(loadedAs)) : nullptr;
	if (door != nullptr) {
		doorArrival = true;
		return map.TilePosition((int16_t)(door->x + 1), (int16_t)(door->y + 1), 0.0f, 0.5f);
	}
	// Last, a record facing opposite the walk-out takes the player, who keeps the walk-out
	// direction.
	uint32_t walkOut = player.GetWalkOutDirection();
	if (walkOut != 0) {
		const MapObjectDef *toward = map.FindEntityRecordToward((uint8_t)OppositeDirection(walkOut));
		if (toward != nullptr) {
			direction = walkOut;
			return map.TilePosition((int16_t)toward->x, (int16_t)toward->y, 0.5f, 0.5f);
		}
	}
	return topMiddle;
}

void TalvexGameScene::OnMapLoaded(const char *name)
{
	LogDebug("Loaded map %s\n", name != nullptr ? name : "");
	lookPreparer.Restart();
	TalvexGame &game = TalvexGame::Current();
	game.ApplySettings();
	const TileMapData &data = map.GetMapData();
	GameProgress::SetCurrentMap(data.GetMapName());
	game.SaveCurrentSlot();
	uint8_t state[kMapStateSize];
	StoreGroups(state);
	// StoreGroups fills state first, so whatever FetchMapState leaves untouched keeps the groups
	// the map loaded with.
	GameProgress::FetchMapState(data.GetMapName(), state);
	ApplyGroups(state);
	game.SetTimerPaused(0);
	sinceLoad = 0.0f;

	uint32_t direction = 3;
	bool doorArrival = false;
	Vec3 spawn = ArrivalPoint(direction, doorArrival);
	// Cleared only after ArrivalPoint has used it.
	reloadingOldMap = 0;
	player.Setup(spawn, direction);
	if (doorArrival)
		player.SetFreezeTimer(kDoorFreezeSeconds);

	// Kept for the next load's door search and for reloading after a failed change.
	snprintf(loadedAs, sizeof(loadedAs), "%s", data.GetMapName());
	LogDebug("Loaded map as %s\n", loadedAs);

	cameraRig.Attach(&camera, &player, &map);
	// The fade angle points opposite the arrival: direction 3 gives a half turn plus a half turn.
	fadeAngle = DirectionAngle(direction) + kPi;
	SetFade(fadeAngle, 1.0f);

	Party::Instance().SetLeader(&player);
	Party::Instance().RestoreMembers(&map);

	MusicPlayer *music = MusicPlayer::Instance();
	const char *cue = data.music.Get();
	// If the map names no cue or its cue can't be played, music is picked by area with flags
	// deciding.
	if (cue == nullptr || cue[0] == '\0' || !music->PlayCueByName(cue))
		music->PlayForArea(data.environmentId, [](uint16_t flagId) { return GameProgress::FlagId(flagId); });

	if (Renderer *renderer = GetRenderer())
		renderer->SkipNextPresent();
	startMapPending = 0;

	// A border of 3 tiles gives 1.2 s; 1 tile is raised to 1.0 s and 6 tiles cut to 2.0 s.
	exitFadeDuration = std::clamp((float)data.border * kExitFadePerBorderTile, kMinExitFade, kMaxExitFade);
	if (GameProgress::Difficulty() >= kBrutal)
		exitFadeDuration = kBrutalExitFadeSeconds;
	hud.RefreshShotMap();

	const char *title = data.title.Get();
	if (title != nullptr && title[0] != '\0') {
		// The flag id is the sum of the name's and "TITLE" hashes cut to 16 bits, so the banner
		// shows once per map.
		uint16_t seen = (uint16_t)(HashName(loadedAs) + HashName("TITLE"));
		if (!GameProgress::FlagId(seen)) {
			GameProgress::SetFlagId(seen, 1);
			hud.ShowBanner(title);
		}
	}
	// New game plus is announced once: the first load after "ending" is set also sets "newgame+".
	if (GameProgress::Flag("ending") && !GameProgress::Flag("newgame+")) {
		GameProgress::SetFlag("newgame+", 1);
		hud.ShowMessage(kNewGamePlusText, kNewGamePlusSeconds, GameUI::kKindMessage);
	}
}
