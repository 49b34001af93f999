#include "map/MapFiles.h"
#include "objects/NPCTownee.h"
#include "objects/PropBlockLower.h"
#include "objects/PropBoulder.h"
#include "objects/PropCrate.h"
#include "objects/PropSwitch.h"
#include "objects/PropTable.h"
#include "support/GridMap.h"
#include "support/ObjectTestWorld.h"
#include "support/PushPuzzleSolver.h"
#include "support/ShippedWorld.h"
#include "support/WorldPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

std::string SourcePath(const char *relative) { return std::string(TALVEX_SOURCE_DIR) + "/" + relative; }

// The numbers of a text in order: "reach (17, 2)" gives 17 and 2.
std::vector<int> Numbers(const std::string &text)
{
	std::vector<int> numbers;
	for (size_t at = 0; at < text.size();) {
		size_t end = at;
		while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0)
			end++;
		if (end == at) {
			at++;
			continue;
		}
		numbers.push_back(std::stoi(text.substr(at, end - at)));
		at = end;
	}
	return numbers;
}

// "held 31, 33, 35; bare 41; reach (17,2); given 44; moving (7,21), (26,19)"
// as the plan writes a goal.
PushGoal ReadGoal(const std::string &text)
{
	PushGoal goal;
	std::stringstream parts(text);
	std::string part;
	while (std::getline(parts, part, ';')) {
		const std::vector<int> numbers = Numbers(part);
		const bool reach = part.find("reach") != std::string::npos;
		if (reach || part.find("moving") != std::string::npos) {
			for (size_t i = 0; i + 1 < numbers.size(); i += 2)
				(reach ? goal.reach : goal.moving).push_back({numbers[i], numbers[i + 1]});
			continue;
		}
		std::vector<int> &into = part.find("bare") != std::string::npos ? goal.bare
			: part.find("given") != std::string::npos                   ? goal.given
																		: goal.held;
		into.insert(into.end(), numbers.begin(), numbers.end());
	}
	return goal;
}

std::set<std::string> ReadPushes(const std::string &text)
{
	std::set<std::string> pushes;
	if (text == "none")
		return pushes;
	std::stringstream parts(text);
	std::string part;
	while (std::getline(parts, part, ';')) {
		part.erase(0, part.find_first_not_of(' '));
		part.erase(part.find_last_not_of(' ') + 1);
		pushes.insert(part);
	}
	return pushes;
}

std::string Said(const PushPuzzleSolver &solver, const std::vector<PushMove> &moves)
{
	std::string said;
	for (const PushMove &move : moves)
		said += (said.empty() ? "" : ", ") + solver.Describe(move);
	return said;
}

// Searches a goal as the plan writes it and checks what the plan records:
// the fewest moves and pushes ("none" for both when nothing solves it) and
// the first pushes after which nothing does. Gives those first pushes back.
std::set<std::string> ExpectSearch(const PushPuzzleSolver &solver, const std::string &goal, const std::string &moves,
	const std::string &pushes, const std::string &deadPushes)
{
	const PushPuzzleSolver::Result found = solver.Solve(ReadGoal(goal));
	EXPECT_TRUE(found.complete) << "too large to search";
	EXPECT_EQ(found.solved, moves != "none") << "in " << found.states << " positions: " << Said(solver, found.solution);
	if (found.solved) {
		EXPECT_EQ(std::to_string(found.moves), moves) << Said(solver, found.solution);
		EXPECT_EQ(std::to_string(found.pushes), pushes) << Said(solver, found.solution);
	}
	const std::set<std::string> dead(found.deadFirstPushes.begin(), found.deadFirstPushes.end());
	std::string deadSaid;
	for (const std::string &push : dead)
		deadSaid += (deadSaid.empty() ? "" : "; ") + push;
	EXPECT_EQ(dead, ReadPushes(deadPushes)) << (deadSaid.empty() ? "none" : deadSaid);
	return dead;
}

// A yard drawn one character a tile: '#' wall, '.' floor, '~' water, 'o' a
// hole, 'S' where the hero starts, 'C' a crate, 'B' a boulder, 'P' and 'Q'
// the plates 10 and 11, 'L' a rock that sinks while plate 10 is held, 'T' a
// townsman, 'F' a table.
TileMapData Yard(const std::vector<std::string> &rows)
{
	const std::map<char, uint32_t> kinds = {{'C', PropCrate::kKind}, {'B', PropBoulder::kKind}, {'P', PropSwitch::kKind},
		{'Q', PropSwitch::kKind}, {'L', PropBlockLower::kKind}, {'T', NPCTownee::kKind},
		{'F', PropTable::kKind}};
	TileMapData data;
	data.width = static_cast<uint8_t>(rows.front().size());
	data.height = static_cast<uint8_t>(rows.size());
	data.border = 0;
	data.SetMapName("yard");
	uint16_t id = 20;
	for (size_t y = 0; y < rows.size(); y++)
		for (size_t x = 0; x < rows[y].size(); x++) {
			const char tile = rows[y][x];
			data.tiles.push_back(tile == '#' ? Flat(4) : tile == '~' ? Water() : tile == 'o' ? Hole() : Flat(1));
			MapObjectDef object;
			object.x = static_cast<uint16_t>(x);
			object.y = static_cast<uint16_t>(y);
			object.kind = kObjectSpawn;
			if (tile == 'S')
				data.objects.push_back(object);
			const auto kind = kinds.find(tile);
			if (kind == kinds.end())
				continue;
			object.kind = kObjectEntity;
			object.type = static_cast<uint8_t>(kind->second - kEntityKindFromTypeOffset);
			object.id = tile == 'P' ? 10 : tile == 'Q' ? 11 : id++;
			object.flag = tile == 'L' ? 10 : 0;
			data.entityRecords.push_back(object);
		}
	return data;
}

