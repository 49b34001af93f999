#pragma once
// The push puzzles of a shipped map, searched as the game plays them. The map
// is loaded as the game loads it (the TMX reader, the real entity factory,
// every load phase); what the search knows comes from it:
//   - the ground: a crate slides one tile per push and refuses a rise of more
//     than half a unit; a boulder rolls until a rise of more than its step, a
//     solid or the map's edge stops it, and turns downhill on a diagonal;
//     either one falls off ledges, sinks in water or lava (lost) and drops
//     back home after a fall through a hole;
//   - the solids: every placement whose collider is solid where the push
//     looks (trees, furniture, gates, doors, obelisks), the other pushables,
//     and the rock blocks, which follow the plates (switch ids) their flags
//     name: a plate is held while a pushable rests on it;
//   - the hero: he walks where the path finder walks him, around all that,
//     and pushes from the tile behind a pushable at about its height.
// A move pushes one pushable any number of tiles in one direction; the search
// finds the fewest moves (and among them the fewest pushes) that leave the
// goal's plates held and its bare plates bare, and every first push after
// which no solution is left.
#include "engine/core/Scene.h"
#include "map/TileMap.h"
#include "objects/MapEntityFactory.h"
#include "support/TilePathFinder.h"

#include <functional>
#include <string>
#include <vector>

struct PushGoal {
	std::vector<int> held; // plates (switch ids) a pushable must rest on
	std::vector<int> bare; // plates nothing may rest on
	std::vector<PathTile> reach; // tiles the hero must be able to walk to
	std::vector<int> given;      // groups a talk has switched on before
	// The pieces the search moves, by where they stand; the others stand
	// still as solids. Empty moves every piece.
	std::vector<PathTile> moving;
};

struct PushMove {
	int piece = 0;  // index into Pieces()
	PathTile from;  // where the piece stood
	PathTile step;  // the unit step of the push
	int pushes = 0;
};

class PushPuzzleSolver {
public:
	struct Piece {
		uint16_t id = 0;
		bool boulder = false;
		PathTile home;
	};
	struct Result {
		bool solved = false;
		int moves = 0;
		int pushes = 0;
		std::vector<PushMove> solution;
		std::vector<std::string> deadFirstPushes; // as Describe gives them, one push each
		size_t states = 0;                        // positions the search met
		bool complete = true;                     // false when a search gave up, too large
	};

	// Loads maps/NAME.tmx; the hero starts at the spawn area named arrival
	// (the first spawn when empty).
	explicit PushPuzzleSolver(const std::string &mapName, const std::string &arrival = "");
	bool Loaded() const { return loaded; }
	const std::vector<Piece> &Pieces() const { return pieces; }

	Result Solve(const PushGoal &goal);
	// "crate (9,2) S9": the piece, where it stood, the way and the tiles pushed.
	std::string Describe(const PushMove &move) const;

private:
	using State = std::vector<PathTile>; // each piece's tile; kLost when sunk
	struct Search {
		bool found = false;
		bool complete = true;
		int moves = 0;
		int pushes = 0;
		std::vector<PushMove> solution;
		size_t states = 0;
	};
	struct Block {
		PathTile tile;
		bool raisesOn = false; // a raising block stands while its group is on
		uint8_t group = 0;
	};
	struct Plate {
		PathTile tile;
		uint8_t group = 0;
	};

	bool InMap(const PathTile &tile) const;
	size_t Index(const PathTile &tile) const;
	float Centre(const PathTile &tile) const;
	// The solid tiles of a state: solids, pieces, standing blocks.
	std::vector<char> Solid(const State &state) const;
	std::vector<char> Walk(const PathTile &from, const std::vector<char> &solid) const;
	bool GroupOn(const State &state, uint8_t group) const;
	// The goal's start: its talks given, the pieces it leaves still made solid.
	void Prepare(const PushGoal &goal);
	bool IsGoal(const State &state, const std::vector<char> &walk, const PushGoal &goal) const;
	// Where one push sends a piece; false when the push is refused.
	bool Push(const State &state, const std::vector<char> &solid, size_t piece, const PathTile &step,
		PathTile &to) const;
	std::string Key(const State &state, const PathTile &hero) const;
	// Every push from a position, the hero's walk given: each move's every length (one tile only
	// with oneTile), with where it leaves the pieces and the hero.
	void ForEachPush(const State &state, const std::vector<char> &reach, bool oneTile,
		const std::function<void(const State &, const PathTile &, const PushMove &)> &visit) const;
	// The fewest moves from a position to the goal.
	Search Run(const State &first, const PathTile &hero, const PushGoal &goal) const;

	Scene scene; // outlives the map, which frees the objects the scene lists
	TileMap map;
	MapEntityFactory factory;
	TilePathFinder finder;
	bool loaded = false;
	int width = 0;
	int height = 0;
	PathTile start;
	std::vector<Piece> pieces;
	std::vector<Block> blocks;
	std::vector<Plate> plates;
	std::vector<float> centres;               // each tile's ground height at its middle
	std::vector<char> fixedSolid;             // by placements that never move
	std::vector<uint8_t> stepMask;            // per tile, the neighbours the ground lets the hero step to
	std::vector<bool> groupsAtLoad = std::vector<bool>(256, false);
};
