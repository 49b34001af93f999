// Home's side places, played headless from a new game with key presses
// only: the woods' lake wets the hero who walks into it (the flag that the
// won screen's "lakeless" asks after), and the lady of the lake bars her
// glade to everyone but a hero who brings her dress from the beach, Grunt
// gives up, alive, once the chooks of his yard are beaten, Maren takes a
// "no" for a no and gives her heart-stone once, each side place welcomes the
// hero once, and town's dry well speaks to whoever stands at its rim.
#include <gtest/gtest.h>

#include "RouteSteps.h"
#include "game/GameProgress.h"
#include "map/TileCode.h"
#include "objects/CollectableKind.h"
#include "support/MissingDevice.h"
#include "support/PlaythroughDriver.h"

#include <SDL.h>

namespace {

constexpr uint32_t kPlainSword = 43;
constexpr uint32_t kDress = 48;

class SidePlaces : public testing::Test {
protected:
	void SetUp() override
	{
		std::string whyNot;
		if (!play.Prepare(whyNot))
			SKIP_FOR_MISSING_DEVICE() << whyNot;
	}

	PlaythroughDriver play;
};

// The hero walks to the tile and on east for up to two seconds; the line
// that meets it there, empty when none does.
std::string LineSteppingEast(PlaythroughDriver &play, int x, int y)
{
	play.WalkTo(x, y);
	for (int i = 0; i < 2 * PlaythroughDriver::kFramesPerSecond && !play.MessageShown(); i++)
		play.Hold({SDL_SCANCODE_RIGHT}, 1);
	return play.MessageShown() ? play.MessageText() : "";
}

// What Grunt says to a hero walking onto his ground from the west.
std::string StepOntoGruntsGround(PlaythroughDriver &play) { return LineSteppingEast(play, 20, 17); }

// The first line a map shows as the hero arrives, empty when it says
// nothing; read, then.
std::string ArrivalLine(PlaythroughDriver &play)
{
	for (int i = 0; i < 2 * PlaythroughDriver::kFramesPerSecond && !play.MessageShown(); i++)
		play.Frames(1);
	const std::string line = play.MessageShown() ? play.MessageText() : "";
	play.Continue();
	return line;
}

// With his chooks beaten, Grunt gives up as he says: alive, his ground his
// no more.
void SeeGruntGiveUp(PlaythroughDriver &play)
{
	EXPECT_EQ("Fine. You beat my chooks. I am done.", StepOntoGruntsGround(play));
	play.Continue();
	play.Frames(PlaythroughDriver::kFramesPerSecond);
	EXPECT_TRUE(play.IsAlive("Grunt")) << "he gives up; nobody struck him";
	EXPECT_TRUE(play.Flag("gruntyields"));
}

// The next line a script shows, once the one on screen has gone.
std::string NextLine(PlaythroughDriver &play, const std::string &shown)
{
	for (int i = 0; i < 2 * PlaythroughDriver::kFramesPerSecond && (!play.MessageShown() || play.MessageText() == shown); i++)
		play.Frames(1);
	return play.MessageText();
}

} // namespace

TEST_F(SidePlaces, WalkingIntoTheWoodsLakeSetsTheLakeFlag)
{
	ASSERT_TRUE(play.Play([&] {
		play.NewGame();
		play.FollowLink("woods");
		// The bank west of the lake leaves the feet dry.
		play.WalkTo(12, 11);
		play.Frames(30);
		EXPECT_FALSE(play.Flag("lake"));
		for (int i = 0; i < 3 * PlaythroughDriver::kFramesPerSecond && !play.MessageShown(); i++)
			play.Hold({SDL_SCANCODE_RIGHT}, 1);
		play.Continue();
		EXPECT_TRUE(play.Flag("lake")) << "walked into the lake from its west bank";
	}));
}

