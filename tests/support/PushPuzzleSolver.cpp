#include "support/PushPuzzleSolver.h"

#include "engine/collision/Collider.h"
#include "engine/core/MathUtil.h"
#include "map/MapCommand.h"
#include "map/MapFiles.h"
#include "map/TileCode.h"
#include "objects/MapEntity.h"
#include "objects/PlayerPushing.h"
#include "objects/PropBlockLower.h"
#include "objects/PropBlockRaise.h"
#include "objects/PropBoulder.h"
#include "objects/PropCrate.h"
#include "objects/PropDoor.h"
#include "objects/PropEnemyTree.h"
#include "objects/PropGrass.h"
#include "objects/PropSwitch.h"
#include "objects/PropTree.h"
#include "objects/PushableProp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr int kMostLoadSteps = 200;
constexpr float kProbeLift = PushableProp::kProbeLift;
constexpr int kSolidReach = 3;          // tiles round a placement its collider may cover
constexpr int kLongestRoll = 256;       // tiles; a boulder turning round for ever stops here
constexpr size_t kMostStates = 400000; // the searches give up past this
constexpr int kDirections = 4;
const PathTile kSteps[kDirections] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
constexpr float kEdgeNear = 0.92f; // how far across a tile its edge heights are read
constexpr float kEdgeFar = 0.08f;

int Opposite(int direction) { return (direction + 2) % kDirections; }

const MapCommand *CommandOf(const TileMapData &data, const MapObjectDef &object, uint32_t code)
{
	for (uint16_t i = 0; i < object.commandCount; i++) {
		const size_t at = static_cast<size_t>(object.firstCommand) + i;
		if (at < data.commands.size() && data.commands[at].code == code)
			return &data.commands[at];
	}
	return nullptr;
}

char Compass(const PathTile &step)
{
	if (step.y != 0)
		return step.y < 0 ? 'N' : 'S';
	return step.x > 0 ? 'E' : 'W';
}

// What the hero clears from his own way: a tree he fells with the axe, grass
// any blade cuts, a door without a lock he opens by hand.
bool HeroClears(uint32_t kind, const TileMapData &data, const MapObjectDef &record)
{
	if (kind == PropTree::kKind || kind == PropEnemyTree::kKind || kind == PropGrass::kKind)
		return true;
	return IsDoorKind(kind) && CommandOf(data, record, kCmdUnlock) == nullptr;
}

} // namespace

// One goal's search over a solver's map. A position is where the pieces
// stand and which part of the map the hero can walk to. Two tiles he may
// stand on give him the same walk exactly when each walks to the other, so a
// position keeps that core of its walk, and the hero arriving on any tile of
// it arrives in that position. A position is expanded into its moves the
// first time a search needs them and the moves are kept for the next. The
// search from the start goes out move by move for the fewest moves and,
// among them, pushes; each first push is then followed until it meets a
// position known to lead to the goal (which the positions on the way then
// are too) or runs out of positions (all of which then lead nowhere).
class PushPuzzleSolver::Search {
public:
	Search(const PushPuzzleSolver &solver, const PushGoal &goal);
	Result Run();

private:
	enum Fate : uint8_t { kUnknown, kLeadsToGoal, kLeadsNowhere };
	struct Node {
		int hero = 0;        // a tile of the hero's walk
		int firstMove = -1;  // its moves in the move list, once expanded
		int moveCount = 0;
		int moves = -1;      // fewest moves from the start; -1 before the start's search meets it
		int pushes = 0;
		int cameBy = -1;     // the move the fewest moves end with
		bool goal = false;
		Fate fate = kUnknown;
	};
	struct Move {
		int from = 0; // node
		int to = 0;   // node
		uint8_t piece = 0;
		uint8_t direction = 0;
		uint16_t pushes = 0;
		uint16_t tile = 0; // where the piece stood
	};
	using Tiles = std::vector<uint16_t>; // each piece's tile

