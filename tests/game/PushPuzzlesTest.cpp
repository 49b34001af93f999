#include "objects/PropBoulder.h"
#include "objects/PropCrate.h"
#include "objects/PropSwitch.h"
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
