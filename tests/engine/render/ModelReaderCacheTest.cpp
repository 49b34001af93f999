#include "engine/render/Model3D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/NameHash.h"
#include "engine/render/Mesh.h"
#include "support/IqmTestFile.h"
#include "support/TempFolder.h"

namespace {

// A folder inside the test's own whose path, with its closing '/', hashes as
// the start of a name does: a name under it keeps the key of the bare name
// ("models/tri.iqm") that the game loads from its data tree. Empty when no
// such folder was found.
std::string HashNeutralFolder(const TempFolder &folder, const std::string &tag)
{
	const std::string base = folder.Path(tag) + "/";
	const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
	const size_t count = sizeof(kLetters) - 1;
	const size_t names = count * count * count * count * count;
	constexpr size_t kNameLength = 5;
	// Names are tried in a scattered order, which visits every one: in
	// counting order the last letters barely move the hash, and a folder
	// could take millions of tries. One text, its name written over in place.
	constexpr size_t kScatter = 1000003; // shares no factor with names
	std::string probe = base + std::string(kNameLength, ' ') + "/A";
	const uint16_t bare = HashName("A");
	for (size_t n = 0; n < names; n++) {
		for (size_t i = 0, rest = n * kScatter % names; i < kNameLength; i++, rest /= count)
			probe[base.size() + i] = kLetters[rest % count];
		// The prefix leaves no trace on the hash of what follows it.
		if (HashName(probe.c_str()) == bare) {
			const std::string prefix = probe.substr(0, probe.size() - 1);
			std::filesystem::create_directories(prefix);
			return prefix;
		}
	}
	return std::string();
}

std::string Save(const std::string &path, const iqmtest::Model &model)
{
	TempFolder::WriteBytes(path, iqmtest::Write(model));
	return path;
}

}

// Pairs of names whose keys meet ("models/npc-pl.iqm" with its animations in
// "models/blacksmith.iqm", and "models/tri.iqm" alone) each get a reader of
// their own files, whichever loads first.
TEST(ModelReaderCache, PairsSharingAKeyEachLoadTheirOwnFiles)
{
	TempFolder folder;
	const std::string pilgrimName = "models/npc-pl.iqm", smithName = "models/blacksmith.iqm";
	const std::string triangleName = "models/tri.iqm";
	const uint16_t key = ModelReaderKey(pilgrimName.c_str(), smithName.c_str());
	ASSERT_EQ(key, ModelReaderKey(triangleName.c_str(), triangleName.c_str()));

	iqmtest::Model moves = iqmtest::SkinnedModel();
	moves.vertices.clear();
	moves.triangles.clear();
	moves.animations = {{"Run", 4, 1}};
	iqmtest::Model triangle = iqmtest::SkinnedModel();
	triangle.vertices.pop_back();
	triangle.triangles = {{0, 1, 2}};
	triangle.animations.clear();
	triangle.frames.clear();
	triangle.frameCount = 0;

	struct Row {
		const char *order;
		const char *folder;
		bool pilgrimFirst;
	};
	const Row rows[] = {{"pilgrim first", "a", true}, {"triangle first", "b", false}};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.order);
		const std::string root = HashNeutralFolder(folder, row.folder);
		ASSERT_FALSE(root.empty());
		std::filesystem::create_directories(root + "models");
		const std::string pilgrimPath = Save(root + pilgrimName, iqmtest::SkinnedModel());
		const std::string smithPath = Save(root + smithName, moves);
		const std::string trianglePath = Save(root + triangleName, triangle);
		ASSERT_EQ(key, ModelReaderKey(pilgrimPath.c_str(), smithPath.c_str()));
		ASSERT_EQ(key, ModelReaderKey(trianglePath.c_str(), trianglePath.c_str()));

		Model3D pilgrimModel, triangleModel;
		auto loadPilgrim = [&] { return pilgrimModel.Load(pilgrimPath.c_str(), smithPath.c_str(), 1.0f); };
		auto loadTriangle = [&] { return triangleModel.LoadSimple(trianglePath.c_str(), 1.0f); };
		ASSERT_TRUE(row.pilgrimFirst ? loadPilgrim() : loadTriangle());
		ASSERT_TRUE(row.pilgrimFirst ? loadTriangle() : loadPilgrim());
		EXPECT_NE(pilgrimModel.GetReader(), triangleModel.GetReader());
		EXPECT_EQ(key, pilgrimModel.GetKey());
		EXPECT_EQ(key, triangleModel.GetKey());
		EXPECT_EQ(4u, pilgrimModel.GetMesh()->GetPositions().size());
		EXPECT_EQ(3u, triangleModel.GetMesh()->GetPositions().size());
		EXPECT_NE(nullptr, pilgrimModel.FindAnimation("Run"));
		EXPECT_EQ(nullptr, triangleModel.FindAnimation("Run"));
		// A second holder of each shares that one's reader.
		Model3D again;
		ASSERT_TRUE(again.LoadSimple(trianglePath.c_str(), 1.0f));
		EXPECT_EQ(triangleModel.GetReader(), again.GetReader());
	}
}
