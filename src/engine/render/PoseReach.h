#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Matrix3x4.h"

// A box that holds every pose of a skinned model, measured from how far each
// joint carries the vertices bound to it rather than by skinning every vertex
// of every frame: its work grows with the vertices plus frames times joints,
// never with frames times vertices. A vertex skinned on weights w goes to
// sum(w x joint x bind position), that is (sum of w) times a blend of points
// that each joint puts inside its own moved box; so the box of every joint's
// moved box, stretched by the smallest and largest weight sums, holds it. The
// box may be larger than the poses, never smaller. Works in the file's own
// space; the reader converts it. Owns nothing of the model's.
class PoseReach {
public:
	// Takes one vertex: its bind position and its four joint indexes and
	// weights (in 255ths), read as skinning reads them: the first influence
	// always and each further one up to the first weight of 0. Every index
	// must name one of jointCount joints.
	void AddVertex(uint32_t jointCount, const glm::vec3 &position, const uint8_t *indexes, const uint8_t *weights);
	// Takes one frame's joint matrices (one per joint, as AddVertex counted).
	void AddFrame(const std::vector<Matrix3x4> &joints);
	// False when no vertex and frame were taken.
	bool GetBox(glm::vec3 &low, glm::vec3 &high) const;

private:
	struct JointBox {
		glm::vec3 low = glm::vec3(0.0f);
		glm::vec3 high = glm::vec3(-1.0f); // below low: no vertex bound yet
	};

	std::vector<JointBox> bound; // per joint, the bind positions it moves
	float leastWeight = 0.0f;	 // the smallest and largest sums of a vertex's weights
	float mostWeight = -1.0f;
	glm::vec3 reachLow = glm::vec3(0.0f); // every joint's moved box, every frame
	glm::vec3 reachHigh = glm::vec3(-1.0f);
};