	const uint16_t *PiecesOf(int node) const { return &pool[static_cast<size_t>(node) * count]; }
	// The groups held with the pieces on their tiles (one of them, skip,
	// already on its way) and the hero standing on heroTile (-1: walked off).
	Groups Held(const uint16_t *at, int skip, int heroTile) const;
	// Solid tiles then: placements, standing blocks and the pieces but skip.
	void Solids(const uint16_t *at, int skip, const Groups &held, std::vector<uint8_t> &into) const;
	// Marks with mark the tiles the hero walks to from a tile, solid ones aside.
	void Walk(int from, const std::vector<uint8_t> &closed, uint32_t mark, std::vector<uint32_t> &seen);
	// Sets the bits of the tiles of a walk just marked in reached from which
	// the hero can walk back to its start: the part of the walk any of whose
	// tiles gives the same walk.
	void MarkCore(int from, uint64_t *bits);
	bool InCore(int node, int tile) const
	{
		return (cores[static_cast<size_t>(node) * words + static_cast<size_t>(tile) / 64] >> (tile % 64) & 1u) != 0;
	}
	// Where one push sends a piece, the hero standing on heroTile; -1 when refused.
	int PushOnce(const uint16_t *at, int piece, int direction, int heroTile);
	// No piece rests where a block stands once the hero has walked away.
	bool Settled(const uint16_t *at) const;
	// The node of the pieces there with the hero on a tile; made when new.
	int Arrive(const uint16_t *at, int heroTile);
	void Expand(int node);
	// Whether the hero, having pushed from one tile, walks up to the next.
	bool WalksUpTo(const uint16_t *at, int from, int to);
	bool GaveUp() const { return nodes.size() >= kMostStates; }
	// The fewest moves and pushes from the start to the goal; -1 when none.
	int Shortest();
	// Settles whether a node leads to the goal.
	void Follow(int node);
	PushMove Said(const Move &move) const;

	const PushPuzzleSolver &solver;
	const PushGoal &goal;
	std::vector<int> moved;   // the solver's piece of each searched piece
	size_t count = 0;         // searched pieces
	std::vector<uint8_t> fixedSolid;
	std::vector<uint8_t> holders; // tiles whose plates stay held: people and pieces that stay
	Groups loaded;                // groups on before anything is pushed, plates aside
	std::vector<Node> nodes;
	std::vector<uint16_t> pool;   // the pieces' tiles of every node
	std::vector<Move> moves;
	std::unordered_map<std::u16string, std::vector<int>> byPlace; // the nodes of each placing of the pieces
	size_t words = 0;             // of a core's bits
	std::vector<uint64_t> cores;  // each node's core, as bits by tile
	std::vector<uint8_t> solid;                       // scratch
	std::vector<int> todo;                            // scratch of the walk
	std::vector<uint32_t> walked;
	std::vector<uint32_t> reached;
	uint32_t walkMark = 0;
	uint32_t reachMark = 0;
};

PushPuzzleSolver::PushPuzzleSolver(const std::string &mapName, const std::string &arrival) : finder(map)
{
	Load("maps/" + mapName + ".tmx", arrival);
}

PushPuzzleSolver::PushPuzzleSolver(MapLoader &loader) : finder(map)
{
	map.SetMapLoader(&loader);
	Load("built.tmx", "");
}

void PushPuzzleSolver::Load(const std::string &path, const std::string &arrival)
{
	scene.state = kSceneActive;
	scene.AddEntity(&map);
	map.SetEntityFactory(&factory);
	testing::internal::CaptureStdout();
	map.Load(path.c_str(), 0, nullptr);
	int steps = 0;
	while (map.Step() && ++steps < kMostLoadSteps) {
	}
	const TileMapData &data = map.GetMapData();
	width = data.width;
	height = data.height;
	loaded = map.GetLoadState().phase == kPhaseLoaded && width > 0 && height > 0;
	if (loaded) {
		for (int group = 0; group < 256; group++)
			groupsAtLoad[static_cast<size_t>(group)] = map.IsGroupEnabled(static_cast<uint8_t>(group));
		for (const MapObjectDef &object : data.objects)
			if (object.kind == kObjectSpawn && (arrival.empty() || arrival == object.name.GetOr(""))) {
				start = object.y * width + object.x;
				break;
			}
		ReadPlacements();
		ReadGround();
	}
	// What the load and the placements' starts say is the map's, not the test's.
	testing::internal::GetCapturedStdout();
}

