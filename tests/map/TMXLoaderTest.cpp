/*
 * Tests the TMX map reader against the two shipped home maps and against small maps written to a
 * temporary folder. TmxText assembles a map document from replaceable pieces, Object and Property
 * build its children, and the TmxReader fixture writes that text and loads it with stdout
 * captured, so each test can compare what the reader printed. The fixture's RecordingMapLink
 * carries the difficulty that decides which "mode" objects survive, so a test sets it before
 * loading. Table-driven tests cover refusal messages, tile data, map properties, object placement,
 * script compilation, and broken input that must be refused without a crash.
 */
#include "map/TMXLoader.h"

#include "engine/core/NameHash.h"
#include "engine/core/FileAccess.h"
#include "map/TileMapData.h"
#include "support/RecordingMapLink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The pieces of a small TMX file, as the editor would write it.
struct TmxText {
	// The defaults make a valid 3 by 2 map of 16-pixel tiles, so each row changes only the one
	// piece it is about and the rest still loads.
	std::string rootAttrs = "tilewidth=\"16\" tileheight=\"16\"";
	std::string properties; // children of the map's <properties>; none when empty
	std::string layerAttrs = "width=\"3\" height=\"2\"";
	std::string dataAttrs = "encoding=\"csv\"";
	// Six cells for the default 3 by 2 layer; a test that changes layerAttrs must supply data of
	// its own or rely on how the reader treats short or long lists.
	std::string data = "2,2,2,\n2,2,2";
	std::string objects; // children of the <objectgroup>; none when empty

	// Joins the pieces in the order Tiled writes them: map properties, tileset, one layer, then
	// the optional object group.
	std::string Build() const
	{
		std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" " + rootAttrs + ">\n";
		// An empty string leaves out the whole <properties> element, not just its children, so "no
		// properties" and "an empty list" cannot be told apart here.
		if (!properties.empty())
			text += " <properties>\n" + properties + "\n </properties>\n";
		text += " <tileset firstgid=\"1\" source=\"terrain.tsx\"/>\n";
		// The layer's attributes and the data text go in verbatim, which lets a row write broken
		// sizes or encodings that the reader must refuse.
		text += " <layer id=\"1\" name=\"ground\" " + layerAttrs + ">\n  <data " + dataAttrs + ">\n" + data +
			"\n</data>\n </layer>\n";
		if (!objects.empty())
			text += " <objectgroup id=\"2\" name=\"objects\">\n" + objects + "\n </objectgroup>\n";
		return text + "</map>\n";
	}
};

// Always writes a value attribute, even an empty one; rows that need a property with no value at
// all write the element by hand.
std::string Property(const std::string &name, const std::string &value)
{
	return "<property name=\"" + name + "\" value=\"" + value + "\"/>";
}

// An object with the given attributes and script lines (children of its
// <properties>).
std::string Object(const std::string &attrs, const std::string &properties = "")
{
	// With no script lines the object is self-closing, so the reader sees no <properties> child at
	// all.
	if (properties.empty())
		return "<object " + attrs + "/>";
	return "<object " + attrs + "><properties>" + properties + "</properties></object>";
}

// Linear search by Tiled id; returns null when the id is absent, which the tests use to show an
// object was dropped.
const MapObjectDef *FindById(const std::vector<MapObjectDef> &list, uint16_t id)
{
	for (const MapObjectDef &object : list)
		if (object.id == id)
			return &object;
	return nullptr;
}

// Checks all three fields of one compiled script line, so a mismatch reports which field differs.
void ExpectCommand(const MapCommand &command, uint32_t code, uint8_t argument, uint16_t value)
{
	EXPECT_EQ(command.code, code);
	EXPECT_EQ(command.argument, argument);
	EXPECT_EQ(command.value, value);
}

// Each test gets its own temporary folder and map link, so files and difficulty do not leak
// between tests.
class TmxReader : public testing::Test {
protected:
	// The game's difficulty decides which objects a map places.
	RecordingMapLink game;

	// Every fixture goes to the same default name, so a later Write overwrites the earlier file; a
	// test that needs both keeps the first one's path only until the next write.
	std::string Write(const std::string &text, const std::string &name = "fixture.tmx")
	{
		std::string path = folder.Path(name);
		TempFolder::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
		return path;
	}

	// Loads the file; log receives what the reader printed.
	bool Load(const std::string &path, TileMapData &data, uint16_t flags, std::string *log = nullptr)
	{
		// Captures stdout around the load so the printed warnings can be compared exactly; a test
		// that passes no log still keeps them out of the test output.
		testing::internal::CaptureStdout();
		TMXLoader loader;
		bool loaded = loader.Load(path.c_str(), data, flags);
		std::string printed = testing::internal::GetCapturedStdout();
		if (log != nullptr)
			*log = printed;
		return loaded;
	}

	bool LoadText(const TmxText &tmx, TileMapData &data, uint16_t flags = 0, std::string *log = nullptr)
	{
		return Load(Write(tmx.Build()), data, flags, log);
	}

	// Declared after game, so it is built after the link and torn down before it.
	TempFolder folder;
};

} // namespace

