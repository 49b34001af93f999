#pragma once
// The push puzzles of a shipped map, searched as the game plays them. The map
// is loaded as the game loads it (the TMX reader, the real entity factory,
// every load phase) and its placements are started, so that their colliders
// stand; what the search knows comes from them and from the props' own rules:
//   - the ground: a crate slides one tile per push and refuses ground ahead
//     more than half a unit above where it rests; a boulder rolls on until a
//     rise of more than its step, a solid or the map's edge stops it, and
//     turns downhill on a diagonal. Either one falls off ledges. On water or
//     lava it rests at its own water floor, still solid: a boulder rolls on
//     across it, a crate afloat moves only onto shore no higher than its
//     float allows (never along the water, whose surface stands above it).
//     One that drops through a hole is gone for the game's second and then
//     falls back onto its home tile: the hero's next push is taken to come
//     after that, and a drop onto a home tile another piece holds is not made.
//   - the solids: every placement whose collider is solid where the push
//     looks (furniture, signs, fires, obelisks), the other pushables, and the
//     rock blocks and locked doors, which follow their groups. Trees and
//     grass the hero cuts down, and a door without a lock he opens by hand,
//     so none of those stands in the way.
//   - the plates (switch ids): a plate holds its group on while anything
//     rests on it: a pushable, someone placed on it, or the hero, who holds
//     the plate he pushes from while his push runs and lets it go as he walks
//     away. A piece that leaves a plate lets it go before it gets anywhere.
//     A move that would leave a piece where a rock rises under it is not
//     made: the game has no rule for where the rock shoves it.
//   - people and foes: a push into the tile where one stands is refused; a
//     boulder already rolling knocks aside those further along. Those that
//     roam are taken where the map places them, and those hidden at load
//     (called out later by a script) not at all.
//   - the hero: he walks where the path finder walks him, around all that
//     but people and foes (he goes round them or beats them), and pushes
//     from the tile behind a pushable at about its height, walking up behind
//     a crate after each tile it slides.
// A move pushes one pushable any number of tiles in one direction. A goal's
// plates are those held, and bare, once the hero has walked away; the search
// finds the fewest moves (and among them the fewest pushes) that leave them
// so, and every first push after which no such position is left.
#include "engine/core/Scene.h"
#include "map/TileMap.h"
#include "objects/MapEntityFactory.h"
#include "support/TilePathFinder.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

struct PushGoal {
	std::vector<int> held; // plates (switch ids) that must stay held once the hero walks away
	std::vector<int> bare; // plates nothing may rest on then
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
		size_t states = 0;                        // positions the searches met
		bool complete = true;                     // false when a search gave up, too large
	};

	// Loads maps/NAME.tmx; the hero starts at the spawn area named arrival
	// (the first spawn when empty).
	explicit PushPuzzleSolver(const std::string &mapName, const std::string &arrival = "");
	// A map a test builds, handed over by its loader; the hero starts at its
	// first spawn.
	explicit PushPuzzleSolver(MapLoader &loader);
	bool Loaded() const { return loaded; }
	const std::vector<Piece> &Pieces() const { return pieces; }

	// Searches one goal; the map stays as loaded, so one solver serves every
	// goal of its map.
	Result Solve(const PushGoal &goal) const;
	// "crate (9,2) S9": the piece, where it stood, the way and the tiles pushed.
	std::string Describe(const PushMove &move) const;

private:
	class Search; // one goal's positions, in the source

	using Groups = std::bitset<256>;
	static constexpr int kCrate = 0;
	static constexpr int kBoulder = 1;
	struct Block {
		int tile = 0;
		bool raisesOn = false; // a raising block stands while its group is on
		uint8_t group = 0;
	};
	struct Plate {
		int tile = 0;
		uint8_t group = 0;
	};

	bool InMap(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
	// The tile one step along direction (0 north, 1 east, 2 south, 3 west); -1 off the map.
	int Next(int tile, int direction) const;
	void Load(const std::string &path, const std::string &arrival);
	PathTile TileOf(int tile) const { return {tile % width, tile / width}; }
	// Reads what the search needs from the loaded map.
	void ReadPlacements();
	void ReadGround();

	Scene scene; // outlives the map, which frees the objects the scene lists
	TileMap map;
	MapEntityFactory factory;
	TilePathFinder finder;
	bool loaded = false;
	int width = 0;
	int height = 0;
	int start = 0;
	std::vector<Piece> pieces;
	std::vector<Block> blocks;
	std::vector<Plate> plates;
	Groups plated;                 // groups some plate holds
	Groups groupsAtLoad;
	std::vector<uint8_t> placedSolid;      // by placements that never move
	std::vector<uint8_t> standing;         // where people and foes are placed
	std::vector<float> ground;             // the ground's height at each tile's middle
	std::array<std::vector<float>, 2> rest; // where a crate and a boulder rest on each tile
	std::vector<uint8_t> fallsThrough;     // holes: a piece dropping in comes back home
	std::vector<std::array<int8_t, 4>> headingAfter; // the way a boulder leaves each tile, by the way it came
	// A rolling boulder's height leaving each tile, and the ground it meets
	// entering it, by direction of roll.
	std::array<std::vector<float>, 4> leaving;
	std::array<std::vector<float>, 4> entering;
	std::vector<std::vector<int>> walkSteps;     // the tiles the ground lets the hero step to from each
	std::vector<std::vector<int>> walkStepsInto; // and those he steps to each from
};