int PushPuzzleSolver::Next(int tile, int direction) const
{
	const int x = tile % width + kSteps[direction].x;
	const int y = tile / width + kSteps[direction].y;
	return InMap(x, y) ? y * width + x : -1;
}

void PushPuzzleSolver::ReadPlacements()
{
	const TileMapData &data = map.GetMapData();
	const size_t tiles = static_cast<size_t>(width * height);
	placedSolid.assign(tiles, 0);
	standing.assign(tiles, 0);
	for (const MapObjectDef &record : data.entityRecords) {
		const uint32_t kind = MapEntityKindFromType(record.type);
		if (!InMap(record.x, record.y))
			continue;
		const int at = record.y * width + record.x;
		if (kind == PropCrate::kKind || kind == PropBoulder::kKind) {
			pieces.push_back({record.id, kind == PropBoulder::kKind, TileOf(at)});
			continue;
		}
		if (kind == PropSwitch::kKind) {
			plates.push_back({at, record.Group()});
			plated[record.Group()] = true;
			continue;
		}
		if (kind == PropBlockLower::kKind || kind == PropBlockRaise::kKind) {
			blocks.push_back({at, kind == PropBlockRaise::kKind, static_cast<uint8_t>(record.flag & 0xFF)});
			continue;
		}
		// A door its lock holds shut stands while the lock's group is off.
		if (IsDoorKind(kind))
			if (const MapCommand *unlock = CommandOf(data, record, kCmdUnlock)) {
				blocks.push_back({at, false, static_cast<uint8_t>(unlock->value & 0xFF)});
				continue;
			}
		if (!Entity::IsAlive(record.entity) || !record.entity->IsKind(MapEntity::kClassId))
			continue;
		if (IsActorKind(kind)) {
			// Hidden until a script calls them out: not there at load.
			if (record.entity->IsActive())
				standing[static_cast<size_t>(at)] = 1;
			continue;
		}
		if (HeroClears(kind, data, record))
			continue;
		// The collider comes with the start, which the game runs on the
		// entity's first frame.
		record.entity->Start();
		Collider *collider = record.entity->collider;
		if (collider == nullptr || collider->mode < Collider::kModeStatic)
			continue;
		for (int y = record.y - kSolidReach; y <= record.y + kSolidReach; y++)
			for (int x = record.x - kSolidReach; x <= record.x + kSolidReach; x++)
				if (InMap(x, y) && collider->ContainsPoint(map.TilePosition(static_cast<int16_t>(x), static_cast<int16_t>(y),
									   0.5f, 0.5f) + Vec3(0.0f, kProbeLift, 0.0f)))
					placedSolid[static_cast<size_t>(y * width + x)] = 1;
	}
}

