// Frames of a map no author would ship but any can write: a field of 100 by
// 70 tiles with two crates on every tile, 14,000 in all, each pair of them
// pushed apart and touching its neighbours (and, beside it, one crate or
// one tree on every tile). The map is written into the
// data tree's map folder for the run and taken out again after it. The
// update (where the collision check runs) and the whole frame are timed;
// both should grow about linearly with the crates. So should leaving the
// field, timed on its own with three crates a tile (21,000 entities).
#include <benchmark/benchmark.h>

#include <glad/gl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchRenderer.h"
#include "ScenePlay.h"
#include "engine/core/FileAccess.h"

namespace {

constexpr int kFieldWidth = 100; // tiles
constexpr int kFieldHeight = 70; // tiles
constexpr int kTilePixels = 16;
constexpr int kCrateGid = 65;    // the first entity tile: a crate
constexpr int kTreeGid = 66;
constexpr int kGroundTile = 2;
constexpr int kMeasuredFrames = 20;
constexpr int kLeaveRuns = 3;    // loads and leaves of the field

// The field as a TMX text, perTile objects of the entity tile gid on every
// tile.
std::string CrateFieldText(int gid, int perTile)
{
	std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
		"<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
		std::to_string(kFieldWidth) + "\" height=\"" + std::to_string(kFieldHeight) +
		"\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
		" <tileset firstgid=\"1\" source=\"terrain.tsx\"/>\n"
		" <tileset firstgid=\"65\" source=\"entities.tsx\"/>\n"
		" <layer id=\"1\" name=\"ground\" width=\"" + std::to_string(kFieldWidth) + "\" height=\"" +
		std::to_string(kFieldHeight) + "\">\n  <data encoding=\"csv\">\n";
	for (int y = 0; y < kFieldHeight; y++) {
		for (int x = 0; x < kFieldWidth; x++) {
			text += std::to_string(kGroundTile);
			if (x + 1 < kFieldWidth || y + 1 < kFieldHeight)
				text += ',';
		}
		text += '\n';
	}
	text += "</data>\n </layer>\n <objectgroup id=\"2\" name=\"objects\">\n";
	int id = 1;
	char line[160];
	for (int y = 0; y < kFieldHeight; y++) {
		for (int x = 0; x < kFieldWidth; x++) {
			for (int k = 0; k < perTile; k++) {
				std::snprintf(line, sizeof line,
					"  <object id=\"%d\" gid=\"%d\" x=\"%d\" y=\"%d\" width=\"16\" height=\"16\"/>\n", id++,
					gid, x * kTilePixels, (y + 1) * kTilePixels);
				text += line;
			}
		}
	}
	text += " </objectgroup>\n</map>\n";
	return text;
}

// Writes the field into the data tree for the life of the object.
class CrateField {
public:
	CrateField(int gid, int perTile)
		: path(ResolvePath(("maps/" + std::string(kName) + ".tmx").c_str()))
	{
		std::FILE *file = std::fopen(path.c_str(), "wb");
		if (file == nullptr)
			return;
		const std::string text = CrateFieldText(gid, perTile);
		written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
		written = std::fclose(file) == 0 && written;
	}
	~CrateField()
	{
		std::error_code ignored;
		std::filesystem::remove(path, ignored);
	}
	CrateField(const CrateField &) = delete;
	CrateField &operator=(const CrateField &) = delete;

	static constexpr const char *kName = "benchcratefield";
	std::string path;
	bool written = false;
};

void MeasureField(benchmark::State &state, int gid, int perTile)
{
	if (BenchRenderer() == nullptr) {
		state.SkipWithError("no GL 3.3 core context");
		return;
	}
	CrateField field(gid, perTile);
	if (!field.written) {
		state.SkipWithError("the field could not be written");
		return;
	}
	ScenePlay play(("maps/" + std::string(CrateField::kName) + ".tmx").c_str(), 0);
	if (!play.IsReady()) {
		state.SkipWithError("the field did not load");
		return;
	}
	double updateSeconds = 0.0;
	for (auto _ : state) {
		const auto start = std::chrono::steady_clock::now();
		play.Update();
		updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		play.Draw();
		play.Present();
		glFinish();
	}
	state.counters["update_ms"] = benchmark::Counter(updateSeconds * 1e3, benchmark::Counter::kAvgIterations);
	state.counters["entities"] = (double)play.EntityCount();
}
void BM_CrateFieldFrame(benchmark::State &state)
{
	MeasureField(state, kCrateGid, (int)state.range(0));
}
BENCHMARK(BM_CrateFieldFrame)->ArgName("crates_per_tile")->Arg(1)->Arg(2)
	->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TreeFieldFrame(benchmark::State &state)
{
	MeasureField(state, kTreeGid, 1);
}
BENCHMARK(BM_TreeFieldFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loads the field, then times only its leaving: the scene goes, and with it
// the map that frees every crate it made.
void BM_CrateFieldLeave(benchmark::State &state)
{
	if (BenchRenderer() == nullptr) {
		state.SkipWithError("no GL 3.3 core context");
		return;
	}
	CrateField field(kCrateGid, (int)state.range(0));
	if (!field.written) {
		state.SkipWithError("the field could not be written");
		return;
	}
	double entities = 0.0;
	for (auto _ : state) {
		auto play = std::make_unique<ScenePlay>(("maps/" + std::string(CrateField::kName) + ".tmx").c_str(), 0);
		if (!play->IsReady()) {
			state.SkipWithError("the field did not load");
			return;
		}
		entities = (double)play->EntityCount();
		const auto start = std::chrono::steady_clock::now();
		play.reset();
		state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
	}
	state.counters["entities"] = entities;
}
BENCHMARK(BM_CrateFieldLeave)->ArgName("crates_per_tile")->Arg(1)->Arg(3)
	->Iterations(kLeaveRuns)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
