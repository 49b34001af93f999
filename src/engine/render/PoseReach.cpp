#include "engine/render/PoseReach.h"

#include <algorithm>
#include <cmath>

#include "engine/render/IqmFormat.h"

namespace {

constexpr float kWeightShare = 1.0f / kIqmWholeWeight; // a weight byte as a share of the vertex
// Skinning sums its products in another order than the box is moved in; the
// box is widened by this share of its coordinates to hold what rounding
// moves a vertex by.
constexpr float kRoundingShare = 1.0e-5f;

void Widen(glm::vec3 &low, glm::vec3 &high, const glm::vec3 &from, const glm::vec3 &to)
{
	if (low.x > high.x) {
		low = from;
		high = to;
		return;
	}
	low = glm::min(low, from);
	high = glm::max(high, to);
}

}

void PoseReach::AddVertex(uint32_t jointCount, const glm::vec3 &position, const uint8_t *indexes,
	const uint8_t *weights)
{
	if (bound.size() < jointCount)
		bound.resize(jointCount);
	float sum = 0.0f;
	for (uint32_t k = 0; k < kIqmBlendInfluences; k++) {
		if (k > 0 && weights[k] == 0)
			break;
		sum += weights[k] * kWeightShare;
		JointBox &box = bound[indexes[k]];
		Widen(box.low, box.high, position, position);
	}
	if (leastWeight > mostWeight) {
		leastWeight = mostWeight = sum;
		return;
	}
	leastWeight = std::min(leastWeight, sum);
	mostWeight = std::max(mostWeight, sum);
}

void PoseReach::AddFrame(const std::vector<Matrix3x4> &joints)
{
	const size_t count = std::min(joints.size(), bound.size());
	for (size_t j = 0; j < count; j++) {
		const JointBox &box = bound[j];
		if (box.low.x > box.high.x)
			continue;
		// The moved box's centre, and its half size from the matrix's
		// absolute values: the box round the moved corners.
		const glm::vec3 centre = (box.low + box.high) * 0.5f;
		const glm::vec3 half = (box.high - box.low) * 0.5f;
		const Matrix3x4 &m = joints[j];
		const glm::vec3 movedCentre = m.TransformPoint(centre);
		const glm::vec3 movedHalf(glm::dot(glm::abs(glm::vec3(m.a)), half), glm::dot(glm::abs(glm::vec3(m.b)), half),
			glm::dot(glm::abs(glm::vec3(m.c)), half));
		Widen(reachLow, reachHigh, movedCentre - movedHalf, movedCentre + movedHalf);
	}
}

bool PoseReach::GetBox(glm::vec3 &low, glm::vec3 &high) const
{
	if (reachLow.x > reachHigh.x || leastWeight > mostWeight)
		return false;
	// A point of the reach box times a weight sum between the least and the
	// most: each axis's ends are among the four products of the ends.
	const glm::vec3 a = reachLow * leastWeight;
	const glm::vec3 b = reachLow * mostWeight;
	const glm::vec3 c = reachHigh * leastWeight;
	const glm::vec3 d = reachHigh * mostWeight;
	low = glm::min(glm::min(a, b), glm::min(c, d));
	high = glm::max(glm::max(a, b), glm::max(c, d));
	const glm::vec3 slack = (glm::abs(low) + glm::abs(high)) * kRoundingShare;
	low -= slack;
	high += slack;
	return true;
}