TEST_F(SidePlaces, TheLadyYieldsHerGladeOnlyToHerDress)
{
	ASSERT_TRUE(play.Play([&] {
		play.NewGame();
		ClearHome(play);
		play.FollowLink("woods");
		// With the sword, the lady takes no blow and the glade stays shut.
		play.Talk("Lady");
		play.Continue();
		for (int i = 0; i < 10; i++)
			play.Tap(SDL_SCANCODE_SPACE, 20);
		play.Continue();
		EXPECT_TRUE(play.IsAlive("Lady")) << "the sword does not move her";
		// With her dress from the beach rocks she yields.
		play.FollowLink("home");
		play.FollowLink("beach");
		TakeToolAt(play, kDressX, kDressY, kDress, "the dress");
		play.FollowLink("home");
		play.FollowLink("woods");
		play.Strike("Lady");
		EXPECT_FALSE(play.IsAlive("Lady"));
		// Past where she stood, the dress brought back is answered.
		EXPECT_EQ("Where the lady stood there is only a wet footprint, and a laugh on the wind: \"Keep the dress. It suits "
				  "you better.\" The glade lies open.",
			LineSteppingEast(play, 23, 12));
		play.Continue();
		// The glade behind her holds a chicken feed and a cooler.
		EXPECT_FALSE(GameProgress::FlagId(CollectableFlagFromName("puzzle4")));
		TakeFindAt(play, "puzzle4", 29, 11);
	}));
}

// Each side place says its welcome on the first visit only.
TEST_F(SidePlaces, EachSidePlaceWelcomesTheHeroOnce)
{
	struct Place {
		const char *map;
		const char *welcome;
	};
	const Place places[] = {
		{"orchard", "An orchard of old trees. Someone keeps it tidy."},
		{"woods", "The trees close in. Birds watch from the branches, and a lake lies somewhere ahead."},
		{"beach", "Salt wind and wet sand. A narrow way runs up between the rocks to the west; the sand to the east runs "
				  "out at the end of the world."},
		{"cellar", "Cool and quiet. Grandad kept a spare blade in the wine nook, behind the crates."},
	};
	ASSERT_TRUE(play.Play([&] {
		play.NewGame();
		play.Talk("Home");
		play.Continue();
		for (int visit = 1; visit <= 2; visit++)
			for (const Place &place : places) {
				SCOPED_TRACE(std::string(place.map) + ", visit " + std::to_string(visit));
				if (std::string(place.map) == "cellar")
					play.WalkTo(12, 12); // round to the front of the house
				play.FollowLink(place.map);
				EXPECT_EQ(visit == 1 ? place.welcome : "", ArrivalLine(play));
				play.FollowLink("home");
				play.Continue();
			}
	}));
}

TEST_F(SidePlaces, GruntWarnsTheUnarmedAndGivesUpOnceHisChooksAreBeaten)
{
	ASSERT_TRUE(play.Play([&] {
		play.NewGame();
		// Unarmed, the hero only hears him out.
		play.Talk("Home");
		play.Continue();
		play.WalkInto("Grunt's ground");
		play.Continue();
		EXPECT_TRUE(play.IsAlive("Grunt"));
		EXPECT_EQ(4, play.Hearts()) << "he warns, he does not strike";
		ClearHome(play);
		EXPECT_TRUE(play.IsAlive("Grunt")) << "a tame ogre is no foe of the yard";
		// Back to him with the yard beaten: he gives up.
		SeeGruntGiveUp(play);
	}));
}

TEST_F(SidePlaces, GruntKeepsToHisWordAcrossVisitsAndSaves)
{
	ASSERT_TRUE(play.Play([&] {
		play.NewGame();
		ClearHome(play);
		SeeGruntGiveUp(play);
		play.FollowLink("woods");
		play.Continue();
		play.FollowLink("home");
		play.Frames(2); // every placement has started
		EXPECT_TRUE(play.IsAlive("Grunt")) << "back home from the woods";
		EXPECT_EQ("", StepOntoGruntsGround(play)) << "he gave up once; he does not give up again";
		play.SaveAtFire();
		QuitToTitle(play);
		ContinueFromTitle(play);
		ASSERT_EQ("home", play.MapName());
		EXPECT_EQ(kPlainSword, play.HeldKind()) << "the saved game goes on, sword in hand";
		play.Frames(2); // every placement has started
		EXPECT_TRUE(play.IsAlive("Grunt")) << "in the game continued from the fire's save";
		EXPECT_EQ("", StepOntoGruntsGround(play)) << "in the game continued from the fire's save";
		EXPECT_EQ(4, play.Hearts()) << "a Grunt who gave up strikes nobody";
	}));
}

