#pragma once
// One death of the playthrough driver, on purpose, as a player lets one
// happen: the hero walks up to a named foe and keeps pressing into it,
// neither striking nor rolling, until its blows end him; the death screen
// goes by on its own, a press at the load screen's "READY" begins play
// again, and what the map then says is read. Only the arrow keys and the
// action key (to read what is said and at "READY") are pressed.
#include <string>

class PlaythroughDriver;
struct MapObjectDef;

class PlaythroughFall {
public:
	// The driver plays the frames; record is the foe's entity record on the
	// current map; what names it in failure messages.
	PlaythroughFall(PlaythroughDriver &play, MapObjectDef &record, std::string what);

	// Falls within seconds, then plays on into the map the save starts on;
	// fails the play when the hero outlives the time, the foe falls first,
	// or the death and load screens do not come in turn.
	void Play(float seconds);

private:
	// Up to the foe and into it until the death screen is asked for.
	void FallBeside(float seconds);
	// From the death screen through "READY" into play.
	void PlayOnAfterReady();
	bool DeathScreenShown() const;

	PlaythroughDriver &play;
	MapObjectDef &record;
	std::string what;
	size_t screensBefore = 0; // screens shown before this fall
};
