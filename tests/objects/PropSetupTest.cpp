/*
 * Checks that placing an object kind on a map and loading it builds the expected class with the
 * expected collider, shadow and model. It also checks that furniture and scrolls settle at their
 * map heights, that a model prop logs exactly one message about a missing model or texture, that a
 * sign finds its text by following script jumps and stops swaying once its group flag is set, and
 * that a cupboard sounds only when its state changes. Each test builds a fresh ObjectTestWorld,
 * adds records with Place, AddObject and AddCommand, calls Load, and only then looks entities up
 * by id.
 */
#include "engine/collision/Collider.h"
#include "engine/core/NameHash.h"
#include "engine/render/Model3D.h"
#include "objects/Shadow.h"
#include "support/EntityLookCheck.h"
#include "support/ObjectTestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

using namespace objecttest;

namespace {

// The id each single-object case places its record under and looks its entity up by after Load.
constexpr uint16_t kId = 3;
// The material key a case expects is the hash of its texture plus the hash of this shader path,
// cut to 16 bits.
constexpr const char *kStandardShader = "shaders/standard.dsh";

// What one placement sets up at its start.
struct SetupCase {
	uint32_t kind;
	const char *name;
	// Compared with typeid of the loaded entity, so the dynamic class must match exactly; a base
	// class would fail.
	const std::type_info &type;
	const char *model;   // null: the class keeps its models to itself
	const char *texture;
	// Only the x component of the model's transform scale is checked against this.
	float modelScale;
	// Compared with the collider's raw mode value.
	int32_t colliderMode;
	Vec3 colliderSize;
	Vec3 colliderOffset;
	float colliderWeight;
	float radius;
	// shadowStretch is checked against the shadow's aspect and shadowLift against its
	// heightOffset.
	float shadowSize;
	float shadowStretch;
	float shadowLift;
};

// Returns the drawn model for the two classes that expose one (Prop through a member, PropSwitch
// through GetModel) and null for any other class. A case that names a model therefore has to build
// one of these, or the assertion at the model check fails.
const Model3D *ModelOf(MapEntity *entity)
{
	if (auto *prop = dynamic_cast<Prop *>(entity))
		return &prop->model;
	if (auto *plate = dynamic_cast<PropSwitch *>(entity))
		return &plate->GetModel();
	return nullptr;
}

// Allows 1e-5 per component, because values such as 0.2f or 0.72f may come out of the engine's own
// arithmetic a few bits off.
void ExpectVec3(const Vec3 &actual, const Vec3 &expected)
{
	EXPECT_NEAR(actual.x, expected.x, 1e-5f);
	EXPECT_NEAR(actual.y, expected.y, 1e-5f);
	EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(PropSetup, EachKindSetsUpItsClassModelColliderAndShadow)
{
	const Vec3 zero(0.0f);
	// Bridge and roof expect 0.02 instead.
	const float lift = 0.01f; // the shadow's own
	// A kind may appear more than once when its name picks the look. For kind 15, the name "table"
	// gives scale 0.6 and collider size 2.0, while the other names give 0.7 and 1.9, and "ground
	// news" and "Crow Hill News" take the news texture.
	const SetupCase cases[] = {
		{4, "plate", typeid(PropSwitch), "models/switch.iqm", "mats/switch_off_blue.png", 1.0f, 2, Vec3(0.2f, 0.5f, 0.2f),
		 Vec3(0.0f, 0.5f, 0.0f), 1.0f, 0.2f, 0.0f, 1.0f, lift},
		{5, "rock", typeid(PropBlockLower), "models/rockblock.iqm", "mats/rock-red.png", 1.0f, 3, Vec3(2.0f, 0.9f, 2.0f),
		 Vec3(0.0f, 1.0f, 0.0f), 1000.0f, 1.1f, 0.0f, 1.0f, lift},
		{6, "rock", typeid(PropBlockRaise), "models/rockblock.iqm", "mats/rock-red.png", 1.0f, 1, Vec3(2.0f, 0.9f, 2.0f),
		 Vec3(0.0f, 1.0f, 0.0f), 1000.0f, 1.1f, 0.0f, 1.0f, lift},
		// No "unlock" line: nothing keeps the lock door shut, so it stands open.
		{7, "vault", typeid(PropLockDoor), "models/lockdoor.iqm", "models/lockdoor.png", 1.0f, 1, Vec3(2.0f, 2.0f, 0.6f),
		 Vec3(0.0f, 1.0f, 0.0f), 10000.0f, 0.9f, 0.0f, 1.0f, lift},
		{9, "orchardhut", typeid(PropHut), "models/hut.iqm", "models/hut.png", 1.0f, 3, Vec3(2.1f, 1.0f, 1.2f), zero, 1.0f,
		 1.0f, 3.75f, 1.3f, lift},
		{9, "hutstore", typeid(PropHut), "models/hutstore.iqm", "models/hut.png", 1.0f, 3, Vec3(2.1f, 1.0f, 1.2f), zero,
		 1.0f, 1.0f, 3.75f, 1.3f, lift},
		{10, "table", typeid(PropTable), "models/table.iqm", "mats/wooddarkb.png", 1.0f, 3, Vec3(1.2f, 1.0f, 1.5f),
		 Vec3(0.0f, 0.25f, 0.0f), 1.0f, 1.1f, 3.0f, 1.0f, lift},
		{11, nullptr, typeid(PropShelf), "models/shelf.iqm", "mats/shelf.png", 1.0f, 3, Vec3(2.2f), Vec3(0.0f, 1.1f, 0.0f),
		 1.0f, 1.1f, 2.0f, 1.0f, lift},
		{12, nullptr, typeid(PropCupboard), "models/cupboard.iqm", "mats/wooddarkb.png", 1.0f, 3, Vec3(2.0f),
		 Vec3(0.0f, 1.0f, 0.0f), 1.0f, 1.0f, 0.0f, 1.0f, lift},
		{13, nullptr, typeid(PropBench), "models/bench.iqm", "mats/wooddarkb.png", 1.0f, 3, Vec3(2.0f),
		 Vec3(0.0f, 0.25f, 0.0f), 1.0f, 1.0f, 0.0f, 1.0f, lift},
		{14, nullptr, typeid(PropBed), "models/bed.iqm", "mats/bed.png", 1.0f, 3, Vec3(1.5f, 0.75f, 2.0f), zero, 1.0f, 1.0f,
		 2.9f, 1.0f, lift},
		{15, "table", typeid(PropScroll), "models/scroll.iqm", "mats/scroll.png", 0.6f, 2, Vec3(2.0f), zero, 1.0f, 1.0f,
		 0.0f, 1.0f, lift},
		{15, "ground news", typeid(PropScroll), "models/scroll.iqm", "mats/scroll-news.png", 0.7f, 2, Vec3(1.9f), zero,
		 1.0f, 1.0f, 0.0f, 1.0f, lift},
		{15, "Crow Hill News", typeid(PropScroll), "models/scroll.iqm", "mats/scroll-news.png", 0.7f, 2, Vec3(1.9f), zero,
		 1.0f, 1.0f, 0.0f, 1.0f, lift},
		{15, "Newsome", typeid(PropScroll), "models/scroll.iqm", "mats/scroll.png", 0.7f, 2, Vec3(1.9f), zero, 1.0f, 1.0f,
		 0.0f, 1.0f, lift},
		{15, "recipe", typeid(PropScroll), "models/scroll.iqm", "mats/scroll.png", 0.7f, 2, Vec3(1.9f), zero, 1.0f, 1.0f,
		 0.0f, 1.0f, lift},
		{16, "door", typeid(PropDoor), "models/door.iqm", "mats/woodboard.png", 1.0f, 3, Vec3(2.0f, 2.0f, 0.6f),
		 Vec3(0.0f, 1.0f, 0.0f), 10000.0f, 0.9f, 0.0f, 1.0f, lift},
		{17, "gate", typeid(PropGate), "models/gate.iqm", "mats/woodboard.png", 1.0f, 3, Vec3(2.0f, 2.0f, 0.6f),
		 Vec3(0.0f, 1.0f, 0.0f), 10000.0f, 0.9f, 0.0f, 1.0f, lift},
		{18, "sign", typeid(PropSign), "models/sign.iqm", "mats/woodboard.png", 1.0f, 3, Vec3(1.44f),
		 Vec3(0.0f, 0.72f, 0.0f), 1.0f, 0.72f, 0.5f, 1.0f, lift},
		{19, "bridge", typeid(PropBridge), "models/plank.iqm", "mats/wooddarkb.png", 1.0f, 3, Vec3(2.0f, 0.2f, 2.0f),
		 Vec3(0.0f, 2.0f, 0.0f), 1000.0f, 1.1f, 2.0f, 1.0f, 0.02f},
		{20, "obelisk", typeid(PropObelisk), "models/obelisk.iqm", "models/obelisk_off.png", 1.0f, 3, Vec3(2.0f),
		 Vec3(0.0f, 0.6f, 0.0f), 1.0f, 0.2f, 0.0f, 1.0f, lift},
		{22, "fire", typeid(PropSaveSwitch), nullptr, nullptr, 1.0f, 3, Vec3(0.3f, 0.5f, 0.3f), Vec3(0.0f, 0.5f, 0.0f),
		 1.0f, 0.5f, 0.0f, 1.0f, lift},
		{25, "gate", typeid(PropBlackGate), "models/gatebk.iqm", "mats/blackrock.png", 1.0f, 3, Vec3(2.0f, 2.0f, 0.6f),
		 Vec3(0.0f, 1.0f, 0.0f), 10000.0f, 0.9f, 0.0f, 1.0f, lift},
		{37, "coin3", typeid(PickupDragonCoin), "models/dragoncoin.iqm", "models/dragoncoin.png", 0.7f, 2, Vec3(1.0f),
		 Vec3(0.0f, 0.5f, 0.0f), 1.0f, 0.5f, 0.75f, 1.0f, lift},
		{40, "tri2", typeid(PickupCollectable), "models/tri.iqm", "mats/tri.png", 0.5f, 2, Vec3(1.0f),
		 Vec3(0.0f, 0.5f, 0.0f), 1.0f, 0.5f, 0.75f, 1.0f, lift},
		{42, "key", typeid(PickupKey), "models/key.iqm", "models/key.png", 1.0f, 2, Vec3(1.0f), Vec3(0.0f, 0.5f, 0.0f),
		 1.0f, 0.5f, 0.75f, 1.0f, lift},
		{59, "roof", typeid(PropRoof), "models/roof.iqm", "mats/woodboard.png", 1.0f, 3, Vec3(2.0f, 0.2f, 2.0f), zero,
		 1000.0f, 1.1f, 2.0f, 1.0f, 0.02f},
	};
	// Each case loads into its own world, so no entity or group flag carries over from one case to
	// the next.
	for (const SetupCase &c : cases) {
		// Failures are tagged with the kind and name; null names show as "(unnamed)".
		SCOPED_TRACE(std::to_string(c.kind) + " " + (c.name != nullptr ? c.name : "(unnamed)"));
		ObjectTestWorld world;
		// The blocks follow group 4 (red, off); the others show without a flag.
		const bool block = c.kind == 5 || c.kind == 6;
		// Places the record at tile (4, 4). The last argument is the group flag: 4 for the two
		// block kinds, 0 for every other kind.
		world.Place(c.kind, 4, 4, kId, c.name, block ? 4 : 0);
		world.Load();
		MapEntity *entity = world.EntityOf(kId);
		ASSERT_NE(entity, nullptr);
		EXPECT_EQ(typeid(*entity), c.type);
		EXPECT_EQ(entity->GetKind(), c.kind);
		EXPECT_FLOAT_EQ(entity->radius, c.radius);
		// ASSERT returns from the whole test, so a missing collider also skips every later case.
		ASSERT_NE(entity->collider, nullptr);
		EXPECT_EQ(entity->collider->mode, c.colliderMode);
		ExpectVec3(entity->collider->size, c.colliderSize);
		ExpectVec3(entity->collider->offset, c.colliderOffset);
		EXPECT_FLOAT_EQ(entity->collider->weight, c.colliderWeight);
		EXPECT_FLOAT_EQ(entity->shadowSize, c.shadowSize);
		// The shadow pointer is used without a check, so every kind listed must create a shadow.
		EXPECT_FLOAT_EQ(entity->shadow->aspect, c.shadowStretch);
		EXPECT_FLOAT_EQ(entity->shadow->heightOffset, c.shadowLift);
		if (c.kind != PropSaveSwitch::kKind) { // never runs the map entity's physics
			EXPECT_EQ(entity->followsGround, 0);
		}
		// Only the "fire" case has no model, and it skips the model, material and look checks.
		if (c.model == nullptr)
			continue;
		const Model3D *model = ModelOf(entity);
		ASSERT_NE(model, nullptr);
		// The expected key is built by passing the model path as both arguments.
		EXPECT_EQ(model->GetKey(), ModelReaderKey(c.model, c.model));
		EXPECT_FLOAT_EQ(model->GetTransform().scale.x, c.modelScale);
		// The 16-bit cast makes the sum wrap. For example, hashes 0xF000 and 0x2000 give 0x11000,
		// which is expected as 0x1000.
		EXPECT_EQ(model->GetMaterial().GetKey(), static_cast<uint16_t>(HashName(c.texture) + HashName(kStandardShader)));
		EXPECT_TRUE(NamesLookOf(*entity, *model));
	}
}

// The table is at tile (2,2), the bridge at (4,2) and the roof at (6,2). Two scrolls sit at (8,2)
// and (8,4); the first is named "table" like the table itself.
TEST(PropSetup, FurnitureTakesItsPlaceOnTheMap)
{
	ObjectTestWorld world;
	world.Place(10, 2, 2, 1, "table");
	world.Place(19, 4, 2, 2, "bridge");
	world.Place(59, 6, 2, 3, "roof");
	world.Place(15, 8, 2, 4, "table");
	world.Place(15, 8, 4, 5, "recipe");
	world.Load();
	EXPECT_FLOAT_EQ(world.EntityOf(1)->transform.scale.y, 0.7f);            // the table's low top
	// The bridge stands at the map's height for level 1, and the roof at the height for level 5.
	EXPECT_FLOAT_EQ(world.EntityOf(2)->transform.position.y, world.map.LevelHeight(1));
	ExpectVec3(world.Find<Prop>(2)->renderOffset, Vec3(0.0f, 2.0f, 0.0f));   // the plank drawn lifted
	EXPECT_FLOAT_EQ(world.EntityOf(3)->transform.position.y, world.map.LevelHeight(5));
	// The scroll on the table moved onto its top and gave up its name, so
	// the name finds nothing any more; the loose scroll keeps its own.
	const Vec3 tile = world.map.TilePosition(8, 2, 0.5f, 0.5f);
	// The expected spot is the centre of tile (8, 2), taken at fractions 0.5, 0.5, moved 0.4 along
	// x, 1.0 up and 0.4 towards -z.
	ExpectVec3(world.EntityOf(4)->transform.position, tile + Vec3(0.4f, 1.0f, -0.4f));
	// With the scroll's name cleared, the key name "table" finds the table's record (id 1) and not
	// the scroll's (id 4).
	EXPECT_EQ(world.map.FindEntityRecordByKeyName("table"), world.map.FindEntityRecordById(1));
	EXPECT_FALSE(world.EntityOf(4)->mapObject->name.IsSet());
	// The record's key is reset to 0 together with its name.
	EXPECT_EQ(world.EntityOf(4)->mapObject->key, 0);
	EXPECT_NE(world.map.FindEntityRecordByKeyName("recipe"), nullptr);
	// The shared empty map object must not have picked up a name either.
	EXPECT_FALSE(MapEntity::EmptyMapObject().name.IsSet());
}

// Kind 63 takes its model and texture paths from message strings referenced by commands. When both
// are present the collider is ignored; when either is missing it is static and Load prints one
// message naming the object.
TEST(ModelProp, NamesTheMissingModelOrTextureAndStaysASolidBox)
{
	struct Case {
		const char *name;
		const char *objectName;
		bool model;
		bool texture;
		const char *logged; // null: nothing missing
		int32_t mode;
	};
	const Case cases[] = {
		{"both", "well", true, true, nullptr, Collider::kModeIgnored},
		{"texture only", "well", false, true, "No model found on well\n ", Collider::kModeStatic},
		{"model only", "cart", true, false, "No texture found on cart\n ", Collider::kModeStatic},
		{"unnamed", nullptr, false, false, "No model found on \n ", Collider::kModeStatic},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		ObjectTestWorld world;
		// AddMessage returns the string's index, which is then passed as the command's value.
		const uint16_t model = world.AddMessage("models/well.iqm");
		const uint16_t texture = world.AddMessage("mats/well.png");
		MapObjectDef &record = world.Place(63, 3, 3, kId, c.objectName);
		if (c.texture)
			world.AddCommand(record, kCmdTexture, texture);
		if (c.model)
			world.AddCommand(record, kCmdModel, model);
		// Captures only what Load prints, so the log holds the setup messages and nothing from
		// earlier worlds.
		testing::internal::CaptureStdout();
		world.Load();
		const std::string log = testing::internal::GetCapturedStdout();
		auto *prop = world.Find<ModelProp>(kId);
		ASSERT_NE(prop, nullptr);
		EXPECT_EQ(prop->collider->mode, c.mode);
		// An unnamed object must print an empty name, never "(null)".
		EXPECT_EQ(log.find("(null)"), std::string::npos);
		if (c.logged == nullptr) {
			EXPECT_EQ(log.find("found on"), std::string::npos);
			EXPECT_EQ(prop->model.GetKey(), ModelReaderKey("models/well.iqm", "models/well.iqm"));
			// The prop is not killable only in the case where nothing was missing.
			EXPECT_EQ(prop->killable, 0);
		} else {
			EXPECT_NE(log.find(c.logged), std::string::npos) << log;
			// Searches for a second "found on" after the expected message. In the unnamed case
			// both are missing, but only the model message may appear.
			EXPECT_EQ(log.find("found on", log.find(c.logged) + strlen(c.logged)), std::string::npos) << "one message only";
		}
	}
}

TEST(PropSign, FindsItsTextThroughTheScriptAndSwaysUntilItIsRead)
{
	ObjectTestWorld world;
	// The sign's script: "if" group 9 -> object 20 says it; else "then" 21 -> 22 says.
	MapObjectDef &sign = world.Place(18, 3, 3, 5, "sign");
	// Arguments after the command code are the target object 20 and the group 9 the branch tests.
	world.AddCommand(sign, kCmdIf, 20, 9);
	world.AddCommand(sign, kCmdThen, 21);
	MapObjectDef &hop = world.AddObject(21);
	world.AddCommand(hop, kCmdThen, 22);
	MapObjectDef &text = world.AddObject(22);
	world.AddCommand(text, kCmdSay, world.AddMessage("Keep off the grass."));
	MapObjectDef &other = world.AddObject(20);
	world.AddCommand(other, kCmdSay, world.AddMessage("Welcome."));
	world.Load();
	auto *post = world.Find<PropSign>(5);
	ASSERT_NE(post, nullptr);
	// Group 9 is still off here, so the path goes through the "then" jumps: sign to 21, 21 to 22.
	ASSERT_NE(post->GetMessageObject(), nullptr);
	EXPECT_EQ(post->GetMessageObject()->id, 22);
	// The message group reported is the id of the object that says the text.
	EXPECT_EQ(post->GetMessageGroup(), 22);

	// The rest rotation is recorded before frames run, so any sway shows as a difference
	// afterwards.
	const glm::quat rest = post->transform.rotation;
	world.Frames(3);
	// Compares the quaternions as 4-vectors; a difference longer than 1e-4 counts as swaying.
	EXPECT_GT(glm::length(glm::vec4(post->transform.rotation.x - rest.x, post->transform.rotation.y - rest.y,
		post->transform.rotation.z - rest.z, post->transform.rotation.w - rest.w)), 1e-4f);
	world.map.SetGroupFlag(22, true); // read: the map remembers its group
	const glm::quat still = post->transform.rotation;
	world.Frames(3);
	// Exact equality: once the group is set, the rotation must not change at all.
	EXPECT_EQ(post->transform.rotation, still);

	// With group 9 on, the first branch decides.
	world.map.SetGroupFlag(9, true);
	// Calls the map's lookup directly, without reloading; the sign's cached message object is not
	// checked here.
	EXPECT_EQ(world.map.FindSayObject(world.map.FindEntityRecordById(5))->id, 20);
}

// For jumps = 3, the sign jumps to 30, 30 jumps to 31, and 31 jumps to 32, which says the text.
// The text is found only while the jump count is at most TileMap::kMaxSayHops.
TEST(PropSign, GivesUpAfterFourJumps)
{
	for (int jumps = 3; jumps <= 5; jumps++) {
		SCOPED_TRACE(jumps);
		ObjectTestWorld world;
		MapObjectDef &sign = world.Place(18, 3, 3, 5, "sign");
		world.AddCommand(sign, kCmdThen, 30);
		for (int i = 0; i < jumps - 1; i++) {
			MapObjectDef &hop = world.AddObject(static_cast<uint16_t>(30 + i));
			world.AddCommand(hop, kCmdThen, static_cast<uint16_t>(31 + i));
		}
		MapObjectDef &text = world.AddObject(static_cast<uint16_t>(30 + jumps - 1));
		world.AddCommand(text, kCmdSay, world.AddMessage("Far away."));
		world.Load();
		EXPECT_EQ(world.Find<PropSign>(5)->GetMessageObject() != nullptr, jumps <= TileMap::kMaxSayHops);
	}
}

TEST(PropCupboard, SoundsOnlyWhenItsDoorChanges)
{
	ObjectTestWorld world;
	// Placed with no name, so the cupboard uses its default setup.
	world.Place(12, 3, 3, 5);
	world.Load();
	auto *cupboard = world.Find<PropCupboard>(5);
	ASSERT_NE(cupboard, nullptr);
	EXPECT_FALSE(cupboard->IsOpen());
	// Loading a shut cupboard must play nothing.
	EXPECT_TRUE(world.sounds.names.empty()); // shut at the start, silently
	cupboard->SetOpen(true);
	// The second call repeats the open state, so the open sound count stays at 1.
	cupboard->SetOpen(true);
	EXPECT_EQ(world.sounds.Count(PropCupboard::kOpenSound), 1u);
	cupboard->SetOpen(false);
	// The whole sound list must be exactly one open sound followed by one shut sound.
	EXPECT_EQ(world.sounds.names, std::vector<std::string>({PropCupboard::kOpenSound, PropCupboard::kShutSound}));
	EXPECT_FALSE(cupboard->IsOpen());
}

} // namespace