// Taken once, the old sword is the hero's for good: a game quit before the
// yard and continued goes on with the sword in hand, and the sword does not
// lie beside the house a second time.
TEST_F(SidePlaces, TheOldSwordStaysInHandAcrossAQuitBeforeTheYard)
{
	ASSERT_TRUE(play.Play([&] {
		play.NewGame();
		TakeSword(play);
		play.FollowLink("woods");
		play.Continue();
		play.FollowLink("home");
		QuitToTitle(play);
		ContinueFromTitle(play);
		ASSERT_EQ("home", play.MapName());
		EXPECT_TRUE(play.Flag("homeseen")) << "the welcome is not read again";
		EXPECT_TRUE(play.Flag("homesword"));
		EXPECT_EQ(kPlainSword, play.HeldKind()) << "continued sword in hand";
		EXPECT_FALSE(play.IsAlive("old sword")) << "taken once, gone for good";
		play.Talk("Home");
		play.Continue();
		BeatYardChooks(play);
		play.WaitUntil([&] { return play.Flag("homechooks"); }, "the yard beaten after the continue");
	}));
}

// The orchard's key pen opens only by its puzzle: its back gate is locked
// from outside; the crate on the plate opens its door, and from inside the
// corner plate swings the back gate, which then opens by hand. The key,
// taken and saved at the orchard's fire, is in hand after a quit and a
// continue (which reads the slot as a death does) and after a walk home and
// back, and never on its spot in the pen as well.
TEST_F(SidePlaces, TheOrchardCrateHoldsThePenOpenAndTheKeyOpensTheStore)
{
	constexpr uint32_t kKey = 42;
	ASSERT_TRUE(play.Play([&] {
		play.NewGame();
		play.FollowLink("orchard");
		play.Continue();
		// The pen's back gate has no way in from outside.
		play.WalkToEntity("back gate");
		play.Use();
		play.WaitUntil([&] { return play.MessageShown(); }, "the back gate to answer");
		EXPECT_EQ("It's locked.", play.MessageText());
		play.Frames(3 * PlaythroughDriver::kFramesPerSecond);
		EXPECT_NE(play.HeldKind(), kKey);
		EXPECT_LE(play.HeroTile().x, 15) << play.Where(); // the pen lies east of its wall
		play.Push("garden crate", kDirEast, 2);
		play.Push("garden crate", kDirNorth, 2);
		TakeToolAt(play, 17, 2, kKey, "the key");
		// From inside, the plate in the pen's corner swings the back gate;
		// once it has swung, it opens by hand and stays open.
		play.WalkTo(18, 2);
		play.WalkTo(16, 2);
		play.Hold({SDL_SCANCODE_LEFT}, 10);
		play.Use();
		play.Frames(PlaythroughDriver::kFramesPerSecond);
		constexpr uint8_t kBackGate = 48; // the gate's own group: opened by hand
		EXPECT_TRUE(play.Scene().GetMap().IsGroupEnabled(kBackGate)) << play.Where();
		play.Hold({SDL_SCANCODE_LEFT}, PlaythroughDriver::kFramesPerSecond);
		EXPECT_LT(play.HeroTile().x, 15) << play.Where();
		play.WalkTo(7, 11);
		play.Hold({SDL_SCANCODE_LEFT}, 6);
		play.Tap(SDL_SCANCODE_SPACE, 30);
		TakeFindAt(play, "tri1", 3, 11);

		auto expectKeyInHandOnly = [&](const char *after) {
			SCOPED_TRACE(after);
			EXPECT_EQ("orchard", play.MapName());
			EXPECT_EQ(kKey, play.HeldKind());
			EXPECT_FALSE(ToolLiesAt(play, 17, 2, kKey)) << "the key lies in the pen too";
		};
		play.SaveAtFire("fire");
		QuitToTitle(play);
		ContinueFromTitle(play);
		expectKeyInHandOnly("a quit and a continue");
		play.FollowLink("home");
		play.FollowLink("orchard");
		play.Continue();
		expectKeyInHandOnly("a walk home and back");
	}));
}

