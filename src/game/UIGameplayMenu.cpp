/*
 * Runs the in-game gameplay options page on a UIOptions list it owns. Open snapshots the current
 * progress into copy, OnSelect edits that copy as rows are chosen, and RefreshLabels rewrites the
 * combat and respawn labels from it. The live progress changes only when the player picks Accept
 * on the confirm page that OnDone raises after a difficulty change. The map row writes its flag
 * straight away instead.
 */
#include "game/UIGameplayMenu.h"

#include <cstring>

#include "engine/core/IEntityContainer.h"
#include "game/TalvexGame.h"

constexpr uint8_t kDifficultySteps = 3;

UIGameplayMenu::UIGameplayMenu() = default;

UIGameplayMenu::~UIGameplayMenu() = default;

void UIGameplayMenu::Start()
{
	AddEntity(&options);
	Open();
}

void UIGameplayMenu::Open()
{
	copy = GameProgress::Current();
	memcpy(settings, Settings::Instance().Get(), sizeof(settings));
	options.Reset("Gameplay", this);
	options.SetDoneHandler(this);
	options.AddOption(kControls, "Controls", "View the control scheme.");
	// Combat and respawn rows start without a label; RefreshLabels, called at the end of Open,
	// gives them text from the copy.
	options.AddOption(kCombat, nullptr, "Change combat difficulty.");
	options.AddOption(kRespawn, nullptr, "Change save-point difficulty.");
	if (!TalvexGame::IsOriginalContent())
		options.AddOption(kMap, nullptr, "Show a map in-game.");
	options.AddOption(kBack, "Back", nullptr);
	RefreshLabels();
}

void UIGameplayMenu::RefreshLabels()
{
	const char *combat = copy.difficulty == 0 ? "Easier Combat" : copy.difficulty == 2 ? "Brutal Combat" : "Intended Combat";
	const char *respawn =
		copy.respawnLevel == 0 ? "Easy Respawn" : copy.respawnLevel == 2 ? "Brutal Respawn" : "Intended Respawn";
	options.SetOptionText(kCombat, combat, nullptr);
	options.SetOptionText(kRespawn, respawn, nullptr);
	memcpy(settings, Settings::Instance().Get(), sizeof(settings));
	if (!TalvexGame::IsMode(1))
		options.SetOptionText(kMap, GameProgress::Flag("shotmap") ? "Map: Showing" : "Map: Hidden", nullptr);
}

void UIGameplayMenu::Close()
{
	if (container != nullptr)
		container->RemoveEntity(this);
}

void UIGameplayMenu::OnDone()
{
	// A pending change turns Done into an Accept/Discard page. changed is cleared first, so the
	// Done that follows either choice closes the menu.
	if (changed != 0) {
		changed = 0;
		options.Reset("Change Mode?", this);
		options.SetDoneHandler(this);
		options.AddOption(kAccept, "Accept", nullptr);
		options.AddOption(kDiscard, "Discard", nullptr);
		return;
	}
	Close();
}

void UIGameplayMenu::OnSelect(uint8_t id, uint8_t index)
{
	(void)index;
	const bool inGame = TalvexGame::Current().IsInGame();
	switch (id) {
	case kControls:
		if (container != nullptr)
			container->AddEntity(&controls);
		break;
	case kRespawn:
		if (inGame) {
			changed = 1;
			// Cycles 0, 1, 2 and back: from 2, (2 + 1) % 3 gives 0. Outside a game the row changes
			// nothing.
			copy.respawnLevel = (uint8_t)((copy.respawnLevel + 1) % kDifficultySteps);
		}
		break;
	case kCombat:
		if (inGame) {
			changed = 1;
			copy.difficulty = (uint8_t)((copy.difficulty + 1) % kDifficultySteps);
			// A new combat level pulls the respawn level to the same step; respawn can then be
			// moved apart with its own row.
			copy.respawnLevel = copy.difficulty;
		}
		break;
	case kReserved:
		settings[kSettingReserved6] = settings[kSettingReserved6] != 0 ? 0 : 1;
		Settings::Instance().Set(settings);
		break;
	case kMap:
		GameProgress::SetFlag("shotmap", GameProgress::Flag("shotmap") ? 0 : 1);
		break;
	case kBack:
		OnDone();
		return;
	case kAccept: {
		// Only the two difficulty values go over, and as the page showed
		// them: the setters' one-step rule would turn a respawn level chosen
		// two steps from the combat into "Intended" behind the player's
		// back. The map toggle and anything else changed meanwhile stay as
		// the live game has them.
		GameProgress &live = GameProgress::Current();
		live.difficulty = copy.difficulty;
		live.respawnLevel = copy.respawnLevel;
		TalvexGame::Current().SaveCurrentSlot();
		TalvexGame::Current().ApplySettings();
		OnDone();
		return;
	}
	case kDiscard:
		OnDone();
		return;
	default:
		break;
	}
	RefreshLabels();
}