void PushPuzzleSolver::ReadGround()
{
	const size_t tiles = static_cast<size_t>(width * height);
	const float waterFloor[2] = {PropCrate::kWaterFloor, PropBoulder::kWaterFloor};
	ground.assign(tiles, 0.0f);
	fallsThrough.assign(tiles, 0);
	headingAfter.assign(tiles, {0, 1, 2, 3});
	walkSteps.assign(tiles, {});
	walkStepsInto.assign(tiles, {});
	for (std::vector<float> &heights : rest)
		heights.assign(tiles, 0.0f);
	for (int direction = 0; direction < kDirections; direction++) {
		leaving[static_cast<size_t>(direction)].assign(tiles, 0.0f);
		entering[static_cast<size_t>(direction)].assign(tiles, 0.0f);
	}
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++) {
			const size_t at = static_cast<size_t>(y * width + x);
			const int16_t tx = static_cast<int16_t>(x);
			const int16_t ty = static_cast<int16_t>(y);
			const MapTile &cell = map.TileAt(tx, ty);
			ground[at] = map.HeightAtTile(tx, ty, 0.5f, 0.5f);
			for (int kind : {kCrate, kBoulder})
				rest[static_cast<size_t>(kind)][at] = MapEntity::RestingHeight(ground[at], cell.level, waterFloor[kind]);
			fallsThrough[at] = rest[kCrate][at] <= MapEntity::kDeathHeight ? 1 : 0;
			for (int direction = 0; direction < kDirections; direction++) {
				const PathTile &step = kSteps[direction];
				// The heights at the edge a roll leaves by and at the one it comes in by.
				const auto across = [](int d, float onward, float back) { return d == 0 ? 0.5f : (d > 0 ? onward : back); };
				const size_t way = static_cast<size_t>(direction);
				const float out =
					map.HeightAtTile(tx, ty, across(step.x, kEdgeNear, kEdgeFar), across(step.y, kEdgeNear, kEdgeFar));
				leaving[way][at] = MapEntity::RestingHeight(out, cell.level, PropBoulder::kWaterFloor);
				entering[way][at] =
					map.HeightAtTile(tx, ty, across(step.x, kEdgeFar, kEdgeNear), across(step.y, kEdgeFar, kEdgeNear));
				if (IsDiagonalKind(cell.kind)) {
					const Vec3 turned = PropBoulder::HeadingOffDiagonal(
						Vec3(static_cast<float>(step.x), 0.0f, static_cast<float>(step.y)), cell.kind);
					for (int way = 0; way < kDirections; way++)
						if (kSteps[way].x == static_cast<int>(turned.x) && kSteps[way].y == static_cast<int>(turned.z))
							headingAfter[at][static_cast<size_t>(direction)] = static_cast<int8_t>(way);
				}
			}
			// A diagonal step needs both tiles beside it free and each step
			// through them walkable, so it reaches nothing the straight steps
			// do not: the walk takes those alone.
			for (int direction = 0; direction < kDirections; direction++) {
				const int to = Next(y * width + x, direction);
				if (to >= 0 && finder.CanStep({x, y}, TileOf(to), false)) {
					walkSteps[at].push_back(to);
					walkStepsInto[static_cast<size_t>(to)].push_back(static_cast<int>(at));
				}
			}
		}
}

PushPuzzleSolver::Result PushPuzzleSolver::Solve(const PushGoal &goal) const
{
	if (!loaded)
		return {};
	Search search(*this, goal);
	return search.Run();
}

std::string PushPuzzleSolver::Describe(const PushMove &move) const
{
	const Piece &piece = pieces[static_cast<size_t>(move.piece)];
	std::string said = std::string(piece.boulder ? "boulder" : "crate") + " (" + std::to_string(move.from.x) + "," +
		std::to_string(move.from.y) + ") " + Compass(move.step);
	if (move.pushes > 1)
		said += std::to_string(move.pushes);
	return said;
}

// --- One goal's search ---------------------------------------------------

PushPuzzleSolver::Search::Search(const PushPuzzleSolver &solver, const PushGoal &goal)
	: solver(solver), goal(goal), fixedSolid(solver.placedSolid), holders(solver.standing), loaded(solver.groupsAtLoad)
{
	for (int group : goal.given)
		loaded[static_cast<size_t>(group & 0xFF)] = true;
	loaded &= ~solver.plated;
	for (size_t i = 0; i < solver.pieces.size(); i++) {
		const PathTile &home = solver.pieces[i].home;
		const size_t at = static_cast<size_t>(home.y * solver.width + home.x);
		if (goal.moving.empty() || std::find(goal.moving.begin(), goal.moving.end(), home) != goal.moving.end()) {
			moved.push_back(static_cast<int>(i));
			continue;
		}
		fixedSolid[at] = 1;
		holders[at] = 1;
	}
	count = moved.size();
	words = (fixedSolid.size() + 63) / 64;
	solid.assign(fixedSolid.size(), 0);
	walked.assign(fixedSolid.size(), 0);
	reached.assign(fixedSolid.size(), 0);
}

PushPuzzleSolver::Groups PushPuzzleSolver::Search::Held(const uint16_t *at, int skip, int heroTile) const
{
	Groups held = loaded;
	for (const Plate &plate : solver.plates) {
		bool on = holders[static_cast<size_t>(plate.tile)] != 0 || plate.tile == heroTile;
		for (size_t i = 0; i < count && !on; i++)
			on = static_cast<int>(i) != skip && at[i] == plate.tile;
		if (on)
			held[plate.group] = true;
	}
	return held;
}