// The cellar's wine nook: the apple crate stands before the wine crate in the
// nook's one gap, so it goes aside first and the wine crate is pushed in;
// the spare sword lies at the back.
TEST_F(SidePlaces, TheCellarsCratesOpenTheWineNookInTurn)
{
	ASSERT_TRUE(play.Play([&] {
		play.NewGame();
		play.Talk("Home");
		play.Continue();
		play.WalkTo(12, 12); // round to the front of the house
		play.FollowLink("cellar");
		play.Continue();
		play.Push("apple crate", kDirSouth, 1);
		play.Push("wine crate", kDirWest, 2);
		TakeToolAt(play, 1, 10, kPlainSword, "the spare sword");
	}));
}

// Maren's question answered "no" and then "yes": her answer follows the
// hero's, not her asking. Bess, found, is worth one heart, however often
// Maren is thanked again and whatever road leads back to her.
TEST_F(SidePlaces, MarenTakesANoForANoAndGivesHerHeartOnce)
{
	const std::string question = "My hen Bess has run off again. Will you find her?";
	ASSERT_TRUE(play.Play([&] {
		play.NewGame();
		ClearHome(play);
		play.Talk("Maren");
		play.Answer(false);
		EXPECT_EQ("Oh. Well, if you change your mind...", NextLine(play, question));
		play.Continue();
		EXPECT_FALSE(play.Flag("marenquest"));
		// Nobody sent, Bess only clucks at the hero.
		play.WalkInto("Bess's terrace");
		play.Continue();
		play.Frames(PlaythroughDriver::kFramesPerSecond);
		EXPECT_TRUE(play.IsAlive("Bess")) << "Bess does not follow a hero who said no";
		EXPECT_FALSE(play.Flag("bessfound"));
		// Asked again, she asks again; a yes sends the hero.
		play.Talk("Maren");
		play.WaitUntil([&] { return play.QuestionAsked(); }, "Maren to ask again", 10.0f);
		EXPECT_EQ(question, play.MessageText()) << "after a no she asks, she does not ask after Bess";
		play.Answer(true);
		play.Continue();
		EXPECT_TRUE(play.Flag("marenquest"));
		// Bess waits on the terrace east of the pond, up the ramp.
		play.WalkInto("Bess's terrace");
		play.Continue();
		play.WaitUntil([&] { return play.Flag("bessfound"); }, "Bess under the hero's arm", 10.0f);
		EXPECT_FALSE(play.IsAlive("Bess")) << "carried off the terrace";
		// Bess home, Maren gives what the search was worth: a whole heart.
		const int heartsBefore = play.Hero().GetStats().maxHearts;
		play.Talk("Maren");
		play.Continue();
		play.WaitUntil([&] { return play.Flag("marendone"); }, "Maren's thanks", 10.0f);
		EXPECT_EQ(heartsBefore + 2, play.Hero().GetStats().maxHearts);
		// Thanked again, here and after a walk to the woods and back.
		play.Talk("Maren");
		play.Continue();
		play.FollowLink("woods");
		play.Continue();
		play.FollowLink("home");
		play.Talk("Maren");
		play.Continue();
		EXPECT_EQ(heartsBefore + 2, play.Hero().GetStats().maxHearts) << "her heart-stone is given once";
	}));
}

// Town's dry well, up the road: its words meet a hero standing anywhere at
// its rim, the west side too.
TEST_F(SidePlaces, TheTownWellSpeaksToWhoeverStandsAtItsRim)
{
	ASSERT_TRUE(play.Play([&] {
		play.NewGame();
		ClearHome(play);
		play.FollowLink("town");
		play.Continue();
		play.WalkTo(7, 3); // west of the well's mouth
		play.Frames(10);
		play.Use();
		play.WaitUntil([&] { return play.MessageShown(); }, "the well's words", 3.0f);
		EXPECT_EQ("The old well is dry, and deeper than any rope in town.", play.MessageText());
		play.Continue();
		EXPECT_EQ("town", play.MapName());
	}));
}
