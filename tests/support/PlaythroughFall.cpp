#include "support/PlaythroughFall.h"

#include "engine/core/ActiveSequence.h"
#include "game/ScreenLoadGame.h"
#include "map/TileMapData.h"
#include "objects/Actor.h"
#include "objects/Player.h"
#include "support/PlaythroughDriver.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

constexpr float kPressReach = 0.3f;  // world units from the foe's centre the hero steers to
constexpr int kNoBlowFrames = 4 * PlaythroughDriver::kFramesPerSecond; // beside it this long unhurt: another side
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
	const uint64_t last = play.FramesPlayed() + static_cast<uint64_t>(seconds * PlaythroughDriver::kFramesPerSecond);
	Entity *foe = record.entity;
	auto dying = [&] { return DeathScreenShown() || !play.Hero().HasHearts() || play.Hero().deathTimer > 0.0f; };
	// Beside it: on its tile or a tile next to it along a row or a column
	// (across a corner a wall or a step may stand between them).
	auto beside = [&](const PathTile &tile) {
		const PathTile there = play.TileOf(*foe);
		return std::abs(tile.x - there.x) + std::abs(tile.y - there.y) <= 1;
	};
	std::set<PathTile> tried; // tiles beside it where it dealt no blow for a while
	int sinceBlow = 0;
	int hearts = play.Hearts();
	while (play.FramesPlayed() < last) {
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
		if (sinceBlow > kNoBlowFrames) {
			tried.insert(play.HeroTile());
			sinceBlow = 0;
		}
		if (!beside(play.HeroTile()) || tried.count(play.HeroTile()) != 0) {
			play.ReleaseMovement();
			const float left = static_cast<float>(last - play.FramesPlayed()) / PlaythroughDriver::kFramesPerSecond;
			play.WalkUntil([&] { return dying() || (beside(play.HeroTile()) && tried.count(play.HeroTile()) == 0); },
				[&](const PathTile &tile) { return beside(tile) && tried.count(tile) == 0 && tile != play.TileOf(*foe); },
				what + " to fall to it", left, foe);
			continue;
		}
		const Vec3 at = foe->transform.position;
		play.SteerTo(at.x, at.z, kPressReach);
		play.Step();
		sinceBlow = play.Hearts() < hearts ? 0 : sinceBlow + 1;
		hearts = play.Hearts();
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