TEST_F(TmxReader, SampleMapReadsWholeWithItsScripts)
{
	// The same home map is checked from both data folders, so both copies must agree on every
	// value below.
	const char *paths[] = {"maps/home.tmx", "mapo/home.tmx"};
	for (const char *path : paths) {
		SCOPED_TRACE(path);
		TileMapData data;
		std::string log;
		ASSERT_TRUE(Load(path, data, 0, &log));
		// An empty log means every property had a value and nothing in the file was refused.
		EXPECT_EQ(log, ""); // no missing values, nothing refused
		EXPECT_EQ(data.width, 24);
		EXPECT_EQ(data.height, 26);
		EXPECT_EQ(data.tileWidth, 16);
		EXPECT_STREQ(data.GetMapName(), "home");
		EXPECT_EQ(data.border, 2);
		EXPECT_EQ(data.environmentId, HashName("grassland"));
		EXPECT_EQ(data.layerIds[6], HashName("water"));
		EXPECT_STREQ(data.music.Get(), "start");
		EXPECT_STREQ(data.title.Get(), "Home\nWhere every road begins");
		EXPECT_EQ(data.highestObjectId, 306); // the old sword's record, which shares the homesword group's low byte

		// Every tile kind but the hole is on the map, and a few cells as drawn.
		ASSERT_EQ(data.tiles.size(), 24u * 26u);
		// Collecting the distinct kinds shows that kinds 1 to 9 each appear at least once and that
		// no other kind does.
		std::set<uint32_t> kinds;
		for (const MapTile &tile : data.tiles)
			kinds.insert(tile.kind);
		EXPECT_EQ(kinds, (std::set<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
		struct Cell {
			int x, y;
			uint32_t kind;
			uint8_t level, secondLevel;
		};
		// Each row is x, y, then the expected kind, level and second level of that cell.
		const Cell cells[] = {
			{0, 0, 1, 3, 3},   {1, 1, 3, 2, 1},  {8, 1, 4, 2, 1},  {8, 7, 5, 2, 1},  {1, 7, 2, 2, 1},
			{4, 8, 6, 2, 1},   {3, 4, 7, 4, 3},  {22, 10, 8, 2, 1}, {8, 4, 9, 2, 1}, {4, 4, 1, 5, 5},
			{3, 13, 1, 1, 1},  {4, 13, 1, 1, 1}, {14, 13, 1, 7, 0}, {19, 14, 2, 3, 7}, {23, 17, 1, 4, 4},
			{10, 0, 1, 1, 1},  {0, 8, 1, 1, 1},  {23, 7, 1, 1, 1},  {11, 25, 1, 1, 1}, {13, 19, 1, 2, 2},
		};
		for (const Cell &cell : cells) {
			SCOPED_TRACE("cell " + std::to_string(cell.x) + "," + std::to_string(cell.y));
			// Tiles are stored row by row, so cell (x, y) sits at y * width + x; for (22, 10) that
			// is 10 * 24 + 22 = 262.
			const MapTile &tile = data.tiles[cell.y * data.width + cell.x];
			EXPECT_EQ(tile.kind, cell.kind);
			EXPECT_EQ(tile.level, cell.level);
			EXPECT_EQ(tile.secondLevel, cell.secondLevel);
		}

		// Objects: the four "mode" chooks stay out below Brutal.
		EXPECT_EQ(data.objects.size(), 36u);
		EXPECT_EQ(data.entityRecords.size(), 25u);
		for (uint16_t id : {59, 60, 61, 63})
			EXPECT_EQ(FindById(data.entityRecords, id), nullptr) << id;
		// One link to an edge: town, the woods, the beach, the orchard.
		EXPECT_EQ(data.exits[kExitNorth].id, 1);
		EXPECT_EQ(data.exits[kExitEast].id, 2);
		EXPECT_EQ(data.exits[kExitSouth].id, 3);
		EXPECT_EQ(data.exits[kExitWest].id, 5);

		const MapObjectDef *maren = FindById(data.entityRecords, 30);
		ASSERT_NE(maren, nullptr);
		EXPECT_EQ(maren->type, 24);
		EXPECT_EQ(maren->x, 16);
		EXPECT_EQ(maren->y, 9);
		EXPECT_EQ(maren->key, HashName("maren"));
		EXPECT_EQ(maren->facing, 1);
		ASSERT_EQ(maren->commandCount, 5);
		// A record's script is a run of commandCount lines starting at firstCommand in the shared
		// command table.
		const MapCommand *script = &data.commands[maren->firstCommand];
		ExpectCommand(script[0], 3, 50, 52); // her warning until the sword is held
		ExpectCommand(script[1], 1, 75, 77); // her thanks once Bess is home and the stone given
		ExpectCommand(script[2], 1, 74, 18); // asking after Bess once the hero said yes
		// The value of this line is not fixed; it is an index into the message table, checked
		// through the text it points at.
		ExpectCommand(script[3], 18, 17, script[3].value);
		EXPECT_STREQ(data.messages[script[3].value].Get(), "My hen Bess has run off again. Will you find her?");
		EXPECT_EQ(script[4].code, 17u);

		const MapObjectDef *well = FindById(data.entityRecords, 40);
		ASSERT_NE(well, nullptr);
		EXPECT_EQ(well->type, 61);
		ASSERT_EQ(well->commandCount, 2);
		// A model prop's two lines hold indices into the message table: the first the model file,
		// the second its texture.
		EXPECT_STREQ(data.messages[data.commands[well->firstCommand].value].Get(), "models/well.iqm");
		EXPECT_STREQ(data.messages[data.commands[well->firstCommand + 1].value].Get(), "mats/well.png");

		// Trigger 13 is a plain object, not an entity record, and its flag comes from its "flag"
		// property rather than from a script line.
		const MapObjectDef *trigger = FindById(data.objects, 13);
		ASSERT_NE(trigger, nullptr);
		EXPECT_EQ(trigger->flag, 1);
		EXPECT_EQ(trigger->commandCount, 2);
	}
}

TEST_F(TmxReader, SampleMapAtBrutalAndWithoutScripts)
{
	// At difficulty 2 the four "mode" chooks are kept, so the record count rises from 25 to 29.
	game.difficulty = 2;
	TileMapData brutal;
	ASSERT_TRUE(Load("maps/home.tmx", brutal, 0));
	EXPECT_EQ(brutal.entityRecords.size(), 29u);
	const MapObjectDef *flipped = FindById(brutal.entityRecords, 63);
	ASSERT_NE(flipped, nullptr);
	EXPECT_EQ(flipped->flipX, 1);
	// The "mode" line decides whether the object is placed but adds no command, so the kept chook
	// has an empty script.
	EXPECT_EQ(flipped->commandCount, 0); // "mode" compiles to nothing

	// Without scripts only the model prop keeps its lines.
	game.difficulty = 1;
	TileMapData preview;
	// With kLoadNoScripts only model and texture lines compile, so the table holds two lines each
	// for the well and the cart.
	ASSERT_TRUE(Load("maps/home.tmx", preview, TMXLoader::kLoadNoScripts));
	EXPECT_EQ(preview.commands.size(), 4u); // the well's and the cart's model and texture
	EXPECT_EQ(preview.messages.size(), 4u);
	EXPECT_EQ(FindById(preview.entityRecords, 40)->commandCount, 2);
}

TEST_F(TmxReader, RefusedFilesLogOneLineAndReturnFalse)
{
	TmxText plain;
	struct Row {
		const char *name;
		std::string text; // written as the file; none for a missing file
		bool write;
		std::string message; // "%s" stands for the path
	};
	// Copies the plain fixture, lets the lambda change one piece, and returns the built text, so
	// each row differs from a valid map in just one way.
	auto with = [&](auto change) {
		TmxText t = plain;
		change(t);
		return t.Build();
	};
	// The "absurd" row shows how sizes are read: 99999999999 clamps to 2147483647 and "abc" reads
	// as 0, and the message prints those values.
	const Row rows[] = {
		{"not well-formed", "<map><layer>", true, "Couldn't load map %s"},
		{"missing file", "", false, "Couldn't find valid map on %s"},
		{"empty file", "", true, "Couldn't find valid map on %s"},
		{"other root", "<tileset/>", true, "Couldn't find valid map on %s"},
		{"no layer", "<map tilewidth=\"16\"><objectgroup/></map>", true, "Couldn't find valid map layer on %s"},
		{"no data", "<map tilewidth=\"16\"><layer width=\"2\" height=\"2\"/></map>", true,
			"Couldn't find valid map data on %s"},
		{"zero high", with([](TmxText &t) { t.layerAttrs = "width=\"20\" height=\"0\""; }), true,
			"Invalid map dimensions on %s (20x0)"},
		{"too wide", with([](TmxText &t) { t.layerAttrs = "width=\"256\" height=\"3\""; }), true,
			"Invalid map dimensions on %s (256x3)"},
		{"negative", with([](TmxText &t) { t.layerAttrs = "width=\"-5\" height=\"3\""; }), true,
			"Invalid map dimensions on %s (-5x3)"},
		{"absurd", with([](TmxText &t) { t.layerAttrs = "width=\"99999999999\" height=\"abc\""; }), true,
			"Invalid map dimensions on %s (2147483647x0)"},
		{"base64", with([](TmxText &t) { t.dataAttrs = "encoding=\"base64\""; t.data = "AQAAAAEAAAA="; }), true,
			"Unsupported map data encoding base64 on %s"},
		{"compressed", with([](TmxText &t) { t.dataAttrs = "encoding=\"csv\" compression=\"zlib\""; }), true,
			"Unsupported map data compression zlib on %s"},
		{"no tile width", with([](TmxText &t) { t.rootAttrs = "tileheight=\"16\""; }), true,
			"Invalid tile width on %s"},
		{"zero tile width", with([](TmxText &t) { t.rootAttrs = "tilewidth=\"0\""; }), true,
			"Invalid tile width on %s"},
		{"tile width past a byte", with([](TmxText &t) { t.rootAttrs = "tilewidth=\"256\""; }), true,
			"Invalid tile width on %s"},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		// The missing-file row writes nothing and points at a name no test creates.
		std::string path = row.write ? Write(row.text) : folder.Path("missing.tmx");
		std::string expected = std::string(row.message) + "\n";
		// The "%s" marker becomes the full path, so the expected line matches the path the reader
		// was given.
		expected.replace(expected.find("%s"), 2, path);

		TileMapData data;
		std::string log;
		EXPECT_FALSE(Load(path, data, 0, &log));
		// The file reader adds its own line for a missing file; the map's
		// line ends the output.
		ASSERT_GE(log.size(), expected.size());
		// Only the tail is compared because a missing file also gets a line from the file reader
		// before the map's own line.
		EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
		EXPECT_TRUE(data.tiles.empty());

		testing::internal::CaptureStdout();
		TMXLoader loader;
		// CanLoad must refuse the same files and print the same final line as Load.
		EXPECT_FALSE(loader.CanLoad(path.c_str()));
		std::string canLoadLog = testing::internal::GetCapturedStdout();
		ASSERT_GE(canLoadLog.size(), expected.size());
		EXPECT_EQ(canLoadLog.substr(canLoadLog.size() - expected.size()), expected);
	}
}

TEST_F(TmxReader, TheLargestMapKeepsItsLowerRows)
{
	// 255 x 255 ids with flip flags run far past 64 KiB of text.
	TmxText tmx;
	// 255 by 255 is the largest size the refusal rows leave room for, since 256 is refused as too
	// wide.
	tmx.layerAttrs = "width=\"255\" height=\"255\"";
	std::string data;
	for (int y = 0; y < 255; y++) {
		for (int x = 0; x < 255; x++) {
			bool corner = x == 254;
			data += corner ? "2684354569" : "3221225474"; // a turned diagonal at the end of each row
			data += (y == 254 && x == 254) ? "" : ",";
		}
		data += "\n";
	}
	tmx.data = data;
	// Each cell is a ten-digit number plus a comma, about 255 * 255 * 11 = 715275 characters, well
	// past the 655350 checked here.
	ASSERT_GT(data.size(), 65535u * 10u);
	TileMapData map;
	TMXLoader loader;
	ASSERT_TRUE(loader.CanLoad(Write(tmx.Build()).c_str()));
	ASSERT_TRUE(LoadText(tmx, map));
	ASSERT_EQ(map.tiles.size(), 255u * 255u);
	for (int y : {0, 100, 200, 254}) {
		SCOPED_TRACE("row " + std::to_string(y));
		// The first and last cells are checked on rows spread down to the last, so a reader that
		// stopped partway through the text would fail on the lower rows.
		EXPECT_EQ(map.tiles[y * 255 + 0].kind, 1u);
		EXPECT_EQ(map.tiles[y * 255 + 0].level, 1);
		EXPECT_EQ(map.tiles[y * 255 + 254].kind, 4u);
	}
}

TEST_F(TmxReader, TileDataWalk)
{
	struct Row {
		const char *name;
		std::string dataAttrs;
		std::string data;
		uint8_t levels[3]; // first level of the three cells
	};
	// Each row is a 3 by 1 layer, and the levels are compared cell by cell; a cell left unfilled
	// keeps level 0.
	const Row rows[] = {
		{"plain", "encoding=\"csv\"", "2,3,\n4", {1, 2, 3}},
		{"empty tokens", "encoding=\"csv\"", ",,5", {4, 0, 0}},
		{"a line feed joins digits", "encoding=\"csv\"", "2\n3,4", {2, 3, 0}}, // 23 is tile 22: 2 over water
		{"signs and blanks are skipped", "encoding=\"csv\"", " -2 , +3 ,x4", {1, 2, 3}},
		{"numbers past the grid", "encoding=\"csv\"", "2,3,4,5,6,2,3,4,5,6,2,3", {1, 2, 3}},
		{"trailing comma", "encoding=\"CSV\"", "4,4,4,", {3, 3, 3}},
		{"no text", "encoding=\"csv\"", "", {0, 0, 0}},
		{"no encoding, tile elements", "", "<tile gid=\"2\"/><tile gid=\"3\"/><tile gid=\"4\"/>", {0, 0, 0}},
		{"huge numbers", "encoding=\"csv\"", "99999999999999999999999999999999,2,3", {0, 1, 2}},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		TmxText tmx;
		tmx.layerAttrs = "width=\"3\" height=\"1\"";
		tmx.dataAttrs = row.dataAttrs;
		tmx.data = row.data;
		TileMapData data;
		ASSERT_TRUE(LoadText(tmx, data));
		ASSERT_EQ(data.tiles.size(), 3u);
		// Only the first level is compared; kind and second level are covered by the sample map
		// test.
		for (int i = 0; i < 3; i++)
			EXPECT_EQ(data.tiles[i].level, row.levels[i]) << "cell " << i;
	}
}

TEST_F(TmxReader, MapPropertiesInDocumentOrder)
{
	struct Row {
		const char *name;
		std::string properties;
		float zoom;
		uint8_t border;
		uint16_t env;
		uint16_t layer1, layer3, water;
		const char *music;
		const char *title;
	};
	const uint16_t stone = HashName("stone");
	const uint16_t lake = HashName("lake");
	// Each row loads a map holding only these properties; when a value is absent, zoom defaults to
	// 1.0 and border to 255.
	const Row rows[] = {
		{"water ends the list", Property("layer1", "stone") + Property("water", "lake") + Property("zoom", "3"),
			1.0f, 255, 0, stone, 0, lake, nullptr, nullptr},
		{"after water nothing is read", Property("water", "lake") + Property("env", "forest") + Property("border", "4"),
			1.0f, 255, 0, 0, 0, lake, nullptr, nullptr},
		{"zoom and border", Property("zoom", "2.5") + Property("border", "3"), 2.5f, 3, 0, 0, 0, 0, nullptr, nullptr},
		{"names compare by hash", Property("Layer 3", "stone") + Property("ENV", "Forest"), 1.0f, 255,
			HashName("forest"), 0, stone, 0, nullptr, nullptr},
		{"no zoom", Property("zoom", "0"), 1.0f, 255, 0, 0, 0, 0, nullptr, nullptr},
		{"zoom not a number", Property("zoom", "nan"), 1.0f, 255, 0, 0, 0, 0, nullptr, nullptr},
		{"border without value", "<property name=\"border\"/>", 1.0f, 0, 0, 0, 0, 0, nullptr, nullptr},
		{"border past a byte", Property("border", "300"), 1.0f, 44, 0, 0, 0, 0, nullptr, nullptr},
		{"layer without value", "<property name=\"layer3\"/>", 1.0f, 255, 0, 0, 0, 0, nullptr, nullptr},
		{"music and title", Property("music", "town") + Property("title", "Home"), 1.0f, 255, 0, 0, 0, 0, "town",
			"Home"},
		{"empty music and a title body", Property("music", "") + "<property name=\"title\" value=\"\">Line\nTwo</property>",
			1.0f, 255, 0, 0, 0, 0, nullptr, "Line\nTwo"},
		{"nameless and unknown properties", "<property value=\"x\"/>" + Property("colour", "red") + Property("env", "snow"),
			1.0f, 255, HashName("snow"), 0, 0, 0, nullptr, nullptr},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		TmxText tmx;
		tmx.properties = row.properties;
		TileMapData data;
		ASSERT_TRUE(LoadText(tmx, data));
		// In the "border past a byte" row, 300 is stored as 300 - 256 = 44, and a border with no
		// value reads as 0 instead of the default.
		EXPECT_FLOAT_EQ(data.zoom, row.zoom);
		EXPECT_EQ(data.border, row.border);
		EXPECT_EQ(data.environmentId, row.env);
		EXPECT_EQ(data.layerIds[0], row.layer1);
		EXPECT_EQ(data.layerIds[2], row.layer3);
		EXPECT_EQ(data.layerIds[6], row.water);
		EXPECT_STREQ(data.music.Get(), row.music);
		EXPECT_STREQ(data.title.Get(), row.title);
	}
}

TEST_F(TmxReader, ObjectKindsAndPlacements)
{
	struct Row {
		const char *name;
		std::string attrs;
		bool entity; // filed with the entity records
		uint32_t kind;
		uint8_t type;
		int16_t x, y;
		uint16_t w, h;
		uint8_t size, rotation, flipX, flipY, flipDiagonal;
	};
	// Columns follow the Row fields. For the trigger, pixels 32, 48, 48, 32 become tiles 2, 3, 3,
	// 2, and its size is the smaller side, 2.
	const Row rows[] = {
		{"trigger", "id=\"1\" type=\"Trigger\" x=\"32\" y=\"48\" width=\"48\" height=\"32\"", false, 2, 0, 2, 3, 3, 2, 2, 0, 0, 0, 0},
		{"exit", "id=\"1\" type=\"map\"", false, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
		{"message", "id=\"1\" type=\"message\" x=\"16\"", false, 4, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0},
		{"load by class", "id=\"1\" class=\"load\"", false, 5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
		{"an empty type hides the class", "id=\"1\" type=\"\" class=\"load\"", false, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
		{"spawn", "id=\"1\" type=\"spawn\" width=\"16\" height=\"16\"", false, 7, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0},
		{"unknown type", "id=\"1\" type=\"door\"", false, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
		{"model prop", "id=\"1\" type=\"model\" x=\"32\" y=\"32\"", true, 6, 61, 2, 1, 0, 0, 1, 0, 0, 0, 0},
		{"area at the same place", "id=\"1\" x=\"32\" y=\"32\"", false, 0, 0, 2, 2, 0, 0, 1, 0, 0, 0, 0},
		{"tile object", "id=\"1\" gid=\"65\" x=\"32\" y=\"32\" width=\"16\" height=\"16\"", true, 6, 0, 2, 1, 1, 1, 1, 0, 0, 0, 0},
		{"flipped", "id=\"1\" gid=\"2147483713\"", true, 6, 0, 0, -1, 0, 0, 1, 0, 1, 0, 0},
		{"every flip", "id=\"1\" gid=\"3758096450\"", true, 6, 1, 0, -1, 0, 0, 1, 0, 1, 1, 1},
		{"gid with every bit set is no tile", "id=\"1\" gid=\"4294967295\"", false, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
		{"type wins over gid", "id=\"1\" type=\"map\" gid=\"66\"", false, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
		{"quarter turn", "id=\"1\" gid=\"70\" rotation=\"90\"", true, 6, 5, 0, -1, 0, 0, 1, 1, 0, 0, 0},
		{"turned back", "id=\"1\" gid=\"70\" rotation=\"-90\"", true, 6, 5, 0, -1, 0, 0, 1, 3, 0, 0, 0},
		{"many turns", "id=\"1\" gid=\"70\" rotation=\"-450\"", true, 6, 5, 0, -1, 0, 0, 1, 3, 0, 0, 0},
		{"fractions dropped", "id=\"1\" x=\"40.9\" y=\"-16\" width=\"8\"", false, 0, 0, 2, -1, 0, 0, 1, 0, 0, 0, 0},
		{"size from the smaller side", "id=\"1\" gid=\"65\" width=\"64\" height=\"48\"", true, 6, 0, 0, -1, 4, 3, 3, 0, 0, 0, 0},
		{"no attributes", "", false, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
		{"absurd numbers", "id=\"1\" gid=\"65\" x=\"1e300\" y=\"-99999999999999\" rotation=\"1e30\" width=\"inf\"", true,
			6, 0, -1, -1, 65535, 0, 1, 0, 0, 0, 0},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		TmxText tmx;
		tmx.objects = Object(row.attrs);
		TileMapData data;
		ASSERT_TRUE(LoadText(tmx, data));
		// An object lands in exactly one of the two lists; the next line checks that the other
		// list stayed empty.
		const std::vector<MapObjectDef> &list = row.entity ? data.entityRecords : data.objects;
		ASSERT_EQ(list.size(), 1u);
		EXPECT_EQ((row.entity ? data.objects : data.entityRecords).size(), 0u);
		const MapObjectDef &object = list[0];
		EXPECT_EQ(object.kind, row.kind);
		EXPECT_EQ(object.type, row.type);
		// Positions are cast to signed 16 bits, so tile objects, which come out one row above
		// their y attribute (y 0 gives -1), compare as negatives.
		EXPECT_EQ(static_cast<int16_t>(object.x), row.x);
		EXPECT_EQ(static_cast<int16_t>(object.y), row.y);
		EXPECT_EQ(object.w, row.w);
		EXPECT_EQ(object.h, row.h);
		EXPECT_EQ(object.size, row.size);
		// Rotation is always kept to the four quarter turns; -450 degrees is 270 degrees modulo
		// 360, which gives 3.
		EXPECT_LE(object.rotation, 3);
		if (std::string(row.name) != "absurd numbers") {
			EXPECT_EQ(object.rotation, row.rotation);
		}
		EXPECT_EQ(object.flipX, row.flipX);
		EXPECT_EQ(object.flipY, row.flipY);
		EXPECT_EQ(object.flipDiagonal, row.flipDiagonal);
	}
}

TEST_F(TmxReader, NamesIdsAndExits)
{
	TmxText tmx;
	// Ids 3 to 6 test names: a leading "#" marks a comment, a name may start with a line feed, and
	// one name runs past the stored length.
	tmx.objects = Object("id=\"3\" name=\"#a comment\"") + Object("id=\"700\" name=\"Maren\"") +
		Object("id=\"5\" name=\"&#10;late\"") + Object("id=\"6\" name=\"abcdefghijklmnopqrst\"") +
		// Exits: two share the smallest y; the west one lies off the map's edge.
		Object("id=\"7\" type=\"map\" x=\"80\" y=\"0\"") + Object("id=\"8\" type=\"map\" x=\"96\" y=\"0\"") +
		Object("id=\"9\" type=\"map\" x=\"160\" y=\"48\"") + Object("id=\"10\" type=\"map\" x=\"16\" y=\"128\"") +
		Object("id=\"11\" type=\"map\" x=\"-16\" y=\"64\"");
	TileMapData data;
	ASSERT_TRUE(LoadText(tmx, data));
	// The highest id counts every object, here 700 from Maren even though she comes second.
	EXPECT_EQ(data.highestObjectId, 700);
	ASSERT_EQ(data.objects.size(), 9u);
	// The comment object gets no key and no stored name.
	EXPECT_EQ(data.objects[0].key, 0);
	EXPECT_EQ(data.objects[0].name.Get(), nullptr);
	EXPECT_EQ(data.objects[1].key, HashName("maren"));
	EXPECT_STREQ(data.objects[1].name.Get(), "Maren");
	EXPECT_EQ(data.objects[2].key, 0);
	// The key hashes all twenty letters while the stored name keeps only the first fifteen.
	EXPECT_EQ(data.objects[3].key, HashName("abcdefghijklmnopqrst")); // the whole name
	EXPECT_STREQ(data.objects[3].name.Get(), "abcdefghijklmno");
	// The string table holds two entries, the first "Maren"; the comment name adds none.
	ASSERT_EQ(data.strings.size(), 2u); // comments are not kept
	EXPECT_STREQ(data.strings[0].Get(), "Maren");

	// Ids 7 and 8 both sit at y 0; the north exit is id 7.
	EXPECT_EQ(data.exits[kExitNorth].id, 7);
	EXPECT_EQ(data.exits[kExitEast].id, 9);
	EXPECT_EQ(data.exits[kExitSouth].id, 10);
	EXPECT_EQ(data.exits[kExitWest].id, 11);
	// The west exit lies at x -16 pixels, one tile past the left edge, which is stored as tile -1.
	EXPECT_EQ(static_cast<int16_t>(data.exits[kExitWest].x), -1);
}

TEST_F(TmxReader, ScriptLinesBecomeCommands)
{
	TmxText tmx;
	tmx.objects =
		Object("id=\"1\" name=\"Ode\" type=\"load\"",
			Property("01 if 5", "12") + Property("flag", "3") + "<property name=\"facing\" type=\"bool\" value=\"true\"/>" +
				Property("02 say", "Hello there.") + Property("03 map", "town") + Property("dir", "south") +
				Property("flee", "w") + Property("give", "70000") + "<property name=\"rankmeat\"/>" +
				"<property name=\"give\"/>" + Property("sing", "la") + "<property value=\"5\"/>") +
		Object("id=\"2\" name=\"Bess\"",
			"<property name=\"save\"/>" + Property("then", "1") + "<property name=\"say\">body text</property>");
	TileMapData data;
	std::string log;
	ASSERT_TRUE(LoadText(tmx, data, 0, &log));
	// Only Bess's two valueless lines are reported, each named as object.property; Ode's valueless
	// lines add nothing to the log.
	EXPECT_EQ(log, "No value on Bess.save\nNo value on Bess.say\n");

	const MapObjectDef &ode = data.objects[0];
	// "flag" and "facing" set fields on the object; the boolean "true" reads as facing 1.
	EXPECT_EQ(ode.flag, 3);
	EXPECT_EQ(ode.facing, 1);
	EXPECT_EQ(ode.firstCommand, 0);
	ASSERT_EQ(ode.commandCount, 8);
	// Twelve properties give eight lines. The "give" value 70000 keeps only its low 16 bits, 70000
	// - 65536 = 4464.
	const MapCommand expected[] = {{1, 5, 12}, {17, 0, 0}, {4, 0, 1}, {24, 0, 3}, {32, 0, 4}, {7, 0, 70000 & 0xFFFF},
		{30, 0, 0}, {7, 0, 0}};
	for (int i = 0; i < 8; i++) {
		SCOPED_TRACE("command " + std::to_string(i));
		ExpectCommand(data.commands[i], expected[i].code, expected[i].argument, expected[i].value);
	}
	EXPECT_STREQ(data.messages[0].Get(), "Hello there.");
	// The strings table holds the object's own name "Ode" first, so the "map" line's target is
	// entry 1.
	EXPECT_STREQ(data.strings[1].Get(), "town"); // after the object's own name

	const MapObjectDef &bess = data.objects[1];
	// Bess's script starts right after Ode's eight lines, at entry 8.
	EXPECT_EQ(bess.firstCommand, 8);
	ASSERT_EQ(bess.commandCount, 1);
	EXPECT_EQ(data.commands[8].code, 34u);
}

TEST_F(TmxReader, ModeObjectsByDifficulty)
{
	struct Row {
		int difficulty;
		const char *mode;
		bool kept;
	};
	// Each row is difficulty, mode value and whether the object is placed; an unrecognised or
	// empty mode keeps it at any difficulty.
	const Row rows[] = {
		{0, "brutal", false}, {1, "hard", false}, {1, "Brutal", false}, {2, "hard", true},
		{2, "brutal", true}, {0, "easy", true}, {1, "", true},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(std::string("difficulty ") + std::to_string(row.difficulty) + " mode " + row.mode);
		game.difficulty = row.difficulty;
		TmxText tmx;
		// The tile object is placed in the middle of its own script so the rows show which lines
		// around "mode" are kept.
		tmx.objects = Object("id=\"1\" gid=\"115\"", Property("01 say", "Before") + Property("mode", row.mode) +
				Property("02 say", "After")) +
			Object("id=\"2\" type=\"load\"", Property("say", "Other"));
		TileMapData data;
		ASSERT_TRUE(LoadText(tmx, data));
		// A kept tile object is an entity record; a dropped one is in neither list.
		EXPECT_EQ(data.entityRecords.size(), row.kept ? 1u : 0u);
		ASSERT_EQ(data.objects.size(), 1u);
		// The dropped object's first line stays in the tables, unreferenced;
		// the next object's script is its own.
		const MapObjectDef &other = data.objects[0];
		ASSERT_EQ(other.commandCount, 1);
		EXPECT_STREQ(data.messages[data.commands[other.firstCommand].value].Get(), "Other");
		if (row.kept) {
			EXPECT_EQ(data.entityRecords[0].commandCount, 2); // "mode" compiles to nothing
		} else {
			// Only "Before" and "Other" reach the message table: reading stops at "mode" for the
			// dropped object.
			EXPECT_EQ(data.messages.size(), 2u); // nothing after "mode" was read
		}
	}
}

TEST_F(TmxReader, WithoutScriptsOnlyModelPropsCompile)
{
	TmxText tmx;
	// Four objects: a trigger with ordinary lines, a model prop, a tile object given its texture,
	// and a "load" with a flag.
	tmx.objects = Object("id=\"1\" type=\"trigger\"", Property("say", "Hi") + "<property name=\"save\"/>") +
		Object("id=\"2\" type=\"model\"", Property("model", "models/well.iqm")) +
		Object("id=\"3\" gid=\"126\"", Property("texture", "mats/well.png")) + // type 61 from its tile
		Object("id=\"4\" type=\"load\"", Property("flag", "9"));
	TileMapData data;
	std::string log;
	ASSERT_TRUE(LoadText(tmx, data, TMXLoader::kLoadNoScripts, &log));
	// Even the valueless "save" is not reported, since script lines are not read in this mode.
	EXPECT_EQ(log, "");
	EXPECT_EQ(data.objects[0].commandCount, 0);
	// Without scripts the "flag" property is skipped too, so the field keeps 0.
	EXPECT_EQ(data.objects[1].flag, 0);
	ASSERT_EQ(data.entityRecords.size(), 2u);
	// Each model or texture line survives on its own record, one line each.
	EXPECT_EQ(data.entityRecords[0].commandCount, 1);
	EXPECT_EQ(data.entityRecords[1].commandCount, 1);
	ASSERT_EQ(data.messages.size(), 2u);
	EXPECT_STREQ(data.messages[1].Get(), "mats/well.png");
}

TEST_F(TmxReader, ScriptsBeyondAByteKeepTheirOwnStart)
{
	// Two objects whose scripts start past entry 255: each still points at
	// its own first line.
	std::string many;
	for (int i = 0; i < 300; i++)
		many += Property("say", "line " + std::to_string(i));
	TmxText tmx;
	tmx.objects = Object("id=\"1\" type=\"load\"", many) +
		Object("id=\"2\" type=\"load\"", Property("say", "second")) +
		Object("id=\"3\" type=\"load\"", many);
	TileMapData data;
	ASSERT_TRUE(LoadText(tmx, data));
	ASSERT_EQ(data.objects.size(), 3u);
	// A script of 300 lines is counted in full, past the 255 a single byte could hold.
	EXPECT_EQ(data.objects[0].commandCount, 300);
	EXPECT_EQ(data.objects[1].firstCommand, 300);
	EXPECT_STREQ(data.messages[data.commands[data.objects[1].firstCommand].value].Get(), "second");
	// The second object's one line sits at 300, so the third object starts at 300 + 1 = 301.
	EXPECT_EQ(data.objects[2].firstCommand, 301);
	EXPECT_EQ(data.objects[2].commandCount, 300);

	// A map with more lines than a 16-bit index can reach is refused.
	std::string flood;
	// 2200 lines on each of 30 objects make 66000 lines, past the 65535 a 16-bit index reaches.
	for (int i = 0; i < 2200; i++)
		flood += Property("if", "1");
	TmxText huge;
	for (int i = 0; i < 30; i++)
		huge.objects += Object("id=\"" + std::to_string(i + 1) + "\" type=\"load\"", flood);
	TileMapData refused;
	std::string log;
	EXPECT_FALSE(LoadText(huge, refused, 0, &log));
	// The refusal line is matched by its start only, since the path follows it.
	EXPECT_NE(log.find("Too many map commands on "), std::string::npos);
}

TEST_F(TmxReader, HostileFilesNeverCrash)
{
	// The shipped home map is read as raw text to be cut up below.
	std::string sample = ReadWholeFile("maps/home.tmx");
	ASSERT_GT(sample.size(), 1000u);
	TMXLoader loader;
	// Cut anywhere, the sample is refused.
	for (size_t cut = 1; cut + 20 < sample.size(); cut += 331) {
		SCOPED_TRACE("cut at " + std::to_string(cut));
		// Cuts every 331 bytes from the first byte to about 20 bytes before the end; each
		// truncated copy must fail to load.
		std::string path = Write(sample.substr(0, cut));
		TileMapData data;
		EXPECT_FALSE(Load(path, data, 0));
	}

	struct Row {
		const char *name;
		std::string bytes;
	};
	std::string deep;
	for (int i = 0; i < 5000; i++)
		deep += "<map>";
	// A little-endian byte-order mark and a zero byte after every character give the same small
	// map in UTF-16.
	std::string utf16 = "\xFF\xFE";
	for (char c : std::string("<map tilewidth=\"16\"><layer width=\"2\" height=\"2\"><data>1,1,1,1</data></layer></map>")) {
		utf16 += c;
		utf16 += '\0';
	}
	std::string binary;
	// Adding 1 to a remainder of 251 keeps every byte between 1 and 251, so no zero byte ends the
	// text early.
	for (int i = 0; i < 4096; i++)
		binary += static_cast<char>((i * 7919) % 251 + 1);
	// sizeof counts the terminator, so subtracting one keeps the zero byte in the middle and drops
	// only the last.
	static const char kZeroInside[] = "<map tilewidth=\"16\">\0<layer/></map>";
	const Row rows[] = {
		{"deep nesting", deep},
		{"UTF-16", utf16},
		{"binary", binary},
		{"zero bytes inside", std::string(kZeroInside, sizeof(kZeroInside) - 1)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		std::string path = Write(row.bytes);
		TileMapData data;
		// Each file must fail both Load and CanLoad; the CanLoad output is captured only to keep
		// it out of the test log.
		EXPECT_FALSE(Load(path, data, 0));
		testing::internal::CaptureStdout();
		EXPECT_FALSE(loader.CanLoad(path.c_str()));
		testing::internal::GetCapturedStdout();
	}
}
