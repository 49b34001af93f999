#include "engine/render/PoseReach.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/IqmReader.h"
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
// Ready at once means the box costs each vertex twice (into the bind box and
// to its joints) and each joint once a frame, measured once for both the
// preparation and the load; never frames times vertices.
TEST(PoseReach, ModelsOfManyPosesAreReadyAtOnceAndBoxEveryPose)
{
	TempFolder folder;
	constexpr uint64_t kStepsPerVertex = 2;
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

		ASSERT_TRUE(Model3D::Prepare(path.c_str(), path.c_str()));
		Model3D model;
		ASSERT_TRUE(model.LoadSimple(path.c_str(), 1.0f));
		auto *iqm = dynamic_cast<IqmReader *>(model.GetReader());
		ASSERT_NE(iqm, nullptr);
		const uint64_t mostSteps = kStepsPerVertex * row.model.vertices.size() +
			uint64_t{row.model.frameCount} * row.model.joints.size();
		EXPECT_GT(iqm->GetPoseBoxSteps(), 0u);
		EXPECT_LE(iqm->GetPoseBoxSteps(), mostSteps);

		glm::vec3 low, high;
		ModelReader &reader = *iqm;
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
