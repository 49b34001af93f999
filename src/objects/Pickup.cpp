/*
 * Keeps floating pickups in step with the map's groups and the hero's held tool. Start treats an
 * already open map group as "taken": a taken non-tool leaves the map, and anything else gets a
 * trigger box. StartWithModel runs Start, then gives fixed-look kinds their kLooks model. Update
 * sets the position from the home placement each frame, so no walking or falling applies, and
 * swaps the collider only when the flag's group turns on or off. FollowHeldKind shows or hides the
 * taken tools after the hero changes tools.
 */
#include "objects/Pickup.h"

#include "engine/collision/Collider.h"
#include "map/TileMap.h"
#include "objects/EntityLook.h"
#include "objects/GameLink.h"
#include "objects/ItemKinds.h"

#include <cmath>

namespace {

constexpr float kShadowSize = 0.75f;
constexpr float kTurn = 6.2831855f;   // one spin, radians
constexpr float kSpinSpread = 10.0f;  // x weighs this much more than z in the starting spin

// The look of the pickups with a fixed model. Coins and coolers are found
// once per game: their flags (by the object's name) keep them away.
struct PickupLook {
	uint32_t kind;
	const char *model;
	const char *texture;
	float scale;
	bool oncePerGame;
};

const PickupLook kLooks[] = {
	{37, "models/dragoncoin.iqm", "models/dragoncoin.png", 0.7f, true},
	{39, "models/cooler.iqm", "models/cooler.png", 0.4f, true},
	{42, "models/key.iqm", "models/key.png", 1.0f, false},
	{43, "models/swordsword.iqm", "models/sword.png", 0.3f, false},
	{44, "models/swordaxe.iqm", "models/sword.png", 0.3f, false},
	{45, "models/swordfire.iqm", "models/swordfire.png", 0.3f, false},
	{46, "models/swordelectric.iqm", "models/swordelectric.png", 0.3f, false},
	{47, "models/swordfire.iqm", "models/swordice.png", 0.3f, false},
	{48, "models/dress.iqm", "models/temptress.png", 1.0f, false},
	{49, "models/swordsword.iqm", "models/sword.png", 0.3f, false},
};

// Linear scan of kLooks; null for any kind without a row, which callers take as no fixed model.
const PickupLook *FindLook(uint32_t kind)
{
	for (const PickupLook &look : kLooks) {
		if (look.kind == kind)
			return &look;
	}
	return nullptr;
}

} // namespace

Pickup::Pickup(uint32_t entityKind) : Prop(entityKind)
{
	shadowSize = kShadowSize;
}

void Pickup::AddLookOf(std::vector<EntityLook> &looks, uint32_t kind)
{
	if (const PickupLook *look = FindLook(kind))
		EntityLook::Add(looks, look->model, look->texture, kShader);
}

void Pickup::AddLooks(std::vector<EntityLook> &looks) const
{
	// A tool's look is always loaded, since a taken tool lies on its spot again once the hero
	// holds another kind.
	if (!TakenBefore() || ItemKinds::IsToolKind(GetKind()))
		AddLookOf(looks, GetKind());
}

bool Pickup::TakenBefore() const
{
	// Without a map, as for an item in a hand, nothing counts as taken.
	return map != nullptr && map->IsGroupEnabled(mapObject->Group());
}

bool Pickup::LiesWhileHolding(uint32_t heldKind) const
{
	return !ItemKinds::IsToolKind(GetKind()) || !TakenBefore() || heldKind != GetKind();
}

void Pickup::FollowHeldKind(const TileMap &map, uint32_t heldKind)
{
	for (const MapObjectDef &record : map.GetMapData().entityRecords) {
		// Records with no entity, or with one that is not a pickup, cast to null and are skipped.
		auto *tool = dynamic_cast<Pickup *>(record.entity);
		if (tool != nullptr && tool->lifeState < kLifeRemoved && ItemKinds::IsToolKind(tool->GetKind()) &&
			tool->TakenBefore())
			tool->SetActive(heldKind != tool->GetKind());
	}
}

void Pickup::Start()
{
	// Staggers neighbours' phases: at x = 1, z = 2 the spin is fmod(2 - 10, 2π), about -1.72; fmod
	// keeps the sign, which sin and cos accept.
	spin = std::fmod(transform.position.z - kSpinSpread * transform.position.x, kTurn);
	// Returning before Prop::Start leaves the removed pickup without a collider.
	if (TakenBefore() && !ItemKinds::IsToolKind(GetKind())) {
		Remove(); // the scene frees it
		return;
	}
	Prop::Start();
	// The zero size becomes a cube of the entity's diameter standing on its feet.
	CreateCollider(Collider::kModeTrigger, Vec3(0.0f), Vec3(0.0f));
}

void Pickup::StartWithModel()
{
	// Qualified, so a subclass's own Start override is not run from here.
	Pickup::Start();
	if (!IsStillPlaced())
		return;
	const PickupLook *look = FindLook(GetKind());
	if (look == nullptr)
		return;
	SetModel(look->model, look->texture, look->scale);
	if ((look->oncePerGame && GameLink::Get().FlagId(mapObject->key)) || !LiesWhileHolding(GameLink::Get().HeldKind()))
		SetActive(false);
}

void Pickup::Update(float dt)
{
	spin += dt;
	// The height runs from 0.3 to 0.7 above home, one radian of spin per second.
	transform.position = homePosition + Vec3(0.0f, kFloatHeight + kBobHeight * std::sin(spin), 0.0f);
	transform.LookAt(transform.position + Vec3(std::cos(spin), 0.0f, std::sin(spin)));

	const uint16_t flag = mapObject->flag;
	const bool shown = flag == 0 || (map != nullptr && map->IsGroupEnabled(static_cast<uint8_t>(flag)));
	// The collider is remade only when visibility switches, not every frame.
	if (shown != (present != 0)) {
		present = shown ? 1 : 0;
		CreateCollider(shown ? Collider::kModeTrigger : Collider::kModeIgnored, Vec3(0.0f), Vec3(0.0f));
	}
}

void Pickup::Render()
{
	if (present == 0)
		return;
	if (scene == nullptr) {
		// In a hand: the holder placed it at the bone; a shadow would lie
		// on the ground under the holder.
		if (model.IsLoaded())
			model.Render(transform.GetMatrix());
		return;
	}
	Prop::Render();
}

void Pickup::OnTaken(Player *player)
{
	(void)player;
}
