#include "engine/render/PoseReach.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Model3D.h"
#include "support/IqmTestFile.h"
#include "support/TempFolder.h"

namespace {

constexpr float kFramesPerClock = 30.0f; // frames the reader shows per unit of the model clock

}

// Models too large to skin every vertex of every frame for their box are
// ready at once, and the box still holds every pose: the kept fuzz input of
// 65,535 unchanging frames over 65,535 vertices (whose box once took half a
// minute to measure, in the title's preparation and again in the load), and
// a smaller model that moves and weighs some vertices more or less than whole.
TEST(PoseReach, ModelsOfManyPosesAreReadyAtOnceAndBoxEveryPose)
{
	TempFolder folder;
	constexpr auto kReadyInTime = std::chrono::milliseconds(500);
	constexpr int kFramesLooked = 10;
	struct Row {
		const char *label;
		iqmtest::Model model;
		const char *kept; // the fuzz regression that is this file
	};
	const Row rows[] = {
		{"unchanging", iqmtest::ManyPosesModel(65535, 65535, false), "iqm/many-frames-many-vertices.iqm"},
		{"moving", iqmtest::ManyPosesModel(4000, 1200, true), nullptr},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.label);
		const std::vector<uint8_t> bytes = iqmtest::Write(row.model);
		if (row.kept != nullptr) {
			EXPECT_TRUE(bytes == TempFolder::ReadBytes(std::string(TALVEX_FUZZ_REGRESSIONS) + "/" + row.kept));
		}
		const std::string path = folder.Path(std::string(row.label) + ".iqm");
		TempFolder::WriteBytes(path, bytes);

		const auto start = std::chrono::steady_clock::now();
		ASSERT_TRUE(Model3D::Prepare(path.c_str(), path.c_str()));
		const auto prepared = std::chrono::steady_clock::now();
		Model3D model;
		ASSERT_TRUE(model.LoadSimple(path.c_str(), 1.0f));
		const auto loaded = std::chrono::steady_clock::now();
		EXPECT_LT(prepared - start, kReadyInTime);
		EXPECT_LT(loaded - prepared, kReadyInTime);
		std::printf("%s: prepared in %.3f s, loaded in %.3f s\n", row.label,
			std::chrono::duration<double>(prepared - start).count(),
			std::chrono::duration<double>(loaded - prepared).count());

		glm::vec3 low, high;
		ModelReader &reader = *model.GetReader();
		ASSERT_TRUE(reader.GetPoseBounds(low, high));
		Mesh posed;
		for (int step = 0; step < kFramesLooked * 2; step++) {
			SCOPED_TRACE(step);
			const float clock = (float)step / 2.0f / kFramesPerClock;
			reader.BuildMesh(&posed, &clock, nullptr, nullptr, 0.0f);
			ASSERT_EQ(posed.GetPositions().size(), row.model.vertices.size());
			int outside = 0;
			for (const glm::vec3 &p : posed.GetPositions()) {
				// Whole frames lie in the box; poses between them in the sphere.
				const bool inBox = glm::all(glm::greaterThanEqual(p, low)) && glm::all(glm::lessThanEqual(p, high));
				const bool inSphere = glm::length(p - model.GetBoundCentre()) <= model.GetBoundRadius();
				outside += (step % 2 == 0 ? inBox : inSphere) ? 0 : 1;
			}
			EXPECT_EQ(0, outside);
		}
	}
}
