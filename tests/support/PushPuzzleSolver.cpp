#include "support/PushPuzzleSolver.h"

#include "engine/collision/Collider.h"
#include "engine/core/MathUtil.h"
#include "engine/core/NameHash.h"
#include "map/EnvironmentTable.h"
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
#include "objects/PropSwitch.h"
#include "objects/PushableProp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <tuple>
#include <unordered_map>

namespace {

constexpr int kMostLoadSteps = 200;
constexpr float kBoulderStep = 0.3f;    // the rise a rolling boulder still climbs
constexpr float kProbeLift = PushableProp::kProbeLift;
constexpr int kSolidReach = 3;          // tiles round a placement its collider may cover
constexpr int kLongestRoll = 256;       // tiles; a boulder turning round for ever stops here
constexpr size_t kMostStates = 400000; // the search gives up past this
const PathTile kLost{-1, -1};
const PathTile kSteps[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

bool IsWetOrHot(const TileMap &map, const PathTile &tile)
{
	const MapTile &cell = map.TileAt(static_cast<int16_t>(tile.x), static_cast<int16_t>(tile.y));
	if (cell.level == kLevelWater || ((IsDiagonalKind(cell.kind) || IsRampKind(cell.kind)) && cell.secondLevel == kLevelWater))
		return true;
	static const uint16_t lava = HashName("lava");
	const EnvironmentLayer *surface = map.SurfaceAt(static_cast<int16_t>(tile.x), static_cast<int16_t>(tile.y));
	return surface != nullptr && surface->id == lava;
}

bool IsHole(const TileMap &map, const PathTile &tile)
{
	const MapTile &cell = map.TileAt(static_cast<int16_t>(tile.x), static_cast<int16_t>(tile.y));
	return cell.kind == kTileNothing || cell.level == kLevelHole;
}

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

} // namespace

PushPuzzleSolver::PushPuzzleSolver(const std::string &mapName, const std::string &arrival) : finder(map)
{
	scene.state = kSceneActive;
	scene.AddEntity(&map);
	map.SetEntityFactory(&factory);
	testing::internal::CaptureStdout();
	map.Load(("maps/" + mapName + ".tmx").c_str(), 0, nullptr);
	int steps = 0;
	while (map.Step() && ++steps < kMostLoadSteps) {
	}
	testing::internal::GetCapturedStdout();
	const TileMapData &data = map.GetMapData();
	width = data.width;
	height = data.height;
	loaded = map.GetLoadState().phase == kPhaseLoaded && width > 0 && height > 0;
	if (!loaded)
		return;
	for (int group = 0; group < 256; group++)
		groupsAtLoad[static_cast<size_t>(group)] = map.IsGroupEnabled(static_cast<uint8_t>(group));
	bool started = false;
	for (const MapObjectDef &object : data.objects)
		if (object.kind == kObjectSpawn && !started && (arrival.empty() || arrival == object.name.GetOr(""))) {
			start = {object.x, object.y};
			started = true;
		}
	fixedSolid.assign(static_cast<size_t>(width * height), 0);
	for (const MapObjectDef &record : data.entityRecords) {
		const uint32_t kind = MapEntityKindFromType(record.type);
		const PathTile at{static_cast<int16_t>(record.x), static_cast<int16_t>(record.y)};
		if (kind == PropCrate::kKind || kind == PropBoulder::kKind) {
			pieces.push_back({record.id, kind == PropBoulder::kKind, at});
			continue;
		}
		if (kind == PropSwitch::kKind) {
			plates.push_back({at, record.Group()});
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
		if (IsActorKind(kind) || !Entity::IsAlive(record.entity) || !record.entity->IsKind(MapEntity::kClassId))
			continue;
		Collider *collider = record.entity->collider;
		if (collider == nullptr || collider->mode < Collider::kModeStatic)
			continue;
		for (int y = at.y - kSolidReach; y <= at.y + kSolidReach; y++)
			for (int x = at.x - kSolidReach; x <= at.x + kSolidReach; x++) {
				const PathTile tile{x, y};
				if (InMap(tile) && collider->ContainsPoint(map.TilePosition(static_cast<int16_t>(x), static_cast<int16_t>(y), 0.5f,
								   0.5f) + Vec3(0.0f, kProbeLift, 0.0f)))
					fixedSolid[Index(tile)] = 1;
			}
	}
	centres.assign(static_cast<size_t>(width * height), 0.0f);
	stepMask.assign(static_cast<size_t>(width * height), 0);
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++) {
			centres[Index({x, y})] = map.HeightAtTile(static_cast<int16_t>(x), static_cast<int16_t>(y), 0.5f, 0.5f);
			int bit = 0;
			for (int dy = -1; dy <= 1; dy++)
				for (int dx = -1; dx <= 1; dx++) {
					if (dx == 0 && dy == 0)
						continue;
					if (finder.CanStep({x, y}, {x + dx, y + dy}, false))
						stepMask[Index({x, y})] |= static_cast<uint8_t>(1u << bit);
					bit++;
				}
		}
}

bool PushPuzzleSolver::InMap(const PathTile &tile) const
{
	return tile.x >= 0 && tile.y >= 0 && tile.x < width && tile.y < height;
}

size_t PushPuzzleSolver::Index(const PathTile &tile) const { return static_cast<size_t>(tile.y * width + tile.x); }

float PushPuzzleSolver::Centre(const PathTile &tile) const { return centres[Index(tile)]; }

bool PushPuzzleSolver::GroupOn(const State &state, uint8_t group) const
{
	bool plated = false;
	for (const Plate &plate : plates) {
		if (plate.group != group)
			continue;
		plated = true;
		if (std::find(state.begin(), state.end(), plate.tile) != state.end())
			return true;
	}
	return plated ? false : groupsAtLoad[group];
}

std::vector<char> PushPuzzleSolver::Solid(const State &state) const
{
	std::vector<char> solid = fixedSolid;
	for (const Block &block : blocks)
		if (InMap(block.tile) && GroupOn(state, block.group) == block.raisesOn)
			solid[Index(block.tile)] = 1;
	for (const PathTile &tile : state)
		if (tile != kLost)
			solid[Index(tile)] = 1;
	return solid;
}

std::vector<char> PushPuzzleSolver::Walk(const PathTile &from, const std::vector<char> &solid) const
{
	std::vector<char> seen(solid.size(), 0);
	if (!InMap(from))
		return seen;
	std::vector<PathTile> todo{from};
	seen[Index(from)] = 1;
	while (!todo.empty()) {
		const PathTile at = todo.back();
		todo.pop_back();
		int bit = 0;
		for (int dy = -1; dy <= 1; dy++)
			for (int dx = -1; dx <= 1; dx++) {
				if (dx == 0 && dy == 0)
					continue;
				const PathTile next{at.x + dx, at.y + dy};
				const bool steps = (stepMask[Index(at)] >> bit++ & 1u) != 0;
				if (!steps || seen[Index(next)] != 0 || solid[Index(next)] != 0)
					continue;
				if (dx != 0 && dy != 0 && (solid[Index({at.x + dx, at.y})] != 0 || solid[Index({at.x, at.y + dy})] != 0))
					continue;
				seen[Index(next)] = 1;
				todo.push_back(next);
			}
	}
	return seen;
}

bool PushPuzzleSolver::IsGoal(const State &state, const std::vector<char> &walk, const PushGoal &goal) const
{
	for (const PathTile &tile : goal.reach)
		if (!InMap(tile) || walk[Index(tile)] == 0)
			return false;
	for (int id : goal.held)
		if (!GroupOn(state, static_cast<uint8_t>(id)))
			return false;
	for (int id : goal.bare)
		if (GroupOn(state, static_cast<uint8_t>(id)))
			return false;
	return true;
}

bool PushPuzzleSolver::Push(const State &state, const std::vector<char> &solid, size_t piece, const PathTile &step,
	PathTile &to) const
{
	const PathTile at = state[piece];
	const PathTile ahead{at.x + step.x, at.y + step.y};
	if (!InMap(ahead) || solid[Index(ahead)] != 0)
		return false;
	const bool boulder = pieces[piece].boulder;
	if (!boulder && Centre(ahead) > Centre(at) + PushableProp::kHighestStep)
		return false;
	PathTile heading = step;
	PathTile from = at;
	to = at;
	for (int rolled = 0; rolled < kLongestRoll; rolled++) {
		const PathTile next{from.x + heading.x, from.y + heading.y};
		if (!InMap(next) || (solid[Index(next)] != 0 && next != at))
			return true;
		// A boulder climbs no more than its step at the shared edge.
		const float inA = 0.92f;
		const float inB = 0.08f;
		const auto edge = [&](const PathTile &tile, bool leaving) {
			const float near = leaving ? inA : inB;
			const float far = leaving ? inB : inA;
			return map.HeightAtTile(static_cast<int16_t>(tile.x), static_cast<int16_t>(tile.y),
				heading.x == 0 ? 0.5f : (heading.x > 0 ? near : far), heading.y == 0 ? 0.5f : (heading.y > 0 ? near : far));
		};
		if (boulder && edge(next, false) - edge(from, true) > kBoulderStep)
			return true;
		if (IsHole(map, next)) {
			to = pieces[piece].home; // killed by the fall, it drops back in at home
			return true;
		}
		if (IsWetOrHot(map, next)) {
			to = kLost;
			return true;
		}
		to = next;
		if (!boulder)
			return true;
		const MapTile &cell = map.TileAt(static_cast<int16_t>(next.x), static_cast<int16_t>(next.y));
		if (IsDiagonalKind(cell.kind)) {
			const Vec3 turned = SnapDirectionToAxis(Vec3(static_cast<float>(heading.x), 0.0f, static_cast<float>(heading.y)) -
				DiagonalNormal(cell.kind));
			heading = {static_cast<int>(turned.x), static_cast<int>(turned.z)};
		}
		from = next;
	}
	return true;
}

std::string PushPuzzleSolver::Key(const State &state, const PathTile &hero) const
{
	std::string key;
	for (const PathTile &tile : state) {
		key += static_cast<char>(tile.x & 0xFF);
		key += static_cast<char>(tile.y & 0xFF);
	}
	key += static_cast<char>(hero.x & 0xFF);
	key += static_cast<char>(hero.y & 0xFF);
	return key;
}

void PushPuzzleSolver::ForEachPush(const State &state, const std::vector<char> &reach, bool oneTile,
	const std::function<void(const State &, const PathTile &, const PushMove &)> &visit) const
{
	for (size_t piece = 0; piece < pieces.size(); piece++) {
		if (state[piece] == kLost)
			continue;
		for (const PathTile &step : kSteps) {
			const PathTile at = state[piece];
			const PathTile behind{at.x - step.x, at.y - step.y};
			if (!InMap(behind) || reach[Index(behind)] == 0 || std::fabs(Centre(at) - Centre(behind)) >= PlayerPushing::kLevelBelow)
				continue;
			// Push on tile by tile, the hero following, while the piece goes.
			State now = state;
			PathTile stands = behind;
			for (int count = 1;; count++) {
				PathTile to;
				if (!Push(now, Solid(now), piece, step, to) || to == now[piece])
					break;
				const PathTile left = now[piece];
				now[piece] = to;
				if (finder.CanStep(stands, left, false))
					stands = left;
				visit(now, stands, {static_cast<int>(piece), at, step, count});
				if (oneTile || pieces[piece].boulder || to == kLost || to == pieces[piece].home)
					break;
			}
		}
	}
}

PushPuzzleSolver::Search PushPuzzleSolver::Run(const State &first, const PathTile &hero, const PushGoal &goal) const
{
	struct Node {
		State state;
		PathTile hero; // where the hero stands
		int moves = 0;
		int pushes = 0;
		int parent = -1;
		PushMove move;
	};
	std::vector<Node> nodes;
	std::unordered_map<std::string, int> known;
	using Entry = std::tuple<int, int, int>; // moves, pushes, node
	std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
	nodes.push_back({first, hero, 0, 0, -1, {}});
	known[Key(first, hero)] = 0;
	open.push({0, 0, 0});
	Search search;
	while (!open.empty()) {
		if (nodes.size() >= kMostStates) {
			search.complete = false;
			break;
		}
		const auto [moves, pushes, index] = open.top();
		open.pop();
		const Node node = nodes[static_cast<size_t>(index)];
		if (moves != node.moves || pushes != node.pushes)
			continue;
		const std::vector<char> reach = Walk(node.hero, Solid(node.state));
		if (IsGoal(node.state, reach, goal)) {
			search.found = true;
			search.moves = moves;
			search.pushes = pushes;
			for (int at = index; nodes[static_cast<size_t>(at)].parent >= 0; at = nodes[static_cast<size_t>(at)].parent)
				search.solution.insert(search.solution.begin(), nodes[static_cast<size_t>(at)].move);
			break;
		}
		ForEachPush(node.state, reach, false, [&](const State &now, const PathTile &stands, const PushMove &move) {
			// A position is the pieces and where the hero stands: cheaper than
			// his whole walk, at the price of meeting a position once for each
			// tile he pushes it from.
			const std::string key = Key(now, stands);
			const int cost[2] = {moves + 1, pushes + move.pushes};
			auto found = known.find(key);
			if (found == known.end()) {
				known[key] = static_cast<int>(nodes.size());
				open.push({cost[0], cost[1], static_cast<int>(nodes.size())});
				nodes.push_back({now, stands, cost[0], cost[1], index, move});
				return;
			}
			Node &seen = nodes[static_cast<size_t>(found->second)];
			if (std::make_pair(cost[0], cost[1]) < std::make_pair(seen.moves, seen.pushes)) {
				seen = {now, stands, cost[0], cost[1], index, move};
				open.push({cost[0], cost[1], found->second});
			}
		});
	}
	search.states = nodes.size();
	return search;
}

void PushPuzzleSolver::Prepare(const PushGoal &goal)
{
	for (int group : goal.given)
		groupsAtLoad[static_cast<size_t>(group & 0xFF)] = true;
	if (goal.moving.empty())
		return;
	std::vector<Piece> kept;
	for (const Piece &piece : pieces) {
		if (std::find(goal.moving.begin(), goal.moving.end(), piece.home) != goal.moving.end())
			kept.push_back(piece);
		else
			fixedSolid[Index(piece.home)] = 1;
	}
	pieces = kept;
}

PushPuzzleSolver::Result PushPuzzleSolver::Solve(const PushGoal &goal)
{
	Result result;
	if (!loaded)
		return result;
	Prepare(goal);
	State first;
	for (const Piece &piece : pieces)
		first.push_back(piece.home);
	const Search best = Run(first, start, goal);
	result.solved = best.found;
	result.complete = best.complete;
	result.moves = best.moves;
	result.pushes = best.pushes;
	result.solution = best.solution;
	result.states = best.states;
	ForEachPush(first, Walk(start, Solid(first)), true, [&](const State &now, const PathTile &stands, const PushMove &move) {
		const Search after = Run(now, stands, goal);
		result.complete = result.complete && (after.found || after.complete);
		if (!after.found && after.complete)
			result.deadFirstPushes.push_back(Describe(move));
	});
	return result;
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