void PushPuzzleSolver::Search::Solids(const uint16_t *at, int skip, const Groups &held, std::vector<uint8_t> &into) const
{
	into = fixedSolid;
	for (const Block &block : solver.blocks)
		if (held[block.group] == block.raisesOn)
			into[static_cast<size_t>(block.tile)] = 1;
	for (size_t i = 0; i < count; i++)
		if (static_cast<int>(i) != skip)
			into[at[i]] = 1;
}

void PushPuzzleSolver::Search::Walk(int from, const std::vector<uint8_t> &closed, uint32_t mark, std::vector<uint32_t> &seen)
{
	todo.assign(1, from);
	seen[static_cast<size_t>(from)] = mark;
	while (!todo.empty()) {
		const int at = todo.back();
		todo.pop_back();
		for (const int to : solver.walkSteps[static_cast<size_t>(at)])
			if (seen[static_cast<size_t>(to)] != mark && closed[static_cast<size_t>(to)] == 0) {
				seen[static_cast<size_t>(to)] = mark;
				todo.push_back(to);
			}
	}
}

void PushPuzzleSolver::Search::MarkCore(int from, uint64_t *bits)
{
	bits[from / 64] |= uint64_t{1} << (from % 64);
	// Shoved off a tile where a rock rose: nobody walks back onto it.
	if (solid[static_cast<size_t>(from)] != 0)
		return;
	todo.assign(1, from);
	while (!todo.empty()) {
		const int at = todo.back();
		todo.pop_back();
		for (const int back : solver.walkStepsInto[static_cast<size_t>(at)])
			if (reached[static_cast<size_t>(back)] == reachMark && (bits[back / 64] >> (back % 64) & 1u) == 0) {
				bits[back / 64] |= uint64_t{1} << (back % 64);
				todo.push_back(back);
			}
	}
}

int PushPuzzleSolver::Search::PushOnce(const uint16_t *at, int piece, int direction, int heroTile)
{
	Solids(at, piece, Held(at, piece, heroTile), solid);
	const int from = at[piece];
	const int ahead = solver.Next(from, direction);
	// The push looks one tile ahead: any solid, anyone standing there, refuses it.
	if (ahead < 0 || solid[static_cast<size_t>(ahead)] != 0 || solver.standing[static_cast<size_t>(ahead)] != 0)
		return -1;
	if (!solver.pieces[static_cast<size_t>(moved[static_cast<size_t>(piece)])].boulder) {
		const bool tooHigh = solver.ground[static_cast<size_t>(ahead)] > solver.rest[kCrate][static_cast<size_t>(from)] +
			PushableProp::kHighestStep;
		return tooHigh ? -1 : ahead;
	}
	int heading = direction;
	int now = from;
	for (int rolled = 0; rolled < kLongestRoll; rolled++) {
		const int next = solver.Next(now, heading);
		if (next < 0 || solid[static_cast<size_t>(next)] != 0)
			break;
		// The game's step test: the ground met ahead above where it rolls plus its step.
		const size_t way = static_cast<size_t>(heading);
		const float climbs = solver.leaving[way][static_cast<size_t>(now)] + PropBoulder::kStepHeight;
		if (climbs < solver.entering[way][static_cast<size_t>(next)])
			break;
		now = next;
		if (solver.fallsThrough[static_cast<size_t>(now)] != 0)
			break;
		heading = solver.headingAfter[static_cast<size_t>(now)][static_cast<size_t>(heading)];
	}
	return now == from ? -1 : now;
}

bool PushPuzzleSolver::Search::Settled(const uint16_t *at) const
{
	const Groups held = Held(at, -1, -1);
	for (const Block &block : solver.blocks)
		if (held[block.group] == block.raisesOn)
			for (size_t i = 0; i < count; i++)
				if (at[i] == block.tile)
					return false;
	return true;
}