// The game's rules, each on a yard made for it.
TEST(PushPuzzles, SmallYardsFollowTheGamesRules)
{
	struct Case {
		const char *rule;
		std::vector<std::string> yard;
		const char *goal;
		const char *moves;
		const char *pushes;
		const char *dead;
	};
	const std::vector<std::string> heldPlate = {"########", "#SPB.LQ#", "########"};
	const Case cases[] = {
		{"a boulder rolls on over water, and a crate afloat there still stops it",
			{"##########", "#SB..P~~##", "#.####C###", "#......###", "##########"}, "held 10", "2", "2", "boulder (2,1) E"},
		{"a townsman or a table in the crate's way refuses the push, so it goes round by the far row",
			{"#######", "#.....#", "#.....#", "#...F.#", "#SCT.P#", "#.....#", "#######"}, "held 10", "3", "7",
			"crate (2,4) S; crate (2,4) W"},
		{"the hero holds the plate he pushes from while the push runs", heldPlate, "held 11", "1", "1", "none"},
		{"but a plate stays held only under what is left on it", heldPlate, "held 10", "none", "none", "boulder (3,1) E"},
		{"a crate dropped through a hole comes back to where it stood, so one stuck by the wall is not lost",
			{"#######", "#o....#", "#S.C..#", "#.P...#", "#######"}, "held 10", "2", "2", "none"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.rule);
		objecttest::BuiltMapLoader loader;
		loader.built = Yard(c.yard);
		const PushPuzzleSolver solver(loader);
		ASSERT_TRUE(solver.Loaded());
		ExpectSearch(solver, c.goal, c.moves, c.pushes, c.dead);
	}
}

// A puzzle that a wrong first push spoils says so on its map: the plan
// quotes the map's own words, and each quote is part of a line the map shows.
void ExpectSaidOnMap(const ShippedWorld &world, const std::string &name, const std::string &answer)
{
	const ShippedMap *map = world.Find(name);
	ASSERT_NE(map, nullptr) << name;
	std::vector<std::string> quotes;
	for (size_t open = answer.find('"'); open != std::string::npos; open = answer.find('"', open + 1)) {
		const size_t close = answer.find('"', open + 1);
		if (close == std::string::npos)
			break;
		quotes.push_back(answer.substr(open + 1, close - open - 1));
		open = close;
	}
	EXPECT_FALSE(quotes.empty()) << name << ": a puzzle a wrong push spoils quotes what its map says about it";
	for (const std::string &quote : quotes) {
		bool shown = false;
		for (const ShippedMap::Written &line : map->lines)
			shown = shown || line.text.find(quote) != std::string::npos;
		EXPECT_TRUE(shown) << name << " shows no line with \"" << quote << "\"";
	}
}

// Every puzzle of the plan's puzzle table, searched over its map: the fewest
// moves and pushes and the first pushes that leave it unsolvable are what
// the table says, a puzzle a wrong first push spoils says so on its map, and
// every map with a plate and something to push onto it has its row.
TEST(PushPuzzles, EveryPuzzleIsWhatThePlanRecords)
{
	WorldPlan plan;
	ASSERT_TRUE(plan.Read(SourcePath("docs/world.md")));
	const std::vector<const PlanTable *> tables = plan.TablesStartingWith("puzzle map");
	ASSERT_EQ(tables.size(), 1u) << "docs/world.md has one puzzle table";
	const PlanTable &table = *tables.front();
	const int goalColumn = table.Column("goal");
	const int movesColumn = table.Column("moves");
	const int pushesColumn = table.Column("pushes");
	const int deadColumn = table.Column("dead first pushes");
	ASSERT_TRUE(goalColumn > 0 && movesColumn > 0 && pushesColumn > 0 && deadColumn > 0);
	const int answerColumn = table.Column("what the map does about them");
	ASSERT_GT(answerColumn, 0);
	ShippedWorld world;
	world.Load();
	std::set<std::string> listed;
	std::map<std::string, std::unique_ptr<PushPuzzleSolver>> solvers; // one loaded map serves all its rows
	for (const std::vector<std::string> &row : table.rows) {
		SCOPED_TRACE(row[0] + ": " + row[1]);
		listed.insert(row[0]);
		std::unique_ptr<PushPuzzleSolver> &solver = solvers[row[0]];
		if (!solver)
			solver = std::make_unique<PushPuzzleSolver>(row[0]);
		ASSERT_TRUE(solver->Loaded());
		const auto cell = [&](int column) { return row[static_cast<size_t>(column)]; };
		if (!ExpectSearch(*solver, cell(goalColumn), cell(movesColumn), cell(pushesColumn), cell(deadColumn)).empty())
			ExpectSaidOnMap(world, row[0], cell(answerColumn));
	}
	for (const auto &[name, map] : world.Maps()) {
		if (map.kinds.count(PropSwitch::kKind) != 0 && (map.kinds.count(PropCrate::kKind) != 0 || map.kinds.count(PropBoulder::kKind) != 0)) {
			EXPECT_EQ(listed.count(name), 1u) << name << " has a plate and a pushable but no row in the puzzle table";
		}
	}
}

} // namespace
