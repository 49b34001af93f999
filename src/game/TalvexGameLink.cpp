/*
 * Forwards every call that the map layer and world objects make through GameLink to one of four
 * places: the owning TalvexGame for screen flow, play time and slot saving; the static
 * GameProgress record for flags, maps, stats and saves; the Achievements singleton; and the HUD
 * that GameUI::Current() returns. Each HUD call looks the HUD up again, so a HUD that appears or
 * goes away between calls is followed. With no HUD, actions do nothing and queries answer false or
 * 0, so world code can call them outside play. Only MarkNewsRead adds logic of its own: it turns
 * an area name into a flag and checks the total.
 */
#include "game/TalvexGameLink.h"

#include "engine/core/NameHash.h"
#include "game/Achievements.h"
#include "game/GameProgress.h"
#include "game/GameUI.h"
#include "game/TalvexGame.h"
#include "map/Missions.h"

void TalvexGameLink::ShowDied()
{
	game.ShowDied();
}

uint32_t TalvexGameLink::PlayTimeMs()
{
	return game.PlayTimeMs();
}

bool TalvexGameLink::IsTimedMode()
{
	// Any nonzero option flag counts as timed mode; the flag's values are not told apart here.
	return game.OptionFlag() != 0;
}

bool TalvexGameLink::IsMode(int mode)
{
	// These ask the class, not the linked game instance, so the answer is the same whichever game
	// installed the link.
	return TalvexGame::IsMode(mode);
}

bool TalvexGameLink::IsOriginalContent()
{
	return TalvexGame::IsOriginalContent();
}

void TalvexGameLink::StepGraphicsMode(uint16_t modeCount)
{
	TalvexGame::StepGraphicsMode(modeCount);
}

void TalvexGameLink::ShowQuestComplete()
{
	game.ShowQuestComplete();
}

void TalvexGameLink::ShowWinAlt(const char *text, int ending)
{
	game.ShowWinAlt(text, ending);
}

int TalvexGameLink::Difficulty()
{
	return GameProgress::Difficulty();
}

bool TalvexGameLink::Flag(const char *name)
{
	return GameProgress::Flag(name);
}

bool TalvexGameLink::FlagId(uint16_t id)
{
	return GameProgress::FlagId(id);
}

void TalvexGameLink::SetFlagId(uint16_t id, bool on)
{
	// GameProgress takes the flag as a number, so the bool is narrowed to exactly 1 or 0.
	GameProgress::SetFlagId(id, on ? 1 : 0);
}

bool TalvexGameLink::LoadCurrentSlot()
{
	// A game loaded from another save lives in that file until the slot
	// takes it; the slot's older game must not come back over it.
	return GameProgress::LoadLastSave();
}

bool TalvexGameLink::SaveCurrentSlot()
{
	return game.SaveCurrentSlot();
}

void TalvexGameLink::AddDeath()
{
	GameProgress::AddDeath();
}

void TalvexGameLink::SetPlaySeconds(uint32_t seconds)
{
	GameProgress::SetPlaySeconds(seconds);
}

void TalvexGameLink::StorePlayerStats(const PlayerStats &stats)
{
	GameProgress::StorePlayerStats(stats);
}

uint32_t TalvexGameLink::HeldKind()
{
	// Reads the held kind from the stats stored in progress, so it reflects what was last stored
	// there, for example by StorePlayerStats, and not a live player.
	return GameProgress::Current().stats.heldKind;
}

void TalvexGameLink::StoreMapGroup(uint8_t group)
{
	// The group is filed under whichever map progress records as current, which is the map
	// SetCurrentMap last named.
	GameProgress::StoreMapGroup(GameProgress::Current().currentMap, group);
}

void TalvexGameLink::SetPreviousMapIdAndSave(uint16_t id)
{
	// Play time is kept first, so the save that follows carries the time played up to now.
	game.KeepPlayTime();
	GameProgress::SetPreviousMapIdAndSave(id);
}

void TalvexGameLink::MarkNewsRead(const char *areaName)
{
	// Without an area there is no news: the bare "news" flag is the reward's own.
	if (areaName == nullptr || areaName[0] == '\0')
		return;
	// Each area maps to its own flag id, so reading the same area twice sets the same flag and
	// leaves the count unchanged. The total check runs on every call, so once every area is read,
	// each later call asks Achievements to unlock "news" again.
	GameProgress::SetFlagId(Missions::NewsFlag(areaName), 1);
	// Every area's news read: the reader earns its reward.
	if (Missions::CountNewsRead() == Missions::GetNewsTotal())
		Achievements::Instance().UnlockByName("news");
}

void TalvexGameLink::UnlockAchievement(uint16_t id)
{
	Achievements::Instance().Unlock(id);
}