int PushPuzzleSolver::Search::Arrive(const uint16_t *at, int heroTile)
{
	// Two tiles give the hero the same walk exactly when each walks to the
	// other: one position's core.
	std::vector<int> &placed = byPlace[std::u16string(at, at + count)];
	for (int node : placed)
		if (InCore(node, heroTile))
			return node;
	const Groups held = Held(at, -1, -1);
	Solids(at, -1, held, solid);
	Walk(heroTile, solid, ++reachMark, reached);
	Node node;
	node.hero = heroTile;
	node.goal = true;
	for (const PathTile &tile : goal.reach)
		node.goal = node.goal && solver.InMap(tile.x, tile.y) &&
			reached[static_cast<size_t>(tile.y * solver.width + tile.x)] == reachMark;
	for (int id : goal.held)
		node.goal = node.goal && held[static_cast<size_t>(id & 0xFF)];
	for (int id : goal.bare)
		node.goal = node.goal && !held[static_cast<size_t>(id & 0xFF)];
	const int made = static_cast<int>(nodes.size());
	nodes.push_back(node);
	pool.insert(pool.end(), at, at + count);
	cores.resize(cores.size() + words, 0);
	MarkCore(heroTile, &cores[static_cast<size_t>(made) * words]);
	placed.push_back(made);
	return made;
}

bool PushPuzzleSolver::Search::WalksUpTo(const uint16_t *at, int from, int to)
{
	Solids(at, -1, Held(at, -1, -1), solid);
	if (solid[static_cast<size_t>(to)] != 0)
		return false;
	for (const int step : solver.walkSteps[static_cast<size_t>(from)])
		if (step == to)
			return true;
	Walk(from, solid, ++reachMark, reached);
	return reached[static_cast<size_t>(to)] == reachMark;
}

void PushPuzzleSolver::Search::Expand(int node)
{
	if (nodes[static_cast<size_t>(node)].firstMove >= 0)
		return;
	const Tiles at(PiecesOf(node), PiecesOf(node) + count);
	Solids(at.data(), -1, Held(at.data(), -1, -1), solid);
	Walk(nodes[static_cast<size_t>(node)].hero, solid, ++walkMark, walked);
	const int first = static_cast<int>(moves.size());
	for (size_t piece = 0; piece < count; piece++) {
		const Piece &kind = solver.pieces[static_cast<size_t>(moved[piece])];
		const size_t rests = static_cast<size_t>(kind.boulder ? kBoulder : kCrate);
		for (int direction = 0; direction < kDirections; direction++) {
			const int behind = solver.Next(at[piece], Opposite(direction));
			if (behind < 0 || walked[static_cast<size_t>(behind)] != walkMark)
				continue;
			const float below = solver.rest[rests][at[piece]] - solver.ground[static_cast<size_t>(behind)];
			if (std::fabs(below) >= PlayerPushing::kLevelBelow)
				continue;
			// Push on tile by tile, the hero walking up behind, while the piece goes.
			Tiles now = at;
			int stands = behind;
			for (uint16_t pushes = 1;; pushes++) {
				int to = PushOnce(now.data(), static_cast<int>(piece), direction, stands);
				if (to < 0)
					break;
				const int left = now[piece];
				const bool fell = solver.fallsThrough[static_cast<size_t>(to)] != 0;
				if (fell) {
					// Gone for a second, then dropped back in at home.
					to = kind.home.y * solver.width + kind.home.x;
					bool taken = false;
					for (size_t other = 0; other < count; other++)
						taken = taken || (other != piece && now[other] == to);
					if (taken)
						break;
				}
				now[piece] = static_cast<uint16_t>(to);
				if (!Settled(now.data()))
					break;
				const int child = Arrive(now.data(), stands);
				moves.push_back(
					{node, child, static_cast<uint8_t>(piece), static_cast<uint8_t>(direction), pushes, at[piece]});
				if (kind.boulder || fell || !WalksUpTo(now.data(), stands, left))
					break;
				stands = left;
				if (std::fabs(solver.rest[kCrate][static_cast<size_t>(to)] - solver.ground[static_cast<size_t>(stands)]) >=
					PlayerPushing::kLevelBelow)
					break;
			}
		}
	}
	nodes[static_cast<size_t>(node)].firstMove = first;
	nodes[static_cast<size_t>(node)].moveCount = static_cast<int>(moves.size()) - first;
}

