/*
 * Once the credits finish, the home map becomes current and the start map, and the slot is saved
 * with it.
 */
#include "game/ScreenCreditsFR.h"

#include "engine/core/NameHash.h"
#include "game/GameProgress.h"
#include "game/TalvexGame.h"

constexpr const char *kHomeMap = "home";

void ScreenCreditsFR::Finish()
{
	if (HasAskedNext())
		return;
	GameProgress::SetCurrentMap(kHomeMap);
	GameProgress::SetStartMap(HashName(kHomeMap));
	// Saving through the game also keeps the play time so far, while in play.
	TalvexGame::Current().SaveCurrentSlot();
	ScreenCredits::Finish();
}
