/*
 * Loads every shipped map with the game's real object factory and checks that each one finishes
 * loading from both "maps/" and "mapo/". For the "maps/" copies it also collects exits and saved
 * flags. It then checks each area against the world map's journey links, checks that news areas
 * hold a scroll, and checks that every summary mission's save flag is written by some map.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/FileAccess.h"
#include "engine/core/NameHash.h"
#include "engine/core/Scene.h"
#include "map/MapCommand.h"
#include "map/Missions.h"
#include "map/TileMap.h"
#include "map/TileMapData.h"
#include "map/WorldMap.h"
#include "objects/GameLink.h"
#include "objects/MapEntityFactory.h"
#include "objects/PropHut.h"
#include "objects/PropScroll.h"

namespace {

// Caps the number of Step calls so a map that never finishes loading cannot hang the test; the
// load phase is checked afterwards.
constexpr int kMostLoadSteps = 200;
constexpr float kFrame = 1.0f / 60.0f;

// Returns file names ending in ".tmx" with the extension removed, skipping the world map file. If
// the folder cannot be opened the list is empty, which then fails the size assertion.
std::vector<std::string> ShippedMaps(const char *folder)
{
	std::vector<std::string> names;
	DirectoryHandle listing = OpenDirectory(folder);
	if (listing == nullptr)
		return names;
	while (const char *entry = ReadDirectoryName(listing.get())) {
		std::string name = entry;
		if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmx") == 0 && name != kWorldMapFile)
			names.push_back(name.substr(0, name.size() - 4));
	}
	return names;
}

struct LoadedArea {
	std::set<uint16_t> exits;
	std::set<uint16_t> saves;
	bool news = false;
};

// Loads one map through every phase with the game's own object factory and
// notes where its exits lead and which flags its scripts save.
bool LoadArea(const std::string &path, LoadedArea &area, std::string &log)
{
	GameLink link;
	GameLink::Install(&link);
	MapEntityFactory factory;
	Scene scene;
	TileMap map;
	scene.state = kSceneActive;
	scene.AddEntity(&map);
	map.SetEntityFactory(&factory);
	testing::internal::CaptureStdout();
	map.Load(path.c_str(), 0, nullptr); // scripts compiled, none started
	int steps = 0;
	while (map.Step() && ++steps < kMostLoadSteps) {
	}
	// Three frames let the created entities run once before the map is read.
	for (int i = 0; i < 3; i++)
		scene.Update(kFrame);
	log = testing::internal::GetCapturedStdout();
	// Read before Clear, which would reset the load state.
	bool loaded = map.GetLoadState().phase == kPhaseLoaded;
	const TileMapData &data = map.GetMapData();
	for (const MapObjectDef &object : data.objects)
		if (object.kind == kObjectExit)
			area.exits.insert(object.key);
	for (const MapObjectDef &record : data.entityRecords) {
		// Reading any scroll of an area reads its news, the news sheet's
		// or another.
		if (dynamic_cast<PropScroll *>(record.entity) != nullptr)
			area.news = true;
		// A hut's door is the way into the map of its name.
		if (record.name.IsSet() && dynamic_cast<PropHut *>(record.entity) != nullptr)
			area.exits.insert(HashName(record.name.Get()));
	}
	for (const MapCommand &command : data.commands)
		if (command.code == kCmdSave && command.value < data.strings.size())
			area.saves.insert(HashName(data.strings[command.value].Get()));
	// Clearing the map and removing the link leave nothing behind for the next load.
	map.Clear();
	GameLink::Install(nullptr);
	return loaded;
}

}

TEST(WorldMapAreas, EveryShippedMapLoadsAndLeadsToItsNeighbours)
{
	WorldMap world;
	ASSERT_TRUE(world.Load(false));
	Missions missions;
	ASSERT_TRUE(missions.Load());
	const char *const newsAreas[] = {"black3", "blacktotown", "cold4", "far6", "far41",
	                                 "mountain2", "north2", "nortow3", "south0", "south4"};

	std::set<uint16_t> saved;
	std::vector<std::string> names = ShippedMaps("maps");
	// There must be at least one map file for each world map location.
	ASSERT_GE(names.size(), static_cast<size_t>(world.GetCount()));
	for (const std::string &name : names) {
		SCOPED_TRACE(name);
		for (const char *folder : {"maps/", "mapo/"}) {
			LoadedArea area;
			std::string log;
			ASSERT_TRUE(LoadArea(folder + name + ".tmx", area, log)) << folder << log;
			// "mapo/" copies only need to load; journey, news and save checks use the "maps/"
			// copy.
			if (std::string(folder) == "mapo/")
				continue;
			saved.insert(area.saves.begin(), area.saves.end());
			// Each area reaches the place before it on the journey and every
			// place that follows it.
			uint16_t key = HashName(name.c_str());
			for (uint16_t i = 0; i < world.GetCount(); ++i) {
				const WorldMapLocation *place = world.GetLocation(i);
				// A previousKey of 0 marks the first place of the journey, which has no way back.
				if (place->nameKey == key && place->previousKey != 0) {
					EXPECT_EQ(1u, area.exits.count(place->previousKey)) << "no way back";
				}
				if (place->previousKey == key) {
					EXPECT_EQ(1u, area.exits.count(place->nameKey)) << "no way on to " << place->name;
				}
			}
			for (const char *news : newsAreas) {
				if (name == news) {
					EXPECT_TRUE(area.news) << "a news area holds its scroll";
				}
			}
		}
	}
	for (size_t i = 0; i < kSummaryMissionCount; ++i)
		EXPECT_EQ(1u, saved.count(missions.GetMission(i)->save)) << missions.GetMission(i)->stub << " is saved somewhere";
}