int PushPuzzleSolver::Search::Shortest()
{
	std::vector<int> layer{0};
	nodes[0].moves = 0;
	int best = nodes[0].goal ? 0 : -1;
	while (best < 0 && !layer.empty() && !GaveUp()) {
		std::vector<int> next;
		for (int node : layer) {
			Expand(node);
			const Node &from = nodes[static_cast<size_t>(node)];
			for (int m = from.firstMove; m < from.firstMove + from.moveCount; m++) {
				const Move &move = moves[static_cast<size_t>(m)];
				Node &to = nodes[static_cast<size_t>(move.to)];
				const int pushes = from.pushes + move.pushes;
				if (to.moves < 0) {
					to.moves = from.moves + 1;
					next.push_back(move.to);
				} else if (to.moves != from.moves + 1 || pushes >= to.pushes) {
					continue;
				}
				to.pushes = pushes;
				to.cameBy = m;
			}
		}
		for (int node : next)
			if (nodes[static_cast<size_t>(node)].goal &&
				(best < 0 || nodes[static_cast<size_t>(node)].pushes < nodes[static_cast<size_t>(best)].pushes))
				best = node;
		layer = std::move(next);
	}
	return best;
}

void PushPuzzleSolver::Search::Follow(int start)
{
	std::vector<int> cameFrom(nodes.size(), -2);
	std::vector<int> met{start};
	cameFrom[static_cast<size_t>(start)] = -1;
	const Node &first = nodes[static_cast<size_t>(start)];
	int found = first.goal || first.fate == kLeadsToGoal ? start : -1;
	for (size_t next = 0; next < met.size() && found < 0 && !GaveUp(); next++) {
		const int node = met[next];
		if (nodes[static_cast<size_t>(node)].fate == kLeadsNowhere)
			continue;
		Expand(node);
		cameFrom.resize(nodes.size(), -2);
		const Node &from = nodes[static_cast<size_t>(node)];
		for (int m = from.firstMove; m < from.firstMove + from.moveCount && found < 0; m++) {
			const int to = moves[static_cast<size_t>(m)].to;
			if (cameFrom[static_cast<size_t>(to)] != -2)
				continue;
			cameFrom[static_cast<size_t>(to)] = node;
			met.push_back(to);
			if (nodes[static_cast<size_t>(to)].goal || nodes[static_cast<size_t>(to)].fate == kLeadsToGoal)
				found = to;
		}
	}
	if (found >= 0) {
		for (int node = found; node >= 0; node = cameFrom[static_cast<size_t>(node)])
			nodes[static_cast<size_t>(node)].fate = kLeadsToGoal;
	} else if (!GaveUp()) {
		for (int node : met)
			nodes[static_cast<size_t>(node)].fate = kLeadsNowhere;
	}
}

PushMove PushPuzzleSolver::Search::Said(const Move &move) const
{
	return {moved[move.piece], solver.TileOf(move.tile), kSteps[move.direction], move.pushes};
}

PushPuzzleSolver::Result PushPuzzleSolver::Search::Run()
{
	Tiles first;
	for (int piece : moved) {
		const PathTile &home = solver.pieces[static_cast<size_t>(piece)].home;
		first.push_back(static_cast<uint16_t>(home.y * solver.width + home.x));
	}
	Arrive(first.data(), solver.start);
	Result result;
	const int best = Shortest();
	if (best >= 0) {
		result.solved = true;
		result.moves = nodes[static_cast<size_t>(best)].moves;
		result.pushes = nodes[static_cast<size_t>(best)].pushes;
		for (int node = best; nodes[static_cast<size_t>(node)].cameBy >= 0;) {
			const Move &move = moves[static_cast<size_t>(nodes[static_cast<size_t>(node)].cameBy)];
			result.solution.insert(result.solution.begin(), Said(move));
			nodes[static_cast<size_t>(node)].fate = kLeadsToGoal;
			node = move.from;
		}
		nodes[0].fate = kLeadsToGoal;
	}
	// The first pushes: each move's first tile.
	Expand(0);
	for (int m = nodes[0].firstMove; m < nodes[0].firstMove + nodes[0].moveCount; m++) {
		const Move move = moves[static_cast<size_t>(m)];
		if (move.pushes != 1)
			continue;
		Follow(move.to);
		if (nodes[static_cast<size_t>(move.to)].fate == kLeadsNowhere)
			result.deadFirstPushes.push_back(solver.Describe(Said(move)));
	}
	result.states = nodes.size();
	result.complete = !GaveUp();
	return result;
}
