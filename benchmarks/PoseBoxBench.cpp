// How long a model of many poses takes to be ready: the file read and the box
// of every pose measured, as the title's preparation does before the first
// instance is shown. The models are the tests' own: the kept fuzz input of
// 65,535 unchanging frames over 65,535 vertices (once half a minute), and a
// smaller model that moves. Both are too large to skin every frame for the
// box, so it comes from the joints' reach; the steps it took are reported
// beside the time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/render/IqmReader.h"
#include "support/IqmTestFile.h"

namespace {

// Writes the model once per run of a benchmark; removed when it ends.
class ModelFile {
public:
	ModelFile(const iqmtest::Model &model, const char *name)
		: path(std::filesystem::temp_directory_path() /
			  ("talvex-bench-" + std::to_string(getpid()) + "-" + name + ".iqm"))
	{
		const std::vector<uint8_t> bytes = iqmtest::Write(model);
		std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
			static_cast<std::streamsize>(bytes.size()));
	}
	~ModelFile() { std::filesystem::remove(path); }
	ModelFile(const ModelFile &) = delete;
	ModelFile &operator=(const ModelFile &) = delete;

	const std::filesystem::path path;
};

void MeasureReady(benchmark::State &state, bool moving, const char *name)
{
	const ModelFile file(iqmtest::ManyPosesModel((uint32_t)state.range(0), (uint32_t)state.range(1), moving), name);
	uint64_t steps = 0;
	for (auto _ : state) {
		IqmReader reader;
		if (!reader.Load(file.path.c_str())) {
			state.SkipWithError("the model was refused");
			return;
		}
		glm::vec3 low, high;
		benchmark::DoNotOptimize(reader.GetPoseBounds(low, high));
		steps = reader.GetPoseBoxSteps();
	}
	state.counters["box steps"] = (double)steps;
}

void BM_PoseBoxUnchanging(benchmark::State &state)
{
	MeasureReady(state, false, "unchanging");
}
BENCHMARK(BM_PoseBoxUnchanging)->ArgNames({"frames", "vertices"})->Args({65535, 65535})
	->Unit(benchmark::kMillisecond);

void BM_PoseBoxMoving(benchmark::State &state)
{
	MeasureReady(state, true, "moving");
}
BENCHMARK(BM_PoseBoxMoving)->ArgNames({"frames", "vertices"})->Args({4000, 1200})->Unit(benchmark::kMillisecond);

} // namespace
