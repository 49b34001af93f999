// Deaths on home, played headless from a new game on each mode with key
// presses only: the hero lets a chook of Grunt's yard peck him down, goes
// through the death screen and the load screen's "READY", and plays on. The
// old sword must never be lost to it: after each death it is in the hero's
// hand or back on its spot beside the house (never both), and whichever it
// is, the hero then holds it. Deaths before the first fire, right after the
// sword is taken, after home's fire is lit again with it in hand, and after
// a walk out to the orchard and back with it. And no death at all: a game
// saved only on home, quit to the title, is offered there and goes on.
#include <gtest/gtest.h>

#include "RouteSteps.h"
#include "objects/Pickup.h"
#include "support/PlaythroughOnMode.h"

#include <string>

namespace {

constexpr uint32_t kPlainSword = 43;
const char *const kYardChook = "yard chook 1"; // at the yard's west end, met alone on every mode

class Death : public PlaythroughOnMode {
protected:
	// A new game, the sign and Maren's warning, and off Grunt's ground.
	void BeginAtHome()
	{
		play.NewGame(GetParam());
		play.Talk("Home");
		play.Continue();
		play.Talk("Maren");
		play.Continue();
		play.KeepOff("Grunt's ground");
	}

	// After the fall, on home: the sword is in hand or on its spot, not
	// both; one lying there is taken. Either way it ends in hand.
	void ExpectSwordToHand(bool inHand)
	{
		ASSERT_EQ("home", play.MapName()) << "the death brought the hero back elsewhere";
		const bool held = play.HeldKind() == kPlainSword;
		const bool lying = ToolLiesAt(play, kHomeSwordX, kHomeSwordY, kPlainSword);
		EXPECT_NE(held, lying) << "the sword is " << (held ? "both in hand and on its spot" : "neither in hand nor on its spot");
		EXPECT_EQ(inHand, held) << "held kind " << play.HeldKind();
		if (lying && !held)
			TakeSword(play);
		EXPECT_EQ(kPlainSword, play.HeldKind()) << "the sword cannot be had again";
	}
};

TEST_P(Death, BeforeTheFirstFireLeavesTheSwordOnItsSpot)
{
	ASSERT_TRUE(play.Play([&] {
		BeginAtHome();
		play.FallTo(kYardChook);
		ExpectSwordToHand(false);
	}));
	EXPECT_EQ(1, play.Tally().deaths);
}

TEST_P(Death, RightAfterTakingTheSwordKeepsIt)
{
	ASSERT_TRUE(play.Play([&] {
		BeginAtHome();
		TakeSword(play);
		play.FallTo(kYardChook);
		ExpectSwordToHand(true);
	}));
	EXPECT_EQ(1, play.Tally().deaths);
}

// Twice: the fire lit again after the first death must keep the sword too.
TEST_P(Death, AfterRelightingHomesFireWithTheSwordKeepsIt)
{
	ASSERT_TRUE(play.Play([&] {
		BeginAtHome();
		TakeSword(play);
		for (int death = 1; death <= 2; death++) {
			SCOPED_TRACE("death " + std::to_string(death));
			play.SaveAtFire("fire");
			play.FallTo(kYardChook);
			ExpectSwordToHand(true);
		}
		// And a game continued from the title holds it as well.
		QuitToTitle(play);
		ContinueFromTitle(play);
		ExpectSwordToHand(true);
	}));
	EXPECT_EQ(2, play.Tally().deaths);
}

TEST_P(Death, AfterAMapChangeWithTheSwordKeepsIt)
{
	ASSERT_TRUE(play.Play([&] {
		BeginAtHome();
		TakeSword(play);
		play.FollowLink("orchard");
		play.Continue();
		play.WalkTo(9, 10); // off the link the hero came in by
		play.FollowLink("home");
		play.KeepOff("Grunt's ground");
		play.FallTo(kYardChook);
		ExpectSwordToHand(true);
	}));
	EXPECT_EQ(1, play.Tally().deaths);
}

// Saved only on home, before the first map is left: the sword taken, home's
// fire lit, then quit to the title. The game is offered to go on with, a
// new game over it asks first, and it goes on with the sword in hand.
TEST_P(Death, NoneButAQuitOnHomeKeepsTheGameOffered)
{
	ASSERT_TRUE(play.Play([&] {
		BeginAtHome();
		TakeSword(play);
		play.SaveAtFire("fire");
		QuitToTitle(play);
		ExpectTheTitleOffersTheSavedGame(play);
		ContinueFromTitle(play);
		ExpectSwordToHand(true);
	}));
	GameProgress slot;
	ASSERT_TRUE(GameProgress::ReadSlot(slot, 0));
	EXPECT_LT(0u, slot.playSeconds);
	EXPECT_EQ(0, play.Tally().deaths);
}

INSTANTIATE_TEST_SUITE_P(, Death, testing::Values(kRelaxed, kIntended, kBrutal, kOgIntended), ModeName);

} // namespace