void TalvexGameLink::UnlockAchievementByName(const char *name)
{
	// A null name is dropped here; UnlockAchievement by id has no such check.
	if (name != nullptr)
		Achievements::Instance().UnlockByName(name);
}

bool TalvexGameLink::HasHud()
{
	return GameUI::Current() != nullptr;
}

void TalvexGameLink::ShowMessage(const char *text, float seconds, uint8_t kind)
{
	if (GameUI *hud = GameUI::Current())
		hud->ShowMessage(text, seconds, kind);
}

void TalvexGameLink::ShowTitledMessage(const char *title, const char *text, float seconds, uint8_t kind)
{
	if (GameUI *hud = GameUI::Current())
		hud->ShowTitledMessage(title, text, seconds, kind);
}

void TalvexGameLink::ShowSpeech(const char *speaker, const char *text, float seconds, uint8_t kind)
{
	if (GameUI *hud = GameUI::Current())
		hud->ShowSpeech(speaker, text, seconds, kind);
}

bool TalvexGameLink::IsSpeech()
{
	GameUI *hud = GameUI::Current();
	// With no HUD nothing is on screen, so this and the other HUD queries answer false.
	return hud != nullptr && hud->IsSpeech();
}

void TalvexGameLink::ShowPrompt(const char *label)
{
	if (GameUI *hud = GameUI::Current())
		hud->ShowPrompt(label);
}

void TalvexGameLink::ShowChoice(const char *first, const char *second)
{
	if (GameUI *hud = GameUI::Current())
		hud->ShowChoice(first, second);
}

void TalvexGameLink::HidePrompts()
{
	if (GameUI *hud = GameUI::Current())
		hud->HidePrompts();
}

void TalvexGameLink::SetMessageWaviness(float waviness)
{
	if (GameUI *hud = GameUI::Current())
		hud->SetMessageWaviness(waviness);
}

void TalvexGameLink::CloseMessage()
{
	if (GameUI *hud = GameUI::Current())
		hud->CloseMessage();
}

bool TalvexGameLink::IsMessageVisible()
{
	GameUI *hud = GameUI::Current();
	return hud != nullptr && hud->IsMessageVisible();
}

bool TalvexGameLink::IsBusy()
{
	GameUI *hud = GameUI::Current();
	return hud != nullptr && hud->IsBusy();
}

bool TalvexGameLink::IsTimerActive()
{
	GameUI *hud = GameUI::Current();
	return hud != nullptr && hud->IsTimerActive();
}

void TalvexGameLink::CompleteTyping(bool now)
{
	GameUI *hud = GameUI::Current();
	if (hud == nullptr)
		return;
	// When now is true the typing is skipped at once; otherwise the skip is only requested and
	// left to the HUD.
	if (now)
		hud->SkipTyping();
	else
		hud->RequestSkipTyping();
}

uint32_t TalvexGameLink::GetMessageState()
{
	GameUI *hud = GameUI::Current();
	// Without a HUD the state reads as 0, so a caller that saves and later restores it gets 0
	// back.
	return hud != nullptr ? hud->GetMessageState() : 0;
}

void TalvexGameLink::SetMessageState(uint32_t state)
{
	if (GameUI *hud = GameUI::Current())
		hud->SetMessageState(state);
}

void TalvexGameLink::SetPlayerStatus(const PlayerStats &stats, uint8_t chain)
{
	if (GameUI *hud = GameUI::Current())
		hud->SetPlayerStatus(stats, chain);
}

bool TalvexGameLink::IsInGame()
{
	return game.IsInGame();
}

uint16_t TalvexGameLink::CurrentMapId()
{
	// Ids are whatever GameProgress keeps in currentMap; SetCurrentMap takes a name and leaves
	// turning it into an id to GameProgress.
	return GameProgress::Current().currentMap;
}

uint16_t TalvexGameLink::StartMap()
{
	return GameProgress::StartMap();
}

void TalvexGameLink::SetStartMap(uint16_t id)
{
	GameProgress::SetStartMap(id);
}

void TalvexGameLink::SetCurrentMap(const char *name)
{
	GameProgress::SetCurrentMap(name);
}

uint16_t TalvexGameLink::Waypoint()
{
	return GameProgress::Waypoint();
}

void TalvexGameLink::SetWaypoint(uint16_t id)
{
	GameProgress::SetWaypoint(id);
}

void TalvexGameLink::SyncAchievementsFromFlags()
{
	Achievements::Instance().SyncFromFlags();
}

int TalvexGameLink::RespawnLevel()
{
	return GameProgress::RespawnLevel();
}

void TalvexGameLink::ShowLetters(bool on)
{
	GameUI *hud = GameUI::Current();
	if (hud == nullptr)
		return;
	// on shows the letters and off hides them; with no HUD neither happens.
	if (on)
		hud->ShowLetters();
	else
		hud->HideLetters();
}
