#include "support/PlaythroughFall.h"

#include "engine/core/ActiveSequence.h"
#include "game/ScreenLoadGame.h"
#include "map/TileMapData.h"
#include "objects/Actor.h"
#include "objects/Player.h"
#include "support/PlaythroughDriver.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr float kCloseIn = 3.0f;     // world units from the foe where the walk gives way to pressing into it
constexpr float kPressReach = 0.3f;  // and how near the hero steers to its centre
constexpr float kReadySeconds = 30.0f; // from the fall to the load screen's "READY"
constexpr float kPlaySeconds = 15.0f;  // from the press to play on the loaded map

} // namespace

PlaythroughFall::PlaythroughFall(PlaythroughDriver &play, MapObjectDef &record, std::string what)
	: play(play), record(record), what(std::move(what))
{
}

void PlaythroughFall::Play(float seconds)
{
	// The driver neither fights back nor stops at the death screen meanwhile.
	struct Falling {
		bool &flag;
		explicit Falling(bool &flag) : flag(flag) { flag = true; }
		~Falling() { flag = false; }
	} falling(play.falling);
	screensBefore = play.game.screens.size();
	play.ReleaseMovement();
	FallBeside(seconds);
	play.tally.deaths++;
	PlayOnAfterReady();
}

bool PlaythroughFall::DeathScreenShown() const
{
	const std::vector<std::string> &screens = play.game.screens;
	return std::find(screens.begin() + static_cast<std::ptrdiff_t>(screensBefore), screens.end(), "died") != screens.end();
}

void PlaythroughFall::FallBeside(float seconds)
{
	const int limit = static_cast<int>(seconds * PlaythroughDriver::kFramesPerSecond);
	Entity *foe = record.entity;
	auto dying = [&] { return DeathScreenShown() || !play.Hero().HasHearts() || play.Hero().deathTimer > 0.0f; };
	for (int frame = 0; frame < limit; frame++) {
		if (DeathScreenShown()) {
			play.ReleaseMovement();
			return;
		}
		if (dying()) {
			play.ReleaseMovement();
			play.Step();
			continue;
		}
		if (record.entity != foe || !IsLivingActor(foe))
			play.Fail(what + " fell before the hero did");
		if (play.MessageShown() || (IsSequenceRunning() && IsSequenceState2())) {
			play.ReleaseMovement();
			if (play.QuestionAsked())
				play.Fail("a question was asked (\"" + play.MessageText() + "\") on the way to fall to " + what);
			play.ReadPlainMessage();
			continue;
		}
		const Vec3 at = foe->transform.position;
		if (FlatDistance(at, play.Hero().transform.position) > kCloseIn) {
			play.ReleaseMovement();
			play.WalkUntil([&] { return dying() || FlatDistance(foe->transform.position, play.Hero().transform.position) <= kCloseIn; },
				[&](const PathTile &tile) {
					const PathTile there = play.TileOf(*foe);
					return std::abs(tile.x - there.x) <= 1 && std::abs(tile.y - there.y) <= 1 && tile != there;
				}, what + " to fall to it", seconds, foe);
			continue;
		}
		play.SteerTo(at.x, at.z, kPressReach);
		play.Step();
	}
	play.ReleaseMovement();
	play.Fail("the hero still stood after " + std::to_string(static_cast<int>(seconds)) + " s beside " + what);
}

void PlaythroughFall::PlayOnAfterReady()
{
	play.WaitUntil([&] {
		const auto *load = dynamic_cast<ScreenLoadGame *>(play.game.GetCurrentScene());
		return load != nullptr && load->GetPhase() >= 2;
	}, "the load screen's \"READY\" after the death screen", kReadySeconds);
	const std::vector<std::string> &screens = play.game.screens;
	const auto died = std::find(screens.begin() + static_cast<std::ptrdiff_t>(screensBefore), screens.end(), "died");
	if (std::find(died, screens.end(), "load") == screens.end())
		play.Fail("the load screen came without the death screen before it");
	play.Tap(SDL_SCANCODE_SPACE, 2);
	play.WaitUntil([&] { return play.InPlay() && !play.Scene().IsMapLoading() && play.Scene().GetLoadedAs()[0] != '\0'; },
		"play to go on after \"READY\"", kPlaySeconds);
	play.WaitUntil([&] { return !play.Scene().GetHud().IsTimerActive(); }, "the map's title to go by", kPlaySeconds);
	play.Continue();
}
